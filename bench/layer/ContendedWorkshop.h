#ifndef ZA_BENCH_CONTENDED_WORKSHOP_H
#define ZA_BENCH_CONTENDED_WORKSHOP_H

// The contended workshop: the smallest shop a modeller writes first, n jobs
// queueing for a few machines and workers under the two exclusivity
// conditions, for the layer's benchmark (bench_layer, case
// ContendedWorkshop), its one-run program beside SimPy and the greedy floor
// (bench/activity_contended_workshop_run.cpp, bench/scaled_compare.py) and
// its tests (tests/activity/decision/ContendedWorkshop_test.cpp, and
// tests/examples/ContendedWorkshop_test.cpp, which runs the workshop's
// program on these files against reference outputs).
// Header-only, like the scaled workshop, so that the test includes it
// without linking Google Benchmark.
//
// The model is what a modeller writes: the workshop's input files
// (examples/workshop_files/model) grown to n jobs, written by ModelFiles and
// read by the kernel's parsers and the layer's, with the workshop's model
// program (examples/workshop_files/WorkshopModel.h: the job class, the
// step that accepts every step of work, the note of who works). One block;
// job j (0 <= j < n) is activityBefore jobj of cutj then weldj, each a time
// operation of STEP 1 SPEED 1 on the job Jj:
//   cutj   RESOURCES ANYONE 1 M1 M2, PERFORMERS ANYONE 1 W1 W2
//   weldj  RESOURCES ANYONE 1 M3,    PERFORMERS ANYONE 1 W1 W2
// under the conditions oneOperationPerMachine (SHARING singleTool) and
// oneOperationPerWorker (SHARING singleWorker), each COUNT operation > 1,
// without which no machine is exclusive. No end clock: the run ends when the
// plan is closed. Two variants:
//   weldMachines 2  the welds may use M3 or M4 (a second weld machine);
//   ownWorkers      job j's steps have its own worker Wj, alone.
// And, for the examples' test,
//   recorded        the .os records the events (events.txt) and every
//                   step's dates and situation (jobs.txt), in the directory
//                   the run is started from; the benchmark records nothing.
// With one weld machine the welds go one at a time, so the plan closes at
// about n + 1; every decision weighs every open step, and with two machines
// and two workers for up to 2n open steps nearly every single of the
// alternative fails.
//
// Use: ModelFiles(shape).Write(dir) writes the six files (the
// kernel's five and the layer's directive file, workshop.layer beside
// workshop.dir); a ContendedWorkshop reads them as the workshop's program
// does, after the caller has read its options (C_ParseMainArguments) or
// left them at their defaults. Run() runs to the end, counting the
// decisions; the destructor is the program's teardown (the weight
// lattices, then C_DeleteAll).

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>

#include "activity/decision/CriterionSet.h"
#include "activity/plans/PlanTypes.h"
#include "activity/registry/LayerParserFunction.h"
#include "activity/registry/LayerTeardown.h"
#include "examples/workshop_files/WorkshopModel.h"
#include "kernel/engine/Event.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/EntityLookup.h"

namespace contended_workshop {

struct Shape {
    int jobs = 10;
    int weldMachines = 1; // 1: M3; 2: M3 or M4
    bool ownWorkers = false; // job j's worker Wj alone, else W1 or W2
    bool recorded = false; // the .os writes events.txt and jobs.txt, else nothing
};

// The event class of the make-instruction-list event: one a decision.
constexpr int kDecisionEventClass = 12;

// The files, by the name the workshop's program takes them under.
struct ModelFiles {
    std::string param, simu, os, str, dir, layer;

