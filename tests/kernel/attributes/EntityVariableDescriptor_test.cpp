// Entity and entity-table variables: what their monitors' hooks do with the
// values, the domain tests of the monitored and unmonitored forms, and the
// record of each change as a text.

#include "kernel/attributes/EntityVariableDescriptor.h"

#include "kernel/attributes/DescValueMonitor.h"
#include "support/Report.h"
#include "support/SeriesText.h"
#include "support/ValueClassWorld.h"

#include <string>
#include <vector>

namespace entity_variable_test {

using zk_test::TextItems;
using zk_test::VC_LATHE;
using zk_test::VC_MACHINE;
using Table = Tableau<BasicEntity*>;

// Hook bodies and what they saw. A body's result is what the descriptor
// stores, adds or removes.
BasicEntity* gEntityResult = nullptr; // what the entity bodies answer
Table* gSeenCurrent = nullptr;        // the current table a table body was given
Table* gSeenCandidate = nullptr;      // the candidate table a when-set body was given
int gBodyRuns = 0;

// Stands in for the add, remove, set and get hooks of an entity, since each of them just takes the
// entity it answers. It ignores its argument, so a test can make the descriptor act on an entity
// other than the caller's and tell the two apart.
BasicEntity* AnswerEntity(MonitorMethod*)
{
    ++gBodyRuns;
    return gEntityResult;
}
// Reads both tables from the monitor method's arguments and answers the current one, which makes a
// set leave the descriptor on the table it already holds. The pointers are kept so that a test can
// compare identity, not just contents.
Table* KeepCurrentTable(MonitorMethod* m)
{
    ++gBodyRuns;
    gSeenCurrent = m->GetEntityTabArgValue(26);
    gSeenCandidate = m->GetEntityTabArgValue(36);
    return gSeenCurrent;
}
// The opposite answer: the descriptor moves to the candidate, and the table it held before is left
// for the test to delete.
Table* TakeCandidateTable(MonitorMethod* m)
{
    ++gBodyRuns;
    gSeenCurrent = m->GetEntityTabArgValue(26);
    gSeenCandidate = m->GetEntityTabArgValue(36);
    return gSeenCandidate;
}
Table* gReadTable = nullptr; // what the when-get body answers
Table* AnswerReadTable(MonitorMethod*)
{
    ++gBodyRuns;
    return gReadTable;
}

// A recorded table variable "crew" and a recorded entity variable "boss",
// both with value class machine, each with a monitor of its own that has
// no active hook until a test assigns one.
class EntityVariables : public zk_test::ValueClassWorld {
protected:
    void SetUp() override
    {
        ValueClassWorld::SetUp();
        // These globals outlive a fixture object, so each test must start from cleared ones; a
        // leftover table pointer would refer to a table of an earlier test.
        gEntityResult = nullptr;
        gSeenCurrent = gSeenCandidate = gReadTable = nullptr;
        gBodyRuns = 0;
        crew->ValueClassId(VC_MACHINE);
        crew->SetDescTimeSeries(&crewSeries);
        crew->IsRecorded(1);
        crewMonitor = new EntityTabDescValueMonitor("crewMonitor");
        crewMonitor->AttachToDescriptor(crew);
        boss->ValueClassId(VC_MACHINE);
        boss->SetDescTimeSeries(&bossSeries);
        boss->IsRecorded(1);
        bossMonitor = new EntityDescValueMonitor("bossMonitor");
        bossMonitor->AttachToDescriptor(boss);
        m3 = Make({VC_MACHINE}, "m3");
    }
    void TearDown() override
    {
        // The descriptors go before the base TearDown because their monitors, which they still
        // refer to, are deleted there.
        delete crew;
        delete boss;
        delete m3;
        ValueClassWorld::TearDown();
    }
    // Passes 0 to read past a when-get hook, so this is the stored table even in a test whose hook
    // answers another one. The result is a separate vector and stays valid when the table changes.
    std::vector<BasicEntity*> Crew() const { return Items(crew->GetEntityTabValue(0)); }

