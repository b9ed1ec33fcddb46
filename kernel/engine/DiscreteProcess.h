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
    // flags name. Inline for a plain discrete process: a run's generation
    // makes one at every step.
    DiscreteProcess* RawCopy()
    {
        if (mIsReadSDRec || mIsInitSDRec)
            return RawCopyOfKind();
        // The fields, the registration and the methods are taken in the
        // constructor, not written twice.
        DiscreteProcess* c = new DiscreteProcess(*this, RawCopyStart());
        ++_nbConst;
        if (g_ZK_TraceNewDelMode)
            TraceRawCopy(c);
        return c;
    }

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
    DiscreteProcess(const DiscreteProcess& source, RawCopyStart)
        : Process(source, RawCopyStart()), mIsReadSDRec(source.mIsReadSDRec), mIsInitSDRec(source.mIsInitSDRec)
    {
        if (g_ZK_TraceNewDelMode)
            TraceConstruction();
    }
    // RawCopy of a data-file process, as its own class.
    DiscreteProcess* RawCopyOfKind();
    // The "-M" line of a construction.
    void TraceConstruction() const;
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

// DeleteProcess(d), inline for a plain discrete process (a run deletes the
// popped event's process copy at every step).
inline void DeleteDiscreteProcess(DiscreteProcess* d)
{
    if (d->IsInitSDRec() || d->IsReadSDRec())
        DeleteProcess(d);
    else
        delete d;
}

#endif
