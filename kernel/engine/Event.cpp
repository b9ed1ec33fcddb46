/*
 * Implements the simulation event: a dated, prioritised list of (process, action) pairs with a
 * table of methods for its consequences, its successor and its random dates. ApplyConsequences
 * walks the pairs in order, starting, running, postponing or stopping processes, while the
 * generation methods make the next event and set its date. Deep copies own their processes and
 * methods; raw copies share the event's methods and those of discrete processes, so after one is
 * made only one side may delete them. A change of date or priority rekeys an event that sits in
 * the agenda. Processes outlive the event's destructor and are deleted by separate calls.
 */
#include "kernel/engine/Event.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/engine/CoreSimTime.h"
#include "kernel/engine/CoreTime.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/MethodTable.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/ProcessOutputSpec.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EngineReporters.h"
#include "kernel/registry/FactoryHooks.h"

int Event::mInstanceNumber = 0;
int Event::_nbConst = 0;
int Event::_nbDest = 0;
std::uint64_t Event::mFirstProcessStamp = 1;

namespace {

// The step of a process, for the order of pairs: only continuous processes
// have one.
bool BothContinuous(Process* a, Process* b)
{
    // Must hold before StepOf is called on either process, since StepOf casts without a check.
    return a->Subclass() == CONTINUOUS_PROCESS && b->Subclass() == CONTINUOUS_PROCESS;
}
int StepOf(Process* p)
{
    return static_cast<ContinuousProcess*>(p)->Step();
}

// The record of a process start, for its output specification.
void RecordProcessStart(Process* p, int t)
{
    // The output specification is read only for a recorded process. The start is stored with the
    // process instance number, the same number that the STOP action gives with its end clock.
    if (!p->IsRecorded())
        return;
    BasicEntity* entity = p->ProcessedEntity();
    p->GetOutputSpec()->AddOccurrenceData(p->Subclass(), p->ClassName(), p->ProcessInstanceNumber(), t,
                                          entity != nullptr ? entity->InstanceName() : "");
}

} // namespace

// --- construction -------------------------------------------------------------

void Event::InstallMethods(bool postConsequence, bool generation, bool postConsequenceFirst)
{
    // Ids 11 (post-consequence), 12 to 14 (generation), 15 to 17.
    int lowest = postConsequence ? 11 : generation ? 12 : 15;
    // The first figure counts the methods, the second the ids from the lowest one to 17. With
    // everything asked for, that is 1 + 3 + 3 = 7 methods over 18 - 11 = 7 ids; with a
    // post-consequence but no generation, 4 methods over the same 7 ids, as 12 to 14 are left out.
    mMethodTable.Reserve((postConsequence ? 1 : 0) + (generation ? 3 : 0) + 3, 18 - lowest);
    // postConsequenceFirst changes only the order in which methods 11 and 12 are added, not which
    // methods the event gets.
    if (postConsequence && postConsequenceFirst)
        AddPredefinedMethod(EventPostConsequence::kDeferred);
    if (generation)
        AddPredefinedMethod(GenerateNextEvent::kDeferred);
    if (postConsequence && !postConsequenceFirst)
        AddPredefinedMethod(EventPostConsequence::kDeferred);
    if (generation) {
        AddPredefinedMethod(UpdateNextEvent::kDeferred);
        AddPredefinedMethod(DefineNextEventClockTime::kDeferred);
    }
    AddPredefinedMethod(RandomizeThisEventClockTime::kDeferred);
    AddPredefinedMethod(RandomizeNextEventClockTime::kDeferred);
    AddPredefinedMethod(IsPoppingToSuspend::kDeferred);
}

void Event::AddPredefinedMethod(const zk_method_table::Deferred& d)
{
    // Under "-M" the method is made at once: its lines come where they
    // always came.
    if (g_ZK_TraceNewDelMode) {
        AddMethod(d.make());
        return;
    }
    // The address of d is handed over and GenerateAt later compares it with that of
    // GenerateNextEvent::kDeferred, so d must be the lasting object of the method's class, never a
    // temporary.
    mMethodTable.AddDeferred(&d, this);
}

namespace {

// Names e the owner of every method of its table (the deferred ones as they
// are made). Inline in the raw copy, which every step of a run makes.
inline void ClaimTable(zk_method_table::Table& table, Event* e)
{
    table.Claim(e);
    // The cast holds because AddMethod refuses methods whose object class is not ZK_EVENT.
    table.ForEachMade([e](Method* m) { static_cast<EventMethod*>(m)->DescribedEvent(e); });
}

} // namespace

// Takes the methods back after a raw copy has claimed them; Postpone needs this when the agenda
// refuses the copy.
void Event::ClaimMethods()
{
    ClaimTable(mMethodTable, this);
}

// The fields every counted constructor starts from.
#define ZK_EVENT_DEFAULTS                                                                      \
    mAgendaNode(), mOccurrenceClock(0), mPriorityDegree(99), mIsAutoGenerate(0),                \
        mHasPostConsequence(0), mIsRecorded(0), mClassSymbol(Z_INT_UNSIGNIFICANT),              \
        mpOutputSpec(nullptr), mpClassName(""), mpNextEvent(nullptr),                           \
        mpNextEventClassName(nullptr), mThisInstanceNumber(0),                                  \
        mMinOccurrenceClock(Z_INT_UNSIGNIFICANT), mMaxOccurrenceClock(Z_INT_UNSIGNIFICANT),     \
        mOccurrenceProbability(1.0f), mMinDelayNextEvent(1), mMaxDelayNextEvent(1),             \
        mNextEventOccurrenceProbability(1.0f), mIsPoppingToSuspend(0), mIsPoppingToResume(0)