    explicit ModelFiles(const Shape& shape)
    {
        const int n = shape.jobs;
        auto J = [](const char* stem, int j) { return std::string(stem) + std::to_string(j); };
        param = "# The contended workshop's parameters: none of its behaviour reads one.\n"
                "STRING Workshop name \"" +
                std::to_string(n) + " jobs contending for the machines and the workers\"\n";
        simu = "# One tick a minute from 8:00, no end clock: the run ends with the plan.\n"
               "UNIT    MINUTE\n"
               "BEGIN   2 MRS 2026 08:00:00\n";
        os = shape.recorded ? "# The events, and every step's dates and situation as they change.\n"
                              "EVENTS all_eventClasses FILE events.txt\n"
                              "\n"
                              "WRITER TEXT primitiveActivity\n"
                              "  COLUMN begDate 0\n"
                              "  COLUMN endDate 0\n"
                              "  COLUMN situation 0\n"
                              "  FILE jobs.txt\n"
                              "END\n"
                            : "# Nothing recorded.\n";
        dir = "# The kernel's directives: none; the first event is the layer's.\n";

        std::string workers = shape.ownWorkers ? "" : "W1 W2";
        str = "NEW productionSystem workshop\n"
              "  COMPONENT manager manager\n"
              "    COMPONENT strategy strategy\n"
              "      COMPONENT activitiesResourcesBlockSet blocks\n"
              "      END\n"
              "    END\n"
              "  END\n"
              "  COMPONENT operatingSystem os\n"
              "    COMPONENT resourcePoolDisjunction pools\n"
              "    END\n"
              "  END\n"
              "  COMPONENT controlledSystem cs\n"
              "  END\n"
              "END\n";
        std::string machines = "M1 M2 M3";
        if (shape.weldMachines == 2)
            machines += " M4";
        for (int j = 0; j < n; ++j)
            str += "NEW job " + J("J", j) + "\nEND\n";
        for (int m = 1; m <= 2 + shape.weldMachines; ++m)
            str += "NEW singleTool " + J("M", m) + "\nEND\n";
        if (shape.ownWorkers) {
            for (int j = 0; j < n; ++j) {
                str += "NEW singleWorker " + J("W", j) + "\nEND\n";
                workers += (j == 0 ? "" : " ") + J("W", j);
            }
        } else {
            str += "NEW singleWorker W1\nEND\nNEW singleWorker W2\nEND\n";
        }
        str += "NEW activitiesResourcesBlock block\n"
               "  COMPONENT activityConjunction jobs\n";
        for (int j = 0; j < n; ++j)
            str += "    ELEMENT activityBefore " + J("job", j) + "\n      ELEMENT primitiveActivity " + J("cut", j) +
                   "\n      END\n      ELEMENT primitiveActivity " + J("weld", j) + "\n      END\n    END\n";
        str += "  END\n"
               "  COMPONENT simpleResourcePool pool\n"
               "  END\n"
               "END\n";

        layer = "SIMULATED workshop\n"
                "ELEMENTS blocks block\n"
                "ELEMENTS pools pool\n"
                "ELEMENTS pool " +
                machines + " " + workers +
                "\n"
                "CONDITION oneOperationPerMachine SHARING singleTool\n"
                "  COUNT operation > 1\n"
                "END\n"
                "CONDITION oneOperationPerWorker SHARING singleWorker\n"
                "  COUNT operation > 1\n"
                "END\n";
        const std::string welders = shape.weldMachines == 2 ? "M3 M4" : "M3";
        for (int j = 0; j < n; ++j) {
            const std::string performers = shape.ownWorkers ? J("W", j) : "W1 W2";
            for (const char* stem : {"cut", "weld"}) {
                const std::string step = J(stem, j);
                layer += "OPERATION " + step + " timeGranulatedOperation " + step + " STEP 1 SPEED 1\n";
                layer += "RESOURCES " + step + " ANYONE 1 " + (stem[0] == 'c' ? std::string("M1 M2") : welders) + "\n";
                layer += "PERFORMERS " + step + " ANYONE 1 " + performers + "\n";
                layer += "OBJECTS " + step + " ANYONE 1 " + J("J", j) + "\n";
            }
        }
        layer += "READY jobs\n"
                 "EVENT updateSituationEvent\n"
                 "  CLOCK 0\n"
                 "END\n";
    }

