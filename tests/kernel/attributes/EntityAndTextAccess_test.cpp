// Entity, entity-specification and text attributes in the attribute store:
// the typed access families (labels, notices, flags), copies of entities,
// the records made at destruction, the default test, and value
// specifications that read these attributes.

#include "kernel/attributes/DescriptedEntity.h"

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "support/Report.h"
#include "support/SeriesText.h"
#include "support/ValueClassWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace entity_text_access_test {

using zk_test::TextItems;
using zk_test::VC_MACHINE;

// Ids of the attributes of the entity below.
enum : int {
    // The notices expected further down contain 41 and 45 as text, so renumbering OWNER or LABEL
    // means changing those strings too.
    BOSS = 40,   // entity variable "boss"
    OWNER = 41,  // entity constant "owner", value class machine
    CREW = 42,   // entity-table variable "crew"
    TEAM = 43,   // entity-table constant "team"
    STATE = 44,  // text variable "state"
    LABEL = 45,  // text constant "label"
    PLAN = 46,   // entity-specification variable "plan"
    RECIPE = 47, // entity-specification constant "recipe"
    COUNT = 48,  // int variable "count"
};

// A monitor method that ignores its argument and answers a fixed text, so a value of "hooked"
// proves that the monitor was called. The cast only satisfies the return type; the literal must
// not be written to.
char* AnswerHooked(MonitorMethod*) { return const_cast<char*>("hooked"); }

// Gives each test a fresh entity with nine attributes: a variable and a constant each for
// entities, entity tables, texts and entity specifications, plus an int variable that serves as
// the wrong type in the mismatch cases. The entity owns the descriptors added to it.
class EntityAndTextAccess : public zk_test::ValueClassWorld {
protected:
    void SetUp() override
    {
        // The base world has to stand before any entity is created in it.
        ValueClassWorld::SetUp();
        e = new DescriptedEntity();
        e->SetInstanceName("holder");
        e->AddVariableDescriptor(new EntityVariableDescriptor(BOSS, "boss"));
        auto* owner = new EntityConstantDescriptor(OWNER, "owner");
        owner->ValueClassId(VC_MACHINE);
        e->AddConstantDescriptor(owner);
        e->AddVariableDescriptor(new EntityTabVariableDescriptor(CREW, "crew"));
        e->AddConstantDescriptor(new EntityTabConstantDescriptor(TEAM, "team"));
        e->AddVariableDescriptor(new StringVariableDescriptor(STATE, "state"));
        e->AddConstantDescriptor(new StringConstantDescriptor(LABEL, "label"));
        e->AddVariableDescriptor(new EntitySpecVariableDescriptor(PLAN, "plan"));
        e->AddConstantDescriptor(new EntitySpecConstantDescriptor(RECIPE, "recipe"));
        e->AddVariableDescriptor(new IntVariableDescriptor(COUNT, "count"));
    }
    void TearDown() override
    {
        // The entity goes before the world it lives in. Tests that destroy it themselves leave e
        // null, which makes this delete a no-op.
        delete e;
        ValueClassWorld::TearDown();
    }
    // Records of the descriptor of id into series, as an output would.
    void Record(int id, DescTimeSeries* series)
    {
        Descriptor* d = e->GetDescriptor(id);
        // The descriptor writes into the caller's series up to and including its destruction. A
        // test that passes a local series must therefore delete e before that series goes out of
        // scope.
        d->SetDescTimeSeries(series);
        d->IsRecorded(1);
    }

    // Set to null by a test that deletes the entity itself, or TearDown would delete it twice.
    DescriptedEntity* e = nullptr;
};
using EntityAndTextAccessDeathTest = EntityAndTextAccess;

