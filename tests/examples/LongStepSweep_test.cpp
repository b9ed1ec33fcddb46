// A sweep of generated scenarios over steps of several clock units, from the
// files of four examples (the workshop, the worked shop, the recurring
// break, the hardening shop), run by their programs. Each scenario, made
// from a fixed seed, edits the example's files: the relation of a job
// (before, meeting, before-any, meeting-any, conjunction, a disjunction of
// the jobs, an optional job, an iterated step, a nested conjunction, an
// iterated any-order sequence, an any-order sequence of a routing), every
// step's STEP (1 to 5) and SPEED, a team of two workers, a machine outside
// the pool, the exclusive-resource conditions, a timetable on a machine
// (its break anywhere, its cycle rotated or not), a breakdown, and the end
// clock. Some scenarios take one of the shapes that the guide's rules treat
// apart: in the workshop, job2 as the plan of a second block, sharing the
// workers or nothing, and job3 (on M3 by W3) the plan of a third where
// nothing is shared, most often with a resource down for good and no end
// clock; a job made a coending or an equality of its steps (in the
// workshop, of three sons on machines of their own, with a third worker);
// in the workshop, an any-order sequence of three to seventeen sons that
// need the same resources; a worker of power 2 beside one of power 1, one
// of them down for a while so that the other takes steps over; speeds
// whose inverse is not a whole number (0.4, 0.3, 0.7, 0.6); two breakdowns
// of one resource at one clock, with PROBABILITY and NEXT. Then it adds
// one event more, a breakdown of a step's own machine, of another machine
// or of a worker, at an offset within that step as the first run dated
// it; where a plan stalled among blocks sharing nothing, a breakdown at
// the last clock the other plans work (or repaired then).
//
// Every run is checked against what a step of s clock units is: s clock
// units of its operation's work, each counted only when a decision chose
// the operation (holding its resources) in that clock; its share, SPEED x
// the power of the workers who begin it, counts at the end of its s-th
// counted clock unit, whatever is left of the work, and its successor works
// no earlier than after a one-clock step ending there. So:
// - no sanitizer report, and an end within a time limit; status 0 only
//   when the plan closed or the run reached its end clock (with two
//   blocks, both plans); unless a resource is down for good or a coending
//   or an equality may fail on its sons' ends, no plan failure before the
//   end clock, and a plan whose work fits twice before the end clock
//   closes; without an end clock, a plan that can no longer progress fails
//   (PlanFailure), with one block or two;
// - the SHARING conditions: in each chosen set (one block's decision at
//   one clock, the -LogAIL lines), no machine and no worker serves two
//   steps;
// - occupancy and credit: a closed step was chosen, holding its resources,
//   in exactly as many clock units of its dates as its work takes, counted
//   step of work by step of work at the share its beginning fixed
//   (ceil(1 / (SPEED x power)) x STEP at one power), the last of them its
//   end: it neither idles while chosen nor counts a clock it did not run;
// - in a closed plan, a step of an iteration was chosen in its work's
//   clock units once per round (every round, an any-order sequence's
//   included, ran every step);
// - no step begins before the step it follows has closed, and the steps
//   of an any-order sequence, a routing among them included, work one at a
//   time;
// - without goals, the model gives the same dates, plan situation and
//   status, and a plan failure at the same clock, as its one-clock twin,
//   whose every step is STEP 1 at SPEED / s (so a coending or an equality
//   decides on the clock units in which its sons' steps end, closing or
//   failing as its twin does, and a closed one's sons end at one clock);
//   where 1 / SPEED is not whole, the twin's steps are the long step's
//   ceil(1 / SPEED) x s clock units of work (at SPEED / s they would be
//   ceil(s / SPEED)); where a worker of another power takes a step of work
//   over, or a change of power makes a last step overshoot, the twin is
//   not compared, and the credit check above holds the rule;
// - two or three blocks that share nothing give each plan the dates it has
//   in one block, and the same status where either run ends with status 0;
//   a stalled plan fails at the clock the one block fails at, whatever
//   resource event falls where another plan last works;
// - where a plan fails at its twin's clock, it fails after that clock's
//   work, as the twin does: the steps' dates and situations (jobs.txt) are
//   the twin's up to there;
// - the sons of an any-order sequence that need the same resources work
//   in the file's order in every round;
// - two breakdowns of one resource at one clock that the agenda may both
//   keep are taken by the file, and run; both sure, with sure repairs, they
//   give what the one breakdown with the first repair gives;
// - the event added never changes the dates of a step that neither it nor
//   anything it waits for or competes with uses, delays a step that ran
//   without a pause by at least its length when it falls on the step's only
//   machine or worker within the step's dates, and never brings the end of
//   a step that uses its resource forward (unless another step competes
//   with it for a resource, or for a worker of another power: holding the
//   competitor back may free the step's resources sooner, with one-clock
//   steps too).
// A failure names the scenario and prints the edits that make its files.
// The table is split into shards, each a test of its own, so that the
// cores share it; the sanitized build runs half of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/FactoryExample.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace long_step_sweep_test {

using zk_test::ProgramRun;

// The sanitized programs run the first half of the table: their runs take
// about twice the plain ones' time, and each build's share stays near a
// minute on two cores.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kScenarios = 160;
#else
constexpr int kScenarios = 320;
#endif
constexpr int kShards = 8;
constexpr long long kNever = 1LL << 40; // the end of a step that did not close

// A small generator of its own, the same on every platform.
class Draw {
public:
    explicit Draw(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}
    uint64_t Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 7;
        mState ^= mState << 17;
        return mState;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T>
    const T& Pick(const std::vector<T>& v) { return v[Below(static_cast<int>(v.size()))]; }

private:
    uint64_t mState;
};

// --- the examples ---------------------------------------------------------------------------------

struct StepModel {
    std::string name;
    std::string operation;            // the operation's name on the OPERATION line
    std::string machine;              // its one machine
    std::vector<std::string> workers; // its PERFORMERS candidates (none: no line)
};

struct JobModel {
    std::string name;               // the activityBefore of the structure file
    std::vector<std::string> steps; // its steps, in order
};

struct ExampleModel {
    const char* folder;
    std::vector<std::string> files; // parameters, simulation, outputs, structure, directives
    std::string program;
    std::string layer, structure, simulation;
    std::vector<StepModel> steps;
    std::vector<JobModel> jobs;
    std::vector<std::string> machines, workers; // the pool's
    bool sharing;                               // its file has the SHARING conditions
    std::vector<std::string> withHours;         // machines with a timetable already
};

const std::vector<ExampleModel>& Examples()
{
    static const std::vector<ExampleModel> examples = {
        {"workshop_files",
         {"workshop.param", "workshop.simu", "workshop.os", "workshop.str", "workshop.dir"},
         ZK_WORKSHOP_FILES_PROGRAM,
         "workshop.layer",
         "workshop.str",
         "workshop.simu",
         {{"cut1", "cut1", "M1", {"W1", "W2"}},
          {"weld1", "weld1", "M1", {"W1", "W2"}},
          {"cut2", "cut2", "M2", {"W1", "W2"}},
          {"weld2", "weld2", "M2", {"W1", "W2"}}},
         {{"job1", {"cut1", "weld1"}}, {"job2", {"cut2", "weld2"}}},
         {"M1", "M2"},
         {"W1", "W2"},
         false,
         {}},
        {"shop",
         {"shop.param", "shop.simu", "shop.os", "shop.str", "shop.dir"},
         ZK_WORKSHOP_FILES_PROGRAM,
         "shop.layer",
         "shop.str",
         "shop.simu",
         {{"saw1", "saw1", "SAW", {"W1", "W2"}},
          {"drill1", "drill1", "DRILL", {"W1", "W2"}},
          {"paint1", "paint1", "PAINT", {"W1", "W2"}},
          {"saw2", "saw2", "SAW", {"W1", "W2"}},
          {"paint2", "paint2", "PAINT", {"W1", "W2"}},
          {"drill3", "drill3", "DRILL", {"W1", "W2"}},
          {"saw3", "saw3", "SAW", {"W1", "W2"}}},
         {{"job1", {"saw1", "drill1", "paint1"}}, {"job2", {"saw2", "paint2"}}, {"job3", {"drill3", "saw3"}}},
         {"SAW", "DRILL", "PAINT"},
         {"W1", "W2"},
         true,
         {"PAINT"}},
        {"recurring_break",
         {"saw.param", "saw.simu", "saw.os", "saw.str", "saw.dir"},
         ZK_RECURRING_BREAK_PROGRAM,
         "saw.layer",
         "saw.str",
         "saw.simu",
         {{"saw1", "saw1", "SAW", {"W1"}}, {"drill1", "drill1", "DRILL", {"W1"}}},
         {{"job1", {"saw1", "drill1"}}},
         {"SAW", "DRILL"},
         {"W1"},
         true,
         {"SAW"}},
        {"hardening",
         {"hardening.param", "hardening.simu", "hardening.os", "hardening.str", "hardening.dir"},
         ZK_WORKSHOP_FILES_PROGRAM,
         "hardening.layer",
         "hardening.str",
         "hardening.simu",
         {{"turn1", "opTurn1", "LATHE", {"T1"}},
          {"harden1", "opHarden1", "FURNACE", {}},
          {"turn2", "opTurn2", "LATHE", {"T1"}},
          {"harden2", "opHarden2", "FURNACE", {}}},
         {{"part1", {"turn1", "harden1"}}, {"part2", {"turn2", "harden2"}}},
         {"LATHE", "FURNACE"},
         {"T1"},
         true,
         {"FURNACE"}},
    };
    return examples;
}

// --- a scenario -------------------------------------------------------------------------------------

// One edit of a file: the text from (empty: the end of the file) becomes to.
struct Edit {
    std::string file, from, to;
    bool secondBlock = false; // one of the edits that make job2 a plan of a second block
};

