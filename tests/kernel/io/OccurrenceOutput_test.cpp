// Event and process output specifications: matching, occurrences, stops and
// the occurrence files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/io/EventOutputSpec.h"
#include "kernel/io/OutputFile.h"
#include "kernel/io/ProcessOutputSpec.h"
#include "kernel/io/OutputFixture_test.h"

namespace {

using zk_test::OutputFixture;

// Adds nothing to the fixture but gives these tests a suite name. The inherited SetUp and TearDown
// run around each test, so a test has to clean up itself only between the cases it loops over.
class OccurrenceOutput : public OutputFixture {};

// Index of an output specification among the created ones, -1 for none.
template <class OutputSpecT> int IndexOf(const std::vector<OutputSpecT*>& specs, OutputSpecT* s)
{
    // Compares addresses, not names: with two specifications named "arrival", only the pointer
    // tells index 1 from index 0.
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i] == s)
            return static_cast<int>(i);
    return -1;
}

struct MatchCase {
    std::vector<const char*> specNames; // in creation order
    const char* className;              // of the event or process being named
    int expected;                       // index of the matching output specification, -1 none
};

TEST_F(OccurrenceOutput, EventMatchingRules)
{
    // The rows follow a walk in creation order: an equal name is kept until a later one replaces
    // it, while an "all" is taken and ends the walk. For {"departure", "all_eventClasses",
    // "arrival"} and the class "departure", index 0 is kept first, then index 1 replaces it and
    // "arrival" is not reached.
    MatchCase cases[] = {
        {{"arrival"}, "arrival", 0},
        {{"arrival"}, "departure", -1},
        {{"arrival", "arrival"}, "arrival", 1},                       // a later equal name wins
        {{"arrival", "all_eventClasses"}, "arrival", 1},              // a later "all" replaces it
        {{"all_eventClasses", "arrival"}, "arrival", 0},              // "all" ends the walk
        {{"all_eventClasses", "all_eventClasses"}, "anything", 0},    // the first "all"
        {{"departure", "all_eventClasses", "arrival"}, "departure", 1},
        {{}, "arrival", -1},
    };
    for (const MatchCase& c : cases) {
        // Holds the pointers in creation order, so that a position here is the expected index of
        // the row. It does not own them; DeleteOutputSpecs does the freeing.
        std::vector<EventOutputSpec*> specs;
        for (const char* name : c.specNames)
            specs.push_back(SetEventOutputSpec(name, 0, "", NEW));
        EXPECT_EQ(IndexOf(specs, EventOutputSpec::MatchingSpec(c.className)), c.expected) << c.className;
        // MatchingSpec receives only a class name and searches shared specifications, so those of
        // one row must be gone before the next row creates its own. The check below confirms that
        // none remain.
        DeleteOutputSpecs();
        EXPECT_EQ(EventOutputSpec::AreOutputSpec(), 0);
    }
}

TEST_F(OccurrenceOutput, ProcessMatchingRulesIgnoreTheType)
{
    MatchCase cases[] = {
        {{"drilling"}, "drilling", 0},
        {{"drilling", "drilling"}, "drilling", 1},
        {{"drilling", "all_processClasses"}, "drilling", 1},
        {{"all_processClasses", "drilling"}, "drilling", 0},
        {{"turning"}, "drilling", -1},
    };
    // Every row runs once for each type with the same expected index, 15 runs in all. A type that
    // influenced the match would fail its rows, and the message says which type it was.
    int types[] = {PROCESS_OUTPUT_SPEC, CPROCESS_OUTPUT_SPEC, DPROCESS_OUTPUT_SPEC};
    for (int type : types) {
        for (const MatchCase& c : cases) {
            std::vector<ProcessOutputSpec*> specs;
            for (const char* name : c.specNames)
                specs.push_back(SetProcessOutputSpec(type, name, 0, "", NEW));
            EXPECT_EQ(IndexOf(specs, ProcessOutputSpec::MatchingSpec(c.className)), c.expected)
                << c.className << " type " << type;
            DeleteOutputSpecs();
        }
    }
}