// Has all seven predefined methods but both switches at 0: it generates nothing and has no
// post-consequence until the matching setter raises the switch.
Event::Event() : ZK_EVENT_DEFAULTS
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction de l'event %p", (void*)this);
    ++_nbConst;
    mpNextEventClassName = CopyOwnedText("");
    AddInstance(Z_INT_UNSIGNIFICANT, "");
    InstallMethods(true, true, false);
}

Event::Event(const char* className) : ZK_EVENT_DEFAULTS
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction de l'event \"%s\" %p", className, (void*)this);
    ++_nbConst;
    mpNextEventClassName = CopyOwnedText("");
    AddInstance(Z_INT_UNSIGNIFICANT, className);
    InstallMethods(true, true, false);
}

Event::Event(int classSymbol, const char* className) : ZK_EVENT_DEFAULTS
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction de l'event \"%s\" (id = %d) %p", className, classSymbol, (void*)this);
    ++_nbConst;
    mpNextEventClassName = CopyOwnedText("");
    AddInstance(classSymbol, className);
    InstallMethods(true, true, false);
}

Event::Event(short priorityDegree, const char* className) : ZK_EVENT_DEFAULTS
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction de l'event \"%s\" %p priorité : %d", className, (void*)this, priorityDegree);
    ++_nbConst;
    if (priorityDegree < 0 || priorityDegree > 99)
        UnexpectedPriorityDegree(this, priorityDegree);
    mPriorityDegree = priorityDegree;
    mpNextEventClassName = CopyOwnedText("");
    AddInstance(Z_INT_UNSIGNIFICANT, className);
    InstallMethods(true, true, false);
}

// Installs only the methods asked for. With autoGenerate 0 the table has no methods 12 to 14, so
// setters such as SetGenerateNextEvent, which look those ids up, do not suit such an event.
Event::Event(const char* className, int autoGenerate, int postConsequence) : ZK_EVENT_DEFAULTS
{
    if (g_ZK_TraceNewDelMode)
        printf("\n+Construction de l'event \"%s\" %p", className, (void*)this);
    ++_nbConst;
    mpNextEventClassName = CopyOwnedText("");
    AddInstance(Z_INT_UNSIGNIFICANT, className);
    mIsAutoGenerate = autoGenerate;
    mHasPostConsequence = postConsequence;
    InstallMethods(postConsequence != 0, autoGenerate != 0, true);
}

// Neither counted, registered nor given methods. An argument of false only prints the message, and
// construction goes on in the same way.
Event::Event(bool withoutMethods) : ZK_EVENT_DEFAULTS
{
    if (!withoutMethods)
        printf("\nappel interdit du constructeur Event(withoutMethod)\n");
    mpNextEventClassName = CopyOwnedText("");
}

#undef ZK_EVENT_DEFAULTS

// Copies the pairs while keeping the sharing between them. For pairs (P, INIT) and (P, PROCEED),
// the first copies P to Q; the second finds Q by class name and entity, so both pairs of the new
// event name Q and the process that was initialised is the one that proceeds. The raw form differs
// only for discrete processes.
[[gnu::always_inline]] inline void Event::CopyPairsFrom(const Event& other, bool raw)
{
    for (int i = 0; i < other.mPairs.size(); ++i) {
        Process* p = other.mPairs[i]->process;
        ActionType a = other.mPairs[i]->action;
        if (p->Subclass() != DISCRETE_PROCESS && p->Subclass() != CONTINUOUS_PROCESS)
            continue;
        // A process already copied for an earlier pair (same class name, same
        // entity worked on) is shared by the copy too.
        Process* q = nullptr;
        for (int j = 0; j < mPairs.size() && q == nullptr; ++j) {
            Process* c = mPairs[j]->process;
            if (strcmp(c->ClassName(), p->ClassName()) == 0 && c->ProcessedEntity() == p->ProcessedEntity())
                q = c;
        }
        if (q == nullptr) {
            // Each process is copied as its own class (the data-file processes
            // by their kind flags); the raw copy of a discrete process shares
            // its methods.
            if (raw && p->Subclass() == DISCRETE_PROCESS)
                q = static_cast<DiscreteProcess*>(p)->RawCopy();
            else
                q = CopyProcess(p);
        }
        // The first pair has nothing to be checked against.
        if (mPairs.size() == 0) {
            mPairs.push_back(NewPair(q, a));
            // Each change of the pair list in this code is followed by PairsChanged; keep to that
            // when adding another.
            PairsChanged();
        } else {
            AddProcessAction(q, a);
        }
    }
}

// Deep copy: processes and methods are duplicated, so the copy can be deleted in depth without
// touching its source. It gets its own instance number and name, but starts with the same next
// event pointer, and it is not in the agenda.
Event::Event(const Event& other)
    : mAgendaNode(), mOccurrenceClock(other.mOccurrenceClock), mPriorityDegree(other.mPriorityDegree),
      mIsAutoGenerate(0), mHasPostConsequence(0), mIsRecorded(other.mIsRecorded),
      mClassSymbol(other.mClassSymbol), mpOutputSpec(other.mpOutputSpec), mpClassName(other.mpClassName),
      mpNextEvent(other.mpNextEvent), mpNextEventClassName(nullptr), mThisInstanceNumber(0),
      mMinOccurrenceClock(other.mMinOccurrenceClock), mMaxOccurrenceClock(other.mMaxOccurrenceClock),
      mOccurrenceProbability(other.mOccurrenceProbability), mMinDelayNextEvent(other.mMinDelayNextEvent),
      mMaxDelayNextEvent(other.mMaxDelayNextEvent),
      mNextEventOccurrenceProbability(other.mNextEventOccurrenceProbability),
      mIsPoppingToSuspend(other.mIsPoppingToSuspend), mIsPoppingToResume(other.mIsPoppingToResume)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n++copy construction de l'event %p <- %p", (void*)this, (const void*)&other);
    ++_nbConst;
    AddInstance(other.mClassSymbol, other.mpClassName);
    // AddInstance may have matched an output specification through the class name and set these
    // two fields, so the source's values are put back.
    mIsRecorded = other.mIsRecorded;
    mpOutputSpec = other.mpOutputSpec;
    mpNextEventClassName = CopyOwnedText(other.mpNextEventClassName);
    CopyPairsFrom(other, false);
    mMethodTable.ReserveAsCopyOf(other.mMethodTable);
    // An entry that is still deferred is copied as deferred, without making the method; the others
    // are cloned and named as belonging to this event by AddMethod.
    for (int i = 0; i < other.mMethodTable.Size(); ++i)
        if (!mMethodTable.CopyDeferred(other.mMethodTable, i, this))
            AddMethod(CopyMethod(other.mMethodTable[i]));
    mIsAutoGenerate = other.mIsAutoGenerate;
    mHasPostConsequence = other.mHasPostConsequence;
}

