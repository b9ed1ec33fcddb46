#include "kernel/engine/Simulation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/attributes/Entity.h"
#include "kernel/build/Build.h"
#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/FrontEndWords.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/RandomHelpers.h"
#include "kernel/engine/RunLoopPrefetch.h"
#include "kernel/frontend/FrontEnd.h"
#include "kernel/io/EventOutputSpec.h"
#include "platform/Prefetch.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EngineReporters.h"

Simulation* pCurrentSim = nullptr;
int gFinalClock = Z_INTMAX;
int gCurrentSimNumId = -9;
int g_ZK_actionLog = 0;
int g_ZK_actionLog_begClock = 0;
int g_ZK_actionLog_endClock = -1;
int gTraceActionMode = 0;
int gNbGenInsert = 0;
void (*pApp_RunEnded)(Simulation*) = nullptr;

void Assign_App_RunEndedFunction(void (*f)(Simulation*))
{
    pApp_RunEnded = f;
}

namespace {

// libzk_ui: the simulation whose run its front end cut by going away (null
// while none was), and the clock at the cut. The run returns as on STOP so
// that the model writes its results; the process then ends with a report
// when that simulation is deleted, or when a run starts while it still
// exists, so that neither the cut run nor the runs after it pass for
// complete.
const Simulation* gRunCutByFrontEnd = nullptr;
int gClockAtCut = 0;

} // namespace

int UpdateActionLog(int clock)
{
    g_ZK_actionLog = (g_ZK_actionLog_begClock <= clock && clock <= g_ZK_actionLog_endClock) ? 1 : 0;
    return g_ZK_actionLog;
}

int BeforeByDatePriority(Event* a, Event* b)
{
    gEquallyPlacedEventFlag = false;
    if (a->OccurrenceClockTime() < b->OccurrenceClockTime())
        return 1;
    if (a->OccurrenceClockTime() > b->OccurrenceClockTime())
        return 0;
    if (a->PriorityDegree() < b->PriorityDegree())
        return 1;
    if (a->PriorityDegree() > b->PriorityDegree())
        return 0;
    gEquallyPlacedEventFlag = true;
    return 0;
}

namespace {

// The duplicate test and the tie warning of an insertion: e duplicates the
// first agenda event it ties with when their first processes have the same
// class name and work on the same entity.
//
// That agenda event is cold when many are pending, so the agenda keeps, with
// each group it founds in its index, the tag this test gives the founding
// event: the entity its first process answered then, and the stamp of that
// moment (Event::FirstProcessStamp). While the stamp holds, a tag that is not
// e's entity answers "no duplicate" without reading the event: the class
// names need not be compared when the entities differ, and a process holding
// its entity answers it without side effect. Any other case asks the event.
struct InsertionTies {
    Event* e;
    const char* className;   // of e's first process
    BasicEntity* entity;     // e's first process's entity
    const void* tag;         // e's tie tag: that entity when held, else null

