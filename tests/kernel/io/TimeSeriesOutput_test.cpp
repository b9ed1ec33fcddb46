// The text writer of time series: header, columns, merged rows, notices.

#include <gtest/gtest.h>

#include "kernel/io/DescTimeSeries.h"
#include "kernel/io/DescriptorOS.h"
#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/OutputFixture_test.h"
#include "kernel/io/Parameter.h"
#include "kernel/engine/CoreTime.h"

namespace {

// Writers are fed with records built by hand, and the text that ends up in the file is compared
// whole; other tests check how writers and structure requests share or refuse an entity output
// specification. A writer is registered on a class, which ties it to that class's specification,
// then given its descriptors and its file. Records and their time series are attached to the same
// specification, and DisplayAllOutputSpecs turns them into tables, so everything must be in place
// before that call. Specifications outlive a single table, which is why tests that loop delete
// them between rounds.
class TimeSeriesOutput : public zk_test::OutputFixture {
protected:
    // A text writer on class machine with the columns speed (2 decimals) and
    // position (0), writing into machines.txt.
    OutputFileMDescOS* MachineWriter(int mode = NEW)
    {
        OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_LINES, ALL_VALUES);
        w->RegisterEntityOS("machine");
        w->AddDescriptorOS("speed", 2);
        w->AddDescriptorOS("position", 0);
        w->ConfigureOutputFile(Path("machines.txt").c_str(), mode);
        return w;
    }
    // A record of the writer's entity output specification named name, with a series for
    // each output descriptor given, in that order.
    EntityInstanceOS* Record(OutputFileMDescOS* w, const char* name, std::vector<const char*> descriptors)
    {
        // The writer must already be registered on a class and have its descriptors added, because
        // both the specification and the descriptor of each series are looked up here.
        EntityOutputSpec* entityOS = w->GetEntityOutputSpec();
        EntityInstanceOS* r = new EntityInstanceOS(0, entityOS);
        r->SetEntityInstanceName(name);
        for (const char* d : descriptors)
            r->AddDescTimeSeries(new DescTimeSeries(entityOS->FindDescriptorOS(d)));
        // The record reaches the output only through this list. No test deletes a record or a
        // registered writer itself.
        entityOS->AddInstanceData(r);
        return r;
    }
    // The index follows the order of the names given to Record, not the order of the writer's
    // columns.
    static DescTimeSeries* Series(EntityInstanceOS* r, int i) { return r->GetDescTimeSeriesTab()[i]; }
};

// The clocks of a1 interleave (0 and 10 for speed, 5 for position), while longInstance has both
// series at clock 2 and then position alone at 4, so rows have to be merged by clock in both
// situations.
TEST_F(TimeSeriesOutput, TableOfTwoInstances)
{
    OutputFileMDescOS* w = MachineWriter();
    EntityInstanceOS* a1 = Record(w, "a1", {"speed", "position"});
    Series(a1, 0)->AddClockDoubleValueItem(0, 1.5);
    Series(a1, 0)->AddClockDoubleValueItem(10, 2.25);
    Series(a1, 1)->AddClockIntValueItem(5, 3);
    // Series in another order than the columns: each column finds its own.
    // A double keeps its digits beyond a float's precision.
    EntityInstanceOS* longInstance = Record(w, "longInstance", {"position", "speed"});
    // Index 1 is speed here, since Record was given position first. Narrowed to a float, this
    // value would become 123456792.
    Series(longInstance, 1)->AddClockDoubleValueItem(2, 123456789.125);
    Series(longInstance, 0)->AddClockIntValueItem(2, 7);
    Series(longInstance, 0)->AddClockIntValueItem(4, 8);
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("machines.txt"), Golden("machines.txt"));
}

// Each round writes one table per mode, with clock and value taken from the round: 0 and 0.5, then
// 1 and 1.5. The NEW file ends with the second table alone, the APPEND file with both, each under
// its own header.
TEST_F(TimeSeriesOutput, TableNewVersusAppend)
{
    for (int run = 0; run < 2; ++run) {
        for (int mode : {NEW, APPEND}) {
            OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_POINTS, ALL_VALUES);
            // Two classes keep the two writers on separate specifications. On a common class they
            // would share one, and with it the records.
            w->RegisterEntityOS(mode == NEW ? "machine" : "line");
            w->AddDescriptorOS("load", 1);
            w->ConfigureOutputFile(Path(mode == NEW ? "new.txt" : "append.txt").c_str(), mode);
            EntityInstanceOS* r = Record(w, "m", {"load"});
            Series(r, 0)->AddClockFloatValueItem(run, 0.5f + run);
        }
        DisplayAllOutputSpecs();
        // Without these two deletions the second round would find the specifications, records and
        // files of the first instead of starting afresh as a new run does.
        DeleteOutputSpecs();
        DeleteFileInstances();
    }
    EXPECT_EQ(Read("new.txt"), "#machine\tclock\tload\nm      \t1\t1.5\n\n");
    EXPECT_EQ(Read("append.txt"), "#line\tclock\tload\nm   \t0\t0.5\n\n#line\tclock\tload\nm   \t1\t1.5\n\n");
}

