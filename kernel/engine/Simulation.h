#ifndef ZK_SIMULATION_H
#define ZK_SIMULATION_H

// One run of a model: the integer clock and its calendar, the agenda of
// events and the run loop.
//
// The model program creates the simulation and makes it current by assigning
// pCurrentSim; the engine reaches the running simulation only through that
// global (events, processes, insertions made by them, date conversions,
// recorders). The class has no base and no virtual function, and the same
// layout in libzk and libzk_ui: the front-end fields are always present and
// only used when gZK_Interactive is 1.
//
// Ownership: the simulation owns the events on its agenda, its two
// directory texts, and (in the clock and calendar part) its dates and its
// random generator. It owns neither the simulated entity nor the popped
// event, which belongs to the step that popped it.

#include "kernel/engine/Agenda.h"
#include "platform/Liste.h"

class BasicEntity;
class Entity;
class Event;

// Mode of the front-end dialogue (libzk_ui).
enum FrontEndMode : int {
    EVENTSTEP = 0, // pause before every step
    USERSTEP = 1,  // pause each time the clock has advanced by the user step
    CONTINU = 2,   // no pause
    PAUSE = 3      // wait for a command
};

// The agenda's default order: earlier clock first, then smaller priority
// degree; a tie (same clock and degree) sets gEquallyPlacedEventFlag.
int BeforeByDatePriority(Event* a, Event* b);

class Simulation {
public:
    typedef int (*BeforeInAgenda)(Event*, Event*);

    // --- construction and deletion -------------------------------------------
    // Clock 0 on the current local date, end clock Z_INTMAX, clock unit and
    // unit quantity unset (-1), empty agenda, default order.
    Simulation();
    // Copies of the other's agenda events in the same order, the same popped
    // event, empty directories.
    Simulation(Simulation& other);
    Simulation& operator=(const Simulation&) = delete;
    // Stores the clock into gFinalClock, deletes the agenda's events and every
    // registered process in depth, then the directories (and the calendar).
    // libzk_ui: the simulation of a run that its front end cut by going away
    // then ends the process with the report FrontEndGone.
    ~Simulation();

    // --- clock -------------------------------------------------------------------
    int Clock() const { return mClock; }
    void Clock(int clock) { mClock = clock; }
    int EndClock() const { return mEndClock; }
    // Changes neither the end date nor the end time.
    void SetEndClock(int endClock) { mEndClock = endClock; }

    // --- run control -----------------------------------------------------------------
    void Stop() { mStop = 1; }
    int ToBeStopped() const { return mStop; }
    void Run();
    // Steps while not stopped, the agenda is not empty, the clock has not
    // passed the end clock and fewer than n steps were run. While it steps,
    // an event offered to the agenda with a date before the clock is taken
    // (warned under "-Warn", EventDatedBeforeClock) and moves the clock back
    // to its date when applied. A run that has ended (HasEnded) calls the
    // run-end hook once before it returns (pApp_RunEnded, below).
    void Run(int n);
    // The run has ended by itself: its agenda is empty, or its clock or the
    // event that a step popped lay past the end clock (that step stopped the
    // run). A run that a bounded Run(n), the model's Stop or the front end
    // left with events still to come has not: it may go on.
    bool HasEnded() const { return mAgenda.Empty() || mClock > mEndClock || mEndClockPassed != 0; }
    // One step; `iteration` is the caller's step count.
    void RunCore(int& iteration);
    // Prefetch hints for the events next in line, one stage per place: the
    // first event's process methods (and the arguments of the method dating
    // its successor, when the step before found an argument block there),
    // the second's processed entities, process method blocks and that
    // method's argument block (its argument, when it is the only one), the
    // third's processes and methods, the fourth's method block and pair
    // records, the fifth event itself (from its node's address, reading
    // nothing). Each stage reads only what the stage before it asked for one
    // step earlier, so a step waits on no miss that an earlier step could
    // hide. The events and their own records are read; a process only where
    // it lies in the pool's region (Process::PrefetchForStep): a pending
    // event may name a process that model code has deleted.
    void PrefetchComingEvents() const;
    // Pending events from which the step runs those stages. With fewer, the
    // coming events and what they reach (about a kilobyte each in the hold
    // model) stay in the core's second-level cache between their turns, and
    // the stages would only add their instructions (about 300 a step).
    static constexpr int kPrefetchFromPending = 2048;
    int GetIterationCounter() const { return mIterationCounter; }
    Event* CurrentlyPoppedEvent() const { return mpPoppedEvent; }

