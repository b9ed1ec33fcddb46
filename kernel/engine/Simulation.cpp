#include "kernel/engine/Simulation.h"

#include <climits>

Simulation* pCurrentSim = nullptr;
int gFinalClock = INT_MAX;
int gCurrentSimNumId = -9;

Simulation::Simulation()
    : mNumId(gCurrentSimNumId), mIterationCounter(0), mClock(0), mEndClock(INT_MAX), mStop(0)
{
}

Simulation::~Simulation()
{
    gFinalClock = mClock;
}
