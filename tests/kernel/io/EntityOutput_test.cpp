// Output equipment of entities and the records of their structure changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/io/EntityInstanceOS.h"
#include "kernel/io/EntityOutputSpec.h"
#include "kernel/io/OutputFileMDescOS.h"
#include "kernel/io/OutputFixture_test.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/StructureRecord.h"

namespace {

using namespace zk_test;

// Owns the entities that Make builds, so a test can create them freely and leave their deletion to
// TearDown.
class EntityOutput : public OutputFixture {
protected:
    // Deleting an entity writes a deletion clock into its record, so the entities go before the
    // base class tears down.
    void TearDown() override
    {
        for (PlantEntity* t : mThings)
            delete t;
        OutputFixture::TearDown();
    }
    // The fixture keeps ownership of the result. A test that deletes one itself must first take it
    // out of mThings, or TearDown deletes it twice.
    PlantEntity* Make(int symbol)
    {
        mThings.push_back(new PlantEntity(symbol));
        return mThings.back();
    }
    // (class name, instance name, clock, number) of each item.
    static std::vector<std::string> Items(const Liste<ChangeStructureItem*>& items)
    {
        std::vector<std::string> texts;
        // Walks the list from its head, so the texts keep the order of recording. An addition of
        // "a" at clock 1 that leaves one machine reads "machine a 1 1".
        for (Cell<ChangeStructureItem*>* c = items.headCell(); c != nullptr; c = c->GetNextCell()) {
            const ChangeStructureItem* i = c->GetItem();
            texts.push_back(std::string(i->GetClassName()) + " " + i->GetInstanceName() + " " +
                            std::to_string(i->GetClock()) + " " + std::to_string(i->GetResultingNumber()));
        }
        return texts;
    }
    std::vector<PlantEntity*> mThings;
};

TEST_F(EntityOutput, WithoutSpecificationNothingIsRecorded)
{
    PlantEntity* line = Make(LINE);
    line->AddComponentClassId(MACHINE);
    // The line accepts a machine because its class was declared as a component class just before;
    // the change is real, yet leaves no record.
    line->AddComponent(Make(MACHINE));
    EXPECT_EQ(line->GetEntityInstanceOS(), nullptr);
}

TEST_F(EntityOutput, ASpecificationEquipsItsClassAndItsDescendantsOnly)
{
    // The three flags after the first 0 switch the records of creation, of components and of
    // elements. Here only creation is on.
    SetEntityStructureOS("lathe", 0, 1, 0, 0, "", "", "", NEW);
    struct Case {
        int symbol;
        // A specification reaches down the class tree and not up: MACHINE, the ancestor of LATHE,
        // stays without a record.
        bool equipped;
    } cases[] = {{MACHINE, false}, {LATHE, true}, {MINI_LATHE, true}, {LINE, false}, {STRANGER, false}};
    for (const Case& c : cases) {
        PlantEntity* t = Make(c.symbol);
        EXPECT_EQ(t->GetEntityInstanceOS() != nullptr, c.equipped) << t->ClassName();
    }
}

TEST_F(EntityOutput, RecordTakesTheNameAndTheClocks)
{
    SetEntityStructureOS("machine", 0, 1, 0, 0, "", "", "", NEW);
    pCurrentSim->Clock(4);
    PlantEntity* m = Make(LATHE);
    EntityInstanceOS* r = m->GetEntityInstanceOS();
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->GetEntityInstanceName(), m->InstanceName());
    // The entity already has its record when it is renamed, so the record has to follow a later
    // name too.
    m->SetInstanceName("bigLathe");
    EXPECT_STREQ(r->GetEntityInstanceName(), "bigLathe");
    EXPECT_EQ(r->GetCreationClock(), 4);
    // As long as the entity lives, its record gives -9 as the deletion clock.
    EXPECT_EQ(r->GetDeletionClock(), -9);
    pCurrentSim->Clock(17);
    // The only entity made here is the last in the table; it leaves before the delete so that
    // TearDown does not meet it again.
    mThings.pop_back();
    delete m;
    EXPECT_EQ(r->GetDeletionClock(), 17); // the record outlives its entity
}

