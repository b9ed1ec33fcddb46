#ifndef ZK_CORE_DISCRETE_PROCESS_H
#define ZK_CORE_DISCRETE_PROCESS_H

// The kernel's predefined discrete processes, which feed a factual data file
// into a run:
//
//   class  name                                 kind flag     execution (method 3)
//   1      "readFactualDataRecordProcess"       IsReadSDRec   reads one record, runs the
//                                                             post-read body (method 7)
//   2      "initFactualDataFileReadingProcess"  IsInitSDRec   opens the file, posts the
//                                                             first execution of a reader
//
// The initialising process runs once: it opens its file and posts, at the
// same clock with priority degree 0, the execution of a new reader that
// shares the file, its post-read body and its processed entity. Each
// execution of a reader reads one record; at the end of the file it still
// runs the post-read body, then closes the file. Scheduling the next
// execution is the post-read body's business.
//
// Copies and deletions choose these classes by their kind flags; a raw copy
// (postponement, generation) is made as the class itself and shares the
// methods, like the raw copy of any discrete process.

#include "kernel/engine/DataFileProcess.h"
#include "kernel/engine/DiscreteProcess.h"

class ProcessMethod;

class ReadFactualDataRecordProcess : public DataFileProcess<DiscreteProcess> {
public:
    // Process class 1 "readFactualDataRecordProcess".
    ReadFactualDataRecordProcess();
    // The process's own class id and name; file class id -9.
    ReadFactualDataRecordProcess(int classSymbol, const char* className);
    ReadFactualDataRecordProcess(const ReadFactualDataRecordProcess& other);
    ~ReadFactualDataRecordProcess() = default;

    // A copy of this class sharing this process's methods, which from then on
    // name the copy as their process.
    ReadFactualDataRecordProcess* RawCopy();
    // Deletes the methods, then the process (DeleteProcess).
    void DeleteInDepth();
    void DisplayNames() const;

private:
    // The start of a raw copy: no method, not registered.
    explicit ReadFactualDataRecordProcess(bool withoutMethods);
    // Kind flag, method 7 and the execution body.
    void Install();
};

class InitFactualDataFileReadingProcess : public DataFileProcess<DiscreteProcess> {
public:
    // Process class 2 "initFactualDataFileReadingProcess"; file class id -9
    // until FileClassId(int).
    InitFactualDataFileReadingProcess();
    // The process's own class id and name; file class id -9.
    InitFactualDataFileReadingProcess(int classSymbol, const char* className);
    InitFactualDataFileReadingProcess(const InitFactualDataFileReadingProcess& other);
    ~InitFactualDataFileReadingProcess() = default;

    // As ReadFactualDataRecordProcess::RawCopy.
    InitFactualDataFileReadingProcess* RawCopy();
    void DeleteInDepth();
    void DisplayNames() const;

private:
    explicit InitFactualDataFileReadingProcess(bool withoutMethods);
    void Install();

    friend void initFactualDataFileReadingProcess_execProcess_Body(ProcessMethod* m);
};

// The execution bodies (method 3) of the two processes.
void readFactualDataRecordProcess_execProcess_Body(ProcessMethod* m);
void initFactualDataFileReadingProcess_execProcess_Body(ProcessMethod* m);

#endif