    // Member initializers run when the fixture object is built, so both descriptors exist before
    // SetUp runs; what depends on the world, such as the value class, has to wait until then.
    EntityTabVariableDescriptor* crew = new EntityTabVariableDescriptor(60, "crew");
    EntityVariableDescriptor* boss = new EntityVariableDescriptor(61, "boss");
    EntityTabDescValueMonitor* crewMonitor = nullptr; // deleted with the world
    EntityDescValueMonitor* bossMonitor = nullptr;    // deleted with the world
    // Held by value in the fixture, the series are still there when TearDown deletes the
    // descriptors that were given their addresses.
    DescTimeSeries crewSeries{nullptr};
    DescTimeSeries bossSeries{nullptr};
    BasicEntity* m3 = nullptr; // "m3", a machine
};
using EntityVariablesDeathTest = EntityVariables;

// An entity variable starts at null, but a table variable starts with an empty table, so its
// readers need no null check. With no value class set, the plain variable accepts even the entity
// that the death tests see refused.
TEST_F(EntityVariables, NewVariablesHoldNothing)
{
    EntityVariableDescriptor plain;
    EntityTabVariableDescriptor table;
    EXPECT_EQ(plain.GetEntityValue(), nullptr);
    EXPECT_EQ(plain.ClassType(), P_ENTITY);
    ASSERT_NE(table.GetEntityTabValue(), nullptr);
    EXPECT_TRUE(table.GetEntityTabValue()->empty());
    EXPECT_TRUE(table.GetDefaultValue()->empty());
    EXPECT_EQ(table.IsVariable(), 1);
    plain.SetValue(stranger);
    plain.SetValue(nullptr);
    EXPECT_EQ(plain.GetEntityValue(), nullptr);
}

// The last argument 0 skips the hook in both calls, but it stops the recording only for an
// addition: the removal at 4 is recorded, the addition at 5 is not. The m3 added at 5 first shows
// in the record at 6, written by an addition that changes nothing. The clearing at 7 leaves no
// item, and the removal at 8 records the empty table as a quoted empty text.
TEST_F(EntityVariables, TableChangesAreRecordedAsQuotedNames)
{
    crew->SetValue(NewTable({lathe, drill}));
    pCurrentSim->Clock(3);
    crew->AddValueElement(m3);
    pCurrentSim->Clock(4);
    crew->RemoveValue(m3, 0);
    pCurrentSim->Clock(5);
    crew->AddValueElement(m3, 0); // added, not recorded
    pCurrentSim->Clock(6);
    crew->AddValueElement(lathe); // held already: unchanged, still recorded
    pCurrentSim->Clock(7);
    crew->ClearValues(); // emptied, nothing recorded
    pCurrentSim->Clock(8);
    crew->RemoveValue(lathe, 0); // the table is still empty
    EXPECT_EQ(TextItems(&crewSeries),
              "0:\"l1 d1\" 3:\"l1 d1 m3\" 4:\"l1 d1\" 6:\"l1 d1 m3\" 8:\"\"");
    EXPECT_TRUE(Crew().empty());
}

// A null entity still takes its place in the text: its empty name, the separator, then l1 gives "
// l1". Both additions happen at date 0 and only the later text shows. The entity variable writes
// its names without quotes, so null leaves nothing after "2:".
TEST_F(EntityVariables, NullEntriesAndEntitiesRecordEmptyNames)
{
    crew->AddValueElement(nullptr);
    crew->AddValueElement(lathe);
    boss->SetValue(lathe);
    pCurrentSim->Clock(2);
    boss->SetValue(nullptr, 0);
    EXPECT_EQ(TextItems(&crewSeries), "0:\" l1\"");
    EXPECT_EQ(TextItems(&bossSeries), "0:l1 2:");
}

TEST_F(EntityVariables, WhenAddBodyAnswerIsAppended)
{
    crewMonitor->AssignWhenAddEntityMethod(AnswerEntity);
    gEntityResult = nullptr;
    crew->AddValueElement(lathe);
    // A null answer is not taken as a refusal: it becomes an element of the table.
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{nullptr}));
    gEntityResult = drill;
    crew->AddValueElement(lathe);
    crew->AddValueElement(lathe, 0); // no hook: the caller's entity
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{nullptr, drill, lathe}));
    // Two runs for three additions, as the one with 0 never reached the body.
    EXPECT_EQ(gBodyRuns, 2);
}

