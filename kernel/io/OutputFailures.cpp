#include "kernel/io/OutputFailures.h"

#include "kernel/registry/OutputReporters.h"

namespace {

int gOutputFailures = 0; // outputs noted as failed, for the whole process

} // namespace

void NoteOutputFailure()
{
    ++gOutputFailures;
}

int OutputFailureCount()
{
    return gOutputFailures;
}

void EndIfOutputFailed()
{
    if (gOutputFailures > 0)
        ResultsNotDelivered(gOutputFailures);
}
