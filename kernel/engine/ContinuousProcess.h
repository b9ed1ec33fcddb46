#ifndef ZK_CONTINUOUS_PROCESS_H
#define ZK_CONTINUOUS_PROCESS_H

// A process that advances step by step. INIT runs its initialisation
// (method 4); PROCEED runs its step (method 5) at the event's clock and then
// every `step` ticks, moving the simulation clock itself, until a step would
// pass the end clock (the process is then stopped), its step body stops it,
// or an agenda event comes before the next step, in which case it posts its
// own resumption (a ProceedFromCurrentState) and gives way; STOP runs its
// stop (method 6).

#include "kernel/engine/Process.h"

class Event;

class ContinuousProcess : public Process {
public:
    // The Process part only, neither registered nor given methods.
    ContinuousProcess();
    // Registered as "ContinuousProcess", or under the name given; step 1.
    explicit ContinuousProcess(int classSymbol);
    ContinuousProcess(int classSymbol, const char* className);
    ContinuousProcess(const ContinuousProcess& other);
    ContinuousProcess& operator=(const ContinuousProcess& other);
    ~ContinuousProcess();
    void DeleteInDepth();

    void SetInitialize(void (*f)(ProcessMethod*));
    void SetGoOneStepForward(void (*f)(ProcessMethod*));
    void SetStop(void (*f)(ProcessMethod*));
    int Step() const { return mStep; }
    void Step(int s) { mStep = s; }
    int Pas() const { return mStep; }
    void Pas(int s) { mStep = s; }
    int IsReadSDF() const { return mIsReadSDF; }
    void IsReadSDF(int f) { mIsReadSDF = f; }
    int ToBeStopped() const { return mToBeStopped; }
    // 1 also marks the process to be deleted and records its stop.
    void ToBeStopped(int v);

    // --- posting (1 when the agenda took the event; a refused event is
    // deleted in depth, the process is not) ---
    int PostInitialisationEvent(int clock);
    int PostInitialisationEvent(int clock, int degree);
    int PostInitAndProceedEvent(int clock);
    int PostInitAndProceedEvent(int clock, int degree);
    int PostProceedEvent(int clock);
    int PostProceedEvent(int clock, int degree);
    int PostInitThenProceedEvent(int initClock, int proceedClock);
    int PostInitThenProceedEvent(int initClock, int proceedClock, int degree);

    // --- stepping ---
    void Proceed(Event* e);
    // Non-zero ends the stepping before a step at clock t.
    int CheckForInterruption(int t, Event* e);

    static int getNbConst() { return _nbConst; }
    static int getNbDest() { return _nbDest; }
    static int _nbConst;
    static int _nbDest;

private:
    // Moves t one step on; false, with the process stopped as past the end
    // clock, when that clock lies past the largest int.
    bool NextStepClock(int& t);
    // Counts, registers under that name and installs methods 4, 5 and 6.
    void Register(int classSymbol, const char* className);

    int mStep;        // clock ticks between two steps
    int mToBeStopped; // no further step
    int mIsReadSDF;   // reads a serial data file
};

// Counter of the resumptions written in the action log.
extern int gNbProgReprise;

#endif