// The hook turns a request to remove lathe into the removal of m3; with 0 the same request removes
// lathe itself.
TEST_F(EntityVariables, WhenRemoveBodyChoosesTheEntityRemoved)
{
    crew->SetValue(NewTable({lathe, drill, m3}));
    crewMonitor->AssignWhenRemoveEntityMethod(AnswerEntity);
    gEntityResult = m3;
    crew->RemoveValue(lathe);
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{lathe, drill}));
    crew->RemoveValue(lathe, 0);
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{drill}));
}

TEST_F(EntityVariables, WhenSetBodyReturningTheCurrentTableKeepsIt)
{
    crew->SetValue(NewTable({lathe}));
    // Kept to compare pointers: a copy with equal contents would pass the check on the entities
    // but not this one.
    Table* current = crew->GetEntityTabValue();
    crewMonitor->AssignWhenSetEntityTabMethod(KeepCurrentTable);
    Table* offered = NewTable({drill});
    crew->SetValue(offered);
    EXPECT_EQ(crew->GetEntityTabValue(), current);
    EXPECT_EQ(gSeenCandidate, offered);
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{lathe}));
    delete offered; // the descriptor took over only what the body returned
}

// The hook must be able to refuse the change, so the element is not written into the held table.
// The candidate is a copy with index 2 replaced: {lathe, drill, lathe} becomes {lathe, drill, m3}
// while the previous table keeps its last lathe.
TEST_F(EntityVariables, WhenSetBodyOnOneElementGetsANewTable)
{
    crew->SetValue(NewTable({lathe, drill, lathe}));
    Table* previous = crew->GetEntityTabValue();
    crewMonitor->AssignWhenSetEntityTabMethod(TakeCandidateTable);
    crew->SetValueElement(m3, 2);
    EXPECT_EQ(gSeenCurrent, previous);
    ASSERT_NE(gSeenCandidate, previous);
    EXPECT_EQ(Items(previous), (std::vector<BasicEntity*>{lathe, drill, lathe}));
    EXPECT_EQ(crew->GetEntityTabValue(), gSeenCandidate);
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{lathe, drill, m3}));
    EXPECT_EQ(TextItems(&crewSeries), "0:\"l1 d1 m3\"");
    delete previous; // neither table is deleted by the descriptor
    // The second argument is the index and the third the hook flag. Unlike an addition, writing an
    // element may repeat an entity already held, here drill.
    crew->SetValueElement(drill, 0, 0); // no hook: written in place
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{drill, drill, m3}));
}

TEST_F(EntityVariables, WhenGetBodyAnswersReadsAndTheRecord)
{
    // A local table, which works because the descriptor hands out the hook's answer without taking
    // ownership of it.
    Table read;
    read.push_back(m3);
    gReadTable = &read;
    crewMonitor->AssignWhenGetEntityTabMethod(AnswerReadTable);
    crew->AddValueElement(lathe, 0);
    // drill is not in the table, so nothing is removed, yet the call records. The text is m3, the
    // hook's answer, although lathe is what is stored.
    crew->RemoveValue(drill, 0); // recorded through the when-get body
    EXPECT_EQ(crew->GetValueElement(0), m3);
    EXPECT_EQ(crew->GetValueElement(0, 0), lathe);
    EXPECT_EQ(crew->GetEntityTabValue(), &read);
    // This text ends with a separator, while the recorded one does not.
    EXPECT_EQ(crew->ValueToString(), "m3 ");
    EXPECT_EQ(TextItems(&crewSeries), "0:\"m3\"");
}

TEST_F(EntityVariables, WhenSetEntityBodyIsStoredAndRecorded)
{
    bossMonitor->AssignWhenSetEntityMethod(AnswerEntity);
    gEntityResult = drill;
    boss->SetValue(lathe);
    EXPECT_EQ(boss->GetEntityValue(), drill);
    boss->SetValue(lathe, 0);
    EXPECT_EQ(boss->GetEntityValue(), lathe);
    bossMonitor->AssignWhenGetEntityMethod(AnswerEntity);
    EXPECT_EQ(boss->GetEntityValue(), drill);
    EXPECT_EQ(boss->GetEntityValue(0), lathe);
    // Both sets fall at date 0, so the later l1 stands in place of the drill recorded first.
    EXPECT_EQ(TextItems(&bossSeries), "0:l1");
}

