#ifndef ZK_SIMULATION_H
#define ZK_SIMULATION_H

// One run of a model: the integer clock and its calendar, the agenda of
// events and the run loop.
//
// The model program creates the simulation and makes it current by assigning
// pCurrentSim; the engine reaches the running simulation only through that
// global. The class has no base and no virtual function, and the same layout
// in libzk and libzk_ui: the few front-end fields are always present and are
// only used when gZK_Interactive is 1.

class Simulation {
public:
    // --- construction and deletion -------------------------------------
    // Clock 0 on the current local date, end clock Z_INTMAX, clock unit and
    // unit quantity unset (-1).
    Simulation();
    // Stores the clock into gFinalClock before anything else goes.
    ~Simulation();

    // --- clock -----------------------------------------------------------
    int Clock() const { return mClock; }
    void Clock(int clock) { mClock = clock; }
    int EndClock() const { return mEndClock; }
    // Changes neither the end date nor the end time.
    void SetEndClock(int endClock) { mEndClock = endClock; }

    // --- run control -----------------------------------------------------
    void Stop() { mStop = 1; }
    int ToBeStopped() const { return mStop; }
    int GetIterationCounter() const { return mIterationCounter; }
    void SetNumId(int n) { mNumId = n; }
    int GetNumId() const { return mNumId; }

    // --- clock and calendar ---
    // --- end clock and calendar ---

private:
    int mNumId;            // run number, copied from gCurrentSimNumId
    int mIterationCounter; // number of the last step run
    int mClock;            // current clock, in ticks from the beginning date
    int mEndClock;         // last clock at which an event may occur
    int mStop;             // 1 ends the run loop before its next step
};

// The current simulation; null until the model program assigns it. Never
// assigned inside the libraries.
extern Simulation* pCurrentSim;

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