    // --- agenda -----------------------------------------------------------------------
    void AssignBeforeInAgendaMethod(BeforeInAgenda f) { mpBeforeInAgenda = f; }
    // 1 when the agenda took e (it now owns e); 0 when it refused it (past
    // the end clock, lost its probability draw, duplicate of the first event
    // it ties with, or already on the agenda), and the caller keeps e. An
    // event refused for being listed already stays listed; deleting it (as
    // callers do with refused events) takes it off the agenda first. While
    // Run steps, an event dated before the clock is reported (fatal).
    int InsertInAgendaEvents(Event* e);
    // Sets the degree, then the clock, then inserts; an event already on the
    // agenda is refused before either is written.
    int InsertInAgendaEvents(Event* e, int priority, int clock);
    // Moves e later by delay; 0 when e is not on the agenda.
    int DelayInAgendaEvents(Event* e, int delay);
    void RemoveFromAgendaEvents(Event* e);
    // With deleteToo, then deletes e's processes and e in depth.
    void RemoveFromAgendaEvents(Event* e, int deleteToo);
    // Appends e without any test of order (not when e is already there).
    void PushBackToAgendaEvents(Event* e);
    Event* DepileAgendaEvents();
    int IsEmptyAgendaEvents() const { return mAgenda.Empty() ? 1 : 0; }
    int AgendaEventSize() const { return mAgenda.Size(); }
    // A copy of the list (the events are shared).
    Liste<Event*> AgendaEvents() const;
    void DisplayAgendaEvents();
    void GoHeadInAgenda() { mAgenda.GoHead(); }
    void GoNextInAgenda() { mAgenda.GoNext(); }
    int IsCurrentInAgenda() const { return mAgenda.IsCurrent() ? 1 : 0; }
    Event* GetCurrentInAgenda() const { return mAgenda.Current(); }
    void RemoveCurrentInAgenda();
    // The head of the agenda (null when empty), without popping it.
    Event* FrontOfAgenda() const { return mAgenda.Front(); }
    // The ordering function on (a, b): non-zero when a goes before b.
    int Before(Event* a, Event* b) const { return mpBeforeInAgenda(a, b); }
    // Whether the agenda currently answers through its ordered index (false
    // once the list may be unsorted and the literal walk has taken over).
    bool IsAgendaIndexed() const { return mAgenda.IsIndexed(); }

    // --- other accessors --------------------------------------------------------------------
    void SimulatedEntity(BasicEntity* e) { mpSimulatedEntity = e; }
    // Both report NoSimulatedEntity when none is set; SimulatedEntity answers
    // the entity typed as an entity with methods (the root of a model is one).
    Entity* SimulatedEntity() const;
    BasicEntity* SimulatedBasicEntity() const;
    // Whether one is set, without the report.
    bool HasSimulatedEntity() const { return mpSimulatedEntity != nullptr; }
    void SetOutDir(const char* dir);
    void SetInDir(const char* dir);
    char* GetOutDir() const { return mpOutDir; }
    char* GetInDir() const { return mpInDir; }
    void SetNumId(int n) { mNumId = n; }
    int GetNumId() const { return mNumId; }

    // --- front-end dialogue (libzk_ui) ----------------------------------------------------------
    FrontEndMode GetFrontEndMode() const { return mFrontEndMode; }
    void SetFrontEndMode(FrontEndMode m) { mFrontEndMode = m; }
    int GetMaxSteps() const { return mMaxSteps; }
    int GetStepDelay() const { return mStepDelay; }
    int GetUserStep() const { return mUserStep; }
    // Defined by libzk_ui only (kernel/frontend); libzk has none of them.
    // The dialogue before one step (iteration: the run loop's count, read
    // only): 1 runs the step, 0 ends the run, -1 ends the process.
    int InteractWithUser(int& iteration);
    // The full-depth structure tree of name.
    void SendStringForWord(char* name);
    // The one-level tree of name when depth is not 0, an empty one when 0.
    void SendStringForWord(char* name, int depth);
    // "\nUPDATE DATE {...}\n" with the progress of the run.
    void SendDateToIHM(int iteration);
    // 1 while the front end asks for structure notices.
    int IsStructureUpdated();