// Takes the source's settings but starts with no successor and with both popping flags at 0. The
// instance name is built from mThisInstanceNumber, so that member must stay declared before
// mInstanceName: members are initialised in the order of their declaration.
Event::Event(const Event& source, RawCopyStart)
    : mAgendaNode(), mOccurrenceClock(source.mOccurrenceClock), mPriorityDegree(source.mPriorityDegree),
      mIsAutoGenerate(source.mIsAutoGenerate), mHasPostConsequence(source.mHasPostConsequence),
      mIsRecorded(source.mIsRecorded), mClassSymbol(source.mClassSymbol), mpOutputSpec(source.mpOutputSpec),
      mpClassName(source.mpClassName), mpNextEvent(nullptr),
      mpNextEventClassName(CopyOwnedText(source.mpNextEventClassName)), mThisInstanceNumber(++mInstanceNumber),
      mMinOccurrenceClock(source.mMinOccurrenceClock), mMaxOccurrenceClock(source.mMaxOccurrenceClock),
      mOccurrenceProbability(source.mOccurrenceProbability), mMinDelayNextEvent(source.mMinDelayNextEvent),
      mMaxDelayNextEvent(source.mMaxDelayNextEvent),
      mNextEventOccurrenceProbability(source.mNextEventOccurrenceProbability), mIsPoppingToSuspend(0),
      mIsPoppingToResume(0), mInstanceName(source.mpClassName, gUnderscore, mThisInstanceNumber)
{
    // As AddInstance(class symbol, class name), without the output
    // specification's match: the copy takes source's recording, whatever
    // its class would match (the match only reads the specifications).
    // The methods are shared, and so is the table until one side changes
    // it: from now on the methods name the copy as their event.
    mMethodTable.ShareAsNew(source.mMethodTable);
    ClaimTable(mMethodTable, this);
}

// Inline where the run's generation makes it, at every step.
[[gnu::always_inline]] inline Event* Event::NewRawCopy()
{
    // Counted here because the raw constructor does not count itself.
    ++_nbConst;
    Event* n = new Event(*this, RawCopyStart());
    n->CopyPairsFrom(*this, true);
    return n;
}

Event* Event::RawCopy()
{
    return NewRawCopy();
}

// Makes the successor as a raw copy and dates it from the current clock. Afterwards the successor
// holds the shared methods, so this event must be deleted without them. On false, mpNextEvent is
// left as it was.
[[gnu::always_inline]] inline bool Event::GenerateRawCopy()
{
    // Even the shortest delay leads past the largest clock, hence past every
    // end clock: no successor is made (the run loop then deletes the event).
    if (static_cast<long long>(pCurrentSim->Clock()) + mMinDelayNextEvent > Z_INTMAX)
        return false;
    Event* n = NewRawCopy();
    mpNextEvent = n;
    int lo = mMinDelayNextEvent;
    int hi = mMaxDelayNextEvent;
    int clock;
    // A fixed delay needs no draw. With delays 2 and 4, method 15 of the successor gets 2 as
    // argument 11 and 4 as argument 12, and the delay is what its body answers.
    if (lo == hi) {
        clock = ClockAfter(pCurrentSim->Clock(), hi);
    } else {
        IntEventMethod* draw = static_cast<IntEventMethod*>(n->GetMethod(15));
        draw->SetArgValue(11, lo);
        draw->SetArgValue(12, hi);
        clock = ClockAfter(pCurrentSim->Clock(), draw->GetBody()(draw));
    }
    n->SetOccurrenceClockTime(clock);
    return true;
}

// Unlike the copy constructor, this shares the processes: the new pairs name the same objects as
// the other event's. The instance number, instance name, class symbol and next event stay those of
// this event.
Event& Event::operator=(const Event& other)
{
    if (g_ZK_TraceNewDelMode)
        printf("\n=assignation de %p avec %p", (void*)this, (const void*)&other);
    // Without this test, self-assignment would free the next class name before copying it and
    // empty the pair list before reading it.
    if (this == &other)
        return *this;
    mOccurrenceClock = other.mOccurrenceClock;
    mMinOccurrenceClock = other.mMinOccurrenceClock;
    mMaxOccurrenceClock = other.mMaxOccurrenceClock;
    mOccurrenceProbability = other.mOccurrenceProbability;
    mpClassName = other.mpClassName;
    mPriorityDegree = other.mPriorityDegree;
    FreeOwnedText(mpNextEventClassName);
    mpNextEventClassName = CopyOwnedText(other.mpNextEventClassName);
    mMinDelayNextEvent = other.mMinDelayNextEvent;
    mMaxDelayNextEvent = other.mMaxDelayNextEvent;
    mNextEventOccurrenceProbability = other.mNextEventOccurrenceProbability;
    mIsRecorded = other.mIsRecorded;
    mpOutputSpec = other.mpOutputSpec;
    // Done once, after both the clock and the priority have taken their new values.
    if (mAgendaNode.owner != nullptr)
        AgendaKeyChanged();
    ClearListProcessAction();
    for (int i = 0; i < other.mPairs.size(); ++i)
        mPairs.push_back(NewPair(other.mPairs[i]->process, other.mPairs[i]->action));
    PairsChanged();
    mMethodTable.AssignFrom(other.mMethodTable);
    mIsAutoGenerate = other.mIsAutoGenerate;
    mHasPostConsequence = other.mHasPostConsequence;
    return *this;
}