TEST_F(TimeSeriesOutput, RunNumberColumn)
{
    pCurrentSim->SetNumId(12);
    OutputFileMDescOS* w = MachineWriter();
    // The run number takes a column of its own before the name, right-aligned on seven characters:
    // 12 is written after five spaces. The position series exists but holds no item, so its cell
    // is an underscore.
    w->SetIsNumIdentified(1);
    EntityInstanceOS* a1 = Record(w, "a1", {"speed", "position"});
    Series(a1, 0)->AddClockDoubleValueItem(3, 0.5);
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("machines.txt"), "#sim_idn machine\tclock\tspeed\tpositio\n     12 a1     \t3\t0.50\t_\n\n");
}

// A double is written at its full precision with its column's decimals,
// never narrowed to a float first: the narrowing would write 0.100000001,
// 1234567.87500, inf, 16777216.00000 and -inf.
TEST_F(TimeSeriesOutput, DoublesKeepTheirPrecision)
{
    OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_LINES, ALL_VALUES);
    w->RegisterEntityOS("machine");
    w->AddDescriptorOS("fine", 9);
    w->AddDescriptorOS("coarse", 5);
    w->AddDescriptorOS("whole", 0);
    w->ConfigureOutputFile(Path("doubles.txt").c_str(), NEW);
    EntityInstanceOS* m = Record(w, "m", {"fine", "coarse", "whole"});
    Series(m, 0)->AddClockDoubleValueItem(0, 0.1);
    Series(m, 1)->AddClockDoubleValueItem(0, 1234567.891);
    // 1e39 lies beyond the largest float, about 3.4e38, but well within a double. The digits
    // expected are those of the double nearest to 1e39, hence the run of nines.
    Series(m, 2)->AddClockDoubleValueItem(0, 1e39);
    // Nine decimals show zero for this value with or without a narrowing, so this cell only fixes
    // how a tiny value is written.
    Series(m, 0)->AddClockDoubleValueItem(1, 1e-50);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold.
    Series(m, 1)->AddClockDoubleValueItem(1, 16777217.0);
    Series(m, 2)->AddClockDoubleValueItem(1, -1e39);
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("doubles.txt"), "#machine\tclock\tfine\tcoarse\twhole\n"
                                   "m      \t0\t0.100000000\t1234567.89100\t999999999999999939709166371603178586112\n"
                                   "m      \t1\t0.000000000\t16777217.00000\t-999999999999999939709166371603178586112\n"
                                   "\n");
}

TEST_F(TimeSeriesOutput, NoRecordedInstance)
{
    MachineWriter();
    std::string out = zk_test::CaptureStdout([] { DisplayAllOutputSpecs(); });
    EXPECT_EQ(out, "\n!!! Sauvegarde série temporelle : pas d'information pour la classe \"machine\".\n"
                   "!!! Vérifier le nom de classe dans le fichier de spécification des sorties.\n"
                   "!!! Vérifier que les spécifications de sortie ont été lues avant la création \n"
                   "!!! des instances de \"machine\".\n");
    EXPECT_EQ(Read("machines.txt"), ""); // emptied at configuration, never written
}

// The columns come from the series of the first record. As a1 has none, the header stops after
// clock, and the value of a2 is not written either.
TEST_F(TimeSeriesOutput, FirstInstanceWithoutSeriesGivesTheHeaderOnly)
{
    OutputFileMDescOS* w = MachineWriter();
    Record(w, "a1", {});
    EntityInstanceOS* a2 = Record(w, "a2", {"speed"});
    Series(a2, 0)->AddClockDoubleValueItem(1, 1.0);
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("machines.txt"), "#machine\tclock\n");
}

TEST_F(TimeSeriesOutput, StringsAndLongNamesAreWrittenWhole)
{
    OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_POINTS, ALL_VALUES);
    w->RegisterEntityOS("machine");
    w->AddDescriptorOS("state", 0);
    w->ConfigureOutputFile(Path("states.txt").c_str(), NEW);
    std::string longName(120, 'n');
    std::string longValue(300, 'v');
    EntityInstanceOS* r = Record(w, longName.c_str(), {"state"});
    Series(r, 0)->AddClockStringValueItem(3, longValue.c_str());
    DisplayAllOutputSpecs();
    // The name column is as wide as the longer of the class name and the longest instance name,
    // here 120. The header adds its # in front, so machine, seven letters long, is followed by 120
    // - 7 = 113 spaces.
    EXPECT_EQ(Read("states.txt"), "#machine" + std::string(120 - 7, ' ') + "\tclock\tstate\n" + longName + "\t3\t" +
                                      longValue + "\n\n");
}