    bool Duplicate(Agenda<Event>::Node* c, const AgendaTieTag& t)
    {
        if (t.stamp != 0 && t.stamp == (std::uint32_t)Event::FirstProcessStamp() &&
            t.tag != AgendaTieTag::Digest(entity))
            return false;
        Process* q = c->event->FirstProcess();
        if (q == nullptr)
            return false;
        return strcmp(q->ClassName(), className) == 0 && q->ProcessedBasicEntity() == entity;
    }
    void Tie(Agenda<Event>::Node* c)
    {
        // Only the silent kernel warns about ties, under "-Warn".
        if (!gZK_Interactive && g_ZK_TraceWarnings == 1)
            TwoEventsWithSameDateAndPriority(e, c->event, c->event->OccurrenceClockTime());
    }
    AgendaTieTag Tag() const
    {
        AgendaTieTag t;
        if (tag != nullptr) {
            t.tag = AgendaTieTag::Digest(tag);
            t.stamp = (std::uint32_t)Event::FirstProcessStamp(); // 0 (no tag) once in 2^32
        }
        return t;
    }
    std::uint32_t TagEpoch() const { return (std::uint32_t)(Event::FirstProcessStamp() >> 32); }
};

// Decimal digits of a value of 0 or more (0 has one).
int Digits(int v)
{
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

} // namespace

// --- construction and deletion --------------------------------------------------

// The clock and calendar part of construction, copy and deletion is defined
// with the clock and calendar (SimulationClock.cpp).

Simulation::Simulation()
    : mNumId(gCurrentSimNumId), mIterationCounter(0), mClock(0), mEndClock(Z_INTMAX),
      mpSimulatedEntity(nullptr), mpInDir(CopyText("")), mpOutDir(CopyText("")), mStop(0), mEndClockPassed(0),
      mRunning(0), mAgenda(true),
      mpPoppedEvent(nullptr), mpBeforeInAgenda(BeforeByDatePriority), mMaxSteps(0), mFrontEndMode(PAUSE),
      mStepDelay(0), mUserStep(10), mLastPauseClock(0), mProgressStep(0), mProgressThreshold(0),
      mPermanentAgenda(0), mPermanentAgendaCount(0), mPermanentStructure(0)
{
    ConstructClockAndCalendar();
}

Simulation::Simulation(Simulation& other)
    : mNumId(other.mNumId), mIterationCounter(other.mIterationCounter), mClock(other.mClock),
      mEndClock(other.mEndClock), mpSimulatedEntity(other.mpSimulatedEntity), mpInDir(CopyText("")),
      mpOutDir(CopyText("")), mStop(other.mStop), mEndClockPassed(other.mEndClockPassed), mRunning(0), mAgenda(true),
      mpPoppedEvent(other.mpPoppedEvent),
      mpBeforeInAgenda(other.mpBeforeInAgenda), mMaxSteps(other.mMaxSteps),
      mFrontEndMode(other.mFrontEndMode), mStepDelay(other.mStepDelay), mUserStep(other.mUserStep),
      mLastPauseClock(other.mLastPauseClock), mProgressStep(other.mProgressStep),
      mProgressThreshold(other.mProgressThreshold), mPermanentAgenda(other.mPermanentAgenda),
      mPermanentAgendaCount(other.mPermanentAgendaCount), mPermanentStructure(other.mPermanentStructure)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n++copy construction de la simulation %x <- %x", Low32(this), Low32(&other));
    CopyClockAndCalendar(other);
    for (auto n = other.mAgenda.First(); n != nullptr; n = Agenda<Event>::Next(n))
        mAgenda.PushBack(new Event(*n->event));
}

Simulation::~Simulation()
{
    gFinalClock = mClock;
    while (!mAgenda.Empty())
        mAgenda.PopFront()->DeleteInDepth();
    // Every process that still exists goes, whether or not an event names it,
    // first registered first. The copy is read in place: taking its front
    // each time would shift the whole table at every process.
    Tableau<Process*> processes = Process::mpInstanceTab;
    for (int i = 0; i < processes.size(); ++i)
        DeleteProcessInDepth(processes[i]);
    free(mpInDir);
    free(mpOutDir);
    DeleteClockAndCalendar();
    if (gRunCutByFrontEnd == this)
        FrontEndGone(gClockAtCut);
}

// --- agenda ------------------------------------------------------------------------

int Simulation::InsertInAgendaEvents(Event* e)
{
    // An event already on the agenda would be applied and deleted twice.
    if (mAgenda.Contains(e))
        return 0;
    // While the run steps, an event dated before the clock is taken all the
    // same: when it reaches the head the clock goes back to its date. The
    // model may order its records so; "-Warn" says where it happens.
    if (mRunning && e->OccurrenceClockTime() < mClock)
        EventDatedBeforeClock(e, mClock);
    if (e->OccurrenceClockTime() > mEndClock)
        return 0;
    float p = e->GetOccurrenceProbability();
    if (p < 1.0f) {
        int threshold = (int)(p * 100.0);
        if (RandomInteger(100) >= threshold)
            return 0;
    }
    if (mAgenda.Empty())
        return mAgenda.PushBack(e);
    Process* first = e->FirstProcess();
    if (first == nullptr)
        UnspecifiedProcess(e);
    BasicEntity* entity = first->ProcessedBasicEntity();
    // The tag holds only when the process answers its entity as it is held.
    const void* tag = first->HoldsProcessedEntity() ? entity : nullptr;
    InsertionTies ties{e, first->ClassName(), entity, tag};
    return mAgenda.Insert(e, mpBeforeInAgenda, DefaultOrder(), ties);
}