// A step as the scenario has it.
struct StepPlan {
    std::string machine;
    std::vector<std::string> workers; // candidates
    int team = 1;                     // workers it takes
    int step = 1;                     // STEP
    double share = 1.0;               // SPEED x team at power 1: binary, or 0.4, 0.3, 0.7, 0.6
    double speed = 1.0;
    bool iterated = false; // repeated by an iteration: its dates are its last round's
    int rounds = 1;        // the rounds of its iteration, each a whole work
    int block = 0;         // 1: the second block's
};

struct Scenario {
    int number = 0;
    const ExampleModel* example = nullptr;
    std::string label;
    std::vector<Edit> edits;
    std::map<std::string, StepPlan> steps;
    std::vector<std::pair<std::string, std::string>> before; // (p, q): q begins after p closes
    std::vector<std::pair<std::string, std::string>> meets;  // (p, q): q begins at p's end or later
    std::vector<std::vector<std::string>> anyOrder;          // steps run one at a time
    std::vector<std::vector<std::string>> waiting;           // steps that may wait for one another
    std::set<std::string> meetingAny;                        // may close after their last work
    bool sharing = false;
    long long endClock = 60;
    std::set<std::string> broken; // the resources the scenario breaks down
    bool forGood = false;         // a resource is down for good
    std::set<std::pair<std::string, int>> downs; // each breakdown's resource and clock
    // The shapes that the rules of the guide treat apart.
    bool twoBlocks = false;     // job2 is the plan jobs2 of a second block
    bool nothingShared = false; // ... and the blocks share no resource
    bool coending = false;      // a job is a coending or an equality of its steps
    std::vector<std::string> coendSons; // ... these
    std::map<std::string, double> power; // a worker's power, where it is not 1
    bool fractional = false;             // a SPEED x power whose inverse is not whole
    bool threeBlocks = false;            // ... and job3 the plan jobs3 of a third block
    std::vector<StepModel> added;        // the steps the scenario adds to the example's
    // Sons of an any-order sequence that need the same resources, in the
    // file's order, and the rounds that run them: at every start, the first
    // of them not yet run in the round goes.
    std::vector<std::string> tied;
    int tiedRounds = 1;
    // Two breakdowns of one resource at one clock, both sure and with sure
    // repairs (or none): the one breakdown they amount to, the first repair
    // ending both.
    std::string pairAsOne;
};

// An added breakdown: resource down at clock for repair clock units (0:
// for good).
struct Breakdown {
    std::string resource;
    int clock = 0;
    int repair = 0;
    std::string Text() const
    {
        std::string text = "EVENT resourceImmobilizationEvent\n  CLOCK " + std::to_string(clock) + "\n  RESOURCE " +
                           resource + "\n";
        if (repair > 0)
            text += "  NEXT 1.0 " + std::to_string(repair) + " " + std::to_string(repair) + "\n";
        return text + "END\n";
    }
};

// The scenario's steps: the example's, then those it adds.
std::vector<StepModel> AllSteps(const Scenario& sc)
{
    std::vector<StepModel> all = sc.example->steps;
    all.insert(all.end(), sc.added.begin(), sc.added.end());
    return all;
}

// A SPEED written so that a float holds it well enough: the step count it
// gives is the exact one.
std::string SpeedText(double speed)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", speed);
    return text;
}

// The number of steps of a time operation whose step adds share (a float,
// as the operation holds it) until it reaches 1 within the layer's
// tolerance, capped at 1.
int StepsToDone(float share)
{
    float done = 0.0f;
    int n = 0;
    while (done < 1.0f - 1e-5f && n < 1000) {
        done = std::min(done + share, 1.0f);
        ++n;
    }
    return n;
}

// Whether a step adding share reaches 1 exactly, with no share left over
// at its last step (1 / share is a whole number).
bool WholeInverse(double share)
{
    return std::abs(StepsToDone(static_cast<float>(share)) * share - 1.0) < 1e-6;
}

std::string OperationLine(const std::string& activity, const std::string& operation, int step, double speed)
{
    return "OPERATION " + activity + " timeGranulatedOperation " + operation + " STEP " + std::to_string(step) +
           " SPEED " + SpeedText(speed) + "\n";
}

// The layer lines of a step the scenario adds (its OPERATION line to be
// edited as the example's are).
std::string StepLines(const std::string& name, const StepPlan& p, const std::string& job)
{
    std::string text = OperationLine(name, name, 1, 0.5) + "RESOURCES " + name + " ANYONE 1 " + p.machine + "\n";
    if (!p.workers.empty()) {
        text += "PERFORMERS " + name + " ANYONE " + std::to_string(p.team);
        for (const std::string& w : p.workers)
            text += " " + w;
        text += "\n";
    }
    return text + "OBJECTS " + name + " ANYONE 1 " + job + "\n\n";
}

std::string JobBlock(const JobModel& job)
{
    std::string text = "    ELEMENT activityBefore " + job.name + "\n";
    for (const std::string& s : job.steps)
        text += "      ELEMENT primitiveActivity " + s + "\n      END\n";
    return text + "    END\n";
}

std::string Primitive(const std::string& s) { return "ELEMENT primitiveActivity " + s + "\nEND\n"; }

const char kConditions[] = "CONDITION oneOperationPerMachine SHARING singleTool\n"
                           "  COUNT operation > 1\n"
                           "END\n"
                           "CONDITION oneOperationPerWorker SHARING singleWorker\n"
                           "  COUNT operation > 1\n"
                           "END\n";