// The death tests of TimeSeriesOutput, run apart without leak checking.
using TimeSeriesOutputDeathTest = TimeSeriesOutput;

TEST_F(TimeSeriesOutputDeathTest, WriterOnARelatedClassIsAnOverSpecification)
{
    // The entity output specification on machine, an ancestor of lathe, comes before the
    // one on lathe: the walk stops on it.
    OutputFileMDescOS* onMachine = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_POINTS, ALL_VALUES);
    onMachine->RegisterEntityOS("machine");
    // A structure request on lathe is accepted although machine is already specified; it is the
    // registration of a writer below that is refused, even with a specification on lathe itself in
    // the list.
    SetEntityStructureOS("lathe", 0, 1, 0, 0, "", "", "", NEW);
    OutputFileMDescOS* onLathe = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_POINTS, ALL_VALUES);
    ZK_EXPECT_FATAL(onLathe->RegisterEntityOS("lathe"),
                    "\n!!!============== OverSpecificationOnParentClass ==============\n!!! Tentative de "
                    "spécification de sortie sur la classe 'lathe'\n    alors qu'une spécification sur la classe "
                    "aparentée 'machine'\n    a déjà été faite.!!!");
    // The refused writer is deleted by the test, unlike the registered ones.
    delete onLathe;
}

TEST_F(TimeSeriesOutputDeathTest, RegistrationMatchingRules)
{
    struct Case {
        const char* existing; // entity output specification made first, or null
        const char* writerClass;
        bool fatal;
        bool sharesExisting;
    } cases[] = {
        {nullptr, "machine", false, false},
        {"machine", "machine", false, true},
        {"line", "machine", false, false},     // unrelated classes
        {"machine", "miniLathe", true, false}, // ancestor specified first
        {"miniLathe", "machine", true, false}, // descendant specified first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writerClass);
        OutputSpec* existing = c.existing ? SetEntityStructureOS(c.existing, 0, 0, 0, 0, "", "", "", NEW) : nullptr;
        OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_POINTS, ALL_VALUES);
        if (c.fatal) {
            ZK_EXPECT_FATAL(w->RegisterEntityOS(c.writerClass), zk_test::Banner("OverSpecificationOnParentClass"));
            delete w;
        } else {
            w->RegisterEntityOS(c.writerClass);
            EXPECT_STREQ(w->GetEntityOutputSpec()->TargetClassName(), c.writerClass);
            // With no earlier specification, existing is null and the comparison is false, which
            // also shows that registration made a specification of its own.
            EXPECT_EQ(w->GetEntityOutputSpec() == existing, c.sharesExisting);
        }
        // Each case needs an empty list, or a specification left by an earlier one would take part
        // in the matching.
        DeleteOutputSpecs();
    }
}

TEST_F(TimeSeriesOutput, WriterFirstThenStructureSwitchesOnTheSameSpecification)
{
    OutputFileMDescOS* w = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_POINTS, ALL_VALUES);
    w->RegisterEntityOS("machine");
    EntityOutputSpec* entityOS = w->GetEntityOutputSpec();
    EXPECT_EQ(entityOS->IsCreationSaved() + entityOS->IsChangeComponentSaved() + entityOS->IsChangeElementSaved(), 0);
    // The third switch and the second file name belong together: both concern component changes.
    // The call returns the specification the writer made and turns on that switch only, so the
    // creation file stays null.
    EXPECT_EQ(SetEntityStructureOS("machine", 0, 0, 1, 0, "", Path("c.txt").c_str(), "", NEW), entityOS);
    EXPECT_EQ(entityOS->IsChangeComponentSaved(), 1);
    EXPECT_EQ(entityOS->IsCreationSaved(), 0);
    EXPECT_NE(entityOS->GetChangeComponentOutputFile(), nullptr);
    EXPECT_EQ(entityOS->GetCreationOutputFile(), nullptr);
}

// Precision belongs to the participation of a writer in a descriptor, not to the descriptor: speed
// exists once, with two participations in the order the writers were added, and the first still
// has 2 decimals after the second asked for 4.
TEST_F(TimeSeriesOutput, ColumnsOnOneDescriptorShareItsOutputDescriptor)
{
    OutputFileMDescOS* a = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_POINTS, ALL_VALUES);
    a->RegisterEntityOS("machine");
    a->AddDescriptorOS("speed", 2);
    OutputFileMDescOS* b = new OutputFileMDescOS(0, 0, 1, 1, GRAPH_POINTS, ALL_VALUES);
    b->RegisterEntityOS("machine");
    b->AddDescriptorOS("speed", 4);
    EntityOutputSpec* entityOS = a->GetEntityOutputSpec();
    ASSERT_EQ(entityOS, b->GetEntityOutputSpec());
    ASSERT_EQ(entityOS->GetDescriptorsData().size(), 1);
    DescriptorOS* d = entityOS->FindDescriptorOS("speed");
    Liste<MDescOSParticipation*> p = d->GetMDescOSParticipationList();
    // An assertion that stops the test here keeps front() from being called on an empty list.
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p.front()->GetMDescOS(), a);
    EXPECT_EQ(p.front()->GetPrecisionInMDescOS(), 2);
}

} // namespace

