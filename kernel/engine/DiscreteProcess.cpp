/*
 * Builds, copies and deletes the processes that an event runs through its EXEC action. The two
 * constructors that take a class symbol go through Register, which counts the process, registers
 * it and installs method 3; SetExec later gives that method its body. A raw copy shares the
 * methods of its source instead of duplicating them, and ends in FinishRawCopy when it is made
 * through RawCopyInto. The two kind flags travel with copies and assignments, because copying and
 * deletion choose the class by them.
 */
#include "kernel/engine/DiscreteProcess.h"

#include <cstdio>

#include "kernel/engine/CoreDiscreteProcess.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/Method.h"
#include "kernel/registry/CoreTypes.h"

int DiscreteProcess::_nbConst = 0;
int DiscreteProcess::_nbDest = 0;

DiscreteProcess::DiscreteProcess() : Process(), mIsReadSDRec(0), mIsInitSDRec(0)
{
    if (g_ZK_TraceNewDelMode)
        TraceConstruction();
}

DiscreteProcess::DiscreteProcess(bool withoutMethods) : Process(withoutMethods), mIsReadSDRec(0), mIsInitSDRec(0)
{
    if (g_ZK_TraceNewDelMode)
        TraceConstruction();
}

DiscreteProcess::DiscreteProcess(int classSymbol) : Process(), mIsReadSDRec(0), mIsInitSDRec(0)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction du processus ponctuel %p (classe %d)", (void*)this, classSymbol);
    Register(classSymbol, "DiscreteProcess");
}

DiscreteProcess::DiscreteProcess(int classSymbol, const char* className)
    : Process(), mIsReadSDRec(0), mIsInitSDRec(0)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction du processus ponctuel \"%s\" %p", className, (void*)this);
    Register(classSymbol, className);
}

void DiscreteProcess::Register(int classSymbol, const char* className)
{
    ++_nbConst;
    mSubclass = DISCRETE_PROCESS;
    AddInstance(classSymbol, className);
    // Added in its deferred form, so the process has a method 3 in its table before SetExec
    // assigns a body to it.
    AddPredefinedMethod(ExecProcess::kDeferred);
}

DiscreteProcess::DiscreteProcess(const DiscreteProcess& other)
    : Process(other), mIsReadSDRec(other.mIsReadSDRec), mIsInitSDRec(other.mIsInitSDRec)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n++copy construction de DP %s %p <- %p", mpClassName, (void*)this, (const void*)&other);
    ++_nbConst;
    CopyMethodsFrom(other);
}

// Reached from RawCopy only when a kind flag is set, which is what makes the downcasts valid. The
// read flag is tested first, so a process with both flags set is copied as a
// ReadFactualDataRecordProcess.
DiscreteProcess* DiscreteProcess::RawCopyOfKind()
{
    // A data-file process is copied as its own class: it is run and deleted
    // as the class its flags name.
    if (mIsReadSDRec)
        return static_cast<ReadFactualDataRecordProcess*>(this)->RawCopy();
    return static_cast<InitFactualDataFileReadingProcess*>(this)->RawCopy();
}

void DiscreteProcess::TraceConstruction() const
{
    printf("\n+Construction du processus ponctuel %p", (const void*)this);
}

void DiscreteProcess::TraceRawCopy(const DiscreteProcess* c) const
{
    printf("\n++raw copy construction de DP %p <- %p", (const void*)c, (const void*)this);
}

DiscreteProcess* DiscreteProcess::FinishRawCopy(DiscreteProcess* c)
{
    ++_nbConst;
    if (g_ZK_TraceNewDelMode)
        TraceRawCopy(c);
    c->AddInstance(mClassSymbol, mpClassName);
    c->ShareMethodsOf(*this);
    return c;
}

// The target was built without methods or registration, so each field is carried over by hand. A
// field added to the process must be added here too, or data-file copies lose it.
DiscreteProcess* DiscreteProcess::RawCopyInto(DiscreteProcess* c)
{
    c->mSubclass = mSubclass;
    c->mpProcessedEntity = mpProcessedEntity;
    c->mpProcessedEntitySpec = mpProcessedEntitySpec;
    c->mProcessedEntityClassId = mProcessedEntityClassId;
    c->mHasProcessedEntity = mHasProcessedEntity;
    c->mHasProcessedEntitySpec = mHasProcessedEntitySpec;
    c->mPostponementDelay = mPostponementDelay;
    c->mToBeDeleted = mToBeDeleted;
    c->mIsReadSDRec = mIsReadSDRec;
    c->mIsInitSDRec = mIsInitSDRec;
    c->mIsRecorded = mIsRecorded;
    return FinishRawCopy(c);
}

DiscreteProcess& DiscreteProcess::operator=(const DiscreteProcess& other)
{
    // Assigning a process to itself changes nothing.
    if (this == &other)
        return *this;
    AssignProcessPart(other);
    // A discrete process also takes the precondition switch.
    mHasPrecondition = other.mHasPrecondition;
    mIsReadSDRec = other.mIsReadSDRec;
    mIsInitSDRec = other.mIsInitSDRec;
    return *this;
}

void DiscreteProcess::TraceDestruction() const
{
    printf("\n-Destruction du processus ponctuel %p (%s) ", (void*)this, mpClassName);
}

void DiscreteProcess::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction profonde du processus ponctuel %p (%s) ", (void*)this, mpClassName);
    // The methods go first, since the object that holds them is gone after DeleteProcess. Do not
    // call this on a process whose methods a raw copy still shares: the copy would point at freed
    // methods.
    DeleteMethods();
    DeleteProcess(this);
}

void DiscreteProcess::SetExec(void (*f)(ProcessMethod*))
{
    AssignBody(3, f);
}