// The scenario numbered n: its example, its edits, and what its checks need.
Scenario Generate(int n)
{
    Draw draw(static_cast<uint64_t>(n) + 1);
    Scenario sc;
    sc.number = n;
    // Each shard takes every example in turn.
    sc.example = &Examples()[(n + n / kShards) % Examples().size()];
    const ExampleModel& ex = *sc.example;
    std::ostringstream label;
    label << "scenario " << n << " (" << ex.folder << ")";
    sc.sharing = ex.sharing;
    for (const StepModel& s : ex.steps)
        sc.steps[s.name] = StepPlan{s.machine, s.workers};

    // The shapes that the guide's rules treat apart, from a draw of their
    // own: in the workshop, job2 as the plan of a second block; a job made
    // a coending or an equality; a worker of power 2 beside one of power
    // 1, in the examples with two workers; speeds whose inverse is not a
    // whole number.
    Draw shapes(static_cast<uint64_t>(n) * 31 + 104729);
    int shape = shapes.Below(100);
    const bool workshop = std::string(ex.folder) == "workshop_files";
    sc.twoBlocks = workshop && shape < 35;
    sc.coending = !sc.twoBlocks && ((shape >= 35 && shape < 50) || (workshop && shape >= 90));
    bool powers = ex.workers.size() >= 2 && shape >= 50 && shape < 72;
    sc.fractional = !powers && shape >= 72 && shape < 90;

    // The relation of one job, or of the jobs.
    const std::vector<std::string> relations = {"before",      "meeting",     "beforeAny",    "meetingAny",
                                                "conjunction", "disjunction", "optional",     "iteration",
                                                "nesting",     "before",      "iteratedAny", "anyOfRelation"};
    std::string relation = draw.Pick(relations);
    const JobModel* drawnJob = &ex.jobs[draw.Below(static_cast<int>(ex.jobs.size()))];
    if (sc.coending)
        relation = shapes.Chance(50) ? "coending" : "equality";
    // Two blocks: the relation is job1's, and job2 is moved whole.
    if (sc.twoBlocks) {
        drawnJob = &ex.jobs[0];
        if (relation == "disjunction")
            relation = "before";
    }
    // A worker's power counts once per step of work: an iteration's rounds
    // are not counted apart.
    if (powers && (relation == "iteration" || relation == "iteratedAny"))
        relation = "conjunction";
    const JobModel& job = *drawnJob;
    if (relation == "nesting" && job.steps.size() < 3)
        relation = "conjunction";
    label << ", " << relation << " " << job.name;
    // The shapes of three: in the workshop, an any-order sequence of three
    // or more sons that need the same resources (copies of the job's first
    // step), whose ties the file's order breaks; a coending or an equality
    // of three sons, each on a machine of its own, with a third worker
    // (the second son moved to M4, the third, fin, on M5), so that all
    // three may work at once; job3 (cut3 then weld3, on M3 by W3) the plan
    // of a third block, drawn below.
    Draw three(static_cast<uint64_t>(n) * 131 + 7);
    std::vector<std::string> sons = job.steps;
    const bool anyOrder = relation == "beforeAny" || relation == "meetingAny" || relation == "iteratedAny";
    const std::string jobObject = job.name == "job1" ? "J1" : "J2";
    if (workshop && anyOrder && three.Chance(75)) {
        int more = three.Chance(10) && relation != "iteratedAny" ? 15 : 1 + three.Below(3);
        const StepPlan& first = sc.steps[job.steps[0]];
        for (int k = 1; k <= more; ++k) {
            std::string name = job.steps[0] + "x" + std::to_string(k);
            sc.steps[name] = StepPlan{first.machine, first.workers};
            sc.added.push_back({name, name, first.machine, first.workers});
            sons.push_back(name);
        }
        sc.tied = sons;
        sc.tiedRounds = relation == "iteratedAny" ? 2 : 1;
        label << " of " << sons.size() << " sons";
    }
    bool coendThree = workshop && sc.coending && three.Chance(85);
    if (coendThree) {
        std::string fin = "fin" + job.name.substr(3);
        sc.steps[job.steps[1]].machine = "M4";
        sc.steps[fin] = StepPlan{"M5", {"W1", "W2", "W3"}};
        sc.added.push_back({fin, fin, "M5", {"W1", "W2", "W3"}});
        sons.push_back(fin);
        for (auto& [name, p] : sc.steps)
            p.workers = {"W1", "W2", "W3"};
        sc.sharing = true;
        sc.edits.push_back({ex.structure, "", "NEW singleWorker W3\nEND\nNEW singleTool M4\nEND\nNEW singleTool M5\nEND\n"});
        sc.edits.push_back({ex.layer, "ELEMENTS pool M1 M2 W1 W2\n", "ELEMENTS pool M1 M2 M4 M5 W1 W2 W3\n"});
        sc.edits.push_back({ex.layer, "RESOURCES " + job.steps[1] + " ANYONE 1 ", "RESOURCES " + job.steps[1] + " ANYONE 1 M4\n"});
        for (const StepModel& st : ex.steps)
            sc.edits.push_back({ex.layer, "PERFORMERS " + st.name + " ANYONE 1 W1 W2\n",
                                "PERFORMERS " + st.name + " ANYONE 1 W1 W2 W3\n"});
        sc.edits.push_back({ex.layer, "READY jobs\n", std::string(kConditions) + "READY jobs\n"});
        label << " of three sons, " << job.steps[1] << " on M4, " << fin << " on M5, a third worker W3";
    }
    for (const JobModel& j : ex.jobs) {
        if (j.name == job.name && relation != "before" && relation != "meeting" && relation != "optional" &&
            relation != "iteration" && relation != "disjunction" && relation != "anyOfRelation")
            continue;
        if (j.name == job.name && relation == "anyOfRelation") {
            for (size_t i = 1; i + 1 < j.steps.size(); ++i)
                sc.before.push_back({j.steps[i - 1], j.steps[i]});
            continue;
        }
        for (size_t i = 1; i < j.steps.size(); ++i)
            (j.name == job.name && relation == "meeting" ? sc.meets : sc.before).push_back({j.steps[i - 1], j.steps[i]});
    }
    std::string block;
    if (relation == "before" || relation == "disjunction") {
        block = JobBlock(job);
    } else if (relation == "meeting" || relation == "beforeAny" || relation == "meetingAny" ||
               relation == "conjunction") {
        const std::map<std::string, std::string> classes = {{"meeting", "activityMeeting"},
                                                            {"beforeAny", "activityBeforeAny"},
                                                            {"meetingAny", "activityMeetingAny"},
                                                            {"conjunction", "activityConjunction"}};
        block = "    ELEMENT " + classes.at(relation) + " " + job.name + "\n";
        for (const std::string& s : sons)
            block += Primitive(s);
        block += "    END\n";
        if (relation == "beforeAny" || relation == "meetingAny") {
            sc.anyOrder.push_back(sons);
            sc.waiting.push_back(sons);
        }
        if (relation == "meetingAny")
            sc.meetingAny.insert(sons.begin(), sons.end());
    } else if (relation == "iteratedAny") {
        // An any-order sequence repeated by an iteration: every round runs
        // every step.
        const char* kind = draw.Chance(50) ? "activityBeforeAny" : "activityMeetingAny";
        label << " (" << kind << ", twice)";
        block = "    ELEMENT activityIteration " + job.name + "rounds\n"
                "      SET minNumberOfReplications INT 2\n"
                "      SET maxNumberOfReplications INT 2\n"
                "    ELEMENT " + kind + " " + job.name + "\n";
        for (const std::string& st : sons) {
            block += Primitive(st);
            sc.steps[st].iterated = true;
            sc.steps[st].rounds = 2;
        }
        block += "    END\n    END\n";
        sc.waiting.push_back(sons);
    } else if (relation == "anyOfRelation") {
        // An any-order sequence of the job's last step and a routing of the
        // steps before it, listed after it, so that the step goes first and
        // the routing waits behind it: the routing then runs whole, at one
        // time, and every step once.
        const std::string& last = job.steps.back();
        block = "    ELEMENT activityBeforeAny " + job.name + "\n" + Primitive(last) + "    ELEMENT activityBefore " +
                job.name + "route\n";
        for (size_t i = 0; i + 1 < job.steps.size(); ++i)
            block += Primitive(job.steps[i]);
        block += "    END\n    END\n";
        sc.anyOrder.push_back(job.steps);
        sc.waiting.push_back(job.steps);
    } else if (relation == "coending" || relation == "equality") {
        // Sons that must end at one clock: they decide as their one-clock
        // twins do, closing or failing at the same clock.
        block = "    ELEMENT " + std::string(relation == "coending" ? "activityCoending " : "activityEquality ") +
                job.name + "\n";
        for (const std::string& st : sons)
            block += Primitive(st);
        block += "    END\n";
        sc.waiting.push_back(sons);
        sc.coendSons = sons;
    } else if (relation == "optional") {
        block = "    ELEMENT activityOptional maybe" + job.name + "\n" + JobBlock(job) + "    END\n";
    } else if (relation == "iteration") {
        const std::string& repeated = job.steps[draw.Below(static_cast<int>(job.steps.size()))];
        sc.steps[repeated].iterated = true;
        sc.steps[repeated].rounds = 2;
        label << " (" << repeated << " twice)";
        block = "    ELEMENT activityBefore " + job.name + "\n";
        for (const std::string& s : job.steps)
            block += s != repeated ? Primitive(s)
                                   : "ELEMENT activityIteration " + s + "rounds\n"
                                     "  SET minNumberOfReplications INT 2\n"
                                     "  SET maxNumberOfReplications INT 2\n" +
                                         Primitive(s) + "END\n";
        block += "    END\n";
    } else { // nesting: the first two steps together, then the others
        block = "    ELEMENT activityBefore " + job.name + "\n    ELEMENT activityConjunction " + job.name +
                "start\n" + Primitive(job.steps[0]) + Primitive(job.steps[1]) + "    END\n";
        for (size_t i = 2; i < job.steps.size(); ++i)
            block += Primitive(job.steps[i]);
        block += "    END\n";
        for (size_t i = 2; i < job.steps.size(); ++i) {
            sc.before.push_back({job.steps[i == 2 ? 0 : i - 1], job.steps[i]});
            if (i == 2)
                sc.before.push_back({job.steps[1], job.steps[2]});
        }
    }
    if (block != JobBlock(job))
        sc.edits.push_back({ex.structure, JobBlock(job), block});
    if (relation == "disjunction")
        sc.edits.push_back(
            {ex.structure, "  COMPONENT activityConjunction jobs\n", "  COMPONENT activityDisjunction jobs\n"});

    // A team of two, a machine outside the pool, the conditions. (A team
    // of workers of powers 1 and 2 would work at a share whose inverse is
    // not whole, and a team needs both workers: neither goes with the
    // shapes of powers or of two blocks sharing nothing.)
    sc.nothingShared = sc.twoBlocks && shapes.Chance(50);
    sc.threeBlocks = sc.nothingShared && three.Chance(60);
    std::string team;
    if (ex.workers.size() >= 2 && draw.Chance(25) && !powers && !sc.nothingShared && !coendThree) {
        team = draw.Pick(ex.steps).name;
        sc.steps[team].team = 2;
        sc.edits.push_back({ex.layer, "PERFORMERS " + team + " ANYONE 1 W1 W2\n", "PERFORMERS " + team + " ANYONE 2 W1 W2\n"});
        label << ", " << team << " by a team";
    }
    std::vector<std::string> machines = ex.machines;
    if (std::string(ex.folder) == "workshop_files") {
        if (draw.Chance(30) && !sc.threeBlocks && !coendThree) {
            sc.steps["weld2"].machine = "M3";
            machines.push_back("M3");
            sc.edits.push_back({ex.structure, "", "NEW singleTool M3\nEND\n"});
            sc.edits.push_back({ex.layer, "RESOURCES weld2 ANYONE 1 M2\n", "RESOURCES weld2 ANYONE 1 M3\n"});
            label << ", weld2 on M3 outside the pool";
        }
        if (draw.Chance(60) && !coendThree) {
            sc.sharing = true;
            sc.edits.push_back({ex.layer, "READY jobs\n", std::string(kConditions) + "READY jobs\n"});
            label << ", exclusive resources";
        }
    }

    // Job2 as the plan jobs2 of a second block, with its own pool: the
    // blocks share the workers, or share nothing (job1's steps performed by
    // W1 alone, job2's by W2). Most often a machine is down for good, so
    // that a plan can no longer progress, and there is no end clock.
    // Three blocks: job3 joins the plan first (its steps, J3, M3 and W3 in
    // the one block the check compares with), then moves to block3.
    bool noEndClock = false;
    const JobModel job3 = {"job3", {"cut3", "weld3"}};
    if (sc.threeBlocks) {
        sc.edits.push_back({ex.structure, "", "NEW job J3\nEND\nNEW singleTool M3\nEND\nNEW singleWorker W3\nEND\n"});
        sc.edits.push_back({ex.structure, "  END\n  COMPONENT simpleResourcePool pool\n",
                            JobBlock(job3) + "  END\n  COMPONENT simpleResourcePool pool\n"});
        sc.edits.push_back({ex.layer, "ELEMENTS pool M1 M2 W1 W2\n", "ELEMENTS pool M1 M2 M3 W1 W2 W3\n"});
        std::string lines;
        for (const std::string& st : job3.steps) {
            sc.steps[st] = StepPlan{"M3", {"W3"}};
            sc.steps[st].block = 2;
            sc.added.push_back({st, st, "M3", {"W3"}});
            lines += StepLines(st, sc.steps[st], "J3");
        }
        sc.before.push_back({job3.steps[0], job3.steps[1]});
        sc.edits.push_back({ex.layer, "# The plan may start.\n", lines + "# The plan may start.\n"});
        sc.edits.push_back({ex.structure, JobBlock(job3), "", true});
        sc.edits.push_back({ex.structure, "",
                            "NEW activitiesResourcesBlock block3\n  COMPONENT activityConjunction jobs3\n" +
                                JobBlock(job3) + "  END\n  COMPONENT simpleResourcePool pool3\n  END\nEND\n",
                            true});
        sc.edits.push_back({ex.layer, "ELEMENTS pool M1 M2 M3 W1 W2 W3\n",
                            "ELEMENTS pool M1 M2 W1 W2\nELEMENTS blocks block3\nELEMENTS pools pool3\n"
                            "ELEMENTS pool3 M3 W3\n",
                            true});
        sc.edits.push_back({ex.layer, "READY jobs\n", "READY jobs\nREADY jobs3\n", true});
    }
    if (sc.twoBlocks) {
        const JobModel& job2 = ex.jobs[1];
        sc.edits.push_back({ex.structure, JobBlock(job2), "", true});
        sc.edits.push_back({ex.structure, "",
                            "NEW activitiesResourcesBlock block2\n  COMPONENT activityConjunction jobs2\n" +
                                JobBlock(job2) + "  END\n  COMPONENT simpleResourcePool pool2\n  END\nEND\n",
                            true});
        sc.edits.push_back({ex.layer, "ELEMENTS pool M1 M2 W1 W2\n",
                            sc.nothingShared ? "ELEMENTS pool M1 W1\nELEMENTS blocks block2\nELEMENTS pools pool2\n"
                                               "ELEMENTS pool2 M2 W2\n"
                                             : "ELEMENTS pool M1 W1 W2\nELEMENTS blocks block2\nELEMENTS pools pool2\n"
                                               "ELEMENTS pool2 M2 W1 W2\n",
                            true});
        sc.edits.push_back({ex.layer, "READY jobs\n", "READY jobs\nREADY jobs2\n", true});
        for (const std::string& st : job2.steps)
            sc.steps[st].block = 1;
        if (sc.nothingShared)
            for (const JobModel& j : ex.jobs)
                for (const std::string& st : j.steps) {
                    std::string w = j.name == job2.name ? "W2" : "W1";
                    sc.steps[st].workers = {w};
                    sc.edits.push_back({ex.layer, "PERFORMERS " + st + " ANYONE 1 W1 W2\n",
                                        "PERFORMERS " + st + " ANYONE 1 " + w + "\n"});
                }
        label << ", job2 in a second block" << (sc.nothingShared ? " sharing nothing" : " sharing the workers");
        if (sc.threeBlocks)
            label << ", job3 in a third block";
        noEndClock = shapes.Chance(80);
        if (shapes.Chance(75)) {
            // (Of a pool's resources: the file refuses a breakdown of a
            // machine outside every pool, M3.)
            std::vector<std::string> stopped = ex.machines;
            if (sc.nothingShared)
                stopped.insert(stopped.end(), ex.workers.begin(), ex.workers.end());
            if (sc.threeBlocks)
                stopped.insert(stopped.end(), {"M3", "W3"});
            Breakdown b{shapes.Pick(stopped), shapes.Below(9), 0};
            sc.edits.push_back({ex.layer, "", b.Text()});
            sc.broken.insert(b.resource);
            sc.downs.insert({b.resource, b.clock});
            sc.forGood = true;
            label << ", " << b.resource << " down at " << b.clock << " for good";
        }
    }

    // A worker of power 2 beside one of power 1, so that one may take over
    // a step that the other began. Their steps' SPEED x power stays an
    // exact binary fraction at most 1, whose inverse is whole: only a
    // change of power inside a step of work or between two moves the dates
    // off the one-clock twin's. A worker down for a while makes the other
    // take over.
    if (powers) {
        std::string strong = shapes.Pick(ex.workers);
        sc.power[strong] = 2.0;
        sc.edits.push_back({ex.structure, "NEW singleWorker " + strong + "\nEND\n",
                            "NEW singleWorker " + strong + "\n  SET power DOUBLE 2\nEND\n"});
        label << ", " << strong << " of power 2";
        if (shapes.Chance(70)) {
            Breakdown b{shapes.Pick(ex.workers), shapes.Below(6), 1 + shapes.Below(3)};
            sc.edits.push_back({ex.layer, "", b.Text()});
            sc.broken.insert(b.resource);
            sc.downs.insert({b.resource, b.clock});
            label << ", " << b.resource << " down at " << b.clock << " for " << b.repair;
        }
    }

    // The layer lines of the sons added to an any-order sequence or a
    // coending (those of job3 are written above): each needs what the
    // job's first step needs now, its team too.
    {
        std::string lines;
        for (const StepModel& st : sc.added)
            if (sc.steps[st.name].block == 0) {
                if (!sc.tied.empty()) {
                    sc.steps[st.name].team = sc.steps[job.steps[0]].team;
                    sc.steps[st.name].workers = sc.steps[job.steps[0]].workers;
                }
                lines += StepLines(st.name, sc.steps[st.name], jobObject);
            }
        if (!lines.empty())
            sc.edits.push_back({ex.layer, "# The plan may start.\n", lines + "# The plan may start.\n"});
    }

    // Steps and speeds: at least one step of several clock units. With
    // speeds whose inverse is not whole, at least one such step of several
    // clock units.
    const std::vector<double> shares = {1.0, 0.5, 0.25, 0.125};
    const std::vector<double> fractions = {0.4, 0.3, 0.7, 0.6};
    bool longStep = false, longFraction = false;
    const std::vector<StepModel> all = AllSteps(sc);
    for (const StepModel& s : all) {
        StepPlan& p = sc.steps[s.name];
        p.step = draw.Chance(45) ? 2 + draw.Below(4) : 1;
        do
            p.share = sc.fractional && shapes.Chance(50) ? shapes.Pick(fractions) : draw.Pick(shares);
        while ((p.share == 1.0 && p.team == 2) || (powers && p.share > 0.5 && !p.workers.empty()) ||
               StepsToDone(static_cast<float>(p.share)) * p.step > 20);
        // (Seventeen tied sons: the copies one clock unit each.)
        if (sc.tied.size() > 5 && s.name.find('x') != std::string::npos)
            p.step = 1, p.share = 0.5;
        p.speed = p.share / p.team;
        longStep = longStep || p.step > 1;
        longFraction = longFraction || (p.step > 1 && !WholeInverse(p.share));
    }
    if (!longStep) {
        StepPlan& p = sc.steps[draw.Pick(ex.steps).name];
        p.step = 2 + draw.Below(4);
        if (StepsToDone(static_cast<float>(p.share)) * p.step > 20)
            p.share = 0.5, p.speed = 0.5 / p.team;
        longFraction = longFraction || !WholeInverse(p.share);
    }
    if (sc.fractional && !longFraction) {
        StepPlan& p = sc.steps[shapes.Pick(ex.steps).name];
        p.step = 2 + shapes.Below(3);
        p.share = shapes.Pick(fractions);
        p.speed = p.share / p.team;
    }
    // Three sons that must end together: each a whole clock unit of work
    // per step at SPEED 1, of 1 to 5 clock units, so that they end apart
    // as often as not, while the other job's steps of one clock unit work
    // on, closing at any clock, often when the longest son would.
    if (coendThree) {
        int longest = 1;
        for (const std::string& son : sons) {
            StepPlan& p = sc.steps[son];
            p.share = p.speed = 1.0;
            p.step = 1 + three.Below(5);
            longest = std::max(longest, p.step);
        }
        for (auto& [name, p] : sc.steps)
            if (std::find(sons.begin(), sons.end(), name) == sons.end()) {
                p.step = 1;
                p.share = p.speed = three.Chance(50) ? 1.0 / longest : three.Pick(shares);
            }
    }
    if (sc.fractional)
        label << ", speeds whose inverse is not whole";
    for (const StepModel& s : all) {
        const StepPlan& p = sc.steps[s.name];
        sc.edits.push_back({ex.layer, "OPERATION " + s.name + " ", OperationLine(s.name, s.operation, p.step, p.speed)});
    }

    // A timetable on a machine without one: a break anywhere, its cycle
    // rotated or not.
    std::vector<std::string> free;
    for (const std::string& m : machines)
        if (std::find(ex.withHours.begin(), ex.withHours.end(), m) == ex.withHours.end())
            free.push_back(m);
    if (!free.empty() && draw.Chance(35) && !(sc.twoBlocks && noEndClock)) {
        std::string m = draw.Pick(free);
        int from = 1 + draw.Below(12), length = 1 + draw.Below(3);
        bool rotated = draw.Chance(50);
        std::string early = "  ELEMENT availabilityTimeSlot early\n    SET begDate INT 0\n    SET endDate INT " +
                            std::to_string(from) + "\n  END\n";
        std::string late = "  ELEMENT availabilityTimeSlot late\n    SET begDate INT " + std::to_string(from + length) +
                           "\n    SET endDate INT 60\n  END\n";
        sc.edits.push_back({ex.structure, "",
                            "NEW recurrentAvailabilityTimetable sweepHours\n" +
                                (rotated ? "  SET currentElementIndex INT 1\n" + late + early : early + late) +
                                "END\n"});
        sc.edits.push_back({ex.layer, "", "TIMETABLE sweepHours " + m + "\n"});
        label << ", " << m << " on a break from " << from << " to " << from + length << (rotated ? " (rotated)" : "");
    }

    // A breakdown of the pool's resources, and the end clock. Half the
    // time it is a pair of breakdowns of one resource at one clock, which
    // the file takes from its text alone, whatever the draws: a first one
    // that may not occur (PROBABILITY 0.5) and a second of the same
    // priority, or a second of another PRIORITY, each with a repair (NEXT)
    // that may not come (probability 0.5) or none. Both run as the agenda
    // orders them, and the first repair ends both. (Not a second one of one
    // PRIORITY behind a sure first: the agenda would always drop it, and
    // the file refuses it.)
    if (draw.Chance(30)) {
        std::vector<std::string> pool = ex.machines;
        pool.insert(pool.end(), ex.workers.begin(), ex.workers.end());
        Breakdown b{draw.Pick(pool), draw.Below(16), draw.Chance(15) ? 0 : 1 + draw.Below(3)};
        if (sc.downs.count({b.resource, b.clock}) != 0)
            ++b.clock;
        sc.downs.insert({b.resource, b.clock});
        sc.broken.insert(b.resource);
        if (three.Chance(50)) {
            int kind = three.Below(3);
            std::string text[2];
            bool sure = kind == 1, repairs = true;
            int repair[2];
            for (int i = 0; i < 2; ++i) {
                repair[i] = three.Chance(15) ? 0 : 1 + three.Below(4);
                bool maybe = three.Chance(40), span = three.Chance(30);
                text[i] = "EVENT resourceImmobilizationEvent\n  CLOCK " + std::to_string(b.clock) + "\n  RESOURCE " +
                          b.resource + "\n";
                if (i == 0 && kind != 1)
                    text[i] += "  PROBABILITY 0.5\n";
                if (i == 1 && kind != 0)
                    text[i] += std::string("  PRIORITY ") + (three.Chance(50) ? "36" : "34") + "\n";
                if (i == 1 && kind == 2)
                    text[i] += "  PROBABILITY 0.5\n";
                if (repair[i] > 0)
                    text[i] += std::string("  NEXT ") + (maybe ? "0.5 " : "1.0 ") + std::to_string(repair[i]) + " " +
                               std::to_string(repair[i] + (span ? 1 : 0)) + "\n";
                text[i] += "END\n";
                sure = sure && (repair[i] == 0 || (!maybe && !span));
                repairs = repairs && repair[i] > 0 && !maybe;
            }
            sc.edits.push_back({ex.layer, "", text[0] + text[1]});
            // Down for good unless both occur surely, each with a sure repair.
            sc.forGood = sc.forGood || !(kind == 1 && repairs);
            if (sure) {
                int first = repair[0] == 0 ? repair[1] : repair[1] == 0 ? repair[0] : std::min(repair[0], repair[1]);
                sc.pairAsOne = Breakdown{b.resource, b.clock, first}.Text();
            }
            label << ", " << b.resource << " down twice at " << b.clock
                  << (kind == 0 ? " (the first may not occur)" : kind == 1 ? " (another priority)" : " (another priority, each may not occur)");
        } else {
            sc.edits.push_back({ex.layer, "", b.Text()});
            sc.forGood = sc.forGood || b.repair == 0;
            label << ", " << b.resource << " down at " << b.clock << (b.repair > 0 ? " for " + std::to_string(b.repair) : " for good");
        }
    }
    bool breakdown = label.str().find(" down at ") != std::string::npos ||
                     label.str().find(" down twice at ") != std::string::npos ||
                     label.str().find(" on a break ") != std::string::npos;
    if (noEndClock || (!breakdown && draw.Chance(12))) {
        // No end clock but the largest: the run ends when nothing is left.
        sc.endClock = 2147483647;
        sc.edits.push_back({ex.simulation, "END ", ""});
        label << ", no end clock";
    } else if (draw.Chance(40)) {
        sc.endClock = 2 + draw.Below(24);
        sc.edits.push_back({ex.simulation, "END ", "END_CLOCK " + std::to_string(sc.endClock) + "\n"});
        label << ", end clock " << sc.endClock;
    }
    sc.label = label.str();
    return sc;
}