int Simulation::InsertInAgendaEvents(Event* e, int priority, int clock)
{
    // Refused before anything is written: a listed event keeps its clock,
    // degree and place.
    if (mAgenda.Contains(e))
        return 0;
    e->SetPriorityDegree((short)priority);
    e->SetOccurrenceClockTime(clock);
    return InsertInAgendaEvents(e);
}

int Simulation::DelayInAgendaEvents(Event* e, int delay)
{
    return mAgenda.Delay(e, delay, mpBeforeInAgenda, DefaultOrder());
}

void Simulation::RemoveFromAgendaEvents(Event* e)
{
    mAgenda.Remove(e);
}

void Simulation::RemoveFromAgendaEvents(Event* e, int deleteToo)
{
    mAgenda.Remove(e);
    if (deleteToo) {
        e->DeleteProcesses();
        e->DeleteInDepth();
    }
}

void Simulation::PushBackToAgendaEvents(Event* e)
{
    mAgenda.PushBack(e);
}

void Simulation::RemoveCurrentInAgenda()
{
    mAgenda.RemoveCurrent();
}

Event* Simulation::DepileAgendaEvents()
{
    Event* e = mAgenda.PopFront();
    if (e == nullptr)
        return nullptr; // an empty agenda: nothing to pop
    // At the pop, even for an event beyond the end clock.
    if (e->IsRecorded())
        e->GetOutputSpec()->AddOccurrenceData(e->ClassName(), e->OccurrenceClockTime());
    mpPoppedEvent = e;
    return e;
}

Liste<Event*> Simulation::AgendaEvents() const
{
    Liste<Event*> copy;
    for (auto n = mAgenda.First(); n != nullptr; n = Agenda<Event>::Next(n))
        copy.push_back(n->event);
    return copy;
}

void Simulation::DisplayAgendaEvents()
{
    printf("\n état de l'agenda d'événements (avec le 1er processus seulement):");
    int number = 0;
    for (mAgenda.GoHead(); mAgenda.IsCurrent(); mAgenda.GoNext()) {
        Event* e = mAgenda.Current();
        ++number;
        int t = e->OccurrenceClockTime();
        int d = e->PriorityDegree();
        int blanks = 9 - Digits(t) - Digits(d);
        char filler[16];
        if (blanks < 1)
            blanks = 1;
        memset(filler, ' ', blanks);
        filler[blanks] = '\0';
        Process* p = e->FirstProcess();
        if (p == nullptr) {
            printf("\nev %d(%x) t = %d p = %d%s", number, Low32(e), t, d, filler);
            continue;
        }
        ActionType a = e->FirstActionLabel();
        const char* stop =
            (p->Subclass() == CONTINUOUS_PROCESS && static_cast<ContinuousProcess*>(p)->ToBeStopped()) ? "tbs"
                                                                                                       : "   ";
        BasicEntity* entity = p->ProcessedBasicEntity();
        if (entity != nullptr)
            printf("\nev %d(%x) t = %d p = %d%s%s (%x),...  %s,... sur '%s' %s", number, Low32(e), t, d, filler,
                   p->ClassName(), Low32(p), StringActionType(a), entity->InstanceName(), stop);
        else
            printf("\nev %d(%x) t = %d p = %d%s%s (%x),...  %s,... '%s'", number, Low32(e), t, d, filler,
                   p->ClassName(), Low32(p), StringActionType(a), stop);
    }
    printf("\n");
}

// --- run loop ---------------------------------------------------------------------------