TEST_F(EntityAndTextAccess, EachFormReachesItsAttribute)
{
    // Each attribute is written twice with different values, first through the general form and
    // then through the variable or constant form. BOSS goes from lathe to drill and OWNER from
    // drill to lathe, so the reads below show that both forms reach the same attribute and that
    // the later write counts.
    e->SetEntityValue(BOSS, lathe);
    e->SetEntityValue(OWNER, drill); // no variable: the constant
    e->SetEntityVarValue(BOSS, drill, 0);
    e->SetEntityConstValue(OWNER, lathe);
    EXPECT_EQ(e->GetBasicEntityVarValue(BOSS), drill);
    EXPECT_EQ(e->GetBasicEntityConstValue(OWNER), lathe);
    EXPECT_EQ(e->GetEntityValue(BOSS), e->GetBasicEntityValue(BOSS));
    EXPECT_EQ(e->GetEntityVarValue(BOSS, 0), drill);
    EXPECT_EQ(e->GetEntityConstValue(OWNER), lathe);

    e->SetStringValue(STATE, "running");
    e->SetStringValue(LABEL, "m-1");
    e->SetStringVarValue(STATE, "idle", 0);
    e->SetStringConstValue(LABEL, "m-2");
    EXPECT_STREQ(e->GetStringValue(STATE), "idle");
    EXPECT_STREQ(e->GetStringVarValue(STATE, 0), "idle");
    EXPECT_STREQ(e->GetStringConstValue(LABEL), "m-2");
    EXPECT_STREQ(e->GetStringValue(LABEL), "m-2");

    // Null is accepted as a specification and read back as null by the general, variable and
    // constant forms.
    e->SetEntitySpecValue(PLAN, nullptr);
    e->SetEntitySpecConstValue(RECIPE, nullptr);
    EXPECT_EQ(e->GetEntitySpecValue(PLAN), nullptr);
    EXPECT_EQ(e->GetEntitySpecVarValue(PLAN), nullptr);
    EXPECT_EQ(e->GetEntitySpecConstValue(RECIPE), nullptr);
}

TEST_F(EntityAndTextAccessDeathTest, MismatchesNameTheOperation)
{
    // The access is stored as a function so that it runs inside the fatal check and not while the
    // table is being built.
    struct Case {
        std::function<void()> access;
        std::string label;
    };
    // Each access names an attribute of another type, and the report must carry the label of the
    // operation tried. The labels are not uniform: GetStringVarValue reports "get String value"
    // without the flag and "get string value" with it.
    std::vector<Case> cases = {
        {[&] { e->SetEntityValue(COUNT, lathe); }, "set Entity value"},
        {[&] { e->GetBasicEntityVarValue(COUNT, 0); }, "get Entity value"},
        {[&] { e->GetEntityConstValue(LABEL); }, "get Entity value"},
        {[&] { e->SetEntitySpecVarValue(COUNT, nullptr); }, "set EntitySpec value"},
        {[&] { e->GetEntitySpecValue(BOSS); }, "get EntitySpec value"},
        {[&] { e->SetStringVarValue(COUNT, "x"); }, "set string value"},
        {[&] { e->GetStringValue(COUNT); }, "get String value"},
        {[&] { e->GetStringVarValue(COUNT); }, "get String value"},
        {[&] { e->GetStringVarValue(COUNT, 0); }, "get string value"},
        {[&] { e->GetStringConstValue(TEAM); }, "get String value"},
    };
    for (const Case& c : cases)
        ZK_EXPECT_FATAL_REPORT(c.access(), "BadDescriptorValueType",
                               "\n!!! Erreur de type : opération  '" + c.label + "'");
}