// Frees the pairs but not the processes they name. Whoever deletes an event must first delete
// those processes, or make sure that something else still holds them.
Event::~Event()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction superficielle de l'event %s %p", mpClassName, (void*)this);
    ++_nbDest;
    // The agenda never keeps a freed event.
    Agenda<Event>::Detach(this);
    FreeOwnedText(mpNextEventClassName);
    for (int i = 0; i < mPairs.size(); ++i)
        DeletePair(mPairs[i]);
}

void Event::AgendaKeyChanged()
{
    Agenda<Event>::Rekey(this);
}

void Event::DeleteInDepth()
{
    if (g_ZK_TraceNewDelMode)
        printf("\n-Destruction profonde de l'event %x\n", Low32(this));
    // Must come before the event is deleted, as the table is one of its members. Not to be used
    // while a raw copy shares the table.
    mMethodTable.DeleteMethods();
    delete this;
}

// Tells whether an earlier pair names the same process, so that deletions treat each process once.
// For pairs on P, Q, P it answers true for index 2 only.
bool Event::IsEarlierPairProcess(int i) const
{
    // Lists hold a pair or two: a scan of the earlier pairs costs less than
    // a table of the processes already seen.
    Process* p = mPairs[i]->process;
    for (int j = 0; j < i; ++j)
        if (mPairs[j]->process == p)
            return true;
    return false;
}

// Deletes each process once, with its methods, whatever its state. The pairs still hold the old
// addresses afterwards, so the list must be cleared or the event deleted before anything reads a
// process through it.
void Event::DeleteProcesses()
{
    for (int i = 0; i < mPairs.size(); ++i) {
        if (IsEarlierPairProcess(i))
            continue;
        DeleteProcessInDepth(mPairs[i]->process);
    }
}

// Discrete processes always go, since they serve one execution. A continuous one goes only once
// marked, which happens at the PROCEED that follows its stop. Pass withMethods as false when a raw
// copy has taken over the discrete processes' methods; otherwise the copy would be left with freed
// ones.
void Event::DeleteProcessesIfNeeded(bool withMethods)
{
    for (int i = 0; i < mPairs.size(); ++i) {
        if (i > 0 && IsEarlierPairProcess(i))
            continue;
        Process* p = mPairs[i]->process;
        if (p->Subclass() == DISCRETE_PROCESS) {
            if (withMethods)
                DeleteProcessInDepth(p);
            else
                DeleteDiscreteProcess(static_cast<DiscreteProcess*>(p));
        } else if (p->Subclass() == CONTINUOUS_PROCESS && p->ToBeDeleted()) {
            DeleteProcessInDepth(p);
        }
    }
}

// --- identity -------------------------------------------------------------------

void Event::AddInstance(int classSymbol, const char* className)
{
    // The counter only grows, so a number is not given again when events are deleted.
    mThisInstanceNumber = ++mInstanceNumber;
    mClassSymbol = classSymbol;
    // Must precede the instance name, which is built from mpClassName once a null name has been
    // turned into an empty text.
    ClassName(className);
    SetInstanceName(mpClassName, mThisInstanceNumber);
}

void Event::ClassName(const char* name)
{
    // Only the pointer is kept: copies of the event take the same pointer and the destructor does
    // not free it. The text must therefore outlive the event and its copies.
    mpClassName = name ? name : "";
    // Recording: the event output specification that takes this class
    // ("all_eventClasses" takes every class) marks the event recorded.
    if (EventOutputSpec::AreOutputSpec()) {
        EventOutputSpec* outputSpec = EventOutputSpec::MatchingSpec(mpClassName);
        // A class without a match leaves the recording fields alone, so renaming a recorded event
        // does not stop its recording.
        if (outputSpec != nullptr) {
            mIsRecorded = 1;
            mpOutputSpec = outputSpec;
        }
    }
}

void Event::SetInstanceName(const char* text)
{
    mInstanceName.Set(text);
}

void Event::SetInstanceName(const char* text, int n)
{
    // The number's digits are written when the name is first read: the
    // copies a run makes at every step are mostly deleted unread.
    mInstanceName.SetNumbered(text, gUnderscore, n);
}

// --- occurrence -------------------------------------------------------------------

void Event::SetMaxOccurrenceClockTime(int max)
{
    // The minimum has to be set first: a negative one counts as not set and is reported.
    if (mMinOccurrenceClock < 0)
        UnauthorizedMaxOccurenceClockTime(this, max);
    if (max == mMinOccurrenceClock) {
        mOccurrenceClock = max;
    } else {
        // The date is drawn now, not when the event is popped. For a minimum of 10 and a maximum
        // of 20, method 15 receives 10 as argument 11 and 20 as argument 12, and its answer
        // becomes the occurrence clock.
        SetIntArgValue(15, 11, mMinOccurrenceClock);
        SetIntArgValue(15, 12, max);
        mOccurrenceClock = ExecIntCoreMethod(15);
    }
    mMaxOccurrenceClock = max;
    if (mAgendaNode.owner != nullptr)
        AgendaKeyChanged();
}

