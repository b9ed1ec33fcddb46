#ifndef ZK_STRUCT_PROCESS_DATA_H
#define ZK_STRUCT_PROCESS_DATA_H

// One recorded process occurrence, from its start (INIT or EXEC) to its stop
// (continuous processes only; -9 until then). The class name is borrowed
// (process classes keep their names); the processed entity's name is a copy
// taken at the start, owned.

class StructProcessData {
public:
    StructProcessData(int classType, const char* className, int instanceNumber, int initOrExecClock,
                      const char* processedEntityName);
    ~StructProcessData();
    StructProcessData(const StructProcessData&) = delete;
    StructProcessData& operator=(const StructProcessData&) = delete;

    int GetClassType() const { return mClassType; }
    const char* GetClassName() const { return mpClassName; }
    int GetInstanceNumber() const { return mInstanceNumber; }
    int GetInitOrExecClock() const { return mInitOrExecClock; }
    int GetStopOrVoidClock() const { return mStopOrVoidClock; }
    void SetStopOrVoidClock(int clock) { mStopOrVoidClock = clock; }
    const char* GetProcessedEntityInstanceName() const { return mpProcessedEntityInstanceName; }

private:
    int mClassType;                       // 0 discrete, 1 continuous
    const char* mpClassName;              // borrowed
    int mInstanceNumber;                  // the process's instance number (numbers repeat)
    int mInitOrExecClock;                 // clock of the start
    int mStopOrVoidClock = -9;            // clock of the stop; -9 while running
    char* mpProcessedEntityInstanceName;  // owned copy
};

#endif