void Simulation::Run()
{
    Run(Z_INTMAX);
}

namespace {

// Marks a simulation as running for the life of the scope, and gives the
// flag its former value back (a Run called from inside a run leaves the
// outer one running).
class RunningScope {
public:
    explicit RunningScope(int& flag) : mFlag(flag), mSaved(flag) { mFlag = 1; }
    ~RunningScope() { mFlag = mSaved; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
    // No run of the simulation was stepping when this one began.
    bool Outermost() const { return mSaved == 0; }

private:
    int& mFlag;
    int mSaved;
};

} // namespace

void Simulation::Run(int n)
{
    RunningScope running(mRunning);
    // The loop of libzk: nothing is read, nothing is written by the loop.
    if (gZK_Interactive) {
        RunWithFrontEnd(n, running.Outermost());
        return;
    }
    mMaxSteps = n;
    int iteration = 0;
    while (mStop == 0 && !mAgenda.Empty() && mClock <= mEndClock && iteration < n)
        RunCore(iteration);
    CallRunEndedHook(running.Outermost());
}

void Simulation::CallRunEndedHook(bool outermost)
{
    if (pApp_RunEnded != nullptr && outermost && HasEnded())
        pApp_RunEnded(this);
}

void Simulation::WriteEndOfRun(bool stopped)
{
    if (mytp != nullptr) {
        PauseChrono();
        MilliPrintChrono();
        printf(stopped ? "\nDUREE EXECUTION %s\n" : "DUREE EXECUTION : %s\n", gTimeString);
    }
    fputs("FIN RUN\n", stdout);
    fflush(stdout);
}

void Simulation::RunWithFrontEnd(int n, bool outermost)
{
    // A run that starts once the front end is gone cannot be steered: the
    // process ends before it writes anything as a run.
    if (gRunCutByFrontEnd != nullptr)
        FrontEndGone(gClockAtCut);
    if (FrontEndInputEnded())
        FrontEndGone(mClock);
    mMaxSteps = n;
    // The progress of the date lines: by hundredths of the end clock when an
    // end date is set, else by hundredths of a bounded step count.
    if (mEndTime > 0) {
        mProgressStep = mEndClock / 100;
        mProgressThreshold = mProgressStep;
    } else if (n != Z_INTMAX && n >= 1) {
        mProgressStep = n / 100;
        mProgressThreshold = mProgressStep;
    }
    gZK_FrontEnd->beginInput();
    int iteration = 0;
    while (mStop == 0 && !mAgenda.Empty() && mClock <= mEndClock && iteration < n) {
        int r = gZK_FrontEnd->interact(*this, iteration);
        if (r == -1) {
            fflush(stdout);
            gZK_FrontEnd->restoreInput();
            exit(0);
        }
        if (r == 0) {
            WriteEndOfRun(true);
            gZK_FrontEnd->restoreInput();
            if (FrontEndInputEnded()) {
                gRunCutByFrontEnd = this;
                gClockAtCut = mClock;
            }
            return;
        }
        if (mytp != nullptr && iteration == 0) {
            PauseChrono();
            CloseChrono();
            InitChrono();
            StartChrono();
        }
        RunCore(iteration);
        Zorva_millisleep(mStepDelay > 0 ? mStepDelay : 1);
    }
    // Before "FIN RUN": a hook that reports a failure ends the process there.
    CallRunEndedHook(outermost);
    WriteEndOfRun(false);
    // The front end may still inspect the finished run; its answer, EXIT
    // included, ends nothing more than this last serve.
    mFrontEndMode = PAUSE;
    gZK_FrontEnd->interact(*this, iteration);
    gZK_FrontEnd->restoreInput();
}

void Simulation::DeleteEventShallow(Event* e)
{
    e->DeleteProcessesIfNeeded(false);
    delete e;
}

void Simulation::DeleteEventInDepth(Event* e)
{
    e->DeleteProcessesIfNeeded(true);
    e->DeleteInDepth();
}

void Simulation::PrefetchComingEvents() const
{
    const Agenda<Event>::Node* n[5];
    int coming = mAgenda.Coming(n, 5);
    const Event* argumentsAhead = mpArgumentsAhead;
    mpArgumentsAhead = nullptr;
    if (coming < 1)
        return;
    const Event* e = Event::OfAgendaNode(n[0]);
    e->PrefetchProcessMethods();
    if (e == argumentsAhead)
        e->PrefetchArguments();
    if (coming < 2)
        return;
    e = Event::OfAgendaNode(n[1]);
    e->PrefetchProcessRecords();
    if (e->PrefetchArgumentTables())
        mpArgumentsAhead = e;
    if (coming < 3)
        return;
    e = Event::OfAgendaNode(n[2]);
    e->PrefetchProcesses();
    e->PrefetchMethods();
    if (coming < 4)
        return;
    Event::OfAgendaNode(n[3])->PrefetchTables();
    if (coming == 5)
        Event::OfAgendaNode(n[4])->PrefetchObject();
}

void Simulation::RunCore(int& iteration)
{
    mIterationCounter = ++iteration;
    if (UpdateActionLog(mClock) || gTraceActionMode) {
        tm* now = CurrentRealDateToTm();
        printf("\n=====>dépilement %d à partir de :  %dh%d'%d\n", iteration, now->tm_hour, now->tm_min,
               now->tm_sec);
        delete now;
        fflush(stdout);
        DisplayAgendaEvents();
    }
    Event* e = DepileAgendaEvents();
    if (mAgenda.Size() >= kPrefetchFromPending)
        PrefetchComingEvents();
    if (e->OccurrenceClockTime() > pCurrentSim->EndClock()) {
        mStop = 1;
        mEndClockPassed = 1;
        return;
    }
    mClock = e->OccurrenceClockTime();
    // libzk_ui: in CONTINU mode the front end follows the clock step by step.
    if (gZK_Interactive && mFrontEndMode == CONTINU)
        gZK_FrontEnd->sendDate(*this, iteration);
    Event* next = e->ApplyConsequences();
    if (next == e && e->HasPostConsequence()) {
        Method* m = e->GetMethod(11);
        if (!m->HasBodyAssigned())
            UnspecifiedPredefinedMethod("postconsequence", e);
        static_cast<VoidEventMethod*>(m)->Exec();
    }
    if (next != e) {
        if (next == nullptr) {
            // Every postponement was refused: the methods stayed with the
            // event (see Event::ApplyConsequences), so they go with it.
            DeleteEventInDepth(e);
        } else {
            // The postponed copy holds the methods now.
            DeleteEventShallow(e);
        }
        return;
    }
    if (e->IsAutoGenerate()) {
        if (e->GenerateNextEventForRun() && e->NextEvent() != nullptr) {
            ++gNbGenInsert;
            Event* successor = e->NextEvent();
            int accepted = pCurrentSim->InsertInAgendaEvents(successor);
            // A successor of the same class shares the event's methods.
            if (successor->ClassSymbol() == e->ClassSymbol())
                DeleteEventShallow(e);
            else
                DeleteEventInDepth(e);
            if (accepted)
                return;
            if (g_ZK_actionLog)
                printf("\n     ** génération, mais échec insertion");
            DeleteEventInDepth(successor);
            return;
        }
    }
    DeleteEventInDepth(e);
}

// --- other accessors ------------------------------------------------------------------------

Entity* Simulation::SimulatedEntity() const
{
    return static_cast<Entity*>(SimulatedBasicEntity());
}

BasicEntity* Simulation::SimulatedBasicEntity() const
{
    if (mpSimulatedEntity == nullptr)
        NoSimulatedEntity();
    return mpSimulatedEntity;
}

void Simulation::SetOutDir(const char* dir)
{
    char* c = CopyText(dir);
    free(mpOutDir);
    mpOutDir = c;
}

void Simulation::SetInDir(const char* dir)
{
    char* c = CopyText(dir);
    free(mpInDir);
    mpInDir = c;
}