// A lathe matches both specifications. Its one record refers to the machine specification, set
// first, while the flags are those of the lathe specification, set last: the element flag is 0 in
// the first and 1 in the second, and the addition is recorded.
TEST_F(EntityOutput, TwoMatchingSpecificationsFlagsFromTheLastRecordWithTheFirst)
{
    EntityOutputSpec* onMachine =
        static_cast<EntityOutputSpec*>(SetEntityStructureOS("machine", 0, 1, 0, 0, "", "", "", NEW));
    SetEntityStructureOS("lathe", 0, 0, 0, 1, "", "", "", NEW);
    PlantEntity* lathe = Make(LATHE);
    ASSERT_NE(lathe->GetEntityInstanceOS(), nullptr);
    EXPECT_EQ(lathe->GetEntityInstanceOS()->GetEntityOutputSpec(), onMachine);
    lathe->ElementClassId(STRANGER);
    lathe->AddElement(Make(STRANGER));
    EXPECT_EQ(lathe->GetEntityInstanceOS()->ElementChanges().size(), 1); // element flag of the later one
}

// The last number of an item is what is left after the change: 1 after an addition, 0 after a
// removal.
TEST_F(EntityOutput, ComponentChangesRecordOneZeroThenZeroOne)
{
    SetEntityStructureOS("line", 0, 0, 1, 0, "", "", "", NEW);
    PlantEntity* line = Make(LINE);
    line->AddComponentClassId(MACHINE);
    PlantEntity* a = Make(MACHINE);
    PlantEntity* b = Make(MACHINE);
    a->SetInstanceName("a");
    b->SetInstanceName("b");
    pCurrentSim->Clock(1);
    line->AddComponent(a);
    pCurrentSim->Clock(2);
    line->RemoveComponent(a);
    pCurrentSim->Clock(3);
    line->AddComponent(a);
    // Only the newcomer is given; the component in place is found by the line. The replacement
    // counts as two changes at clock 3, first a leaving with 0, then b arriving with 1, which
    // makes five items in all.
    line->ReplaceComponent(b);
    std::vector<std::string> expected{"machine a 1 1", "machine a 2 0", "machine a 3 1", "machine a 3 0",
                                      "machine b 3 1"};
    EXPECT_EQ(Items(line->GetEntityInstanceOS()->ComponentChanges()), expected);
    EXPECT_TRUE(line->GetEntityInstanceOS()->ElementChanges().empty());
}

// For elements the number is the running count: the three additions give 1, 2 and 3. The lathe is
// accepted as a descendant of MACHINE and is recorded under its own class name.
TEST_F(EntityOutput, ElementAdditionsRecordTheNumberOfElements)
{
    SetEntityStructureOS("line", 0, 0, 0, 1, "", "", "", NEW);
    PlantEntity* line = Make(LINE);
    line->ElementClassId(MACHINE);
    std::vector<PlantEntity*> machines{Make(MACHINE), Make(LATHE), Make(MACHINE)};
    for (PlantEntity* m : machines)
        line->AddElement(m);
    line->RemoveElement(machines[0]); // removals record nothing
    std::vector<std::string> items = Items(line->GetEntityInstanceOS()->ElementChanges());
    // Stops the test on a wrong count, since the lines below index up to items[2].
    ASSERT_EQ(items.size(), 3u);
    // The clock was not moved, hence 0, and the third addition brings the count to 3.
    EXPECT_EQ(items[2], std::string("machine ") + machines[2]->InstanceName() + " 0 3");
    EXPECT_EQ(items[1], std::string("lathe ") + machines[1]->InstanceName() + " 0 2");
}

TEST_F(EntityOutput, FlagsOffRecordNothing)
{
    SetEntityStructureOS("line", 0, 1, 0, 0, "", "", "", NEW);
    PlantEntity* line = Make(LINE);
    line->AddComponentClassId(MACHINE);
    line->AddComponent(Make(MACHINE));
    // The record exists, because the creation flag equips the line, but its component list stays
    // empty with the component flag at 0.
    EXPECT_TRUE(line->GetEntityInstanceOS()->ComponentChanges().empty());
}