// The same scenario with every step of several clock units made one-clock
// steps at SPEED / STEP. A step adds SPEED x power whatever is left, so a
// long step of s clock units at a share v takes ceil(1 / v) steps, that is
// ceil(1 / v) x s clock units of work, where one-clock steps at v / s take
// ceil(s / v): at STEP 2 SPEED 0.4, 6 against 5. Where 1 / v is whole, the
// two are one, and the twin's dates are the long step's exactly. Where it
// is not, the twin is written with the one-clock steps of the long step's
// work, ceil(1 / v) x s of them (at a SPEED of one over that number), and
// its dates must then be the long step's.
Scenario OneClockTwin(const Scenario& sc)
{
    Scenario twin = sc;
    for (Edit& e : twin.edits)
        if (e.from.compare(0, 10, "OPERATION ") == 0) {
            std::string name = e.from.substr(10, e.from.size() - 11);
            StepPlan& p = twin.steps[name];
            std::string operation;
            for (const StepModel& s : AllSteps(sc))
                if (s.name == name)
                    operation = s.operation;
            if (WholeInverse(p.share)) {
                p.share = p.share / p.step;
            } else {
                int units = StepsToDone(static_cast<float>(p.share)) * p.step;
                p.share = 1.0 / units;
                while (StepsToDone(static_cast<float>(p.share)) > units) // the float's rounding
                    p.share *= 1.000001;
            }
            p.speed = p.share / p.team;
            p.step = 1;
            e.to = OperationLine(name, operation, 1, p.speed);
        }
    return twin;
}

