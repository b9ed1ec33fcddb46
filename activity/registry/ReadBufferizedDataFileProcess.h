#ifndef ZA_READ_BUFFERIZED_DATA_FILE_PROCESS_H
#define ZA_READ_BUFFERIZED_DATA_FILE_PROCESS_H

// ReadBufferizedDataFileProcess: the layer's continuous process (class 15,
// "readBufferizedDataFileProcess") that reads a buffered data file
// (BufferizedDataFile.h) one record per step while keeping its memory and
// prediction windows filled.
//
// It is the kernel's sequential reading process with two bodies of its own:
// - initialisation (INIT): asks the model's data-file factory for the file of
//   its file class id (none: UnknownFileClassSymbol("BufferizedDataFile",
//   id)), takes it, settles the names, makes the memory window (M empty
//   records, index -1) and the prediction window (P slots) from the file's
//   scope functions, opens the file, skips its top comment lines and reads
//   the first P lines into the prediction slots 0 to P - 1 (empty records
//   past the end of the file, which is then marked ended), the prediction
//   index on P - 1 so that the nearest slot is 0;
// - one step (PROCEED): reads the next record; at the end of the records it
//   runs the stop method (the base's: closes the file, marks the process
//   stopped); then, the last step included, it runs the post-read method
//   when one is given. So the post-read runs once more after the records end,
//   where the kernel's sequential reader returns after its stop.
// The stop body, the post-read method and the copy are the base's.
//
// It adds no field: the kernel copies and deletes it as the sequential
// reading process by the kind flag IsReadSDF, which the base sets.

#include "kernel/engine/CoreContinuousProcess.h"

class ReadBufferizedDataFileProcess : public ReadSequentialDataFileProcess {
public:
    // Class 15 "readBufferizedDataFileProcess", file class id -9.
    ReadBufferizedDataFileProcess();
    // The given class id and name, file class id -9.
    ReadBufferizedDataFileProcess(int classSymbol, const char* className);
    ReadBufferizedDataFileProcess(const ReadBufferizedDataFileProcess& other) : ReadSequentialDataFileProcess(other) {}
    ~ReadBufferizedDataFileProcess() = default;

private:
    void Install();
};

// The initialisation and one-step bodies (methods 4 and 5).
void readBufferizedDataFileProcess_initializeProcess_Body(ProcessMethod* m);
void readBufferizedDataFileProcess_goOneStepForwardProcess_Body(ProcessMethod* m);

#endif