// Two specifications on unrelated classes share three files: creations and components of lines,
// elements of strangers. Clocks differ from step to step so that a value taken at the wrong moment
// shows in the files.
TEST_F(EntityOutput, StructureFiles)
{
    SetEntityStructureOS("line", 0, 1, 1, 0, Path("creations.txt").c_str(), Path("components.txt").c_str(), "",
                         NEW);
    SetEntityStructureOS("stranger", 0, 0, 0, 1, "", "", Path("elements.txt").c_str(), NEW);
    pCurrentSim->Clock(2);
    PlantEntity* line = Make(LINE);
    line->SetInstanceName("line1");
    line->AddComponentClassId(MACHINE);
    PlantEntity* lathe = Make(LATHE);
    lathe->SetInstanceName("lathe1");
    PlantEntity* drill = Make(MACHINE);
    drill->SetInstanceName("drill1");
    pCurrentSim->Clock(5);
    line->AddComponent(lathe);
    pCurrentSim->Clock(8);
    // Takes lathe1 out at clock 8 and puts drill1 in. The lathe is not deleted by this and joins
    // the store as an element at 9.
    line->ReplaceComponent(drill);
    PlantEntity* store = Make(STRANGER);
    store->SetInstanceName("store");
    store->ElementClassId(MACHINE);
    pCurrentSim->Clock(9);
    store->AddElement(lathe);
    store->AddElement(drill);
    pCurrentSim->Clock(12);
    PlantEntity* line2 = Make(LINE);
    line2->SetInstanceName("line2");
    // The recorded data is written out here, after the last change, and then compared with the
    // reference file of the same name.
    DisplayAllOutputSpecs();
    EXPECT_EQ(Read("creations.txt"), Golden("creations.txt"));
    EXPECT_EQ(Read("components.txt"), Golden("components.txt"));
    EXPECT_EQ(Read("elements.txt"), Golden("elements.txt"));
}

// Entities torn down after the simulation: their change records and
// deletion clocks take the clock the simulation ended on.
TEST_F(EntityOutput, StructureChangesAfterTheSimulationIsDeletedTakeItsLastClock)
{
    SetEntityStructureOS("line", 0, 0, 1, 0, "", "", "", NEW);
    PlantEntity* line = Make(LINE);
    line->AddComponentClassId(MACHINE);
    PlantEntity* a = Make(MACHINE);
    a->SetInstanceName("a");
    pCurrentSim->Clock(5);
    line->AddComponent(a);
    pCurrentSim->Clock(23);
    delete pCurrentSim;
    // The delete leaves the global dangling, and the entity code below still runs. With null
    // there, the clock has to come from what the simulation left behind, 23.
    pCurrentSim = nullptr;
    // Fetched while the line is alive, because the record is read again after the line is deleted.
    EntityInstanceOS* record = line->GetEntityInstanceOS();
    mThings.erase(std::find(mThings.begin(), mThings.end(), a));
    delete a; // unplugged from the line: a component change
    EXPECT_EQ(Items(record->ComponentChanges()), (std::vector<std::string>{"machine a 5 1", "machine a 23 0"}));
    // A copy made now is equipped at that clock too.
    BasicEntity* copy = new BasicEntity(*line);
    ASSERT_NE(copy->GetEntityInstanceOS(), nullptr);
    EXPECT_EQ(copy->GetEntityInstanceOS()->GetCreationClock(), 23);
    // The copy did not come from Make, so the fixture knows nothing of it.
    delete copy;
    mThings.erase(std::find(mThings.begin(), mThings.end(), line));
    delete line;
    EXPECT_EQ(record->GetDeletionClock(), 23);
}

// An entity made before its output specification is equipped when asked.
TEST_F(EntityOutput, AnEntityIsEquippedAgainOnRequest)
{
    // The order matters: the lathe is built while no specification exists, so its constructors
    // have nothing to equip it with, and setting one later does not reach it until
    // EquipForOSAccount is called.
    PlantEntity* lathe = Make(LATHE);
    EXPECT_EQ(lathe->GetEntityInstanceOS(), nullptr);
    EntityOutputSpec* spec =
        static_cast<EntityOutputSpec*>(SetEntityStructureOS("machine", 0, 1, 0, 0, "", "", "", NEW));
    lathe->EquipForOSAccount();
    ASSERT_NE(lathe->GetEntityInstanceOS(), nullptr);
    EXPECT_EQ(lathe->GetEntityInstanceOS()->GetEntityOutputSpec(), spec);
}