// lathe is acceptable by itself, so the report can only come from the entity the body answered:
// the test applies to what is about to be stored.
TEST_F(EntityVariablesDeathTest, BodysEntityIsTestedAgainstTheDomain)
{
    bossMonitor->AssignWhenSetEntityMethod(AnswerEntity);
    gEntityResult = stranger;
    ZK_EXPECT_FATAL_REPORT(boss->SetValue(lathe), "OutOfEntityDomain",
                           "\n!!! pour le descripteur variable 'boss'\n!!! valeur : s1\n!!! domaine : NULL");
    // The unmonitored form tests the caller's entity.
    ZK_EXPECT_FATAL_REPORT(boss->SetValue(stranger, 0), "OutOfEntityDomain", "\n!!! valeur : s1");
}

// No hook is assigned here; leaving out the 0 is enough to select the form that looks at the first
// entity. It therefore lets stranger in at index 1, where the form with 0 reports it.
TEST_F(EntityVariablesDeathTest, MonitoredSetTestsTheFirstEntityTheOtherFormEvery)
{
    Table* mixed = NewTable({lathe, stranger});
    crew->SetValue(mixed);
    EXPECT_EQ(crew->GetEntityTabValue(), mixed);
    ZK_EXPECT_FATAL_REPORT(crew->SetValue(NewTable({lathe, stranger}), 0), "OutOfEntityDomain",
                           "\n!!! pour le descripteur variable 'crew'\n!!! valeur : s1");
    ZK_EXPECT_FATAL_REPORT(crew->AddValueElement(stranger, 0), "OutOfEntityDomain", "\n!!! valeur : s1");
    // The 0 here is the index, not the hook flag, so this goes through the monitored form.
    ZK_EXPECT_FATAL_REPORT(crew->SetValueElement(stranger, 0), "OutOfEntityDomain", "\n!!! valeur : s1");
}

TEST_F(EntityVariablesDeathTest, BadIndexIsReported)
{
    ZK_EXPECT_FATAL_REPORT(crew->GetValueElement(1), "TabIndexOutOfRange",
                           "\n!!! Dans 'EntityTabVariableDescriptor::GetValueElement', accès à l'indice 1");
    ZK_EXPECT_FATAL_REPORT(crew->SetValueElement(lathe, 1, 0), "TabIndexOutOfRange",
                           "\n!!! Dans 'EntityTabVariableDescriptor::SetValueElement', accès à l'indice 1");
}

// Clearing does not consult the when-set hook: KeepCurrentTable would have kept lathe, but it is
// not run and the table ends up empty. The warning is the only sign of this, and it depends on the
// trace flag.
TEST_F(EntityVariables, ClearingWithAHookWarnsAndEmpties)
{
    crew->SetValue(NewTable({lathe}));
    crewMonitor->AssignWhenSetEntityTabMethod(KeepCurrentTable);
    g_ZK_TraceWarnings = 1;
    std::string out = zk_test::CaptureStdout([&] { crew->ClearValues(); });
    // Switched back at once because the flag is global; the silent case below relies on it too.
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(out, "\n!!! Il n'est pas possible d'attacher un moniteur au descripteur 'crew' de type "
                   "'tableau d'entités'\nlorsque la simulation amène à effacer (par ClearValues) le "
                   "tableau de valeurs.");
    EXPECT_TRUE(Crew().empty());
    EXPECT_EQ(gBodyRuns, 0);
    EXPECT_EQ(zk_test::CaptureStdout([&] { crew->ClearValues(); }), ""); // silent without -Warn
}

TEST_F(EntityVariables, AddingATableAddsEachEntityWithTheSameFlag)
{
    crewMonitor->AssignWhenAddEntityMethod(AnswerEntity);
    gEntityResult = m3;
    Table* more = NewTable({lathe, drill});
    crew->AddValueElements(more, 0);
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{lathe, drill}));
    crew->AddValueElements(more);
    // The body answers m3 for both entities. The first answer is appended and the second is
    // already held, so two runs add one element.
    EXPECT_EQ(Crew(), (std::vector<BasicEntity*>{lathe, drill, m3}));
    EXPECT_EQ(gBodyRuns, 2);
    delete more;
}