// --- a run -------------------------------------------------------------------------------------------

struct Dates {
    long long begin = -9, end = -9;
    bool operator==(const Dates& o) const { return begin == o.begin && end == o.end; }
};

struct Chosen {
    std::string step;
    std::vector<std::string> held; // the allocation's names
};

struct Outcome {
    ProgramRun run;
    long long clock = -1;
    long long failedAt = -1; // the clock of a plan failure
    std::map<std::string, Dates> dates;
    std::string plan; // the plan's situation, "" without the closing lines
    std::map<long long, std::vector<std::vector<Chosen>>> acts; // each clock's chosen sets, in order
    std::string operations; // results/operations.txt, where the example writes it ("" elsewhere)
    std::string steps;      // results/jobs.txt, the steps' dates and situations, where the example writes it
};

// The edits of a scenario, as a reader rebuilds its files from the example's.
std::string EditsText(const Scenario& sc, const std::vector<Edit>& more = {})
{
    std::string text = "files of examples/" + std::string(sc.example->folder) + "/model, edited:\n";
    std::vector<Edit> all = sc.edits;
    all.insert(all.end(), more.begin(), more.end());
    for (const Edit& e : all) {
        if (e.from.empty())
            text += "  " + e.file + ", at the end:\n" + e.to;
        else if (e.from.find('\n') != std::string::npos && e.from.find('\n') + 1 < e.from.size())
            text += "  " + e.file + ", the lines\n" + e.from + "  become:\n" + e.to;
        else
            text += "  " + e.file + ", the line beginning \"" + e.from.substr(0, e.from.find('\n')) +
                    "\" becomes:\n" + e.to;
        if (!e.to.empty() && e.to.back() != '\n')
            text += "\n";
    }
    return text;
}

void Parse(Outcome& o)
{
    const std::string& out = o.run.out;
    size_t failure = out.find("!!!============== PlanFailure");
    if (failure != std::string::npos) {
        size_t at = out.find("!!! t:[", failure);
        if (at != std::string::npos)
            o.failedAt = std::atoll(out.c_str() + at + 7);
    }
    size_t at = out.find("\n\nt = ");
    if (at != std::string::npos) {
        std::istringstream lines(out.substr(at + 2));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.compare(0, 4, "t = ") == 0) {
                o.clock = std::stoll(line.substr(4));
            } else if (line.compare(0, 5, "jobs ") == 0) {
                o.plan = line.substr(5);
                break;
            } else {
                size_t open = line.find(" [");
                size_t comma = line.find(", ", open);
                if (open == std::string::npos || comma == std::string::npos)
                    continue;
                o.dates[line.substr(0, open)] = {std::stoll(line.substr(open + 2, comma - open - 2)),
                                                 std::stoll(line.substr(comma + 2))};
            }
        }
    }
    // The act's lines: ">> t = 3 entree ActInstructionListProcess BestIS :",
    // then for each chosen step "    *prim : saw3 (...) ..." and, two lines
    // down, its allocation's names.
    std::istringstream lines(out);
    std::string line, previous;
    std::vector<Chosen>* set = nullptr;
    int pending = 0;
    while (std::getline(lines, line)) {
        if (line.compare(0, 7, ">> t = ") == 0 && line.find("ActInstructionListProcess") != std::string::npos) {
            long long t = std::stoll(line.substr(7));
            o.acts[t].emplace_back();
            set = &o.acts[t].back();
        } else if (line.compare(0, 29, "FIN ActInstructionListProcess") == 0) {
            set = nullptr;
        } else if (set != nullptr && line.compare(0, 12, "    *prim : ") == 0) {
            std::string name = line.substr(12, line.find(' ', 12) - 12);
            set->push_back({name, {}});
            pending = 2;
        } else if (set != nullptr && pending > 0 && --pending == 0) {
            std::istringstream words(line);
            std::string w;
            while (words >> w)
                set->back().held.push_back(w);
        }
    }
}

