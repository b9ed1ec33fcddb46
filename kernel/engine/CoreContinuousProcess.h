#ifndef ZK_CORE_CONTINUOUS_PROCESS_H
#define ZK_CORE_CONTINUOUS_PROCESS_H

// The kernel's predefined continuous process: ReadSequentialDataFileProcess
// (process class 0, "readSequentialDataFileProcess"), which feeds a
// sequential data file into a run one record per step. INIT opens the file
// (method 4); each PROCEED step reads the next record (method 5) and runs the
// model's post-read body (method 7) on it; at the end of the file the step
// runs the stop (method 6), which closes the file and stops the process, so
// the stepping ends there.
//
// Its kind flag IsReadSDF is 1: copies and deletions choose this class by it.

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/DataFileProcess.h"

class ProcessMethod;

class ReadSequentialDataFileProcess : public DataFileProcess<ContinuousProcess> {
public:
    // Process class 0 "readSequentialDataFileProcess"; file class id -9 until
    // FileClassId(int).
    ReadSequentialDataFileProcess();
    // The process's own class id and name; file class id -9.
    ReadSequentialDataFileProcess(int classSymbol, const char* className);
    ReadSequentialDataFileProcess(const ReadSequentialDataFileProcess& other);
    ~ReadSequentialDataFileProcess() = default;

    // Deletes the methods, then the process (DeleteProcess).
    void DeleteInDepth();
    void DisplayNames() const;

private:
    // Kind flag, method 7 and the reading bodies.
    void Install();

    friend void readSequentialDataFileProcess_initializeProcess_Body(ProcessMethod* m);
};

// The bodies of methods 4, 5 and 6 of ReadSequentialDataFileProcess.
void readSequentialDataFileProcess_initializeProcess_Body(ProcessMethod* m);
void readSequentialDataFileProcess_goOneStepForwardProcess_Body(ProcessMethod* m);
void readSequentialDataFileProcess_stopProcess_Body(ProcessMethod* m);

#endif