    // The six files in dir (made when missing), named as the workshop's
    // model: workshop.param, .simu, .os, .str, .dir and .layer. Answers
    // whether every file was written whole.
    bool Write(const std::string& directory) const
    {
        mkdir(directory.c_str(), 0755);
        const std::pair<const char*, const std::string*> files[] = {
            {"param", &param}, {"simu", &simu}, {"os", &os}, {"str", &str}, {"dir", &dir}, {"layer", &layer}};
        for (const auto& f : files) {
            std::FILE* out = std::fopen(Path(directory, f.first).c_str(), "w");
            if (out == nullptr)
                return false;
            bool whole = std::fwrite(f.second->data(), 1, f.second->size(), out) == f.second->size();
            if (std::fclose(out) != 0 || !whole)
                return false;
        }
        return true;
    }

    static std::string Path(const std::string& directory, const char* extension)
    {
        return directory + "/workshop." + extension;
    }
};

class ContendedWorkshop {
public:
    // The model read from the files ModelFiles wrote in dir, as the
    // workshop's program reads it: the model's installs, a simulation, the
    // weight lattice, the five files, the layer's, the final lattice.
    ContendedWorkshop(const std::string& directory, const Shape& shape) : shape(shape)
    {
        workshop_model::InstallWorkshopModel();
        pCurrentSim = new Simulation();
        MakeWeightLattice();
        ParseParameterFile(ModelFiles::Path(directory, "param").c_str());
        ParseSimulationFile(ModelFiles::Path(directory, "simu").c_str());
        ParseOutputSpecFile(ModelFiles::Path(directory, "os").c_str());
        ParseStructureFile(ModelFiles::Path(directory, "str").c_str());
        ParseDirectiveFile(ModelFiles::Path(directory, "dir").c_str());
        C_ParseDirectiveFile(ModelFiles::Path(directory, "layer").c_str());
        MakeFinalWeightLattice();
    }
    ~ContendedWorkshop()
    {
        DeleteFinalWeightLattice();
        DeleteWeightLattice();
        C_DeleteAll();
    }
    ContendedWorkshop(const ContendedWorkshop&) = delete;
    ContendedWorkshop& operator=(const ContendedWorkshop&) = delete;

    // Runs to the end one event at a time, as Run() would, counting the
    // events applied and the decisions among them: the make-instruction-list
    // events (the one at the head of the agenda is the next applied).
    void Run()
    {
        while (!pCurrentSim->HasEnded() && pCurrentSim->ToBeStopped() == 0) {
            Event* next = pCurrentSim->FrontOfAgenda();
            decisions += next->ClassSymbol() == kDecisionEventClass;
            ++events;
            pCurrentSim->Run(1);
        }
    }

    // The jobs (activityBefore jobj) CLOSED.
    int JobsDone() const
    {
        int done = 0;
        for (int j = 0; j < shape.jobs; ++j)
            done += Situation(("job" + std::to_string(j)).c_str()) == CLOSED;
        return done;
    }
    // The situation of the named activity (the plan "jobs", a job "jobj"),
    // or -1 when there is none of that name. A step and its operation share
    // their name: the step is read through Date.
    static int Situation(const char* name)
    {
        auto* a = static_cast<Entity*>(GetNamedEntity(name));
        return a == nullptr ? -1 : a->GetIntVarValue(ZA_SITUATION);
    }
    // A date of the named step (primitive activity): ZA_BEG_DATE, the clock
    // it opened, or ZA_END_DATE, the clock it closed.
    static int Date(const std::string& step, int date)
    {
        return static_cast<Entity*>(GetNamedEntity(ZA_PRIMITIVE_ACTIVITY, step.c_str()))->GetIntVarValue(date);
    }

    const Shape shape;
    long decisions = 0; // make-instruction-list events applied by Run
    long events = 0;    // events applied by Run
};

} // namespace contended_workshop

#endif