class Sweep : public ::testing::TestWithParam<int> {
protected:
    // Runs a scenario's files (with more edits) in a directory of the
    // example's own.
    Outcome Run(const Scenario& sc, const std::vector<Edit>& more = {})
    {
        const ExampleModel& ex = *sc.example;
        auto dir = mDirs.find(ex.folder);
        if (dir == mDirs.end()) {
            dir = mDirs.emplace(ex.folder, std::make_unique<zk_test::TempDir>()).first;
            EXPECT_TRUE(zk_test::CopyExampleModel(ex.folder, dir->second->Path()));
            for (const std::string& f : ex.files)
                mOriginals[ex.folder][f] = zk_test::ReadFile(dir->second->Path() + f);
            mOriginals[ex.folder][ex.layer] = zk_test::ReadFile(dir->second->Path() + ex.layer);
        }
        std::map<std::string, std::string> texts = mOriginals[ex.folder];
        std::vector<Edit> all = sc.edits;
        all.insert(all.end(), more.begin(), more.end());
        for (const Edit& e : all) {
            std::string& text = texts[e.file];
            if (e.from.empty()) {
                text += e.to;
                continue;
            }
            size_t at = text.find(e.from);
            if (at != std::string::npos && e.from.back() == ' ') { // a line by its beginning
                size_t end = text.find('\n', at);
                text.replace(at, end + 1 - at, e.to);
            } else if (at != std::string::npos) {
                text.replace(at, e.from.size(), e.to);
            } else {
                ADD_FAILURE() << sc.label << ": no \"" << e.from << "\" in " << e.file;
            }
        }
        for (const auto& [file, text] : texts) {
            FILE* f = std::fopen((dir->second->Path() + file).c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        Outcome o;
        // Under a time limit: a run past it ends with status 124.
        o.run = zk_test::RunInDirectory(dir->second->Path(), "/usr/bin/timeout",
                                        [&] {
                                            std::vector<std::string> args = {"10", ex.program};
                                            args.insert(args.end(), ex.files.begin(), ex.files.end());
                                            args.insert(args.end(), {"-LogAIL", "0-"});
                                            return args;
                                        }(),
                                        true);
        Parse(o);
        o.operations = zk_test::ReadFile(dir->second->Path() + "results/operations.txt");
        std::remove((dir->second->Path() + "results/operations.txt").c_str());
        o.steps = zk_test::ReadFile(dir->second->Path() + "results/jobs.txt");
        std::remove((dir->second->Path() + "results/jobs.txt").c_str());
        return o;
    }

    std::map<std::string, std::unique_ptr<zk_test::TempDir>> mDirs;
    std::map<std::string, std::map<std::string, std::string>> mOriginals;
};

// A clock unit in which a decision chose a step, and the power of the
// workers it held then (1 without a worker).
struct Unit {
    long long t;
    double power;
};

// Each step's chosen clock units, by each clock's last decision of the
// step's block (a block that chose nothing writes no act).
std::map<std::string, std::vector<Unit>> ChosenUnits(const Scenario& sc, const Outcome& o)
{
    std::map<std::string, std::vector<Unit>> chosen;
    std::set<std::string> workers(sc.example->workers.begin(), sc.example->workers.end());
    for (const auto& [t, sets] : o.acts) {
        std::map<int, const std::vector<Chosen>*> last; // by block
        for (const std::vector<Chosen>& set : sets)
            if (!set.empty() && sc.steps.count(set.front().step) != 0)
                last[sc.steps.at(set.front().step).block] = &set;
        for (const auto& [block, set] : last)
            for (const Chosen& c : *set) {
                double power = 0;
                for (const std::string& h : c.held)
                    if (workers.count(h) != 0)
                        power += sc.power.count(h) != 0 ? sc.power.at(h) : 1.0;
                chosen[c.step].push_back({t, power > 0 ? power : 1.0});
            }
    }
    return chosen;
}

// The work of a step as its clock units add it: every STEP counted clock
// units make a step of work, whose share, SPEED x the power of the workers
// who begin it (at its first clock unit), is added at its last, capped at
// 1. The number of clock units after which the work is done, or -1.
int UnitsToDone(const StepPlan& p, const std::vector<Unit>& units)
{
    float speed = static_cast<float>(std::strtod(SpeedText(p.speed).c_str(), nullptr));
    float done = 0.0f, share = 0.0f;
    for (size_t i = 0; i < units.size(); ++i) {
        if (i % p.step == 0)
            share = speed * static_cast<float>(units[i].power);
        if (i % p.step == static_cast<size_t>(p.step) - 1) {
            done = std::min(done + share, 1.0f);
            if (done >= 1.0f - 1e-5f)
                return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

// Whether a run's dates may leave its one-clock twin's, a step's share
// being fixed when it begins: a worker of another power took a step of
// work over in course (its twin changes its pace there), or a change of
// power between two steps of work made the last one add more than was
// left (its twin stops where the work is done). With one power through
// each step of work and no such overshoot, the dates must be the twin's.
// (The speeds whose inverse is not whole overshoot at one power: their
// twin is written with the long step's clock units of work.)
bool TwinMayDiffer(const Scenario& sc, const std::map<std::string, std::vector<Unit>>& chosen)
{
    if (sc.power.empty())
        return false;
    for (const auto& [name, units] : chosen) {
        const StepPlan& p = sc.steps.at(name);
        float speed = static_cast<float>(std::strtod(SpeedText(p.speed).c_str(), nullptr));
        float done = 0.0f;
        for (size_t first = 0; first < units.size(); first += p.step) {
            size_t end = std::min(units.size(), first + p.step);
            for (size_t i = first; i < end; ++i)
                if (units[i].power != units[first].power)
                    return true;
            float share = speed * static_cast<float>(units[first].power);
            if (end - first == static_cast<size_t>(p.step)) {
                if (done + share > 1.0f + 1e-5f)
                    return true;
                done = std::min(done + share, 1.0f);
            }
        }
    }
    return false;
}

// The failures of one run's own checks, one line each.
std::vector<std::string> OwnChecks(const Scenario& sc, const Outcome& o)
{
    std::vector<std::string> failures;
    const ProgramRun& r = o.run;
    bool failed = o.failedAt >= 0 || r.out.find("!!!============== PlanFailure ==============") != std::string::npos;
    // A run that ends on a plan failure leaves its objects on purpose: a
    // leak report alone is no fault there.
    bool leaksOnly = failed && r.err.find("ERROR: AddressSanitizer") == std::string::npos &&
                     r.err.find("runtime error") == std::string::npos;
    for (const char* report : {"Sanitizer", "runtime error"}) {
        size_t at = r.err.find(report);
        if (at != std::string::npos && !leaksOnly)
            failures.push_back("a sanitizer report: " + r.err.substr(at > 200 ? at - 200 : 0, 600));
    }
    if (r.status == 124)
        failures.push_back("no end within the time limit");
    if (r.status == 0 && o.plan != "CLOSED" && o.clock != sc.endClock)
        failures.push_back("status 0 with the plan " + o.plan + " at t = " + std::to_string(o.clock) +
                           ", the end clock being " + std::to_string(sc.endClock));
    // Two blocks: a run ends with status 0 before its end clock only when
    // both plans have closed (jobs2's steps all ended); without an end
    // clock, a plan that can no longer progress fails.
    if (sc.twoBlocks && r.status == 0 && o.clock != sc.endClock)
        for (const auto& [name, p] : sc.steps)
            if (p.block >= 1 && (o.dates.count(name) == 0 || o.dates.at(name).end < 0))
                failures.push_back("status 0 at t = " + std::to_string(o.clock) + " before the end clock with " +
                                   name + " of jobs2 not ended");
    if (r.status != 0 && r.status != 124 && !failed)
        failures.push_back("status " + std::to_string(r.status) + " without a plan failure");
    // Without a resource down for good, the files leave the plan nothing to
    // fail on before the end clock (which may leave a step that can no
    // longer open); and a plan whose whole work, done one step after
    // another, fits twice over before the end clock (breaks and repairs are
    // a few clock units each) closes: nothing in the files can hold a step
    // back for ever. Sons of a coending or an equality may fail it by
    // their ends: what holds them is their one-clock twin's outcome.
    long long work = 0;
    for (const auto& [name, p] : sc.steps)
        work += static_cast<long long>(p.rounds) * StepsToDone(static_cast<float>(p.share)) * p.step;
    bool fits = !sc.forGood && !sc.coending && 2 * work + 10 <= sc.endClock;
    if (failed && !sc.forGood && !sc.coending) {
        if (o.failedAt < sc.endClock || fits)
            failures.push_back("a plan failure at " + std::to_string(o.failedAt) +
                               ", though no resource is down for good" +
                               (fits ? " and the work of " + std::to_string(work) + " clock units fits twice before "
                                                                                      "the end clock"
                                     : std::string(", before the end clock")));
    }
    if (r.status == 0 && fits && o.plan != "CLOSED")
        failures.push_back("the plan ends " + o.plan + " at " + std::to_string(o.clock) + ", though its work of " +
                           std::to_string(work) + " clock units fits twice before the end clock");
    if (r.status != 0)
        return failures;

    // The SHARING conditions (oneOperationPerMachine, oneOperationPerWorker)
    // in every chosen set, which is one block's decision at one clock: no
    // machine nor worker serves two of its steps. This holds each clock
    // unit apart; that a step holds its resources in every clock unit it
    // counts (its occupancy) is held by the clock-units check below.
    std::set<std::string> exclusive;
    for (const auto& [name, p] : sc.steps) {
        exclusive.insert(p.machine);
        exclusive.insert(p.workers.begin(), p.workers.end());
    }
    for (const auto& [t, sets] : o.acts)
        for (const std::vector<Chosen>& set : sets) {
            std::map<std::string, std::string> holder;
            for (const Chosen& c : set)
                for (const std::string& h : c.held)
                    if (sc.sharing && exclusive.count(h) != 0 && !holder.emplace(h, c.step).second)
                        failures.push_back("at " + std::to_string(t) + " " + h + " serves " + holder[h] + " and " +
                                           c.step);
        }
    std::map<std::string, std::vector<Unit>> chosenAt = ChosenUnits(sc, o);
    // In a closed plan, a step of an iteration was chosen in its work's
    // clock units once per round: every round ran it whole.
    if (o.plan == "CLOSED")
        for (const auto& [name, p] : sc.steps) {
            int work = StepsToDone(static_cast<float>(p.share)) * p.step;
            if (p.rounds > 1 && static_cast<int>(chosenAt[name].size()) != p.rounds * work)
                failures.push_back(name + " was chosen in " + std::to_string(chosenAt[name].size()) +
                                   " clock units for " + std::to_string(p.rounds) + " rounds of a work of " +
                                   std::to_string(work));
        }
    // Occupancy and credit: a closed step was chosen, holding its machine
    // and workers, in exactly the clock units its work takes within its
    // dates, the last at its end (a meeting-any's step may close later): it
    // neither idles while chosen nor counts a clock it did not run. Its work
    // is counted as the rule adds it: a step of work of STEP clock units
    // adds SPEED x the power of the workers who began it, whatever is left
    // (ceil(1 / (SPEED x power)) x STEP clock units at one power; a worker of
    // another power taking the step over changes nothing until the next
    // step of work begins).
    for (const auto& [name, d] : o.dates) {
        const StepPlan& p = sc.steps.at(name);
        if (d.end < 0 || p.iterated)
            continue;
        std::vector<Unit> within;
        for (const Unit& u : chosenAt[name])
            if (u.t >= d.begin && u.t <= d.end)
                within.push_back(u);
        int worked = static_cast<int>(within.size());
        int work = UnitsToDone(p, within);
        long long last = within.empty() ? -1 : within.back().t;
        if (worked != work || (last != d.end && sc.meetingAny.count(name) == 0) || last > d.end) {
            std::string powers;
            for (const Unit& u : within)
                powers += " " + std::to_string(u.t) + (u.power != 1.0 ? "(" + SpeedText(u.power) + ")" : "");
            failures.push_back(name + " [" + std::to_string(d.begin) + ", " + std::to_string(d.end) +
                               "] was chosen in " + std::to_string(worked) + " clock units of its dates, the last " +
                               std::to_string(last) + ", for a work done after " + std::to_string(work) +
                               " of them (chosen at" + powers + ")");
        }
    }
    // A coending or an equality closes only on sons whose last steps end
    // at one clock (their last clock units of work are their ends, above).
    std::set<long long> sonsEnds;
    bool sonsClosed = !sc.coendSons.empty();
    for (const std::string& son : sc.coendSons) {
        auto at = o.dates.find(son);
        sonsClosed = sonsClosed && at != o.dates.end() && at->second.end >= 0;
        if (at != o.dates.end())
            sonsEnds.insert(at->second.end);
    }
    if (sonsClosed && sonsEnds.size() > 1)
        failures.push_back("the sons of a closed coending or equality end at " + std::to_string(*sonsEnds.begin()) +
                           " and " + std::to_string(*sonsEnds.rbegin()));
    // No step before the one it follows has closed.
    auto dates = [&](const std::string& s) {
        auto at = o.dates.find(s);
        return at == o.dates.end() ? Dates{} : at->second;
    };
    for (const auto& [p, q] : sc.before)
        if (dates(q).begin >= 0 && (dates(p).end < 0 || dates(q).begin <= dates(p).end))
            failures.push_back(q + " begins at " + std::to_string(dates(q).begin) + ", " + p + " closing at " +
                               std::to_string(dates(p).end));
    for (const auto& [p, q] : sc.meets)
        if (dates(q).begin >= 0 && (dates(p).end < 0 || dates(q).begin <= dates(p).end))
            failures.push_back(q + " begins at " + std::to_string(dates(q).begin) + ", " + p + " closing at " +
                               std::to_string(dates(p).end));
    // An any-order sequence's steps work one at a time (their dates say
    // when each could begin: a later level opens at once).
    for (const std::vector<std::string>& group : sc.anyOrder)
        for (const std::string& x : group)
            for (const std::string& y : group) {
                const std::vector<Unit>& a = chosenAt[x];
                const std::vector<Unit>& b = chosenAt[y];
                if (x >= y || a.empty() || b.empty())
                    continue;
                if (!(a.back().t < b.front().t || b.back().t < a.front().t))
                    failures.push_back(x + " (chosen from " + std::to_string(a.front().t) + " to " +
                                       std::to_string(a.back().t) + ") and " + y + " (from " +
                                       std::to_string(b.front().t) + " to " + std::to_string(b.back().t) +
                                       ") of an any-order sequence work at once");
            }
    // Sons of an any-order sequence that need the same resources tie at
    // every start (all open again when the son before closes), and the
    // file's order breaks the tie: whatever holds the first of them back
    // holds every other, so in each round they work in the file's order.
    // The order they worked in, each son once where its chosen clock units
    // follow another's, is the file's, round after round, up to where the
    // run stopped.
    bool alike = !sc.tied.empty();
    for (const std::string& son : sc.tied) {
        const StepPlan& p = sc.steps.at(son);
        const StepPlan& first = sc.steps.at(sc.tied.front());
        alike = alike && p.machine == first.machine && p.workers == first.workers && p.team == first.team;
    }
    if (alike) {
        std::vector<std::pair<long long, std::string>> units;
        for (const std::string& son : sc.tied)
            for (const Unit& u : chosenAt[son])
                units.push_back({u.t, son});
        std::sort(units.begin(), units.end());
        std::vector<std::string> worked, expected;
        for (const auto& [t, son] : units)
            if (worked.empty() || worked.back() != son)
                worked.push_back(son);
        for (int round = 0; round < sc.tiedRounds; ++round)
            expected.insert(expected.end(), sc.tied.begin(), sc.tied.end());
        if (worked.size() > expected.size() || !std::equal(worked.begin(), worked.end(), expected.begin())) {
            std::string text = "tied sons of an any-order sequence worked in the order";
            for (const std::string& son : worked)
                text += " " + son;
            text += ", the file's being";
            for (const std::string& son : sc.tied)
                text += " " + son;
            failures.push_back(text);
        }
    }
    return failures;
}

std::string DatesText(const Outcome& o)
{
    std::string text = "status " + std::to_string(o.run.status) + ", jobs " + o.plan + ":";
    if (o.failedAt >= 0)
        text += " a plan failure at " + std::to_string(o.failedAt) + ";";
    for (const auto& [name, d] : o.dates)
        text += " " + name + " [" + std::to_string(d.begin) + ", " + std::to_string(d.end) + "]";
    return text;
}

// The rows of operations.txt as the operations' situations and durations
// change, each "name clock: beg end situation netDuration duration", the
// workers and machines left out: a long step writes them at its begin and
// its last clock unit only, its twin at every clock unit.
std::string OperationChanges(const std::string& file)
{
    std::istringstream in(file);
    std::string line, text;
    std::map<std::string, std::string> last;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string c; std::getline(cells, c, '\t');)
            f.push_back(c);
        if (f.size() < 8)
            continue;
        std::string name = f[0].substr(0, f[0].find_last_not_of(' ') + 1);
        std::string values = f[2] + " " + f[3] + " " + f[4] + " " + f[6] + " " + f[7];
        if (last[name] == values)
            continue;
        last[name] = values;
        text += "      " + name + " " + f[1] + ": " + values + "\n";
    }
    return text;
}

// The rows of jobs.txt (the workshop's steps: name, clock, begin, end,
// situation) as each step's dates and situation change, "name clock:
// values": where a plan fails, what the steps did at that clock.
std::string StepChanges(const std::string& file)
{
    std::istringstream in(file);
    std::string line, text;
    std::map<std::string, std::string> last;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string c; std::getline(cells, c, '\t');)
            f.push_back(c);
        if (f.size() < 5 || line[0] == '#')
            continue;
        std::string name = f[0].substr(0, f[0].find_last_not_of(' ') + 1);
        std::string values = f[2] + " " + f[3] + " " + f[4];
        if (last[name] == values)
            continue;
        last[name] = values;
        text += "      " + name + " " + f[1] + ": " + values + "\n";
    }
    return text;
}

// The twin's dates, plan and status are the long steps', and so is the
// clock of a plan failure: a coending or an equality decides on the clock
// units in which its sons' steps end, as its one-clock twin does.
std::vector<std::string> TwinCheck(const Outcome& o, const Outcome& twin, const char* twinName = "one-clock twin")
{
    // Where the plan fails at its twin's clock, it fails after that
    // clock's work as the twin does: the steps' dates and situations are
    // the twin's up to there, a step closing at that clock included.
    if (o.failedAt >= 0 && o.failedAt == twin.failedAt && StepChanges(o.steps) != StepChanges(twin.steps))
        return {std::string("the ") + twinName + "'s steps differ up to the plan failure at " +
                std::to_string(o.failedAt) + ":\n" + StepChanges(o.steps) + "    " + twinName + ":\n" +
                StepChanges(twin.steps)};
    if (o.run.status == twin.run.status && o.plan == twin.plan && o.dates == twin.dates &&
        o.failedAt == twin.failedAt && OperationChanges(o.operations) == OperationChanges(twin.operations))
        return {};
    if (o.dates == twin.dates && o.run.status == twin.run.status)
        return {std::string("the ") + twinName + "'s operations differ:\n" + OperationChanges(o.operations) +
                "    " + twinName + ":\n" + OperationChanges(twin.operations)};
    return {std::string("the ") + twinName + " differs:\n    long steps: " + DatesText(o) + "\n    " + twinName +
            ": " + DatesText(twin)};
}

// The steps that may change what a step does: those it follows, and,
// under the exclusive-resource conditions, those that share a resource
// with any of them, and so on.
std::set<std::string> Reach(const Scenario& sc, const std::string& step)
{
    std::set<std::string> reach = {step};
    auto resources = [&](const std::string& s) {
        std::set<std::string> r = {sc.steps.at(s).machine};
        r.insert(sc.steps.at(s).workers.begin(), sc.steps.at(s).workers.end());
        return r;
    };
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& [name, p] : sc.steps) {
            if (reach.count(name) != 0)
                continue;
            bool joins = false;
            for (const std::string& r : reach) {
                for (const auto* pairs : {&sc.before, &sc.meets})
                    for (const auto& [a, b] : *pairs)
                        joins = joins || (a == name && b == r);
                for (const auto& group : sc.waiting)
                    joins = joins || (std::count(group.begin(), group.end(), name) != 0 &&
                                      std::count(group.begin(), group.end(), r) != 0);
                // (Without the conditions, which step gets which worker
                // still changes its power.)
                if (sc.sharing || !sc.power.empty())
                    for (const std::string& x : resources(name))
                        joins = joins || resources(r).count(x) != 0;
            }
            if (joins) {
                reach.insert(name);
                grown = true;
            }
        }
    }
    // A disjunction, an optional job, a nested part: the other jobs too.
    return reach;
}