TEST_F(EntityOutput, TeardownAfterTheEntitiesAreGone)
{
    SetEntityStructureOS("machine", 0, 1, 1, 1, "", "", "", NEW);
    PlantEntity* line = Make(MACHINE);
    line->ElementClassId(MACHINE);
    line->AddElement(Make(MACHINE));
    // The entities must go before the specifications here, as the records they point to are
    // deleted with DeleteOutputSpecs. Clearing the table then leaves TearDown nothing to delete
    // twice.
    for (PlantEntity* t : mThings)
        delete t;
    mThings.clear();
    DeleteOutputSpecs(); // records, change items and series go; AddressSanitizer checks the rest
    EXPECT_EQ(EntityOutputSpec::AreOutputSpec(), 0);
    // The counters are static and cover the whole process, so a specification left over by an
    // earlier test would also break this equality.
    EXPECT_EQ(OutputSpec::getNbConst(), OutputSpec::getNbDest());
}

} // namespace

namespace {

// The kind picks the word, and the braces hold the container first, then the entity added or
// removed. WriteStructureNotice is called directly, with no structure change behind it.
TEST_F(EntityOutput, StructureNoticeLines)
{
    PlantEntity* line = Make(LINE);
    line->SetInstanceName("line1");
    PlantEntity* lathe = Make(LATHE);
    lathe->SetInstanceName("lathe1");
    struct Case {
        StructureNoticeKind kind;
        const char* text;
    } cases[] = {
        {COMPADD, "\nANSWER PERMSTRUCTURE COMPADD {line1 ; lathe1 | }\n"},
        {COMPREM, "\nANSWER PERMSTRUCTURE COMPREM {line1 ; lathe1 | }\n"},
        {ELEMADD, "\nANSWER PERMSTRUCTURE ELEMADD {line1 ; lathe1 | }\n"},
        {ELEMREM, "\nANSWER PERMSTRUCTURE ELEMREM {line1 ; lathe1 | }\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureStdout([&] { WriteStructureNotice(c.kind, line, lathe); }), c.text);
    // The silent kernel writes no notice for a change.
    line->ElementClassId(MACHINE);
    // The same pair goes through a real addition, which must print nothing.
    EXPECT_EQ(CaptureStdout([&] { line->AddElement(lathe); }), "");
}

// Nor does it declare plotted columns: it has no front end.
TEST_F(EntityOutput, NoGraphDeclarationWithoutAFrontEnd)
{
    // The second argument marks the writer as plotted, so only the lack of a front end keeps the
    // output empty.
    OutputFileMDescOS* w = new OutputFileMDescOS(0, 1, 1, 1, GRAPH_POINTS, ALL_VALUES);
    w->RegisterEntityOS("machine");
    w->AddDescriptorOS("speed", 2);
    w->ConfigureOutputFile(Path("points.txt").c_str(), NEW);
    EXPECT_EQ(CaptureStdout([&] { Make(LATHE); }), "");
}

} // namespace

namespace {

TEST_F(EntityOutput, WritingFromAClassWritesItsDescendantsOnly)
{
    SetEntityStructureOS("line", 0, 1, 0, 0, Path("lines.txt").c_str(), "", "", NEW);
    SetEntityStructureOS("lathe", 0, 1, 0, 0, Path("lathes.txt").c_str(), "", "", NEW);
    Make(LINE)->SetInstanceName("line1");
    Make(MINI_LATHE)->SetInstanceName("mini1");
    // Writes the specifications whose class is MACHINE or below it. That takes in the one on
    // lathe; the one on line is left out and its file stays empty.
    DisplayEntityOutputSpecs(MACHINE);
    EXPECT_EQ(Read("lines.txt"), "");
    // The literal is cut after \xE9 because a hex escape takes every hex digit that follows, and
    // the "a" of "ation" is one. A space ends \xE0, so no cut is needed there.
    EXPECT_EQ(Read("lathes.txt"), "mini1 cr\xE9" "ation \xE0 la date \t0\n");
    DisplayEntityOutputSpecs(0); // the kernel classes: every specification
    EXPECT_EQ(Read("lines.txt"), "line1 cr\xE9" "ation \xE0 la date \t0\n");
}

} // namespace
