#ifndef ZK_TEST_RUN_LOOP_FIXTURE_H
#define ZK_TEST_RUN_LOOP_FIXTURE_H

// A small engine set-up shared by the engine tests: the kernel classes
// installed, a current simulation, and helpers that build processes and
// events whose bodies write what they do into a journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/engine/ContinuousProcess.h"
#include "kernel/engine/CoreEvent.h"
#include "kernel/engine/DiscreteProcess.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"

namespace zk_engine_test {

// What the bodies did, in order: "<process instance name>@<clock>;" for a
// discrete execution, "+" for an initialisation, "." for a step, "!" for a
// stop.
inline std::string& Journal()
{
    static std::string j;
    return j;
}

inline void Note(const char* what, ProcessMethod* m)
{
    Journal() += what;
    Journal() += m->DescribedProcess()->InstanceName();
    Journal() += "@" + std::to_string(pCurrentSim->Clock()) + ";";
}

inline void ExecBody(ProcessMethod* m) { Note("x", m); }
inline void InitBody(ProcessMethod* m) { Note("+", m); }
inline void StepBody(ProcessMethod* m) { Note(".", m); }
inline void StopBody(ProcessMethod* m) { Note("!", m); }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Z_InstallMetaClasses();
        SetHierarchy();
        Journal().clear();
        pCurrentSim = new Simulation();
    }
    void TearDown() override
    {
        for (Event* e : Kept())
            e->DeleteInDepth();
        Kept().clear();
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }

    // Events that a test holds outside the agenda: kept reachable from a
    // global, so that a death test's fatal exit shows no leak, and deleted
    // by TearDown.
    static std::vector<Event*>& Kept()
    {
        static std::vector<Event*> kept;
        return kept;
    }
    static Event* Keep(Event* e)
    {
        Kept().push_back(e);
        return e;
    }

    // A discrete process of that class name whose execution is journalled.
    static DiscreteProcess* Discrete(const char* name)
    {
        DiscreteProcess* p = new DiscreteProcess(10, name);
        p->SetExec(ExecBody);
        return p;
    }
    // A continuous process of that step whose bodies are journalled.
    static ContinuousProcess* Continuous(const char* name, int step)
    {
        ContinuousProcess* p = new ContinuousProcess(11, name);
        p->Step(step);
        p->SetInitialize(InitBody);
        p->SetGoOneStepForward(StepBody);
        p->SetStop(StopBody);
        return p;
    }
    // A discrete execution event on p at that clock and degree.
    static Event* Execution(DiscreteProcess* p, int clock, short degree = 99)
    {
        Event* e = new DiscreteExecution(clock, p);
        e->SetPriorityDegree(degree);
        return e;
    }
    // The agenda, head first, as "<event instance name>@<clock> ...".
    static std::string AgendaText()
    {
        std::string s;
        Liste<Event*> l = pCurrentSim->AgendaEvents();
        for (l.go_head(); l.is_current_in(); l.go_next())
            s += std::string(l.current()->FirstProcess()->InstanceName()) + "@" +
                 std::to_string(l.current()->OccurrenceClockTime()) + " ";
        return s;
    }
};

} // namespace zk_engine_test

#endif