// What an added breakdown may and may not change.
std::vector<std::string> EventChecks(const Scenario& sc, const Outcome& a, const Outcome& b, const Breakdown& e,
                                     const std::set<std::string>& crossJobs)
{
    std::vector<std::string> failures;
    if (a.run.status != 0 || b.run.status != 0)
        return failures;
    auto end = [](const Dates& d) { return d.end < 0 ? kNever : d.end; };
    for (const auto& [name, before] : a.dates) {
        const StepPlan& p = sc.steps.at(name);
        Dates after = b.dates.count(name) != 0 ? b.dates.at(name) : Dates{};
        bool uses = p.machine == e.resource ||
                    std::find(p.workers.begin(), p.workers.end(), e.resource) != p.workers.end();
        // Whether a step that may change what this one does uses the
        // resource: itself, or another.
        // And whether another step competes with it for one of its
        // resources: a breakdown that holds the competitor back may leave
        // the step its resources sooner, as with steps of one clock unit.
        auto holds = [&sc](const std::string& s, const std::string& r) {
            const StepPlan& q = sc.steps.at(s);
            return q.machine == r || std::find(q.workers.begin(), q.workers.end(), r) != q.workers.end();
        };
        bool reached = false, reachedOther = false, competed = false;
        for (const std::string& s : Reach(sc, name)) {
            bool its = holds(s, e.resource);
            reached = reached || its;
            reachedOther = reachedOther || (its && s != name);
            if (s != name && (sc.sharing || !sc.power.empty())) {
                competed = competed || holds(s, p.machine);
                for (const std::string& w : p.workers)
                    competed = competed || holds(s, w);
            }
        }
        if (!reached && crossJobs.empty() && !(after == before))
            failures.push_back(e.resource + " down changed " + name + " from [" + std::to_string(before.begin) + ", " +
                               std::to_string(before.end) + "] to [" + std::to_string(after.begin) + ", " +
                               std::to_string(after.end) + "], though neither it nor a step it waits for or "
                               "competes with uses it");
        // A step whose resource serves no step that could give way to it:
        // the breakdown only takes clock units from it (unless its workers
        // differ in power: one of more power may then begin its next step
        // of work).
        std::set<double> powers;
        for (const std::string& w : p.workers)
            powers.insert(sc.power.count(w) != 0 ? sc.power.at(w) : 1.0);
        if (!uses || p.iterated || reachedOther || competed || !crossJobs.empty() || powers.size() > 1)
            continue;
        if (end(after) < end(before))
            failures.push_back(e.resource + " down brings " + name + "'s end forward, from " +
                               std::to_string(before.end) + " to " + std::to_string(after.end));
        bool only = p.machine == e.resource || (p.workers.size() == static_cast<size_t>(p.team));
        int work = StepsToDone(static_cast<float>(p.share)) * p.step;
        if (only && e.repair > 0 && before.end >= 0 && before.end - before.begin + 1 == work &&
            e.clock >= before.begin && e.clock <= before.end && after.end >= 0 &&
            after.end < before.end + e.repair)
            failures.push_back(e.resource + ", " + name + "'s own, down for " + std::to_string(e.repair) +
                               " from " + std::to_string(e.clock) + " moves its end from " +
                               std::to_string(before.end) + " to " + std::to_string(after.end) + " only");
    }
    return failures;
}