// Parameter lines at the head of a table: every parameter, a group, one key;
// a date parameter writes no line; each line is written whole.
class TimeSeriesParameterLines : public TimeSeriesOutput {
protected:
    // The creation order matters, as the lines for ALL and for a group come out in it. The site
    // parameter has no group and is absent from rates; start is in rates, yet being a date it
    // gives no line.
    void SetUp() override
    {
        TimeSeriesOutput::SetUp();
        UnifiedValue v;
        v.intValue = 4;
        CreateParameter(INT, "Machine", "capacity", v, "rates");
        v.doubleValue = 2.5;
        CreateParameter(DOUBLE, "Machine", "speed", v, "rates");
        v.stringValue = const_cast<char*>("north");
        CreateParameter(STRING, "Machine", "site", v);
        v.dateValue = new Date(2024, 1, 1, 0, 0, 0);
        CreateParameter(VOID, "Machine", "start", v, "rates");
    }
    void TearDown() override
    {
        DeleteParameters();
        TimeSeriesOutput::TearDown();
    }
    // The machines table with one row, after the requests given.
    std::string TableAfter(const std::vector<std::pair<const char*, const char*>>& requests)
    {
        // The writer has a position column, but the record has a series on speed only, so the
        // header expected by the callers has no position.
        OutputFileMDescOS* w = MachineWriter();
        for (const auto& r : requests)
            w->AddParameterOS(r.first, r.second);
        EntityInstanceOS* a1 = Record(w, "a1", {"speed"});
        Series(a1, 0)->AddClockDoubleValueItem(0, 1.5);
        DisplayAllOutputSpecs();
        return Read("machines.txt");
    }
};

TEST_F(TimeSeriesParameterLines, AllGroupAndKey)
{
    const std::string table = "#machine\tclock\tspeed\na1     \t0\t1.50\n\n";
    struct Case {
        std::vector<std::pair<const char*, const char*>> requests;
        std::string lines;
    } cases[] = {
        {{{"ALL", ""}},
         "#\"Machine\" \"capacity\" = 4\n#\"Machine\" \"speed\" = 2.500000\n#\"Machine\" \"site\" = 'north'\n"},
        {{{"GROUP", "rates"}}, "#\"Machine\" \"capacity\" = 4\n#\"Machine\" \"speed\" = 2.500000\n"},
        {{{"GROUP", "none"}}, ""},
        {{{"Machine", "site"}}, "#\"Machine\" \"site\" = 'north'\n"},
        {{{"Machine", "start"}}, ""},
        {{{"Machine", "site"}, {"GROUP", "rates"}, {"Machine", "site"}},
         "#\"Machine\" \"site\" = 'north'\n#\"Machine\" \"capacity\" = 4\n#\"Machine\" \"speed\" = 2.500000\n"},
    };
    // A group without members writes nothing and is no error. In the last case site is asked for
    // twice and written once, at the place of its first request, ahead of the rates group.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(TableAfter(c.requests), c.lines + table);
        // The next table needs a new writer on the same file; the parameters are kept for all
        // cases.
        DeleteOutputSpecs();
        DeleteFileInstances();
    }
}

// The parameter line comes to 362 characters: 150 for the name, 200 for the value and 12 for the
// rest.
TEST_F(TimeSeriesParameterLines, LongParameterLinesAreWrittenWhole)
{
    std::string longName(150, 'k'), longValue(200, 'v');
    UnifiedValue v;
    v.stringValue = const_cast<char*>(longValue.c_str());
    CreateParameter(STRING, longName.c_str(), "d", v);
    EXPECT_EQ(TableAfter({{longName.c_str(), "d"}}),
              "#\"" + longName + "\" \"d\" = '" + longValue + "'\n#machine\tclock\tspeed\na1     \t0\t1.50\n\n");
}

using TimeSeriesParameterLinesDeathTest = TimeSeriesParameterLines;

// An unknown key is fatal, whereas an unknown group is merely empty.
TEST_F(TimeSeriesParameterLinesDeathTest, AnUnknownKeyEndsTheRun)
{
    ZK_EXPECT_FATAL_REPORT(TableAfter({{"Machine", "colour"}}), "InexistantParameter",
                           "\n!!! Tentative d'accès à un paramètre inexistant : 'Machine\" 'colour'");
}
