#ifndef ZA_BENCH_SCALED_WORKSHOP_H
#define ZA_BENCH_SCALED_WORKSHOP_H

// The workshop of examples/workshop scaled to n jobs over b
// activities-resources blocks, for the layer's benchmark (bench_layer, case
// ScaledWorkshop) and its test (tests/activity/decision/
// ScaledWorkshop_test.cpp). Header-only, like the workshop it scales, so
// that the test includes it without linking Google Benchmark.
//
// Job j (0 <= j < n) is a cut then a weld (an ActivityBefore) in block
// j % b, whose plan is the conjunction of its jobs. Each job has a machine
// and a worker of its own: each step's operation resource is its job's
// machine and its performer its job's worker (ANYONE, 1), both named alone,
// so every single of a block's conjunction has exactly one candidate. That
// is how the resources scale so that no allocation fails: the search makes
// one conjunction per alternative and never clones it (a single of c
// candidates would multiply its conjunction by c, and a block of k such
// singles would carry c^k alternatives, which is the allocation search's
// own benchmark).
//
// Even jobs run at speed 1/2 and odd jobs at 1/3, as J1 and J2 of the
// workshop, with steps of 1 and workers of power 1. A step at speed 1/k
// takes k clock units and a weld opens one unit after its cut closed, so:
//   even job: cut [0, 1], weld [2, 3]
//   odd job:  cut [0, 2], weld [3, 5]
// and a block's plan closes at 3 when it holds only even jobs, else at 5.
// One update-situation event at 0 serves every block and regenerates
// itself until every plan is closed.
//
// Build after the layer is installed, the monitors defined and the
// simulation made current. Every entity made here is listed by an instance
// table and deleted by the layer's teardown (C_DeleteAll), but the jobs,
// plain kernel entities that no table lists: the ScaledWorkshop owns them
// and deletes them with itself, before the teardown.

#include <string>
#include <vector>

#include "examples/workshop/Workshop.h"

namespace scaled_workshop {

class ScaledWorkshop {
public:
    // n jobs over b blocks, 1 <= b <= n.
    ScaledWorkshop(int n, int b) : jobs(n), blocks(b)
    {
        using workshop::Named;
        ps = Named<ProductionSystem>("workshop");
        auto* manager = Named<Manager>("manager");
        auto* os = Named<OperatingSystem>("os");
        ps->AddComponent(manager);
        ps->AddComponent(os);
        ps->AddComponent(Named<ControlledSystem>("cs"));
        auto* strategy = Named<Strategy>("strategy");
        manager->AddComponent(strategy);
        auto* blockSet = Named<ActivitiesResourcesBlockSet>("blocks");
        strategy->AddComponent(blockSet);
        auto* pools = Named<ResourcePoolDisjunction>("pools");
        os->AddComponent(pools);
        pCurrentSim->SimulatedEntity(ps);

        for (int k = 0; k < b; ++k) {
            roots.push_back(Named<ActivityConjunction>(Name("jobs", k).c_str()));
            auto* block = Named<ActivitiesResourcesBlock>(Name("block", k).c_str());
            auto* pool = Named<ResourcePoolConjunction>(Name("pool", k).c_str());
            block->AddComponent(roots.back());
            block->AddComponent(pool);
            blockSet->AddElement(block);
            pools->AddElement(pool);
        }
        for (int j = 0; j < n; ++j) {
            Entity* job = new Entity();
            job->SetInstanceName(Name("J", j).c_str());
            jobEntities.push_back(job);
            auto* machine = Named<SingleTool>(Name("M", j).c_str());
            auto* worker = Named<SingleWorker>(Name("W", j).c_str());
            float speed = j % 2 == 0 ? 0.5f : 1.0f / 3.0f;
            cuts.push_back(Step(Name("cut", j), job, machine, worker, speed));
            welds.push_back(Step(Name("weld", j), job, machine, worker, speed));
            auto* chain = Named<ActivityBefore>(Name("job", j).c_str());
            chain->AddElement(cuts.back());
            chain->AddElement(welds.back());
            chains.push_back(chain);
            roots[j % b]->AddElement(chain);
        }
        activities.assign(cuts.begin(), cuts.end());
        activities.insert(activities.end(), welds.begin(), welds.end());
        activities.insert(activities.end(), chains.begin(), chains.end());
        activities.insert(activities.end(), roots.begin(), roots.end());
    }
    ~ScaledWorkshop()
    {
        for (Entity* job : jobEntities)
            delete job;
    }
    ScaledWorkshop(const ScaledWorkshop&) = delete;
    ScaledWorkshop& operator=(const ScaledWorkshop&) = delete;

    // Every plan ready to run and the first update-situation event posted
    // at 0; the caller then runs the simulation.
    void Start()
    {
        for (ActivityConjunction* root : roots)
            root->SetIntVarValue(ZA_READY_TO_RUN, 1);
        Event* first = new UpdateSituationEvent();
        first->SetOccurrenceClockTime(0);
        pCurrentSim->InsertInAgendaEvents(first);
    }

    // The activities (steps, jobs and plans) whose situation is not CLOSED.
    int NotClosed() const
    {
        int open = 0;
        for (Activity* a : activities)
            open += a->GetIntVarValue(ZA_SITUATION) != CLOSED;
        return open;
    }

    const int jobs;
    const int blocks;
    ProductionSystem* ps;
    std::vector<ActivityConjunction*> roots; // block k's plan
    std::vector<ActivityBefore*> chains;     // job j's cut then weld
    std::vector<PrimitiveActivity*> cuts;    // job j's cut
    std::vector<PrimitiveActivity*> welds;   // job j's weld
    std::vector<Entity*> jobEntities;        // job j's operated object (owned)
    std::vector<Activity*> activities;       // all of the above: 3n + b

private:
    static std::string Name(const char* stem, int i) { return stem + std::to_string(i + 1); }

    // A step of a job: its time operation at speed, its machine, its
    // worker, the job as operated object (the workshop's step with one
    // candidate of each kind).
    static PrimitiveActivity* Step(const std::string& name, Entity* job, SingleTool* machine, SingleWorker* worker,
                                   float speed)
    {
        auto* a = workshop::Named<PrimitiveActivity>(name.c_str());
        auto* operation = new OperationSpecification();
        operation->SetIntVarValue(ZA_SPEC_OPERATION_CLASS_ID, ZA_TIME_OPERATION);
        operation->AddEntityValueElement(ZA_REQUIRED_RESOURCES, OneOf<OperationResourceSpecification>(machine));
        a->SetEntityVarValue(215, operation);
        a->SetEntityVarValue(216, OneOf<PerformerSpecification>(worker));
        a->SetEntityVarValue(209, OneOf<OperatedObjectSpecification>(job));
        auto* o = workshop::Named<TimeGranulatedOperation>(name.c_str());
        o->SetIntConstValue(ZA_STEP, 1);
        o->SetFloatConstValue(ZA_TIME_SPEED, speed);
        o->AssignBody(115, workshop::AcceptStep);
        operation->SetEntityVarValue(ZA_SPEC_SPECIFIED_OPERATION, o);
        return a;
    }
    // A specification of kind T asking for one entity (ANYONE, 1) among
    // the one it names.
    template <class T>
    static T* OneOf(Entity* only)
    {
        auto* spec = new T();
        spec->SetIntConstValue(ZA_SELECTOR_FCT_ID, ANYONE);
        spec->SetIntConstValue(ZA_SELECTOR_FCT_ARG, 1);
        spec->AddEntityValueElement(ZA_SPEC_PRE_EXPANDED_LIST, only);
        return spec;
    }
};

} // namespace scaled_workshop

#endif
