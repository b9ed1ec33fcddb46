/*
 * Runs a process that advances by a fixed clock step, sharing simulated time with the other events
 * of the agenda. The Post functions put events on the agenda that initialize the process, make it
 * proceed, or both. Proceed then executes method 5 step after step, moving the simulation clock
 * itself, until the process is stopped, the end clock is passed or another event has to come
 * first. In that last case CheckForInterruption posts a new proceed event for the pending step and
 * Proceed returns, so the process resumes through the agenda. mToBeStopped carries the stop
 * request between the step bodies, the checks and later calls of Proceed.
 */
#include "kernel/engine/ContinuousProcess.h"

#include <cstdio>

#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ProcessOutputSpec.h"
#include "kernel/registry/CoreTypes.h"

int ContinuousProcess::_nbConst = 0;
int ContinuousProcess::_nbDest = 0;
// Numbers the resumption lines of the action log. It grows only while the log is on, so it is not
// a total of the resumptions.
int gNbProgReprise = 0;

// Does not go through Register: this constructor itself adds no instance record and no predefined
// method.
ContinuousProcess::ContinuousProcess() : Process(), mStep(1), mToBeStopped(0), mIsReadSDF(0)
{
    mSubclass = CONTINUOUS_PROCESS;
}

ContinuousProcess::ContinuousProcess(int classSymbol) : Process(), mStep(1), mToBeStopped(0), mIsReadSDF(0)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction du processus continu %p (classe %d)", (void*)this, classSymbol);
    Register(classSymbol, "ContinuousProcess");
}

ContinuousProcess::ContinuousProcess(int classSymbol, const char* className)
    : Process(), mStep(1), mToBeStopped(0), mIsReadSDF(0)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction du processus continu \"%s\" %p", className, (void*)this);
    Register(classSymbol, className);
}

void ContinuousProcess::Register(int classSymbol, const char* className)
{
    ++_nbConst;
    mSubclass = CONTINUOUS_PROCESS;
    AddInstance(classSymbol, className);
    AddPredefinedMethod(GoOneStepForwardProcess::kDeferred);
    AddPredefinedMethod(InitializeProcess::kDeferred);
    AddPredefinedMethod(StopProcess::kDeferred);
}

// Takes the methods from the source through CopyMethodsFrom, where the constructors with a class
// symbol have Register add the predefined ones.
ContinuousProcess::ContinuousProcess(const ContinuousProcess& other)
    : Process(other), mStep(other.mStep), mToBeStopped(other.mToBeStopped), mIsReadSDF(other.mIsReadSDF)
{
    ++_nbConst;
    CopyMethodsFrom(other);
}

ContinuousProcess& ContinuousProcess::operator=(const ContinuousProcess& other)
{
    if (this == &other)
        return *this;
    AssignProcessPart(other);
    mToBeStopped = other.mToBeStopped;
    mStep = other.mStep;
    mIsReadSDF = other.mIsReadSDF;
    return *this;
}

ContinuousProcess::~ContinuousProcess()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction du processus continu %p (%s) ", (void*)this, mpClassName);
    ++_nbDest;
}

void ContinuousProcess::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction profonde du processus continu %p (%s) ", (void*)this, mpClassName);
    // The methods go first, while the object they are reached through still exists; nothing may
    // use the process after DeleteProcess.
    DeleteMethods();
    DeleteProcess(this);
}

void ContinuousProcess::SetInitialize(void (*f)(ProcessMethod*)) { AssignBody(4, f); }
// Method 5 is the one Proceed executes at each step, so the body given here is the step itself.
void ContinuousProcess::SetGoOneStepForward(void (*f)(ProcessMethod*)) { AssignBody(5, f); }
void ContinuousProcess::SetStop(void (*f)(ProcessMethod*)) { AssignBody(6, f); }

void ContinuousProcess::ToBeStopped(int v)
{
    mToBeStopped = v;
    // Only the value 1 also marks the process for deletion and, when it is recorded, adds output
    // data at the current clock. The stepping code sets mToBeStopped directly and so does neither.
    if (v == 1) {
        mToBeDeleted = 1;
        if (mIsRecorded)
            mpOutputSpec->AddOccurrenceData(mThisInstanceNumber, pCurrentSim->Clock());
    }
}

// --- posting ---------------------------------------------------------------------

namespace {

// Offers e with that degree; a refused event is deleted in depth.
int Post(Event* e, int degree)
{
    // The degree is set before the event is offered, so that the agenda receives it complete.
    // After an answer of 0 the event is gone and the caller must not touch it.
    e->SetPriorityDegree((short)degree);
    if (pCurrentSim->InsertInAgendaEvents(e))
        return 1;
    e->DeleteInDepth();
    return 0;
}

} // namespace