void Event::SetOccurrenceProbability(float p)
{
    // The tolerance lets through a probability that rounding has pushed just past 0 or 1. The
    // value is stored as given, not clamped, so it may lie outside the range by that much.
    if ((double)p < -(double)Z_float_EPS || (double)p > 1.0 + (double)Z_float_EPS)
        UnexpectedProbability(this, p);
    mOccurrenceProbability = p;
}

// Takes a percentage, so the type of the argument matters: 30 gives 0.3, and 1 means one percent
// while 1.0f means certainty.
void Event::SetOccurrenceProbability(int percent)
{
    if (percent < 0 || percent > 100)
        UnexpectedProbability(this, (float)(percent / 100.0));
    mOccurrenceProbability = (float)(percent / 100.0);
}

void Event::SetNextEventOccurrenceProbability(float p)
{
    // Same tolerance as for this event's own probability.
    if ((double)p < -(double)Z_float_EPS || (double)p > 1.0 + (double)Z_float_EPS)
        UnexpectedProbability(this, p);
    mNextEventOccurrenceProbability = p;
}

void Event::SetNextEventOccurrenceProbability(int percent)
{
    // Whole percentages from 0 to 100; 25 is stored as 0.25.
    if (percent < 0 || percent > 100)
        UnexpectedProbability(this, (float)(percent / 100.0));
    mNextEventOccurrenceProbability = (float)(percent / 100.0);
}

void Event::SetOccurrenceDate(int day, int month, int year)
{
    SetOccurrenceDate(day, month, year, 0, 0, 0);
}

void Event::SetOccurrenceDate(int day, int month, int year, int hour, int minute, int second)
{
    // A negative year stands for the year of the current simulation clock.
    if (year < 0)
        year = ClockValueToDate(pCurrentSim->Clock()).mYear;
    time_t t = DateToAbsoluteTime(day, month, year, hour, minute, second);
    // The date becomes an absolute time, then the seconds elapsed since the simulation's
    // beginning, then a clock number.
    SetOccurrenceClockTime(TimeIntervalToClockNumber((long)(t - pCurrentSim->AbsoluteBeginningTime())));
}

void Event::SetThisDayOccurrenceDate(int hour, int minute, int second)
{
    // Today is taken from the machine's clock, not from the simulation clock.
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    // The C library counts months from 0 and years from 1900: tm_mon 0 becomes month 1 and tm_year
    // 100 becomes 2000.
    SetOccurrenceDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, hour, minute, second);
}

void Event::SetPriorityDegree(short d)
{
    if (d < 0 || d > 99)
        UnexpectedPriorityDegree(this, d);
    // The priority is part of the agenda key, so an event already queued has to be moved to its
    // new place.
    mPriorityDegree = d;
    if (mAgendaNode.owner != nullptr)
        AgendaKeyChanged();
}

void Event::SetMinDelayNextEvent(int d)
{
    // Generation must be switched on first, by the constructor or by one of the setters of methods
    // 12 to 14; otherwise the delay is reported.
    if (!mIsAutoGenerate)
        UnexpectedDelayNextEvent(this, d);
    mMinDelayNextEvent = d;
}

void Event::SetMaxDelayNextEvent(int d)
{
    // Same condition as for the minimum delay. Setting both delays to the same value makes the
    // generation skip the random draw.
    if (!mIsAutoGenerate)
        UnexpectedDelayNextEvent(this, d);
    mMaxDelayNextEvent = d;
}

void Event::SetNextEventClassName(const char* name)
{
    // Copied before the old text is freed, so name may point into the event's own current text.
    char* c = CopyOwnedText(name);
    FreeOwnedText(mpNextEventClassName);
    mpNextEventClassName = c;
}

// --- pairs -----------------------------------------------------------------------

void Event::AddProcessAction(Process* p, ActionType a)
{
    if (mPairs.size() > 0) {
        Process* lp = mPairs.back()->process;
        ActionType la = mPairs.back()->action;
        if (a == PROCEED && la == PROCEED && p == lp)
            UnexpectedAddToListProcessAction(this, p, a);
        if ((a < la && p == lp) || (a == la && BothContinuous(p, lp) && StepOf(p) < StepOf(lp)))
            UnexpectedAddToListProcessAction(this, p, a);
    }
    mPairs.push_back(NewPair(p, a));
    PairsChanged();
}

void Event::AddProcessAction(const char* className, ActionType a)
{
    // A registered process of that class is reused before a new one is asked for.
    Process* p = FirstProcessOfClassName(className);
    if (p == nullptr) {
        UnfoundProcessForAddingToEvent(className, a);
        // The application's process factory makes one; a factory that does
        // not know the name answers null, and no pair is added.
        p = zk_hooks::NewProcess(className);
        if (p == nullptr)
            return;
    }
    AddProcessAction(p, a);
}

void Event::InsertProcessAction(Process* p, ActionType a)
{
    // A PROCEED cannot open the list: on an empty one it is reported and nothing is inserted.
    if (a == PROCEED) {
        if (mPairs.size() == 0) {
            VoidArray(TAB_VOID, "Event::InsertProcessAction", mPairs.ToTableau(), true);
            return;
        }
        if (mPairs.back()->action == PROCEED) {
            UnexpectedInsertInListProcessAction(this, p, a);
        }
    }
    for (int i = 0; i < mPairs.size(); ++i) {
        Process* q = mPairs[i]->process;
        ActionType qa = mPairs[i]->action;
        // Goes before the first pair with a higher action, or with the same action and a longer
        // step. With INIT pairs of steps 1 and 5, an INIT of step 3 lands at index 1; equal steps
        // go after those already there. This relies on the list being in order already.
        if (qa > a || (qa == a && BothContinuous(p, q) && StepOf(p) < StepOf(q))) {
            mPairs.insert(i, NewPair(p, a));
            PairsChanged();
            return;
        }
    }
    mPairs.push_back(NewPair(p, a));
    PairsChanged();
}