    // --- clock and calendar ---
    // Defined in SimulationClock.cpp (with ConstructClockAndCalendar,
    // CopyClockAndCalendar and DeleteClockAndCalendar). The simulation owns
    // its beginning and end dates and its random generator.
    //
    // The types are written so that this header needs no other: the clock
    // unit is held as the int code of a TimeUnit (DAY 0, HOUR 1, MINUTE 2,
    // SECOND 3, -1 unset; CoreSimTime.h), and absolute times as long, which
    // is time_t on the platforms the kernel supports (checked where they are
    // defined).

    // Seconds from the beginning date to the end date; 0 while none is set.
    long long EndTime() const { return mEndTime; }
    // Calendar times (seconds since the epoch) of clock 0 and of the end date.
    long AbsoluteBeginningTime() const { return mAbsoluteBeginningTime; }
    long AbsoluteEndTime() const { return mAbsoluteEndTime; }
    // Calendar fields of clock 0 and of the end date; owned by the simulation.
    struct Date* BeginningDate() const { return mpBeginningDate; }
    struct Date* EndDate() const { return mpEndDate; }

    // Unit of one tick (a TimeUnit code) and number of units in one tick;
    // the model program sets both before any date is converted.
    int ClockTimeUnit() const { return mClockTimeUnit; }
    void ClockTimeUnit(int unit) { mClockTimeUnit = unit; }
    int ClockTimeUnitQuantity() const { return mClockTimeUnitQuantity; }
    void ClockTimeUnitQuantity(int quantity) { mClockTimeUnitQuantity = quantity; }

    // The beginning date (a year below 100 has 2000 added; 00:00:00 in the
    // first form). The clock goes back to 0; the end clock and end time are
    // not recomputed, so the beginning is set before the end.
    void SetBeginningDate(int day, int month, int year);
    void SetBeginningDate(int day, int month, int year, int hour, int minute, int second);
    // Today's local date at the given time; the clock goes back to 0.
    void SetThisDayBeginningDate(int hour, int minute, int second);
    // The end date (a year below 100 has 2000 added); the end time and the
    // end clock follow from it and from the clock unit.
    void SetEndDate(int day, int month, int year);
    void SetEndDate(int day, int month, int year, int hour, int minute, int second);
    // New tm (the caller deletes it) of the current clock's local date; a
    // negative clock ends the run (BadClockValueForTm).
    struct tm* CurrentTmDate() const;

    // The generator offered to model code; the engine's own draws use rand.
    class RNG* GetRandomGenerator() const { return mpRandomGenerator; }

private:
    int mClockTimeUnit;            // TimeUnit code; -1 until the model program sets it
    int mClockTimeUnitQuantity;    // units in one tick; -1 until set
    long long mEndTime;            // seconds from the beginning to the end date; 0: no end date
    long mAbsoluteBeginningTime;   // calendar time of clock 0
    long mAbsoluteEndTime;         // calendar time of the end date
    struct Date* mpBeginningDate;  // owned: calendar fields of clock 0
    struct Date* mpEndDate;        // owned: calendar fields of the end date
    class RNG* mpRandomGenerator;  // owned

public:
    // --- end clock and calendar ---

private:
    // The clock and calendar part of construction, copy and deletion
    // (beginning and end dates, absolute times, clock unit, random
    // generator), defined with the clock and calendar in SimulationClock.cpp.
    void ConstructClockAndCalendar();
    void CopyClockAndCalendar(const Simulation& other);
    void DeleteClockAndCalendar();

