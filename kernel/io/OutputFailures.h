#ifndef ZK_OUTPUT_FAILURES_H
#define ZK_OUTPUT_FAILURES_H

// The result outputs of a run that could not be delivered.
//
// A writer that loses its results (a text file whose writes or close failed,
// a database writer whose connection, COPY or INSERT the server refused)
// says so once, on standard error, and notes the failure here; the other
// outputs of the run are still written. Once every output is written,
// DisplayAllOutputSpecs ends the process with a fatal report when a failure
// was noted, so that a run whose results are lost never ends as a success.

// Counts one output that could not be delivered.
void NoteOutputFailure();

// The outputs noted as failed since the start of the process.
int OutputFailureCount();

// Ends the process with the fatal report ResultsNotDelivered when a failure
// was noted; returns otherwise.
void EndIfOutputFailed();

#endif
