// Typed access to scalar attributes by id: the three lookups, the labels of
// type mismatches, the monitor flag and its notice on constants, the cast
// forms and the increments.

#include "kernel/attributes/DescriptedEntity.h"

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Monitors.h"
#include "support/Report.h"

#include <functional>
#include <string>

namespace {

// Monitors live until the teardown deletes them; the tests delete them too,
// so that nothing outlives the process's static tables.
using zk_test::DeleteValueMonitors;

// Both bodies ignore their argument and answer a fixed number that the tests do not store
// themselves. A 99 or a 7 read back therefore shows that the hook ran and not merely that a value
// was kept.
int Get99(MonitorMethod*) { return 99; }
int Give7(MonitorMethod*) { return 7; }

// An entity with, besides the kernel's constant 2 and variable 12:
//   variables  5 int "v5", 7 float "v7", 30 double "v30", 31 int "v31"
//   constants  4 int "c4", 7 int "c7", 8 float "c8", 9 double "c9", 31 int "c31"
class TypedAccess : public ::testing::Test {
protected:
    // Ids 7 and 31 are put in both tables on purpose, 7 with different types and 31 with the same
    // one, so that a test can tell which table a lookup reached. The other ids belong to one table
    // only. Changing a type or an id here changes the expected labels and banners below.
    void SetUp() override
    {
        Z_InstallMetaClasses();
        pCurrentSim = new Simulation();
        e = new DescriptedEntity();
        e->AddVariableDescriptor(new IntVariableDescriptor(5, "v5"));
        e->AddVariableDescriptor(new FloatVariableDescriptor(7, "v7"));
        e->AddVariableDescriptor(new DoubleVariableDescriptor(30, "v30"));
        e->AddVariableDescriptor(new IntVariableDescriptor(31, "v31"));
        e->AddConstantDescriptor(new IntConstantDescriptor(4, const_cast<char*>("c4")));
        e->AddConstantDescriptor(new IntConstantDescriptor(7, const_cast<char*>("c7")));
        e->AddConstantDescriptor(new FloatConstantDescriptor(8, const_cast<char*>("c8")));
        e->AddConstantDescriptor(new DoubleConstantDescriptor(9, const_cast<char*>("c9")));
        e->AddConstantDescriptor(new IntConstantDescriptor(31, const_cast<char*>("c31")));
    }
    void TearDown() override
    {
        // The entity goes first, while the monitors attached to its descriptors still exist; the
        // monitors follow.
        delete e;
        DeleteValueMonitors();
    }
    // The static cast is unchecked and holds only because SetUp registers id 5 as an int variable.
    IntVariableDescriptor* V5() { return static_cast<IntVariableDescriptor*>(e->GetVariableDescriptor(5)); }