void Event::InsertProcessAction(const char* className, ActionType a)
{
    Process* p = FirstProcessOfClassName(className);
    // Unlike AddProcessAction, no process is made for an unknown name: the call is reported and
    // the list stays as it is.
    if (p == nullptr) {
        UnfoundProcessForAddingToEvent(className, a);
        return;
    }
    InsertProcessAction(p, a);
}

// Drops the pairs only. A process that nothing else refers to must be deleted before this call,
// since the list is then no longer a way to reach it.
void Event::ClearListProcessAction()
{
    for (int i = 0; i < mPairs.size(); ++i)
        DeletePair(mPairs[i]);
    mPairs.erase();
    PairsChanged();
}

// Answer for an event without pairs: the empty list is reported, then null is given.
Process* Event::NoFirstProcess()
{
    UnexpectedVoidListProcessAction(this);
    return nullptr;
}

ActionType Event::FirstActionLabel()
{
    if (mPairs.size() == 0) {
        UnexpectedVoidListProcessAction(this);
        return UNSPECIFIED_ACTION;
    }
    return mPairs[0]->action;
}

void Event::DisplayListProcessAction()
{
    printf("\n ** couples (processus action) pour l'événement \"%s\" :", mpClassName);
    for (int i = 0; i < mPairs.size(); ++i)
        printf("\n    %d : %s (ptr=%x), %s", i, mPairs[i]->process->ClassName(),
               Low32(mPairs[i]->process), StringActionType(mPairs[i]->action));
}

BasicEntity* Event::ProcessedBasicEntity(int processSymbol)
{
    for (int i = 0; i < mPairs.size(); ++i) {
        Process* p = mPairs[i]->process;
        // The first pair of that class decides, even if a later one names another process of the
        // same class.
        if (p->ClassSymbol() == processSymbol) {
            // A process with neither an entity nor an entity specification answers null here
            // instead of going on to ProcessedBasicEntity.
            if (!p->HasProcessedEntity() && !p->HasProcessedEntitySpec())
                return nullptr;
            return p->ProcessedBasicEntity();
        }
    }
    UnfoundProcessInEvent(this, processSymbol);
}

BasicEntity* Event::ProcessedEntity(int processSymbol)
{
    return ProcessedBasicEntity(processSymbol);
}

void Event::ProcessedEntity(int processSymbol, BasicEntity* e)
{
    for (int i = 0; i < mPairs.size(); ++i) {
        Process* p = mPairs[i]->process;
        if (p->ClassSymbol() == processSymbol) {
            // The entity must be of the class that the process declares, or of one that counts as
            // an instance of it; this is checked before the process is changed.
            if (!e->IsInstanceOf(p->ProcessedEntityClassId()))
                BadProcessedEntityClass(p, e);
            p->ProcessedEntity(e);
            // The flag goes with the entity: ProcessedBasicEntity above looks at the flag to
            // decide whether there is one.
            p->HasProcessedEntity(1);
            return;
        }
    }
    UnfoundProcessInEvent(this, processSymbol);
}

// --- methods ----------------------------------------------------------------------

void Event::AddMethod(Method* m)
{
    // A method of another object class is ignored without a report and is not deleted, so it stays
    // with the caller.
    if (m->ObjectClass() != ZK_EVENT)
        return;
    mMethodTable.Add(m);
    static_cast<EventMethod*>(m)->DescribedEvent(this);
}

// op is the operation name given to the table's lookup. The type M is taken on trust: the id must
// belong to a method of that type. TypedMethodAt checks the value type first.
template <class M>
M* Event::MethodAt(int id, const char* op)
{
    return mMethodTable.At<M>(id, op);
}

template <class M>
M* Event::TypedMethodAt(int id, ValueTypeId type, const char* op, const char* what)
{
    Method* m = MethodAt<Method>(id, op);
    if (m->ClassType() != type)
        BadMethodValueType(this, m, what);
    return static_cast<M*>(m);
}

bool Event::IsBare(int id, const char* op) const
{
    return mMethodTable.IsBareAt(mMethodTable.Position(id, op));
}

bool Event::HasBody(int id, const char* op)
{
    return mMethodTable.HasBodyAt(mMethodTable.Position(id, op));
}

Method* Event::GetMethod(int id)
{
    return MethodAt<Method>(id, "Event::GetMethod");
}

Method* Event::GetMethod(const char* name)
{
    return mMethodTable.Named(name);
}

void Event::AssignBody(int id, void (*f)(EventMethod*))
{
    // Clearing a body that is not there stops here, so the method is not fetched from the table
    // just to receive null.
    if (f == nullptr && IsBare(id, "Event::AssignBody-void"))
        return;
    MethodAt<VoidEventMethod>(id, "Event::AssignBody-void")->AssignBody(f);
}

void Event::AssignBody(int id, bool (*f)(EventMethod*))
{
    if (f == nullptr && IsBare(id, "Event::AssignBody-bool"))
        return;
    MethodAt<EventPredicate>(id, "Event::AssignBody-bool")->AssignBody(f);
}

void Event::AssignBody(int id, int (*f)(EventMethod*))
{
    if (f == nullptr && IsBare(id, "Event::AssignBody-int"))
        return;
    MethodAt<IntEventMethod>(id, "Event::AssignBody-int")->AssignBody(f);
}