TEST_F(OccurrenceOutput, TargetNameAllProcessClassesMakesTheTypeAll)
{
    ProcessOutputSpec* s = SetProcessOutputSpec(DPROCESS_OUTPUT_SPEC, "drilling", 0, "", NEW);
    EXPECT_EQ(s->IsDPOutputSpec(), 1);
    // The setter changes more than the name: a specification created for discrete processes
    // answers as one for all processes afterwards.
    s->TargetClassName("all_processClasses");
    EXPECT_EQ(s->IsPOutputSpec(), 1);
    EXPECT_STREQ(s->TargetClassName(), "all_processClasses");
}

// Stop clocks of the occurrences after a sequence of starts and stops.
struct Step {
    // False for a stop, which uses only the instance number and the clock; its subclass is then a
    // filler 0.
    bool start;
    int subclass;       // starts: 0 discrete, 1 continuous
    int instanceNumber;
    int clock;
};

struct StopCase {
    const char* what;
    std::vector<Step> steps;
    // Holds one entry for each start among the steps, -9 standing for an occurrence that has not
    // stopped.
    std::vector<int> stopClocks; // per occurrence, in recording order
};

TEST_F(OccurrenceOutput, AStopClosesTheLatestRunningOccurrenceOfItsNumber)
{
    // In "then the earlier one", number 4 starts at 0 and at 3. The stop at 7 closes the second
    // start; the stop at 9 finds that one closed and goes back to the first, giving {9, 7}. With
    // both stops at 7, the second is taken as a repeat and the first start keeps -9. In the
    // discrete row the later occurrence is passed over, so the stop at 5 reaches the continuous
    // one before it.
    StopCase cases[] = {
        {"one process", {{true, 1, 4, 0}, {false, 0, 4, 7}}, {7}},
        {"numbers repeat: the latest one stops",
         {{true, 1, 4, 0}, {true, 1, 4, 3}, {false, 0, 4, 7}},
         {-9, 7}},
        {"then the earlier one", {{true, 1, 4, 0}, {true, 1, 4, 3}, {false, 0, 4, 7}, {false, 0, 4, 9}}, {9, 7}},
        {"a stop told twice at one clock closes one occurrence",
         {{true, 1, 4, 0}, {true, 1, 4, 3}, {false, 0, 4, 7}, {false, 0, 4, 7}},
         {-9, 7}},
        {"discrete occurrences never stop", {{true, 1, 4, 0}, {true, 0, 4, 2}, {false, 0, 4, 5}}, {5, -9}},
        {"another number is left alone", {{true, 1, 4, 0}, {false, 0, 5, 5}}, {-9}},
    };
    for (const StopCase& c : cases) {
        ProcessOutputSpec* s = SetProcessOutputSpec("machining", 0, "", NEW);
        for (const Step& step : c.steps) {
            // The overload decides what is recorded: five arguments add an occurrence, two
            // arguments stop one that was recorded earlier.
            if (step.start)
                s->AddOccurrenceData(step.subclass, "machining", step.instanceNumber, step.clock, "lathe_1");
            else
                s->AddOccurrenceData(step.instanceNumber, step.clock);
        }
        std::vector<int> stops;
        // The list is read from its head, which is the recording order that stopClocks is written
        // in.
        for (Cell<StructProcessData*>* o = s->Occurrences().headCell(); o != nullptr; o = o->GetNextCell())
            stops.push_back(o->GetItem()->GetStopOrVoidClock());
        EXPECT_EQ(stops, c.stopClocks) << c.what;
        DeleteOutputSpecs();
    }
}