// A copy shares the monitor but not the table, and it does not inherit the recording, so its
// changes stay out of the source's series.
TEST_F(EntityVariables, CopiesCarryTheMonitorAndTablesOfTheirOwn)
{
    crew->SetValue(NewTable({lathe, drill}));
    EntityTabVariableDescriptor copy(*crew);
    EXPECT_EQ(copy.HasMonitor(), 1);
    EXPECT_EQ(copy.GetMonitor(), crewMonitor);
    EXPECT_NE(copy.GetEntityTabValue(0), crew->GetEntityTabValue(0));
    EXPECT_EQ(Items(copy.GetEntityTabValue(0)), Crew());
    EXPECT_EQ(copy.IsRecorded(), 0);
    EXPECT_EQ(copy.GetValueClassId(), VC_MACHINE);

    // Narrows the domain to lathe. The copy gets a domain object of its own with the same
    // restriction, which is why it refuses drill, a machine that boss accepts in other tests.
    boss->SetSubDomain(lathe);
    boss->SetValue(lathe);
    EntityVariableDescriptor bossCopy(*boss);
    EXPECT_EQ(bossCopy.GetMonitor(), bossMonitor);
    EXPECT_EQ(bossCopy.GetEntityValue(0), lathe);
    EXPECT_NE(bossCopy.GetEntityDomain(), boss->GetEntityDomain());
    EXPECT_EQ(bossCopy.IsInDomain(drill), 0);
}

TEST_F(EntityVariables, ValueTextsReadThroughTheHooks)
{
    EXPECT_EQ(boss->ValueToString(), "no_name");
    EXPECT_EQ(crew->ValueToString(), "no_name");
    boss->SetValue(lathe);
    crew->SetValue(NewTable({lathe, drill}));
    EXPECT_EQ(boss->ValueToString(), "l1");
    EXPECT_EQ(crew->ValueToString(), "l1 d1 ");
    bossMonitor->AssignWhenGetEntityMethod(AnswerEntity);
    gEntityResult = drill;
    // Called through the base class pointer, the text must still come from the hook's answer and
    // not from the stored lathe.
    EXPECT_EQ(static_cast<Descriptor*>(boss)->ValueToString(), "d1");
}

// Runs without the fixture, as construction and deletion need no world. Each construction is
// captured separately, and the expected texts are put together afterwards because they contain the
// addresses of the objects made.
TEST(EntityVariableTrace, BothClassesWriteTheEntityTag)
{
    g_ZK_TraceNewDelMode = 1;
    EntityVariableDescriptor* one = nullptr;
    EntityTabVariableDescriptor* table = nullptr;
    EntityTabVariableDescriptor* copy = nullptr;
    EntitySpecVariableDescriptor* plan = nullptr;
    EntitySpecVariableDescriptor* planCopy = nullptr;
    std::string a = zk_test::CaptureStdout([&] { one = new EntityVariableDescriptor(7, "boss"); });
    std::string b = zk_test::CaptureStdout([&] { table = new EntityTabVariableDescriptor(8); });
    std::string c = zk_test::CaptureStdout([&] { copy = new EntityTabVariableDescriptor(*table); });
    std::string d = zk_test::CaptureStdout([&] { plan = new EntitySpecVariableDescriptor(9, "plan"); });
    std::string f = zk_test::CaptureStdout([&] { planCopy = new EntitySpecVariableDescriptor(*plan); });
    // Switched off before the deletions so that they write no trace and later tests start without
    // it.
    g_ZK_TraceNewDelMode = 0;
    EXPECT_EQ(d, "\n+Construction du -ESpecVD- plan\" " + zk_test::Address(plan));
    EXPECT_EQ(f, "\n++copy construction de -ESpecVD- " + zk_test::Address(planCopy) + " <- " + zk_test::Address(plan));
    delete plan;
    delete planCopy;
    EXPECT_EQ(a, "\n+Construction du -EVD- boss : " + zk_test::Address(one));
    EXPECT_EQ(b, "\n+Construction de -EVD- " + zk_test::Address(table) + " (classe 8)");
    EXPECT_EQ(c, "\n++copy construction de -EVD- " + zk_test::Address(copy) + " <- " + zk_test::Address(table));
    // Read after the two plan descriptors are gone, so the difference of 3 covers exactly one,
    // table and copy.
    int destroyed = Descriptor::getNbDestV();
    delete one;
    delete table;
    delete copy;
    EXPECT_EQ(Descriptor::getNbDestV(), destroyed + 3);
}

} // namespace entity_variable_test