TEST_P(Sweep, EveryScenarioKeepsTheRulesOfLongSteps)
{
    int failedScenarios = 0;
    for (int n = GetParam(); n < kScenarios; n += kShards) {
        Scenario sc = Generate(n);
        Scenario twin = OneClockTwin(sc);
        std::vector<std::string> failures;
        auto note = [&](const std::string& what, const std::vector<std::string>& found) {
            for (const std::string& f : found)
                failures.push_back(what + ": " + f);
        };
        Outcome a = Run(sc), aTwin = Run(twin);
        note("run", OwnChecks(sc, a));
        note("twin run", OwnChecks(twin, aTwin));
        // A step's share is fixed when it begins, from the workers who begin
        // it: where a worker of another power took a step of work over, or
        // a change of power made its last step overshoot, the twin's dates
        // need not be the long step's, and the check is that rule itself
        // (the clock-units check of OwnChecks).
        if (!TwinMayDiffer(sc, ChosenUnits(sc, a)))
            note("run", TwinCheck(a, aTwin));
        // Two or three blocks that share nothing: each plan's dates are
        // those it has in one block, a run where every plan closes ends
        // with status 0 as the one block does, and a stalled plan fails at
        // the clock the one block fails at, every date as there.
        Scenario one = sc;
        one.twoBlocks = one.threeBlocks = false;
        one.edits.clear();
        for (const Edit& e : sc.edits)
            if (!e.secondBlock)
                one.edits.push_back(e);
        for (auto& [name, p] : one.steps)
            p.block = 0;
        auto asOneBlock = [&](const Outcome& blocks, const Outcome& single, const char* what) {
            bool bothFailed = blocks.failedAt >= 0 && single.failedAt >= 0;
            if (((blocks.run.status == 0 || single.run.status == 0) &&
                 (blocks.run.status != single.run.status || !(blocks.dates == single.dates))) ||
                (bothFailed && (blocks.failedAt != single.failedAt || !(blocks.dates == single.dates))))
                failures.push_back(std::string(what) + "one block differs:\n    " +
                                   (sc.threeBlocks ? "three" : "two") + " blocks: " + DatesText(blocks) +
                                   "\n    one block:    " + DatesText(single));
        };
        if (sc.nothingShared)
            asOneBlock(a, Run(one), "");
        // Two breakdowns of one resource at one clock, both sure and their
        // repairs sure: the first repair ends both, as one breakdown with
        // that repair.
        if (!sc.pairAsOne.empty()) {
            Scenario single = sc;
            for (Edit& e : single.edits)
                if (e.file == sc.example->layer && e.from.empty() &&
                    e.to.find("resourceImmobilizationEvent") != std::string::npos &&
                    e.to.find("PRIORITY") != std::string::npos)
                    e.to = sc.pairAsOne;
            Outcome asOne = Run(single);
            if (a.run.status != asOne.run.status || a.plan != asOne.plan || !(a.dates == asOne.dates) ||
                a.failedAt != asOne.failedAt)
                failures.push_back("the two breakdowns at one clock differ from the one they amount to:\n"
                                   "    two:  " + DatesText(a) + "\n    one:  " + DatesText(asOne));
        }

        // One breakdown more, within a step that ran: of its machine, of
        // another machine, or of a worker.
        std::vector<std::string> worked;
        for (const auto& [name, d] : a.dates)
            if (d.begin >= 0 && d.end >= d.begin && !sc.steps.at(name).iterated)
                worked.push_back(name);
        Breakdown e;
        std::vector<Edit> more;
        // A stalled plan among blocks that share nothing: a breakdown of the
        // stalled block's other resource, which holds nothing back, at the
        // last clock the other plans work, or repaired then. It moves no
        // failure clock: not the one block's, nor the one-clock twin's.
        long long lastWork = -1;
        for (const auto& [name, units] : ChosenUnits(sc, a))
            lastWork = std::max(lastWork, units.empty() ? -1 : units.back().t);
        if (sc.nothingShared && a.failedAt >= 0 && sc.forGood && lastWork >= 1) {
            Draw draw(static_cast<uint64_t>(n) + 7919);
            std::string down = *sc.broken.begin();
            const std::map<std::string, std::string> partner = {{"M1", "W1"}, {"W1", "M1"}, {"M2", "W2"},
                                                                {"W2", "M2"}, {"M3", "W3"}, {"W3", "M3"}};
            e.resource = partner.at(down);
            e.repair = 1 + draw.Below(2);
            e.clock = static_cast<int>(draw.Chance(50) ? lastWork : lastWork - e.repair);
            if (sc.downs.count({e.resource, e.clock}) != 0)
                ++e.clock;
            more.push_back({sc.example->layer, "", e.Text()});
            Outcome b = Run(sc, more), bTwin = Run(twin, more), single = Run(one, more);
            note("run with the breakdown", OwnChecks(sc, b));
            note("run with the breakdown", TwinCheck(b, bTwin));
            asOneBlock(b, single, "with the breakdown, ");
        } else if (!worked.empty() && a.run.status == 0) {
            Draw draw(static_cast<uint64_t>(n) + 7919);
            const std::string& target = draw.Pick(worked);
            const Dates& d = a.dates.at(target);
            const StepPlan& p = sc.steps.at(target);
            std::vector<std::string> others;
            for (const std::string& m : sc.example->machines)
                if (m != p.machine)
                    others.push_back(m);
            int kind = draw.Below(3);
            std::vector<std::string> pool = sc.example->machines;
            if (kind == 0 && std::find(pool.begin(), pool.end(), p.machine) != pool.end())
                e.resource = p.machine;
            else if (kind == 1 || sc.example->workers.empty())
                e.resource = draw.Pick(others);
            else
                e.resource = draw.Pick(sc.example->workers);
            e.clock = static_cast<int>(d.begin + draw.Below(static_cast<int>(d.end - d.begin + 1)));
            // Without an end clock, a resource of the recurring break down
            // for good would keep the run waiting for ever: its slots' dates
            // are the model's, which may decide at any clock, so no decision
            // can be known to be the last.
            bool forGood = draw.Chance(10);
            bool modelSlots = std::string(sc.example->folder) == "recurring_break";
            e.repair = forGood && !(modelSlots && sc.endClock == 2147483647) ? 0 : 1 + draw.Below(3);
            if (sc.downs.count({e.resource, e.clock}) != 0)
                ++e.clock;
            more.push_back({sc.example->layer, "", e.Text()});
            Outcome b = Run(sc, more), bTwin = Run(twin, more);
            Scenario scWithE = sc, twinWithE = twin;
            scWithE.forGood = twinWithE.forGood = sc.forGood || e.repair == 0;
            note("run with the breakdown", OwnChecks(scWithE, b));
            note("twin run with the breakdown", OwnChecks(twinWithE, bTwin));
            if (!TwinMayDiffer(sc, ChosenUnits(sc, b)))
                note("run with the breakdown", TwinCheck(b, bTwin));
            std::set<std::string> crossJobs;
            if (sc.label.find("disjunction") != std::string::npos || sc.label.find("optional") != std::string::npos)
                crossJobs.insert("jobs");
            // A second breakdown of the resource the scenario breaks down
            // may shorten its downtime (the first repair makes it available),
            // which no rule of the event's forbids.
            if (sc.broken.count(e.resource) == 0)
                note("the breakdown", EventChecks(sc, a, b, e, crossJobs));
        }
        if (!failures.empty()) {
            ++failedScenarios;
            std::string text = sc.label + "\n";
            for (const std::string& f : failures)
                text += "  " + f + "\n";
            ADD_FAILURE() << text << EditsText(sc, more);
        }
    }
    RecordProperty("failedScenarios", failedScenarios);
}

INSTANTIATE_TEST_SUITE_P(Shards, Sweep, ::testing::Range(0, kShards));

} // namespace long_step_sweep_test