void Event::SetIntArgValue(int id, int argument, int value)
{
    MethodAt<Method>(id, "Event::SetIntArgValue")->SetArgValue(argument, value);
}

void Event::SetEventArgValue(int id, int argument, Event* value)
{
    MethodAt<Method>(id, "Event::SetEventArgValue")->SetArgValue(argument, value);
}

void Event::ExecVoidCoreMethod(int id)
{
    MethodAt<VoidEventMethod>(id, "Event::ExecVoidCoreMethod")->Exec();
}

bool Event::ExecCorePredicate(int id)
{
    return MethodAt<EventPredicate>(id, "Event::ExecCorePredicate")->Exec();
}

int Event::ExecIntCoreMethod(int id)
{
    return MethodAt<IntEventMethod>(id, "Event::ExecIntCoreMethod")->Exec();
}

void Event::ExecVoidMethod(int id)
{
    TypedMethodAt<VoidEventMethod>(id, VOID, "Event::ExecVoidMethod", "exec void method")->Exec();
}

bool Event::ExecPredicate(int id)
{
    return TypedMethodAt<EventPredicate>(id, BOOLEAN, "Event::ExecPredicate", "exec predicate")->Exec();
}

int Event::ExecIntMethod(int id)
{
    return TypedMethodAt<IntEventMethod>(id, INT, "Event::ExecIntMethod", "exec int method")->Exec();
}

void Event::SetPostConsequence(void (*f)(EventMethod*))
{
    // Raised whatever f is, so passing null still marks the event as having a post-consequence.
    mHasPostConsequence = 1;
    AssignBody(11, f);
}

void Event::SetGenerateNextEvent(bool (*f)(EventMethod*))
{
    // Switching generation on also makes the delay setters acceptable.
    mIsAutoGenerate = 1;
    AssignBody(12, f);
}

void Event::SetUpdateNextEvent(void (*f)(EventMethod*))
{
    mIsAutoGenerate = 1;
    // Methods 13 and 14 are alternatives. GenerateAt looks at 14 first, so a body left there would
    // keep the new method 13 from running. The cast picks the overload, as a plain nullptr would
    // fit all three.
    AssignBody(14, static_cast<int (*)(EventMethod*)>(nullptr));
    AssignBody(13, f);
}

void Event::SetDefineNextEventClockTime(int (*f)(EventMethod*))
{
    mIsAutoGenerate = 1;
    // Clears the alternative in turn, so that the last of the two setters called decides how the
    // successor is dated.
    AssignBody(13, static_cast<void (*)(EventMethod*)>(nullptr));
    AssignBody(14, f);
}

void Event::SetRandomizeThisEventClockTime(int (*f)(EventMethod*))
{
    AssignBody(15, f);
}

void Event::SetRandomizeNextEventClockTime(int (*f)(EventMethod*))
{
    AssignBody(16, f);
}

void Event::SetIsPoppingToSuspendMethod(bool (*f)(EventMethod*))
{
    AssignBody(17, f);
}

// --- application ---------------------------------------------------------------------

Event* Event::Postpone(Process* p, int t)
{
    Event* copy = RawCopy();
    int delay = p->HasPostponementDelay() ? p->ExecIntMethod(2) : p->PostponementDelay();
    // A date past the largest clock is past every end clock: refused, as the
    // agenda refuses a date past the end.
    long long at = static_cast<long long>(t) + delay;
    if (at <= Z_INTMAX) {
        copy->SetOccurrenceClockTime(static_cast<int>(at));
        if (pCurrentSim->InsertInAgendaEvents(copy))
            return copy;
    }
    // Refused: the copy is undone, so that this event and its processes own
    // their methods as before. (Deleting the shared methods with the copy
    // would leave this event, and a later postponement of it, pointing at
    // freed methods.) Raw copies of discrete processes give their shared
    // methods back; copies of continuous processes have their own.
    ClaimMethods();
    for (int i = 0; i < copy->mPairs.size(); ++i) {
        if (copy->IsEarlierPairProcess(i))
            continue;
        Process* q = copy->mPairs[i]->process;
        if (q->Subclass() == DISCRETE_PROCESS) {
            Tableau<Method*> shared = q->MethodTab();
            for (int j = 0; j < mPairs.size(); ++j) {
                Process* original = mPairs[j]->process;
                // The original of a copied process is found by its methods: the two tables hold
                // the same method objects, so looking up the first one is enough. The original
                // claims them before the copy is deleted.
                if (shared.size() > 0 && original->MethodTab().position(shared[0]) >= 0)
                    original->ClaimMethods();
            }
            DeleteProcess(q);
        } else {
            DeleteProcessInDepth(q);
        }
    }
    // The event methods belong to this event again, so the copy lets go of its table before it is
    // deleted.
    copy->mMethodTable.Drop();
    delete copy;
    return nullptr;
}