int ContinuousProcess::PostInitialisationEvent(int clock) { return PostInitialisationEvent(clock, 0); }
int ContinuousProcess::PostInitialisationEvent(int clock, int degree)
{
    return Post(new SetInitialState(clock, this), degree);
}

int ContinuousProcess::PostInitAndProceedEvent(int clock) { return PostInitAndProceedEvent(clock, 0); }
int ContinuousProcess::PostInitAndProceedEvent(int clock, int degree)
{
    return Post(new SetInitialStateAndProceed(clock, this), degree);
}

int ContinuousProcess::PostProceedEvent(int clock) { return PostProceedEvent(clock, 0); }
int ContinuousProcess::PostProceedEvent(int clock, int degree)
{
    return Post(new ProceedFromCurrentState(clock, this), degree);
}

int ContinuousProcess::PostInitThenProceedEvent(int initClock, int proceedClock)
{
    return PostInitThenProceedEvent(initClock, proceedClock, 0);
}

int ContinuousProcess::PostInitThenProceedEvent(int initClock, int proceedClock, int degree)
{
    Event* init = new SetInitialState(initClock, this);
    // Both events are posted or neither. A refused init has already been deleted by Post, so there
    // is nothing to undo.
    if (!Post(init, degree))
        return 0;
    Event* proceed = new ProceedFromCurrentState(proceedClock, this);
    proceed->SetPriorityDegree((short)degree);
    if (pCurrentSim->InsertInAgendaEvents(proceed))
        return 1;
    // The init event was accepted earlier, so it must leave the agenda before it is deleted;
    // otherwise the agenda would keep a pointer to a dead event.
    pCurrentSim->RemoveFromAgendaEvents(init);
    init->DeleteInDepth();
    proceed->DeleteInDepth();
    return 0;
}

// --- stepping ----------------------------------------------------------------------

void ContinuousProcess::Proceed(Event* e)
{
    int t = pCurrentSim->Clock();
    if (UpdateActionLog(t))
        printf("\nDEBUT Proceed '%s' --- mToBeStopped = %d\n", mpClassName, mToBeStopped);
    if (!mToBeStopped) {
        // The first step runs at the current clock, before any advance. This is what lets a
        // resumed process carry out the step that was pending when it was interrupted.
        ExecVoidCoreMethod(5);
        // The clock moves only once the check has passed. From clock 8 with step 1 and end clock
        // 10, steps run at 8, 9 and 10; t = 11 then fails the check and the clock stays at 10.
        while (NextStepClock(t) && CheckForInterruption(t, e) == 0) {
            pCurrentSim->Clock(t);
            if (g_ZK_actionLog)
                printf(" [%d-> \n", t);
            ExecVoidCoreMethod(5);
        }
    }
    if (g_ZK_actionLog)
        printf("\nFIN Proceed '%s' --- mToBeStopped = %d\n", mpClassName, mToBeStopped);
}

bool ContinuousProcess::NextStepClock(int& t)
{
    // With t = 2147483640 and a step of 10 the sum does not fit an int. The builtin still stores
    // the wrapped value in t, so t must not be used after an answer of false; Proceed leaves its
    // loop at once.
    if (!__builtin_add_overflow(t, mStep, &t))
        return true;
    // Past the largest clock, hence past the end clock: the stepping ends
    // as it does on a step beyond the end clock.
    mToBeStopped = 1;
    return false;
}

int ContinuousProcess::CheckForInterruption(int t, Event* e)
{
    UpdateActionLog(pCurrentSim->Clock());
    if (t > pCurrentSim->EndClock()) {
        mToBeStopped = 1;
        return 1;
    }
    // Also catches a stop requested by the step body just executed. With an empty agenda there is
    // no head to compare with, and stepping goes on without an interruption.
    if (mToBeStopped || pCurrentSim->IsEmptyAgendaEvents())
        return mToBeStopped;
    Event* head = pCurrentSim->FrontOfAgenda();
    int saved = e->OccurrenceClockTime();
    // The event borrows clock t so that Before ranks the pending step against the head of the
    // agenda. The real clock is put back on both paths below.
    e->SetOccurrenceClockTime(t);
    if (pCurrentSim->Before(head, e)) {
        if (g_ZK_actionLog) {
            ++gNbProgReprise;
            printf("\n** programmation event 'reprise processus' n° %d et insertion en clock = %d\n",
                   gNbProgReprise, t);
        }
        // The same priority degree keeps the rank that was just compared. From clock 10 with step
        // 5, a head at 12 that Before puts first leads to a proceed event at 15. The answer 1 ends
        // the loop while mToBeStopped stays 0, so the process is suspended, not stopped.
        PostProceedEvent(t, e->PriorityDegree());
        e->SetOccurrenceClockTime(saved);
        return 1;
    }
    e->SetOccurrenceClockTime(saved);
    return mToBeStopped;
}
