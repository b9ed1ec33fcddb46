#ifndef ZK_DISCRETE_PROCESS_H
#define ZK_DISCRETE_PROCESS_H

// A process executed once per EXEC action (method 3, ExecProcess). Its raw
// copy shares its methods: postponing an event that holds it hands the
// methods over to the copy. The two kind flags mark the kernel's factual
// data-file processes (CoreDiscreteProcess.h), which copies and deletions
// choose by them.

#include "kernel/engine/Process.h"
#include "kernel/registry/CoreTypes.h"

class DiscreteProcess : public Process {
public:
    // The Process part only, neither registered nor given method 3.
    DiscreteProcess();
    explicit DiscreteProcess(bool withoutMethods);
    // Registered as "DiscreteProcess", or under the name given.
    explicit DiscreteProcess(int classSymbol);
    DiscreteProcess(int classSymbol, const char* className);
    DiscreteProcess(const DiscreteProcess& other);
    DiscreteProcess& operator=(const DiscreteProcess& other);
    // Inline: a run deletes a process copy at every step.
    ~DiscreteProcess()
    {
        if (g_ZK_TraceNewDelMode)
            TraceDestruction();
        ++_nbDest;
    }
    // Deletes the methods, then the process.
    void DeleteInDepth();
    // A copy sharing this process's methods, made as the class the kind
    // flags name.
    DiscreteProcess* RawCopy();

    void SetExec(void (*f)(ProcessMethod*));
    int IsReadSDRec() const { return mIsReadSDRec; }
    void IsReadSDRec(int f) { mIsReadSDRec = f; }
    int IsInitSDRec() const { return mIsInitSDRec; }
    void IsInitSDRec(int f) { mIsInitSDRec = f; }

    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst;
    static int _nbDest;

protected:
    // Makes c, built without methods, the raw copy of this process: counts
    // it, copies the process fields and flags, registers it and shares the
    // methods. Answers c.
    DiscreteProcess* RawCopyInto(DiscreteProcess* c);

private:
    // A plain raw copy of source but for its count and its raw-copy line:
    // the Process part's raw copy (registered, sharing the methods) and the
    // kind flags, the construction traced.
    DiscreteProcess(const DiscreteProcess& source, RawCopyStart);
    // The "-M" line of a raw copy c of this process.
    void TraceRawCopy(const DiscreteProcess* c) const;
    // The end of every raw copy c: counts and traces it, registers it and
    // shares the methods. Answers c.
    DiscreteProcess* FinishRawCopy(DiscreteProcess* c);
    // The "-M" line of the destructor.
    void TraceDestruction() const;
    // Counts, registers under that name and installs method 3.
    void Register(int classSymbol, const char* className);

    int mIsReadSDRec; // reads a factual data record
    int mIsInitSDRec; // opens a factual data file for reading
};

#endif
