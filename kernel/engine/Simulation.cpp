#include "kernel/engine/Simulation.h"

#include <climits>

Simulation* pCurrentSim = nullptr;
int gFinalClock = INT_MAX;
int gCurrentSimNumId = -9;
int g_ZK_actionLog = 0;
int g_ZK_actionLog_begClock = 0;
int g_ZK_actionLog_endClock = -1;
int gTraceActionMode = 0;
int gNbGenInsert = 0;

int UpdateActionLog(int clock)
{
    g_ZK_actionLog = (g_ZK_actionLog_begClock <= clock && clock <= g_ZK_actionLog_endClock) ? 1 : 0;
    return g_ZK_actionLog;
}

Simulation::Simulation()
    : mNumId(gCurrentSimNumId), mIterationCounter(0), mClock(0), mEndClock(INT_MAX), mStop(0)
{
}

Simulation::~Simulation()
{
    gFinalClock = mClock;
}