TEST_F(OccurrenceOutput, EventFile)
{
    EventOutputSpec* s = SetEventOutputSpec("all_eventClasses", 0, Path("events.txt").c_str(), NEW);
    // The occurrences are given straight to the specification, without MatchingSpec, so this test
    // covers only the recording and the writing.
    s->AddOccurrenceData("arrival", 0);
    s->AddOccurrenceData("breakdown", 12);
    s->AddOccurrenceData("arrival", 30);
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("events.txt"), Golden("events.txt"));
}

TEST_F(OccurrenceOutput, ProcessFilesOfTheThreeTypes)
{
    ProcessOutputSpec* all = SetProcessOutputSpec("all_processClasses", 0, Path("processes.txt").c_str(), NEW);
    ProcessOutputSpec* cont =
        SetProcessOutputSpec(CPROCESS_OUTPUT_SPEC, "turning", 0, Path("continuous.txt").c_str(), NEW);
    ProcessOutputSpec* disc =
        SetProcessOutputSpec(DPROCESS_OUTPUT_SPEC, "loading", 0, Path("discrete.txt").c_str(), NEW);
    // All three specifications receive the same four records, so whatever differs between the
    // golden files comes from the specifications and not from the data.
    for (ProcessOutputSpec* s : {all, cont, disc}) {
        s->AddOccurrenceData(0, "loading", 1, 2, "lathe_1");
        s->AddOccurrenceData(1, "turning", 2, 3, "lathe_1");
        s->AddOccurrenceData(1, "turning", 3, 4, "lathe_2");
        s->AddOccurrenceData(2, 9); // lathe_1's turning stops at 9, lathe_2's runs on
    }
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("processes.txt"), Golden("processes.txt"));
    EXPECT_EQ(Read("continuous.txt"), Golden("continuous.txt"));
    EXPECT_EQ(Read("discrete.txt"), Golden("discrete.txt"));
}

TEST_F(OccurrenceOutput, NotSavedOrWithoutFileWritesNothing)
{
    EventOutputSpec* s = SetEventOutputSpec("arrival", 0, Path("events.txt").c_str(), NEW);
    s->AddOccurrenceData("arrival", 1);
    // Saving is turned off after the occurrence was recorded: the flag counts when the outputs are
    // displayed, and data already held does not force a write.
    s->IsSaved(0);
    SetEventOutputSpec("arrival", 0, "", NEW)->AddOccurrenceData("arrival", 1);
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("events.txt"), ""); // created empty in mode NEW, never written
}

TEST_F(OccurrenceOutput, NewEmptiesTheFileAppendAddsToIt)
{
    // Each round stands for a separate run on the same two files and records its own number as the
    // clock. The second round therefore leaves only 1 in the NEW file, but 0 and then 1 in the
    // APPEND file.
    for (int run = 0; run < 2; ++run) {
        for (int mode : {NEW, APPEND}) {
            std::string name = mode == NEW ? "new.txt" : "append.txt";
            SetEventOutputSpec("arrival", 0, Path(name).c_str(), mode)->AddOccurrenceData("arrival", run);
        }
        // The order matters: the occurrences must be written before their specifications are
        // deleted, and the file objects go last so that the next round configures both files
        // afresh.
        DisplayAllOutputSpecs();
        DeleteOutputSpecs();
        DeleteFileInstances();
    }
    EXPECT_EQ(Read("new.txt"), "arrival \t1\n");
    EXPECT_EQ(Read("append.txt"), "arrival \t0\narrival \t1\n");
}

TEST_F(OccurrenceOutput, ModeNewCreatesTheFileAtConfiguration)
{
    // Nothing is recorded or displayed in this test, so a file found here can only come from the
    // configuration itself.
    SetProcessOutputSpec("turning", 0, Path("p.txt").c_str(), NEW);
    EXPECT_EQ(access(Path("p.txt").c_str(), F_OK), 0);
    SetEventOutputSpec("arrival", 0, Path("e.txt").c_str(), APPEND);
    EXPECT_NE(access(Path("e.txt").c_str(), F_OK), 0);
}

} // namespace