    DescriptedEntity* e = nullptr;
};

// Id 31 exists as an int in both tables, so three different numbers follow the three lookups. The
// plain form writes 1 to the variable, the constant form writes 2 to the constant, and the plain
// read still answers 1 because the variable is looked up first.
TEST_F(TypedAccess, EachFormReachesItsTable)
{
    e->SetIntValue(31, 1);      // variable first
    e->SetIntConstValue(31, 2); // the constant only
    EXPECT_EQ(e->GetIntVarValue(31), 1);
    EXPECT_EQ(e->GetIntConstValue(31), 2);
    EXPECT_EQ(e->GetIntValue(31), 1);
    // Written through the variable form and read through the plain one: both must end at the same
    // descriptor.
    e->SetIntVarValue(31, 3);
    EXPECT_EQ(e->GetIntValue(31), 3);
    e->SetIntValue(4, 6); // no variable 4: the constant
    EXPECT_EQ(e->GetIntConstValue(4), 6);
    EXPECT_EQ(e->GetIntValue(4), 6);

    // Id 7 is a float variable and also an int constant, and the plain float form lands on the
    // variable. Id 8 has no variable, so the same form falls back to the constant.
    e->SetFloatValue(7, 1.5f);
    e->SetFloatValue(8, 2.5f);
    e->SetDoubleValue(30, 3.5);
    e->SetDoubleValue(9, 4.5);
    EXPECT_EQ(e->GetFloatVarValue(7), 1.5f);
    EXPECT_EQ(e->GetFloatConstValue(8), 2.5f);
    EXPECT_EQ(e->GetFloatValue(8), 2.5f);
    EXPECT_EQ(e->GetDoubleVarValue(30), 3.5);
    EXPECT_EQ(e->GetDoubleConstValue(9), 4.5);
    EXPECT_EQ(e->GetDoubleValue(9), 4.5);
    // The last argument is the monitor flag. No monitor is attached in this test, so flags 0 and 1
    // must read the same stored value, for instance 0.25 from id 7 either way.
    e->SetFloatVarValue(7, 0.25f, 0);
    e->SetDoubleVarValue(30, 0.75, 0);
    e->SetFloatConstValue(8, 5.0f);
    e->SetDoubleConstValue(9, 6.0);
    EXPECT_EQ(e->GetFloatValue(7, 0), 0.25f);
    EXPECT_EQ(e->GetDoubleValue(30, 0), 0.75);
    EXPECT_EQ(e->GetFloatVarValue(7, 1), 0.25f);
    EXPECT_EQ(e->GetDoubleVarValue(30, 1), 0.75);
}

// The death tests of TypedAccess, run apart without leak checking.
using TypedAccessDeathTest = TypedAccess;

// The label names the operation and the type asked for, not the type found: SetIntValue on the
// float variable 7 reports "set int value". A cast form has a label of its own and refuses to turn
// a real into an int, so 2.5 sent to the int variable 5 is an error and is not truncated to 2.
TEST_F(TypedAccessDeathTest, TypeMismatchesEndTheRunWithTheOperationsLabel)
{
    // The lambdas capture nothing, which lets them be stored as plain function pointers; the
    // entity is therefore handed in as an argument.
    struct {
        const char* label;
        void (*op)(DescriptedEntity*);
    } cases[] = {
        // The float variable 7 is reported though the int constant 7 would fit.
        {"set int value", [](DescriptedEntity* d) { d->SetIntValue(7, 3); }},
        {"set int value", [](DescriptedEntity* d) { d->SetIntVarValue(7, 3, 0); }},
        {"set int value", [](DescriptedEntity* d) { d->SetIntConstValue(8, 3); }},
        {"get int value", [](DescriptedEntity* d) { d->GetIntValue(30); }},
        {"get int value", [](DescriptedEntity* d) { d->GetIntVarValue(7, 0); }},
        {"get int value", [](DescriptedEntity* d) { d->GetIntConstValue(9); }},
        {"set float value", [](DescriptedEntity* d) { d->SetFloatValue(5, 1.0f); }},
        {"get float value", [](DescriptedEntity* d) { d->GetFloatConstValue(4); }},
        {"set double value", [](DescriptedEntity* d) { d->SetDoubleVarValue(5, 1.0); }},
        {"get double value", [](DescriptedEntity* d) { d->GetDoubleValue(5, 0); }},
        {"set cast value", [](DescriptedEntity* d) { d->SetFloatCastValue(5, 2.5f); }},
        {"set cast value", [](DescriptedEntity* d) { d->SetDoubleCastValue(4, 2.5); }},
        {"incr int value", [](DescriptedEntity* d) { d->IncrValue(7); }},
        {"decr int value", [](DescriptedEntity* d) { d->DecreaseIntValue(30, 2); }},
    };
    // The closing quote belongs to the expected text, so a label that merely begins with the
    // expected words does not match. The two spaces before the opening quote are matched too.
    for (auto& c : cases)
        ZK_EXPECT_FATAL_REPORT(c.op(e), "BadDescriptorValueType",
            std::string("\n!!! Erreur de type : opération  '") + c.label + "'");
}

// Id 7 is a float variable and an int constant. The plain int form would stop at the variable with
// a type error, while the constant form goes straight to the constant table and does not look at
// the variable's type.
TEST_F(TypedAccess, ConstantFormSetsTheConstantOfAnIdAVariableAlsoHolds)
{
    e->SetFloatValue(7, 2.5f);
    const int constantBefore = e->GetIntConstValue(7);
    // If the constant already held 3, the set below would prove nothing, so the test stops here in
    // that case.
    ASSERT_NE(constantBefore, 3);
    e->SetIntConstValue(7, 3);
    EXPECT_EQ(e->GetIntConstValue(7), 3);
    // The variable of the same id keeps its value.
    EXPECT_EQ(e->GetFloatVarValue(7), 2.5f);
}

// The banner depends on where the id is found. An id in neither table (20, -1, 50, 40) gives the
// general banner, even from a form bound to one table. An id that only the other table holds gives
// the banner of the table asked: 4 is only a constant, 5 only a variable.
TEST_F(TypedAccessDeathTest, AbsentIdsByLookup)
{
    ZK_EXPECT_FATAL(e->SetIntValue(20, 1), zk_test::Banner("InexistantDescriptor"));
    ZK_EXPECT_FATAL(e->GetIntValue(-1), zk_test::Banner("InexistantDescriptor"));
    ZK_EXPECT_FATAL(e->GetIntVarValue(50), zk_test::Banner("InexistantDescriptor"));
    ZK_EXPECT_FATAL(e->GetIntVarValue(4), zk_test::Banner("InexistantVariableDescriptor"));
    ZK_EXPECT_FATAL(e->SetIntConstValue(5, 1), zk_test::Banner("InexistantConstantDescriptor"));
    ZK_EXPECT_FATAL(e->GetDoubleConstValue(40), zk_test::Banner("InexistantDescriptor"));
}

// Increments look for a variable only. The kernel's constant 2 is thus reported as a missing
// variable, and 20, held by neither table, as a missing descriptor. The kernel's variable 12
// starts at 0, so one increment gives 1.
TEST_F(TypedAccessDeathTest, IncrementsOnANewEntity)
{
    // A separate entity, because the fixture's one has extra descriptors; this one has only what
    // its constructor gives it.
    DescriptedEntity fresh;
    ZK_EXPECT_FATAL(fresh.IncrValue(2), zk_test::Banner("InexistantVariableDescriptor"));
    ZK_EXPECT_FATAL(fresh.IncrValue(20), zk_test::Banner("InexistantDescriptor"));
    fresh.IncrValue(12);
    EXPECT_EQ(fresh.GetIntValue(12), 1);
}

// With no monitor attached, the form with flag 0 must give the same result as the form without a
// flag. Steps of 3 from 10 give 13 and 7.
TEST_F(TypedAccess, IncrementsByTable)
{
    struct {
        const char* form;
        void (*op)(DescriptedEntity*);
        int expected;
    } cases[] = {
        {"IncrValue", [](DescriptedEntity* d) { d->IncrValue(5); }, 11},
        {"IncrValue flag 0", [](DescriptedEntity* d) { d->IncrValue(5, 0); }, 11},
        {"DecrValue", [](DescriptedEntity* d) { d->DecrValue(5); }, 9},
        {"DecrValue flag 0", [](DescriptedEntity* d) { d->DecrValue(5, 0); }, 9},
        {"IncreaseIntValue", [](DescriptedEntity* d) { d->IncreaseIntValue(5, 3); }, 13},
        {"IncreaseIntValue flag 0", [](DescriptedEntity* d) { d->IncreaseIntValue(5, 3, 0); }, 13},
        {"DecreaseIntValue", [](DescriptedEntity* d) { d->DecreaseIntValue(5, 3); }, 7},
        {"DecreaseIntValue flag 0", [](DescriptedEntity* d) { d->DecreaseIntValue(5, 3, 0); }, 7},
    };
    for (auto& c : cases) {
        // Each case starts again from 10, so the expected numbers do not depend on the order of
        // the table.
        e->SetIntValue(5, 10);
        c.op(e);
        EXPECT_EQ(e->GetIntValue(5), c.expected) << c.form;
    }
}

// Both hooks are active on id 5, and flag 0 must pass by the one for sets as well as the one for
// gets. The stored value goes 3, then 7 from the set hook, then 8 by an unmonitored increment,
// then 7 again because the hook answers the monitored one.
TEST_F(TypedAccess, FlagZeroBypassesTheMonitorBothWays)
{
    auto* m = new IntDescValueMonitor("m");
    m->AssignWhenSetIntMethod(Give7);
    m->AssignWhenGetIntMethod(Get99);
    m->AttachToDescriptor(e, 5);
    e->SetIntValue(5, 3, 0);
    EXPECT_EQ(e->GetIntVarValue(5, 0), 3);
    EXPECT_EQ(e->GetIntValue(5, 0), 3);
    EXPECT_EQ(e->GetIntVarValue(5), 99);
    EXPECT_EQ(e->GetIntValue(5, 1), 99);
    e->SetIntVarValue(5, 3);
    // Read with flag 0, since a monitored read would answer 99 whatever is stored.
    EXPECT_EQ(V5()->GetIntValue(0), 7);
    e->IncrValue(5, 0);
    EXPECT_EQ(V5()->GetIntValue(0), 8);
    // The candidate is 9, but the hook's answer replaces it.
    e->IncrValue(5);
    EXPECT_EQ(V5()->GetIntValue(0), 7);
}

// A constant has no use for the flag: passing one, 0 or 1 alike, prints the notice, and the
// operation is carried out all the same. The cases run in order, and the values they set (6 in id
// 4, 1.0 in id 8) are read back after the loop.
TEST_F(TypedAccess, FlagOnAConstantPrintsItsNoticeAndGoesOn)
{
    // Both prefixes stop just before the id, which each case adds together with the rest of its
    // sentence.
    const std::string set = "\n!!! attention !!! Affectation de valeur à un descripteur constant (id=";
    const std::string get = "\n!!! attention !!! Accès à la valeur à un descripteur constant (id=";
    struct {
        std::function<void()> op;
        std::string notice;
    } cases[] = {
        {[&] { e->SetIntValue(4, 6, 0); },
         set + "4), avec SetValue(DescriptorId, int, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->SetFloatValue(8, 1.0f, 1); },
         set + "8), avec SetValue(DescriptorId, float, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->SetDoubleValue(9, 1.0, 0); },
         set + "9), avec SetValue(DescriptorId, double, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->GetIntValue(4, 0); },
         get + "4), avec GetIntValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->GetIntValue(4, 1); },
         get + "4), avec GetIntValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->GetFloatValue(8, 0); },
         get + "8), avec GetFloatValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->GetDoubleValue(9, 0); },
         get + "9), avec GetDoubleValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
    };
    // The whole output is compared, so a second notice or a stray line would fail the case.
    for (auto& c : cases)
        EXPECT_EQ(zk_test::CaptureStdout(c.op), c.notice);
    EXPECT_EQ(e->GetIntConstValue(4), 6);
    EXPECT_EQ(e->GetFloatConstValue(8), 1.0f);
    // The result is carried out of the lambda through this variable, while the capture keeps the
    // notice out of the test's own output.
    int value = 0;
    zk_test::CaptureStdout([&] { value = e->GetIntValue(4, 0); });
    EXPECT_EQ(value, 6);
    // Without a flag, a constant is set and read silently.
    EXPECT_EQ(zk_test::CaptureStdout([&] { e->SetIntValue(4, 1); e->GetIntValue(4); }), "");
}

// An int fits every numeric type here, and reals convert between float and double in both
// directions. The reverse, a real into an int attribute, is refused, as the table of mismatches
// shows.
TEST_F(TypedAccess, CastFormsConvertToTheAttributesType)
{
    e->SetIntCastValue(7, 3); // float variable
    EXPECT_EQ(e->GetFloatValue(7), 3.0f);
    e->SetIntCastValue(30, 4); // double variable
    EXPECT_EQ(e->GetDoubleValue(30), 4.0);
    e->SetIntCastValue(5, 5); // int variable
    EXPECT_EQ(e->GetIntValue(5), 5);
    e->SetIntCastValue(4, 6); // int constant
    EXPECT_EQ(e->GetIntConstValue(4), 6);
    e->SetFloatCastValue(30, 2.5f);
    EXPECT_EQ(e->GetDoubleValue(30), 2.5);
    // The double 0.1 is narrowed to float, so the result is compared with 0.1f and not with 0.1.
    e->SetDoubleCastValue(7, 0.1);
    EXPECT_EQ(e->GetFloatValue(7), 0.1f);
    e->SetDoubleCastValue(9, 7.5); // double constant
    EXPECT_EQ(e->GetDoubleConstValue(9), 7.5);
    e->SetFloatCastValue(8, 1.5f); // float constant
    EXPECT_EQ(e->GetFloatConstValue(8), 1.5f);
}

// A cast form is a monitored set: 1 is offered and the hook's 7 is stored. No get hook is
// assigned, so the plain read shows the stored value.
TEST_F(TypedAccess, CastFormsRunTheMonitor)
{
    auto* m = new IntDescValueMonitor("m");
    m->AssignWhenSetIntMethod(Give7);
    m->AttachToDescriptor(e, 5);
    e->SetIntCastValue(5, 1);
    EXPECT_EQ(e->GetIntValue(5), 7);
}

// The domain [0, 5] includes its bounds: 5 is stored and 6 is refused, for the constant as for the
// variable. The report tells the two apart by the kind of descriptor and its name.
TEST_F(TypedAccessDeathTest, DomainsOfConstantsAndVariablesHold)
{
    V5()->SetSubDomain(0, 5);
    static_cast<IntConstantDescriptor*>(e->GetConstantDescriptor(4))->SetSubDomain(0, 5);
    ZK_EXPECT_FATAL_REPORT(e->SetIntValue(5, 6), "OutOfIntDomain",
        "\n!!! pour le descripteur variable 'v5'\n!!! valeur : 6");
    ZK_EXPECT_FATAL_REPORT(e->SetIntValue(4, 6), "OutOfIntDomain",
        "\n!!! pour le descripteur constant 'c4'\n!!! valeur : 6");
    // Starting from the upper bound, a single increment gives the candidate 6 and leaves the
    // domain.
    e->SetIntValue(5, 5);
    ZK_EXPECT_FATAL(e->IncrValue(5), zk_test::Banner("OutOfIntDomain"));
}

} // namespace
