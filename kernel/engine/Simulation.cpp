#include "kernel/engine/Simulation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/engine/Event.h"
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

char* CopyText(const char* s)
{
    if (s == nullptr)
        s = "";
    char* c = static_cast<char*>(malloc(strlen(s) + 1));
    strcpy(c, s);
    return c;
}

} // namespace

// The clock and calendar part of construction, copy and deletion is defined
// with the clock and calendar (SimulationClock.cpp); these empty weak
// definitions stand while that part is absent.
__attribute__((weak)) void Simulation::ConstructClockAndCalendar() {}
__attribute__((weak)) void Simulation::CopyClockAndCalendar(const Simulation&) {}
__attribute__((weak)) void Simulation::DeleteClockAndCalendar() {}

Simulation::Simulation()
    : mNumId(gCurrentSimNumId), mIterationCounter(0), mClock(0), mEndClock(Z_INTMAX),
      mpSimulatedEntity(nullptr), mpInDir(CopyText("")), mpOutDir(CopyText("")), mStop(0), mAgenda(true),
      mpPoppedEvent(nullptr), mpBeforeInAgenda(BeforeByDatePriority), mMaxSteps(0), mFrontEndMode(PAUSE),
      mStepDelay(0), mUserStep(10), mLastPauseClock(0), mProgressStep(0), mProgressThreshold(0),
      mPermanentAgenda(0), mPermanentAgendaCount(0), mPermanentStructure(0)
{
    ConstructClockAndCalendar();
}

Simulation::~Simulation()
{
    gFinalClock = mClock;
    // The agenda's events and the registered processes are deleted here
    // once events and processes are defined.
    free(mpInDir);
    free(mpOutDir);
    DeleteClockAndCalendar();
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