    // Agenda order through the index when the order is the default one.
    bool DefaultOrder() const { return mpBeforeInAgenda == BeforeByDatePriority; }
    // Deletes a finished event as the outcome of its application says.
    void DeleteEventShallow(Event* e);
    void DeleteEventInDepth(Event* e);
    // The run loop of libzk_ui: the front end is served before every step.
    // outermost: no other Run of this simulation is stepping (see Run).
    void RunWithFrontEnd(int n, bool outermost);
    // The run-end hook, when one is set, outermost and the run has ended.
    void CallRunEndedHook(bool outermost);
    // The closing lines of a run: "DUREE EXECUTION" (with the chronometer)
    // and "FIN RUN"; stopped tells a run that the front end ended.
    void WriteEndOfRun(bool stopped);
    // libzk_ui: the answer to "QUERY sub ..." (without the QUERY's closing
    // newline), and MODIFY's setting; 0 when the front end went away
    // before all the words came.
    int AnswerQuery(const char* sub);
    void ModifyDescriptor(const char* entity, const char* descriptor, const char* value);

    int mNumId;                     // run number, copied from gCurrentSimNumId
    int mIterationCounter;          // number of the last step run
    int mClock;                     // current clock, in ticks from the beginning date
    int mEndClock;                  // last clock at which an event may occur
    BasicEntity* mpSimulatedEntity; // root of the simulated system; not owned
    char* mpInDir;                  // owned; "" at construction
    char* mpOutDir;                 // owned; "" at construction
    int mStop;                      // 1 ends the run loop before its next step
    int mEndClockPassed;            // 1 once a step popped an event past the end clock (and set mStop)
    int mRunning;                   // 1 while Run steps: the agenda then warns of the past
    Agenda<Event> mAgenda;          // the events to come, head first; owns them
    Event* mpPoppedEvent;           // popped by the last step; not owned
    // The prefetch stages' note from one step to the next: the second coming
    // event, when the method dating its successor has an argument block whose
    // arguments the next step asks for. Compared, never read through.
    mutable const Event* mpArgumentsAhead = nullptr;
    BeforeInAgenda mpBeforeInAgenda; // agenda order
    int mMaxSteps;                  // the n of the running Run(n)
    // Front-end dialogue (libzk_ui; present in both builds).
    FrontEndMode mFrontEndMode;     // PAUSE at construction
    int mStepDelay;                 // milliseconds of pause after each step
    int mUserStep;                  // clock ticks of a USERSTEP stride
    int mLastPauseClock;            // clock of the last step pause
    int mProgressStep;              // stride of the progress percentage
    int mProgressThreshold;         // next step count at which it is written
    int mPermanentAgenda;           // the front end asked for the agenda at each pause
    int mPermanentAgendaCount;      // number of events it asked for
    int mPermanentStructure;        // the front end asked for structure changes
};

// The current simulation; null until the model program assigns it. Never
// assigned inside the libraries.
extern Simulation* pCurrentSim;

// The run-end hook, null at load. Run calls it once, as it returns, when the
// run has ended by itself (Simulation::HasEnded), with that simulation: not
// when a bounded Run(n) or the model's Stop left events still to come, nor
// when the front end stopped the run or cut it by going away, nor at the end
// of a Run called from inside a running one of the same simulation. Both run
// loops reach it (libzk's and libzk_ui's, before "FIN RUN"); a run that ends
// again (a Run called once more) calls it again. It is called outside the
// step loop, so a null hook costs one test a Run.
//
// The activity layer sets it when it is installed (C_InstallMetaClasses) to
// report a ready plan that the run never started; a model program setting
// its own replaces the layer's. The hook may end the process with a fatal
// report.
extern void (*pApp_RunEnded)(Simulation* simulation);
void Assign_App_RunEndedFunction(void (*f)(Simulation*));

// The clock of the last deleted simulation (Z_INTMAX at load); entities
// deleted after the simulation take it as their deletion clock.
extern int gFinalClock;

// Number of the run given by "-IDN" (-9 at load); each new simulation copies it.
extern int gCurrentSimNumId;

// The action log: on while g_ZK_actionLog_begClock <= clock <=
// g_ZK_actionLog_endClock (0 and -1 at load, so never); every operation that
// may write a log line recomputes g_ZK_actionLog from the clock it sees.
extern int g_ZK_actionLog;
extern int g_ZK_actionLog_begClock;
extern int g_ZK_actionLog_endClock;
// Recomputes g_ZK_actionLog for that clock and answers it.
int UpdateActionLog(int clock);

// Set by model code: every step writes its header and the agenda listing.
extern int gTraceActionMode;
// Successors built by auto-generation.
extern int gNbGenInsert;

#endif