// Answers this event when its pairs were handled here, the queued copy when a precondition put it
// off, or null when that copy was refused. Pairs are taken in list order, which is why the list
// keeps a process's INIT before its PROCEED.
Event* Event::ApplyConsequences()
{
    int t = pCurrentSim->Clock();
    UpdateActionLog(t);
    Event* result = this;
    bool ended = false;
    for (int i = 0; i < mPairs.size() && !ended; ++i) {
        Process* p = mPairs[i]->process;
        ActionType a = mPairs[i]->action;
        if (g_ZK_actionLog)
            printf("\n     processus %x (%s) type action = %s", Low32(p), p->ClassName(),
                   StringActionType(a));
        switch (a) {
        case INIT:
        case EXEC: {
            // The precondition has three outcomes: positive runs the action, 0 postpones the
            // event, negative gives the action up. Without a precondition the answer counts as 1.
            int r = p->HasPrecondition() ? p->ExecIntCoreMethod(1) : 1;
            if (r > 0) {
                RecordProcessStart(p, t);
                if (a == INIT) {
                    ContinuousProcess* c = static_cast<ContinuousProcess*>(p);
                    if (!c->HasMethod(4))
                        InexistantInitializationMethod(c);
                    c->ExecVoidCoreMethod(4);
                    // Method 5 is not run here. Checking for it now reports a process that cannot
                    // proceed when it starts, not at its first PROCEED.
                    if (!c->HasMethod(5))
                        InexistantProceedMethod(c);
                } else {
                    p->ExecVoidCoreMethod(3);
                }
            } else if (r == 0) {
                Event* copy = Postpone(p, t);
                if (copy != nullptr) {
                    // The copy carries the whole pair list, so the remaining pairs are left to it;
                    // running them here as well would apply them twice.
                    result = copy;
                    ended = true;
                } else {
                    result = nullptr;
                }
            } else if (a == INIT) {
                // The process will not start: plan its stop at the same clock.
                Event* stop = new Event(*this);
                stop->SetOccurrenceClockTime(t);
                stop->IsAutoGenerate(0);
                // The deep copy duplicated every process of the pairs; the
                // stop names p alone, so the duplicates go (they would stay
                // registered, found by name, until the simulation ends).
                stop->DeleteProcesses();
                stop->ClearListProcessAction();
                stop->AddProcessAction(p, STOP);
                // Once the stop is queued, the pairs after this one are not applied, so a PROCEED
                // does not run on a process that was never initialised.
                if (pCurrentSim->InsertInAgendaEvents(stop))
                    ended = true;
                else
                    stop->DeleteInDepth(); // its methods are its own copies
            }
            // An executed process has served its purpose, whatever the precondition said. The mark
            // is set after Postpone, so the copy queued there does not take it.
            if (a == EXEC)
                p->ToBeDeleted(1);
            break;
        }
        case STOP: {
            if (p->Subclass() == DISCRETE_PROCESS)
                UnAuthorizedDirective(p, "STOP");
            ContinuousProcess* c = static_cast<ContinuousProcess*>(p);
            if (c->IsRecorded())
                c->GetOutputSpec()->AddOccurrenceData(c->ProcessInstanceNumber(), t);
            if (!c->HasMethod(6))
                InexistantStopMethod(c);
            c->ExecVoidCoreMethod(6);
            // Only a request: the process stays alive until its next PROCEED turns this into the
            // deletion mark.
            c->ToBeStopped(1);
            break;
        }
        case PROCEED: {
            ContinuousProcess* c = static_cast<ContinuousProcess*>(p);
            c->Proceed(this);
            // Copied after Proceed has run, so a stopped process still gets this last call before
            // DeleteProcessesIfNeeded may delete it.
            c->ToBeDeleted(c->ToBeStopped());
            break;
        }
        default:
            break;
        }
    }
    return result;
}

// Goes straight to generation, without the check for bodies that GenerateNextEventForRun makes.
int Event::GenerateNextEventCore()
{
    return GenerateAt(mMethodTable.Position(12, "Event::ExecCorePredicate"));
}

int Event::GenerateNextEventForRun()
{
    const char* lookup = "Event::GetMethod";
    int generate = mMethodTable.Position(12, lookup);
    // At least one of methods 12, 13 and 14 must have a body; an event with none is reported
    // before generation is tried.
    if (!mMethodTable.HasBodyAt(generate) && !HasBody(13, lookup) && !HasBody(14, lookup))
        UnspecifiedPredefinedMethod("autogeneration", this);
    return GenerateAt(generate);
}

// Gives code outside this source file a way to call GenerateRawCopy, whose inline definition is
// visible only here.
bool GenerateRawCopySuccessor(Event* e)
{
    return e->GenerateRawCopy();
}

// Inline in both generations: the run loop's is made at every step.
[[gnu::always_inline]] inline int Event::GenerateAt(int position)
{
    // Method 12 still as its class makes it runs its default body on the
    // owner its table names: it need not be made for that (the generation
    // would otherwise make it once per chain of successors).
    bool g;
    if (mMethodTable.DeferredAt(position) == &GenerateNextEvent::kDeferred)
        g = static_cast<Event*>(mMethodTable.Claimant())->GenerateRawCopy();
    else
        g = static_cast<EventPredicate*>(mMethodTable[position])->Exec();
    // Without a successor there is nothing to date or update, so methods 13 and 14 are not run.
    if (g && mpNextEvent != nullptr) {
        // Each method is looked up once: asked whether it has a body, then
        // taken from the same place (a missing one is reported as GetMethod
        // reports it).
        const char* lookup = "Event::GetMethod";
        int define = mMethodTable.Position(14, lookup);
        if (mMethodTable.HasBodyAt(define)) {
            IntEventMethod* m = static_cast<IntEventMethod*>(mMethodTable[define]);
            // After a raw copy the shared method names the successor as its event, so argument 13
            // is how the body reaches the event it comes from.
            m->SetArgValue(13, this);
            // The answer is a clock value, not a delay, and replaces the date that GenerateRawCopy
            // gave the successor.
            mpNextEvent->SetOccurrenceClockTime(m->Exec());
        } else {
            int update = mMethodTable.Position(13, lookup);
            if (mMethodTable.HasBodyAt(update)) {
                VoidEventMethod* m = static_cast<VoidEventMethod*>(mMethodTable[update]);
                m->SetArgValue(13, this);
                // Method 13 answers nothing: its body changes the successor itself, which
                // otherwise keeps the date it already has.
                m->Exec();
            }
        }
    }
    return g ? 1 : 0;
}