TEST_F(EntityAndTextAccess, FlagOnAConstantWritesANotice)
{
    // Pairs an access that passes the extra flag to a constant with the exact text it must print.
    struct Case {
        std::function<void()> access;
        std::string notice;
    };
    // Both prefixes stop right after "id=", so each case continues with the number of its
    // attribute, 41 for OWNER or 45 for LABEL, and the signature it was called through.
    const std::string set = "\n!!! attention !!! Affectation de valeur à un descripteur constant (id=";
    const std::string get = "\n!!! attention !!! Accès à la valeur à un descripteur constant (id=";
    std::vector<Case> cases = {
        {[&] { e->SetEntityValue(OWNER, lathe, 0); },
         set + "41), avec SetValue(DescriptorId, Entity*, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->GetBasicEntityValue(OWNER, 1); },
         get + "41), avec GetEntityValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->SetStringValue(LABEL, "a", 0); },
         set + "45), avec SetValue(DescriptorId, char*, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->GetStringValue(LABEL, 0); },
         get + "45), avec GetStringValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
    };
    // The whole output is compared, so a second notice or a stray newline would fail the case.
    for (const Case& c : cases)
        EXPECT_EQ(zk_test::CaptureStdout(c.access), c.notice);
    // The notice is only a warning: the two writes still took effect, with the flag ignored.
    EXPECT_EQ(e->GetEntityConstValue(OWNER), lathe);
    EXPECT_STREQ(e->GetStringConstValue(LABEL), "a");
}

TEST_F(EntityAndTextAccess, FlagZeroBypassesTheTextMonitor)
{
    auto* monitor = new StringDescValueMonitor("stateMonitor");
    monitor->AttachToDescriptor(e, STATE);
    // The method's answer replaces the text being assigned. No method is set for reading, so what
    // the getters return below is the stored value.
    monitor->AssignWhenSetStringMethod(AnswerHooked);
    // With the flag at 0 the text is stored as given, without asking the monitor.
    e->SetStringValue(STATE, "plain", 0);
    EXPECT_STREQ(e->GetStringVarValue(STATE), "plain");
    // The same text without the flag goes through the monitor, and "hooked" is stored in its
    // place.
    e->SetStringVarValue(STATE, "plain");
    EXPECT_STREQ(e->GetStringVarValue(STATE), "hooked");
}

TEST_F(EntityAndTextAccess, DefaultTestOfTextsComparesTheTexts)
{
    e->SetStringValue(STATE, "");
    EXPECT_EQ(e->DefaultValueIsAssigned(STATE), 1);
    e->SetStringValue(LABEL, "x");
    EXPECT_EQ(e->DefaultValueIsAssigned(LABEL), 0);
    // The value stays as it was and only the default changes, so the answer turns from 0 to 1
    // because the two texts now match.
    static_cast<StringConstantDescriptor*>(e->GetDescriptor(LABEL))->SetDefaultValue("x");
    EXPECT_EQ(e->DefaultValueIsAssigned(LABEL), 1);
    // Nothing has been assigned to either entity attribute in this test, and the answer is still
    // 0.
    EXPECT_EQ(e->DefaultValueIsAssigned(BOSS), 0);
    EXPECT_EQ(e->DefaultValueIsAssigned(OWNER), 0);
}

TEST_F(EntityAndTextAccess, CopyOfTheEntityCopiesAllButTheSpecifications)
{
    // Gives the constant a domain of its own, so that the copy has one to duplicate.
    static_cast<EntityConstantDescriptor*>(e->GetDescriptor(OWNER))->SetSubDomain(lathe);
    e->SetEntityValue(OWNER, lathe);
    e->SetEntityValue(BOSS, drill);
    e->SetStringValue(STATE, "copied");
    static_cast<EntityTabConstantDescriptor*>(e->GetDescriptor(TEAM))->AddValueElement(lathe);
    // The counters are static and keep running across tests, so only differences from a starting
    // value mean anything.
    int constructed = Descriptor::getNbConst();
    DescriptedEntity* copy = new DescriptedEntity(*e);
    // The kernel's two and the seven of this entity that are copied.
    EXPECT_EQ(Descriptor::getNbConst(), constructed + 9);
    EXPECT_EQ(copy->GetEntityValue(OWNER), lathe);
    EXPECT_EQ(copy->GetEntityValue(BOSS), drill);
    EXPECT_STREQ(copy->GetStringValue(STATE), "copied");
    // Different addresses for equal text: the copy holds its own string. The same is asked of the
    // entity domain below. Both matter because the copy is deleted while the original lives on.
    EXPECT_NE(copy->GetStringValue(STATE), e->GetStringValue(STATE));
    auto* ownCopy = static_cast<EntityConstantDescriptor*>(copy->GetDescriptor(OWNER));
    auto* own = static_cast<EntityConstantDescriptor*>(e->GetDescriptor(OWNER));
    EXPECT_NE(ownCopy->GetEntityDomain(), own->GetEntityDomain());
    // The table's value text puts a space after each element, the last included, unlike the
    // recorded text in the next test.
    EXPECT_EQ(copy->GetDescriptor(TEAM)->ValueToString(), "l1 ");
    // An id that the entity does not have is answered with -9, which shows that the specifications
    // were left out of the copy.
    EXPECT_EQ(copy->GetVariableDescriptorPosition(PLAN), -9);
    EXPECT_EQ(copy->GetConstantDescriptorPosition(RECIPE), -9);
    int destroyed = Descriptor::getNbDest();
    delete copy;
    // Deleting the copy must destroy as many descriptors as copying constructed.
    EXPECT_EQ(Descriptor::getNbDest(), destroyed + 9);
}

TEST_F(EntityAndTextAccess, DestructionRecordsConstantsAtTheCreationClock)
{
    // Locals that must outlive the entity, since its destruction still writes into them.
    DescTimeSeries team{nullptr}, owner{nullptr}, label{nullptr}, crew{nullptr}, boss{nullptr}, state{nullptr};
    Record(TEAM, &team);
    Record(OWNER, &owner);
    Record(LABEL, &label);
    Record(CREW, &crew);
    Record(BOSS, &boss);
    Record(STATE, &state);
    // Set while the clock still stands at 0, like the label on the next line.
    static_cast<EntityTabConstantDescriptor*>(e->GetDescriptor(TEAM))->SetValue(NewTable({lathe, drill}));
    e->SetStringValue(LABEL, "m-1");
    // From here on the clock separates the cases: 0 is the creation, 6 the assignment of BOSS and
    // 9 the destruction.
    pCurrentSim->Clock(6);
    e->SetEntityValue(BOSS, lathe);
    pCurrentSim->Clock(9);
    delete e;
    // Keeps TearDown from deleting the entity a second time.
    e = nullptr;
    // Each item reads as clock, colon, text. The constants show 0 although the entity is destroyed
    // at 9, and a table of several entities is put in quotes.
    EXPECT_EQ(TextItems(&team), "0:\"l1 d1\"");
    // No owner was ever assigned, yet an item is made for it, with an empty text.
    EXPECT_EQ(TextItems(&owner), "0:");
    EXPECT_EQ(TextItems(&label), "0:m-1");
    // The entity variables once more at the current clock; an empty table
    // records the empty text there.
    EXPECT_EQ(TextItems(&boss), "6:l1 9:l1");
    EXPECT_EQ(TextItems(&crew), "9:");
    // A text variable is recorded at destruction only for a final-value
    // output.
    EXPECT_EQ(TextItems(&state), "");
}

TEST_F(EntityAndTextAccess, EmptyTableConstantRecordsTheEmptyText)
{
    DescTimeSeries team{nullptr};
    // The table is left without elements, and destruction must still make one item at clock 0
    // instead of leaving the series empty.
    Record(TEAM, &team);
    delete e;
    e = nullptr;
    EXPECT_EQ(TextItems(&team), "0:");
}

TEST_F(EntityAndTextAccess, ValueSpecificationsReadTheStoredValues)
{
    e->SetEntityValue(BOSS, lathe);
    e->SetStringValue(STATE, "idle");
    auto* monitor = new StringDescValueMonitor("stateMonitor");
    monitor->AttachToDescriptor(e, STATE);
    // An ordinary read would now give "hooked". If the specifications read that way, the two
    // checks on STATE below would come out reversed.
    monitor->AssignWhenGetStringMethod(AnswerHooked); // not read by the specifications
    DescEntityValueSpec bossIn(BOSS, IN, lathe);
    DescEntityValueSpec bossNotIn(BOSS, NOT_IN, lathe);
    // OWNER is never assigned here, so there is no entity whose class could be tested and the
    // answer is 0.
    DescEntityValueSpec ownerOfClass(OWNER, IN, VC_MACHINE);
    DescStringValueSpec stateIn(STATE, IN, CopyText("idle"));
    DescStringValueSpec stateNotIn(STATE, NOT_IN, CopyText("idle"));
    DescStringValueSpec labelIn(LABEL, IN, CopyText("idle"));
    struct Case {
        // Printed when a check fails, to tell which specification was wrong.
        const char* what;
        DescValueSpec* spec;
        int expected;
    };
    // BOSS holds lathe and STATE holds "idle", so IN gives 1 and NOT_IN gives 0 for both. LABEL
    // was never given "idle", so its IN gives 0.
    std::vector<Case> cases = {
        {"entity variable IN", &bossIn, 1},
        {"entity variable NOT_IN", &bossNotIn, 0},
        {"no entity in a class domain", &ownerOfClass, 0},
        {"text variable IN, stored text", &stateIn, 1},
        {"text variable NOT_IN", &stateNotIn, 0},
        {"text constant", &labelIn, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.spec->IsInDomain(e), c.expected) << c.what;
}

} // namespace entity_text_access_test
