// Typed access to table attributes by id: the lookup and the label of every
// operation, the notices of the flag forms on constants, element reads and
// writes of interval, text, entity, value-specification and number tables.

#include "kernel/attributes/DescriptedEntity.h"

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescValueSpec.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/IntervalTabDescriptor.h"
#include "kernel/attributes/TableDescriptor.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Monitors.h"
#include "support/Report.h"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace table_access_test {

// An entity with, besides the kernel's constant 2 and variable 12:
//   50  an int variable "intVariable" and an int constant "intConstant"
//       (of no table type: what a lookup reaches is named by the report)
//   51  an int variable "onlyVariable"; 52 an int constant "onlyConstant"
//   60, 72, 73  interval-table constants "windows", "fw", "dw"
//   61, 74, 75  interval-table variables "delays", "fd", "dd"
//   62, 63  text tables "tags" (constant), "labels" (variable)
//   64, 65  entity tables "crew" (constant), "team" (variable)
//   66, 67  value-specification tables "rules" (constant), "filters" (variable)
//   68, 69, 70  number tables "counts", "loads", "weights"
class TableAccess : public ::testing::Test {
protected:
    // The descriptor world is opened before the first entity is made. Id 50 is given to a variable
    // and a constant at once, because the two kinds are looked up separately; this is what lets
    // the lookup tests see which kind an operation reaches. Ids 51 and 52 exist in one kind only
    // and serve the failing lookups.
    void SetUp() override
    {
        zk_test::OpenDescriptorWorld();
        other = new DescriptedEntity();
        e = new DescriptedEntity();
        e->AddVariableDescriptor(new IntVariableDescriptor(50, "intVariable"));
        // The constant descriptors of plain numbers take a char* name, hence the cast on the
        // literal; the table descriptors below accept the literal as it is.
        e->AddConstantDescriptor(new IntConstantDescriptor(50, const_cast<char*>("intConstant")));
        e->AddVariableDescriptor(new IntVariableDescriptor(51, "onlyVariable"));
        e->AddConstantDescriptor(new IntConstantDescriptor(52, const_cast<char*>("onlyConstant")));
        e->AddConstantDescriptor(new IntDomainConstantDescriptor(60, "windows"));
        e->AddConstantDescriptor(new FloatDomainConstantDescriptor(72, "fw"));
        e->AddConstantDescriptor(new DoubleDomainConstantDescriptor(73, "dw"));
        e->AddVariableDescriptor(new IntDomainVariableDescriptor(61, "delays"));
        e->AddVariableDescriptor(new FloatDomainVariableDescriptor(74, "fd"));
        e->AddVariableDescriptor(new DoubleDomainVariableDescriptor(75, "dd"));
        e->AddConstantDescriptor(new StringTabConstantDescriptor(62, "tags"));
        e->AddVariableDescriptor(new StringTabVariableDescriptor(63, "labels"));
        e->AddConstantDescriptor(new EntityTabConstantDescriptor(64, "crew"));
        e->AddVariableDescriptor(new EntityTabVariableDescriptor(65, "team"));
        e->AddConstantDescriptor(new DescValueSpecTabConstantDescriptor(66, "rules"));
        e->AddVariableDescriptor(new DescValueSpecTabVariableDescriptor(67, "filters"));
        e->AddConstantDescriptor(new IntTabConstantDescriptor(68, "counts"));
        e->AddConstantDescriptor(new FloatTabConstantDescriptor(69, "loads"));
        e->AddConstantDescriptor(new DoubleTabConstantDescriptor(70, "weights"));
    }
    void TearDown() override
    {
        // e goes before other, since its entity tables may still hold other at this point. Both
        // are deleted here because an entity table refers to its elements without owning them: the
        // test that leaves other in table 65 would otherwise delete it twice.
        delete e;
        delete other;
        delete s1;
        zk_test::DeleteValueMonitors();
        // The world is closed last, after the entities and monitors that were made while it was
        // open.
        zk_test::CloseDescriptorWorld();
    }

    DescriptedEntity* e = nullptr;
    DescriptedEntity* other = nullptr; // an element of entity tables
    // Made afresh for each test and deleted in TearDown, so a test may put it into tables and take
    // it out again without deleting it.
    DescIntValueSpec* s1 = new DescIntValueSpec(50, IN, 1);
};

// --- every operation's lookup and label -----------------------------------------------------

// Where an operation looks for its descriptor, shown on id 50: the forms
// that try the variables first, or the variables alone, reach
// "intVariable"; those that look among the constants alone, or use the
// constant lookup, reach "intConstant".
enum Reached { VARIABLE_FIRST, VARIABLE_ONLY, CONSTANT_ONLY, CONSTANT_LOOKUP };

// One row of the lookup table: the operation to run on id 50, the kind of lookup it uses and the
// label its type report must carry.
struct LookupCase {
    const char* operation;
    // Forms with different argument lists and return types fit one signature because each is
    // wrapped in a lambda that takes the entity and discards the result.
    std::function<void(DescriptedEntity*)> call; // on id 50
    Reached reached;
    // The label is not derived from the operation's name: the plain, flag, Var and Const forms of
    // a setter share one, such as 'set intdomain value'.
    const char* label;
};

std::string ReachedName(Reached r)
{
    // Four kinds of lookup fold into two names. On id 50 a variable-first and a variable-only
    // lookup both end at "intVariable", and the two constant kinds both end at "intConstant", so
    // this test cannot tell the members of a pair apart. The tests on ids 51 and 52 separate some
    // of them by the reporter they use.
    return r == VARIABLE_FIRST || r == VARIABLE_ONLY ? "intVariable" : "intConstant";
}

class TableAccessLookupDeathTest : public TableAccess, public ::testing::WithParamInterface<LookupCase> {
};

// The descriptors of id 50 are plain ints, so a table operation that reaches one fails its type
// check and ends the run. The report names both the operation and the descriptor, which makes the
// lookup visible from outside.
TEST_P(TableAccessLookupDeathTest, ReachesItsDescriptorAndNamesItsLabel)
{
    const LookupCase& c = GetParam();
    // GetIntTabValue, for example, must report the operation 'get inttab value' on the descriptor
    // 'intConstant". The two blanks after "opération" and the unlike quotes around the
    // descriptor's name are part of the expected text.
    ZK_EXPECT_FATAL_REPORT(c.call(e), "BadDescriptorValueType",
                           std::string("\n!!! Erreur de type : opération  '") + c.label +
                               "'\n    sur le descripteur '" + ReachedName(c.reached) + "\"");
}

using E = DescriptedEntity;
// Each row becomes one test, so an operation is covered by adding a row. The null values and zero
// indices are placeholders: the type check fails before they could matter. Not each family lists
// all its forms; the int interval family does, and the others pick a selection with and without
// the flag.
const LookupCase kLookupCases[] = {
    // Interval tables: the ten members of each family.
    {"SetIntDomainValue", [](E* e) { e->SetIntDomainValue(50, nullptr); }, VARIABLE_FIRST, "set intdomain value"},
    {"SetIntDomainValue/flag", [](E* e) { e->SetIntDomainValue(50, nullptr, 0); }, VARIABLE_FIRST, "set intdomain value"},
    {"SetIntDomainVarValue", [](E* e) { e->SetIntDomainVarValue(50, nullptr); }, VARIABLE_ONLY, "set intdomain value"},
    {"SetIntDomainVarValue/flag", [](E* e) { e->SetIntDomainVarValue(50, nullptr, 0); }, VARIABLE_ONLY, "set intdomain value"},
    {"SetIntDomainConstValue", [](E* e) { e->SetIntDomainConstValue(50, nullptr); }, CONSTANT_LOOKUP, "set intdomain value"},
    {"GetIntDomainValue", [](E* e) { e->GetIntDomainValue(50); }, VARIABLE_FIRST, "get intdomain value"},
    {"GetIntDomainValue/flag", [](E* e) { e->GetIntDomainValue(50, 0); }, VARIABLE_FIRST, "get intdomain value"},
    {"GetIntDomainVarValue", [](E* e) { e->GetIntDomainVarValue(50); }, VARIABLE_ONLY, "get intdomain value"},
    {"GetIntDomainVarValue/flag", [](E* e) { e->GetIntDomainVarValue(50, 0); }, VARIABLE_ONLY, "get intdomain value"},
    {"GetIntDomainConstValue", [](E* e) { e->GetIntDomainConstValue(50); }, CONSTANT_LOOKUP, "get intdomain value"},
    {"SetFloatDomainValue", [](E* e) { e->SetFloatDomainValue(50, nullptr); }, VARIABLE_FIRST, "set floatdomain value"},
    {"SetFloatDomainVarValue/flag", [](E* e) { e->SetFloatDomainVarValue(50, nullptr, 1); }, VARIABLE_ONLY, "set floatdomain value"},
    {"SetFloatDomainConstValue", [](E* e) { e->SetFloatDomainConstValue(50, nullptr); }, CONSTANT_LOOKUP, "set floatdomain value"},
    {"GetFloatDomainValue/flag", [](E* e) { e->GetFloatDomainValue(50, 1); }, VARIABLE_FIRST, "get floatdomain value"},
    {"GetFloatDomainVarValue", [](E* e) { e->GetFloatDomainVarValue(50); }, VARIABLE_ONLY, "get floatdomain value"},
    {"GetFloatDomainConstValue", [](E* e) { e->GetFloatDomainConstValue(50); }, CONSTANT_LOOKUP, "get floatdomain value"},
    {"SetDoubleDomainValue/flag", [](E* e) { e->SetDoubleDomainValue(50, nullptr, 0); }, VARIABLE_FIRST, "set doubledomain value"},
    {"SetDoubleDomainVarValue", [](E* e) { e->SetDoubleDomainVarValue(50, nullptr); }, VARIABLE_ONLY, "set doubledomain value"},
    {"SetDoubleDomainConstValue", [](E* e) { e->SetDoubleDomainConstValue(50, nullptr); }, CONSTANT_LOOKUP, "set doubledomain value"},
    {"GetDoubleDomainValue", [](E* e) { e->GetDoubleDomainValue(50); }, VARIABLE_FIRST, "get doubledomain value"},
    {"GetDoubleDomainVarValue/flag", [](E* e) { e->GetDoubleDomainVarValue(50, 0); }, VARIABLE_ONLY, "get doubledomain value"},
    {"GetDoubleDomainConstValue", [](E* e) { e->GetDoubleDomainConstValue(50); }, CONSTANT_LOOKUP, "get doubledomain value"},
    // Text, entity and value-specification tables.
    {"SetStringTabValue", [](E* e) { e->SetStringTabValue(50, nullptr); }, VARIABLE_FIRST, "set StringTab value"},
    {"SetStringTabValue/flag", [](E* e) { e->SetStringTabValue(50, nullptr, 0); }, VARIABLE_FIRST, "set StringTab value"},
    {"SetStringTabVarValue/flag", [](E* e) { e->SetStringTabVarValue(50, nullptr, 0); }, VARIABLE_ONLY, "set StringTab value"},
    {"SetStringTabConstValue", [](E* e) { e->SetStringTabConstValue(50, nullptr); }, CONSTANT_LOOKUP, "set StringTab value"},
    {"GetStringTabValue/flag", [](E* e) { e->GetStringTabValue(50, 0); }, VARIABLE_FIRST, "get StringTab value"},
    {"GetStringTabVarValue", [](E* e) { e->GetStringTabVarValue(50); }, VARIABLE_ONLY, "get StringTab value"},
    {"GetStringTabConstValue", [](E* e) { e->GetStringTabConstValue(50); }, CONSTANT_LOOKUP, "get StringTab value"},
    {"SetEntityTabValue", [](E* e) { e->SetEntityTabValue(50, nullptr); }, VARIABLE_FIRST, "set entitytab value"},
    {"SetEntityTabVarValue/flag", [](E* e) { e->SetEntityTabVarValue(50, nullptr, 0); }, VARIABLE_ONLY, "set entitytab value"},
    {"SetEntityTabConstValue", [](E* e) { e->SetEntityTabConstValue(50, nullptr); }, CONSTANT_LOOKUP, "set entitytab value"},
    {"GetEntityTabValue/flag", [](E* e) { e->GetEntityTabValue(50, 1); }, VARIABLE_FIRST, "get entitytab value"},
    {"GetEntityTabVarValue", [](E* e) { e->GetEntityTabVarValue(50); }, VARIABLE_ONLY, "get entitytab value"},
    {"GetEntityTabConstValue", [](E* e) { e->GetEntityTabConstValue(50); }, CONSTANT_LOOKUP, "get entitytab value"},
    {"SetDescValueSpecTabValue", [](E* e) { e->SetDescValueSpecTabValue(50, nullptr); }, VARIABLE_FIRST, "set descValueSpecTab value"},
    {"SetDescValueSpecTabVarValue", [](E* e) { e->SetDescValueSpecTabVarValue(50, nullptr); }, VARIABLE_ONLY, "set descValueSpecTab value"},
    {"SetDescValueSpecTabConstValue", [](E* e) { e->SetDescValueSpecTabConstValue(50, nullptr); }, CONSTANT_LOOKUP, "set descValueSpecTab value"},
    {"GetDescValueSpecTabValue", [](E* e) { e->GetDescValueSpecTabValue(50); }, VARIABLE_FIRST, "get descValueSpecTab value"},
    {"GetDescValueSpecTabVarValue/flag", [](E* e) { e->GetDescValueSpecTabVarValue(50, 0); }, VARIABLE_ONLY, "get descValueSpecTab value"},
    {"GetDescValueSpecTabConstValue", [](E* e) { e->GetDescValueSpecTabConstValue(50); }, CONSTANT_LOOKUP, "get descValueSpecTab value"},
    // Element operations.
    {"AddIntDomainValueElement", [](E* e) { e->AddIntDomainValueElement(50, 1, 2); }, VARIABLE_FIRST, "add intdomain value"},
    {"AddFloatDomainValueElement", [](E* e) { e->AddFloatDomainValueElement(50, 1, 2); }, VARIABLE_FIRST, "add floatdomain value"},
    {"AddDoubleDomainValueElement", [](E* e) { e->AddDoubleDomainValueElement(50, 1, 2); }, VARIABLE_FIRST, "add doubledomain value"},
    {"GetIntDomainValueElement", [](E* e) { e->GetIntDomainValueElement(50, 0); }, VARIABLE_FIRST, "get intdomain value"},
    {"GetFloatDomainValueElement/flag", [](E* e) { e->GetFloatDomainValueElement(50, 0, 0); }, VARIABLE_FIRST, "get floatdomain value"},
    {"GetDoubleDomainValueElement", [](E* e) { e->GetDoubleDomainValueElement(50, 0); }, VARIABLE_FIRST, "get doubledomain value"},
    {"AddStringValueElement", [](E* e) { e->AddStringValueElement(50, CopyText("a")); }, VARIABLE_FIRST, "add string value"},
    {"DepthDeleteStringTabValue", [](E* e) { e->DepthDeleteStringTabValue(50); }, VARIABLE_FIRST, "depth delete StringTab value"},
    {"AddEntityValueElement", [](E* e) { e->AddEntityValueElement(50, nullptr); }, VARIABLE_FIRST, "add entity value"},
    {"AddEntityValueElement/flag", [](E* e) { e->AddEntityValueElement(50, nullptr, 0); }, VARIABLE_ONLY, "add entity value"},
    {"AddEntityValueElements", [](E* e) { e->AddEntityValueElements(50, nullptr); }, VARIABLE_FIRST, "add entity value tab"},
    {"RemoveEntityValueElement", [](E* e) { e->RemoveEntityValueElement(50, nullptr); }, VARIABLE_FIRST, "rem entity value"},
    {"ClearEntityTabValues", [](E* e) { e->ClearEntityTabValues(50); }, VARIABLE_FIRST, "clea entity value"},
    {"AddDescValueSpecValueElement", [](E* e) { e->AddDescValueSpecValueElement(50, nullptr); }, VARIABLE_FIRST, "add descValueSpec value"},
    {"AddDescValueSpecValueElement/flag", [](E* e) { e->AddDescValueSpecValueElement(50, nullptr, 0); }, VARIABLE_ONLY, "add descValueSpec value"},
    {"AddDescValueSpecValueElements", [](E* e) { e->AddDescValueSpecValueElements(50, nullptr); }, VARIABLE_FIRST, "add descValueSpec value tab"},
    {"RemoveDescValueSpecValueElement", [](E* e) { e->RemoveDescValueSpecValueElement(50, nullptr); }, VARIABLE_FIRST, "rem descValueSpec value"},
    {"ClearDescValueSpecTabValues", [](E* e) { e->ClearDescValueSpecTabValues(50); }, VARIABLE_FIRST, "clear descValueSpec value"},
    // Number tables: constants alone, or the constant lookup.
    {"SetIntTabValue", [](E* e) { e->SetIntTabValue(50, nullptr); }, CONSTANT_ONLY, "set inttab value"},
    {"SetIntTabConstValue", [](E* e) { e->SetIntTabConstValue(50, nullptr); }, CONSTANT_LOOKUP, "set inttab value"},
    {"GetIntTabValue", [](E* e) { e->GetIntTabValue(50); }, CONSTANT_ONLY, "get inttab value"},
    {"GetIntTabConstValue", [](E* e) { e->GetIntTabConstValue(50); }, CONSTANT_LOOKUP, "get inttab value"},
    {"SetIntValueElement", [](E* e) { e->SetIntValueElement(50, 0, 1); }, CONSTANT_ONLY, "set inttab value"},
    {"SetIntConstValueElement", [](E* e) { e->SetIntConstValueElement(50, 0, 1); }, CONSTANT_LOOKUP, "set inttab value"},
    {"GetIntValueElement", [](E* e) { e->GetIntValueElement(50, 0); }, CONSTANT_ONLY, "get inttab value"},
    {"GetIntConstValueElement", [](E* e) { e->GetIntConstValueElement(50, 0); }, CONSTANT_LOOKUP, "get inttab value"},
    {"SetFloatTabValue", [](E* e) { e->SetFloatTabValue(50, nullptr); }, CONSTANT_ONLY, "set floattab value"},
    {"GetFloatTabConstValue", [](E* e) { e->GetFloatTabConstValue(50); }, CONSTANT_LOOKUP, "get floattab value"},
    {"SetFloatConstValueElement", [](E* e) { e->SetFloatConstValueElement(50, 0, 1); }, CONSTANT_LOOKUP, "set floattab value"},
    {"GetFloatValueElement", [](E* e) { e->GetFloatValueElement(50, 0); }, CONSTANT_ONLY, "get floattab value"},
    {"SetDoubleTabConstValue", [](E* e) { e->SetDoubleTabConstValue(50, nullptr); }, CONSTANT_LOOKUP, "set doubletab value"},
    {"GetDoubleTabValue", [](E* e) { e->GetDoubleTabValue(50); }, CONSTANT_ONLY, "get doubletab value"},
    {"SetDoubleValueElement", [](E* e) { e->SetDoubleValueElement(50, 0, 1); }, CONSTANT_ONLY, "set doubletab value"},
    {"GetDoubleConstValueElement", [](E* e) { e->GetDoubleConstValueElement(50, 0); }, CONSTANT_LOOKUP, "get doubletab value"},
    // The adding forms reach a variable first, and then add nothing (below);
    // clearing a float table reaches the variable and reports its type.
    {"ClearFloatTabValues", [](E* e) { e->ClearFloatTabValues(50); }, VARIABLE_FIRST, "clear float value"},
};

// googletest accepts only letters, digits and underscores in the name of a parameterised test and
// wants each name to be unique. The slash is therefore dropped: "SetIntDomainValue/flag" becomes
// SetIntDomainValueflag, which still differs from SetIntDomainValue. Two rows whose names differ
// in punctuation alone would collide.
INSTANTIATE_TEST_SUITE_P(EveryOperation, TableAccessLookupDeathTest, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) {
                             std::string name;
                             // The cast to unsigned char below is needed because isalnum is
                             // undefined for negative values, which a plain char may hold.
                             for (const char* p = info.param.operation; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// --- lookups that find nothing -----------------------------------------------------------------

using TableAccessDeathTest = TableAccess;

// Id 51 is a variable only, 52 a constant only, and 500 is neither. The banner tells which lookup
// gave up: the general reporter, the constant lookup's own or the variable lookup's own.
TEST_F(TableAccessDeathTest, AbsentDescriptorsAreReportedByTheLookupsOwnReporter)
{
    // Constants alone: a variable of that id is never considered.
    ZK_EXPECT_FATAL(e->SetIntTabValue(51, nullptr), zk_test::Banner("InexistantDescriptor"));
    // Reading an element looks among the constants alone, as setting the whole table does, so the
    // variable 51 counts as absent.
    ZK_EXPECT_FATAL(e->GetFloatValueElement(51, 0), zk_test::Banner("InexistantDescriptor"));
    // The same missing constant gives another banner here, because the Const form uses the
    // constant lookup with its own reporter. This is the visible difference between CONSTANT_ONLY
    // and CONSTANT_LOOKUP in the table above.
    ZK_EXPECT_FATAL(e->SetIntTabConstValue(51, nullptr), zk_test::Banner("InexistantConstantDescriptor"));
    // Beyond both position tables.
    ZK_EXPECT_FATAL(e->SetEntityTabValue(500, nullptr), zk_test::Banner("InexistantDescriptor"));
    // The flag forms of the element operations exist for variables only.
    ZK_EXPECT_FATAL(e->AddEntityValueElement(52, nullptr, 0), zk_test::Banner("InexistantVariableDescriptor"));
    // The flag is 1 here and 0 in the call before; its value has no bearing on the lookup, which
    // fails on the constant 52 either way.
    ZK_EXPECT_FATAL(e->AddDescValueSpecValueElement(52, nullptr, 1),
                    zk_test::Banner("InexistantVariableDescriptor"));
    // Clearing an entity table names the constant's operation apart.
    ZK_EXPECT_FATAL_REPORT(e->ClearEntityTabValues(52), "BadDescriptorValueType",
                           "\n!!! Erreur de type : opération  'clear entity value'");
}

// Adding a number tries the variables first, but number tables exist as constants. When the id
// names a variable, the call prints a line and returns, with no type report and no end of the run.
TEST_F(TableAccess, AddingNumbersToAVariableWritesALineAndAddsNothing)
{
    const struct {
        std::function<void()> add;
        // The full output is compared, so the line break inside the message and the one at its end
        // both count.
        const char* line;
    } cases[] = {
        {[&] { e->AddIntValueElement(51, 5); },
         "!!! Tentative AddIntValueElement sur descripteur variable : \n    classe IntTabConstantDescriptor non "
         "encore implémentée\n"},
        {[&] { e->AddFloatValueElement(50, 5); },
         "!!! Tentative AddFloatValueElement sur descripteur variable : \n    classe FloatTabConstantDescriptor "
         "non encore implémentée\n"},
        {[&] { e->AddDoubleValueElement(12, 5); },
         "!!! Tentative AddDoubleValueElement sur descripteur variable : \n    classe DoubleTabConstantDescriptor "
         "non encore implémentée\n"},
    };
    // Each call is captured by itself, so a missing or extra line is blamed on the right
    // operation.
    for (auto const& c : cases)
        EXPECT_EQ(zk_test::CaptureStdout(c.add), c.line);
    // The variables keep 0 although 5 was offered to each. Id 50 is read in both kinds, to show
    // that the call did not fall through from the variable to the constant of the same id.
    EXPECT_EQ(e->GetIntVarValue(51), 0);
    EXPECT_EQ(e->GetIntVarValue(50), 0);
    EXPECT_EQ(e->GetIntConstValue(50), 0);
    EXPECT_EQ(e->GetIntValue(12), 0);
}

// --- interval tables -------------------------------------------------------------------------------

TEST_F(TableAccess, IntervalElementsAreAppendedAndReadByIndex)
{
    // The same steps run on the constant 60 and the variable 61: the form without a flag finds
    // either kind by id, so both must behave alike.
    for (int id : {60, 61}) {
        // An element read from an empty interval table answers null and does not end the run, so
        // callers can walk the table until they meet null.
        EXPECT_EQ(e->GetIntDomainValueElement(id, 0), nullptr); // empty table
        e->AddIntDomainValueElement(id, 5, 9);
        e->AddIntDomainValueElement(id, 1, 2); // appended, not ordered
        // After the two additions the table holds (5, 9) then (1, 2). Index 0 gives low 5 and
        // index 1 gives low 1; sorting by lower bound would have swapped them.
        IntInterval* first = e->GetIntDomainValueElement(id, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->low, 5);
        EXPECT_EQ(e->GetIntDomainValueElement(id, 1, 0)->low, 1);
        EXPECT_EQ(e->GetIntDomainValueElement(id, 2), nullptr); // at the size
        // A negative index is answered like one past the end, with null. The number tables differ:
        // there a bad index is fatal.
        EXPECT_EQ(e->GetIntDomainValueElement(id, -1), nullptr);
    }
    // The bounds are halves, which float and double hold exactly, so the checks below can ask for
    // equality without a tolerance.
    e->AddFloatDomainValueElement(72, 0.5f, 1.5f);
    e->AddFloatDomainValueElement(74, 0.5f, 1.5f);
    e->AddDoubleDomainValueElement(73, 2.5, 3.5);
    e->AddDoubleDomainValueElement(75, 2.5, 3.5);
    EXPECT_EQ(e->GetFloatDomainValueElement(72, 0)->high, 1.5f);
    // The flag form on a variable gives the same element as the plain form does.
    EXPECT_EQ(e->GetFloatDomainValueElement(74, 0, 1)->high, 1.5f);
    EXPECT_EQ(e->GetDoubleDomainValueElement(73, 0, 0)->low, 2.5);
    EXPECT_EQ(e->GetDoubleDomainValueElement(75, 0)->low, 2.5);
    // Without a value table there is no element.
    e->SetIntDomainConstValue(60, nullptr);
    // Constant 60 still had two intervals before its table was set to null. Index 0 now gives null
    // as well, so a null answer does not tell an absent table from an index out of range.
    EXPECT_EQ(e->GetIntDomainValueElement(60, 0), nullptr);
}

// A setter takes the pointer itself, so the getters must return the same address and not an equal
// table. The new tables are not deleted here, since the descriptors take them over.
TEST_F(TableAccess, WholeTablesAreHandedOverAndReadAsHeld)
{
    auto* windows = new Tableau<IntInterval*>();
    windows->push_back(new IntInterval(1, 3));
    // The table is set through the general form, which finds the constant once no variable 60
    // turns up, and is then read through both the Const form and the general one. Both must reach
    // the same descriptor.
    e->SetIntDomainValue(60, windows);
    EXPECT_EQ(e->GetIntDomainConstValue(60), windows);
    EXPECT_EQ(e->GetIntDomainValue(60), windows);
    auto* delays = new Tableau<IntInterval*>();
    // An empty table is a proper value and is handed over like a filled one; it is not turned into
    // null.
    e->SetIntDomainVarValue(61, delays, 0);
    EXPECT_EQ(e->GetIntDomainVarValue(61, 0), delays);

    auto* tags = new Tableau<char*>();
    // The text is allocated with CopyText because it passes to the descriptor with its table, and
    // a literal could not be freed.
    tags->push_back(CopyText("a"));
    e->SetStringTabConstValue(62, tags);
    EXPECT_EQ(e->GetStringTabValue(62), tags);

    auto* crew = new Tableau<BasicEntity*>();
    crew->push_back(other);
    // The local is called crew, but it goes into the variable 65 and not into the constant 64 of
    // that name. The entity inside stays the fixture's, and TearDown deletes it.
    e->SetEntityTabValue(65, crew);
    EXPECT_EQ(e->GetEntityTabVarValue(65), crew);

    auto* rules = new Tableau<DescValueSpec*>();
    e->SetDescValueSpecTabValue(66, rules);
    EXPECT_EQ(e->GetDescValueSpecTabConstValue(66), rules);
    auto* filters = new Tableau<DescValueSpec*>();
    // The variable form with the flag sets, and the general form with the flag reads, so the
    // handover is shown to hold across the two ways in.
    e->SetDescValueSpecTabVarValue(67, filters, 0);
    EXPECT_EQ(e->GetDescValueSpecTabValue(67, 0), filters);
}

// The flag chooses whether a variable's hook runs, and a constant has none. The flag forms
// therefore do their work on a constant but print a notice that the last argument means nothing;
// on a variable they print nothing.
TEST_F(TableAccess, FlagFormsOnAConstantPrintTheirNotice)
{
    const struct {
        std::function<void()> call;
        // The notice names the id and the signature of the call. The setters print "SetValue" with
        // the type of the table, not their own name, and the expected texts follow that wording.
        // Each starts with a line break and has none at the end.
        std::string notice;
    } cases[] = {
        {[&] { e->GetIntDomainValue(60, 0); },
         "\n!!! attention !!! Accès à la valeur à un descripteur constant (id=60), avec "
         "GetIntDomainValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->GetIntDomainValue(61, 0); }, ""}, // a variable: no notice
        {[&] { e->SetIntDomainValue(60, new Tableau<IntInterval*>(), 1); },
         "\n!!! attention !!! Affectation de valeur à un descripteur constant (id=60), avec "
         "SetValue(DescriptorId, pIntIntervalTab*, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->GetFloatDomainValue(72, 1); },
         "\n!!! attention !!! Accès à la valeur à un descripteur constant (id=72), avec "
         "GetFloatDomainValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->SetDoubleDomainValue(73, new Tableau<DoubleInterval*>(), 0); },
         "\n!!! attention !!! Affectation de valeur à un descripteur constant (id=73), avec "
         "SetValue(DescriptorId, pDoubleIntervalTab*, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->GetStringTabValue(62, 0); },
         "\n!!! attention !!! Accès à la valeur à un descripteur constant (id=62), avec "
         "GetStringTabValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->SetStringTabValue(62, new Tableau<char*>(), 0); },
         "\n!!! attention !!! Affectation de valeur à un descripteur constant (id=62), avec "
         "SetValue(DescriptorId, pStringTab*, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->GetEntityTabValue(64, 0); },
         "\n!!! attention !!! Accès à la valeur à un descripteur constant (id=64), avec "
         "GetEntityTabValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->SetEntityTabValue(64, new Tableau<BasicEntity*>(), 0); },
         "\n!!! attention !!! Affectation de valeur à un descripteur constant (id=64), avec "
         "SetValue(DescriptorId, pEntityTab*, Boolean) : le troisième argument n'a pas de sens."},
        {[&] { e->GetDescValueSpecTabValue(66, 0); },
         "\n!!! attention !!! Accès à la valeur à un descripteur constant (id=66), avec "
         "GetDescValueSpecTabValue(DescriptorId, Boolean) : le second argument n'a pas de sens."},
        {[&] { e->GetDescValueSpecTabValue(67, 1); }, ""},
    };
    // Whole outputs are compared, so the two rows for the variables 61 and 67, with an empty
    // notice, fail if anything at all is printed. Constants get the notice with flag 0 as well as
    // with flag 1.
    for (auto const& c : cases)
        EXPECT_EQ(zk_test::CaptureStdout(c.call), c.notice);
}

// --- texts, entities, value specifications ---------------------------------------------------------

TEST_F(TableAccess, TextsAreTakenOverAndDepthDeleted)
{
    // Runs the same life cycle on the constant 62 and the variable 63.
    for (int id : {62, 63}) {
        e->AddStringValueElement(id, CopyText("a"));
        // This is a second allocation with the same letters, so a size of 1 shows that texts are
        // compared by content and not by address.
        e->AddStringValueElement(id, CopyText("a")); // held: not added again
        EXPECT_EQ(e->GetStringTabValue(id)->size(), 1);
        e->DepthDeleteStringTabValue(id);
        // Deep deletion leaves no table at all, unlike the clearing of an entity or specification
        // table, which leaves an empty one. Code that reads the table afterwards must allow for
        // null.
        EXPECT_EQ(e->GetStringTabValue(id), nullptr);
        e->AddStringValueElement(id, CopyText("b"));
        // Adding to a missing table makes a new one. Its size of 1 shows that the earlier "a" did
        // not come back.
        ASSERT_EQ(e->GetStringTabValue(id)->size(), 1);
        EXPECT_STREQ((*e->GetStringTabValue(id))[0], "b");
    }
    // A value table that is also the default gives up its role only.
    auto* shared = static_cast<StringTabConstantDescriptor*>(e->GetConstantDescriptor(62));
    // From here on value and default are one and the same table, so the "c" added through the
    // value is also seen in the default.
    shared->SetToDefaultValue();
    e->AddStringValueElement(62, CopyText("c"));
    e->DepthDeleteStringTabValue(62);
    // The value is gone but the shared table is not: had it been deleted, the default read below
    // would point to freed memory. It still holds its single text "c".
    EXPECT_EQ(e->GetStringTabValue(62), nullptr);
    ASSERT_EQ(shared->GetDefaultValue()->size(), 1);
    EXPECT_STREQ((*shared->GetDefaultValue())[0], "c");
}

TEST_F(TableAccess, EntitiesAreAddedOnceToConstantsAndVariables)
{
    // Runs the same steps on the constant 64 and the variable 65; in both an entity is held at
    // most once, so the second addition leaves the size at 1.
    for (int id : {64, 65}) {
        e->AddEntityValueElement(id, other);
        e->AddEntityValueElement(id, other);
        EXPECT_EQ(e->GetEntityTabValue(id)->size(), 1);
        e->RemoveEntityValueElement(id, other);
        // Removing the last entity leaves an empty table rather than null, so the caller can go on
        // using the pointer it reads.
        EXPECT_TRUE(e->GetEntityTabValue(id)->empty());
        Tableau<BasicEntity*> more;
        more.push_back(other);
        more.push_back(e);
        // more is a local that dies at the end of each pass, so its elements must be copied over
        // one by one. This is unlike SetEntityTabValue, which keeps the table it is given.
        e->AddEntityValueElements(id, &more);
        // Two entities are held: other, which was removed just before and so counts as new, and e
        // itself, which may stand in its own table.
        EXPECT_EQ(e->GetEntityTabValue(id)->size(), 2);
        e->ClearEntityTabValues(id);
        EXPECT_TRUE(e->GetEntityTabValue(id)->empty());
    }
    // The flag form finds variables alone, so it stands outside the loop: on the constant 64 it
    // would report a missing variable. The clearing at the end of the loop left the table empty,
    // hence the size of 1.
    e->AddEntityValueElement(65, other, 0);
    EXPECT_EQ(e->GetEntityTabVarValue(65)->size(), 1);
}

// Constant and variable differ here: the constant 66 appends a specification each time, and the
// variable 67 holds it once. Code that counts on distinct entries cannot rely on this for
// constants.
TEST_F(TableAccess, SpecificationsAreAddedTwiceToTheConstantOnceToTheVariable)
{
    e->AddDescValueSpecValueElement(66, s1);
    e->AddDescValueSpecValueElement(66, s1);
    EXPECT_EQ(e->GetDescValueSpecTabValue(66)->size(), 2);
    e->AddDescValueSpecValueElement(67, s1);
    // The flag form obeys the rule against duplicates too, so mixing it with the plain form still
    // leaves one entry.
    e->AddDescValueSpecValueElement(67, s1, 0);
    EXPECT_EQ(e->GetDescValueSpecTabValue(67)->size(), 1);
    Tableau<DescValueSpec*> more;
    more.push_back(s1);
    e->AddDescValueSpecValueElements(66, &more);
    // Adding a whole table follows the same rule as adding one element: 66 goes from two entries
    // to three, while 67 stays at one because it already holds s1.
    e->AddDescValueSpecValueElements(67, &more);
    EXPECT_EQ(e->GetDescValueSpecTabValue(66)->size(), 3);
    EXPECT_EQ(e->GetDescValueSpecTabValue(67)->size(), 1);
    // Removal takes out one occurrence, not each equal one: 66 falls from three to two, while 67,
    // which had one, becomes empty.
    e->RemoveDescValueSpecValueElement(66, s1);
    e->RemoveDescValueSpecValueElement(67, s1);
    EXPECT_EQ(e->GetDescValueSpecTabValue(66)->size(), 2);
    EXPECT_TRUE(e->GetDescValueSpecTabValue(67)->empty());
    // Two entries with the same address are cleared at once, and s1 is deleted later by the
    // fixture. Clearing must therefore drop the pointers without deleting what they point to.
    e->ClearDescValueSpecTabValues(66);
    EXPECT_TRUE(e->GetDescValueSpecTabValue(66)->empty());
}

// --- number tables -----------------------------------------------------------------------------------

TEST_F(TableAccess, NumbersAreAddedWrittenAndRead)
{
    // A number table starts as null and not as an empty table; the first added number creates it.
    EXPECT_EQ(e->GetIntTabValue(68), nullptr);
    e->AddIntValueElement(68, 3);
    e->AddIntValueElement(68, 4);
    // Writing by index needs an element that is already there. The table goes from {3, 4} to {3,
    // 42}, and the write to index 0 below makes it {7, 42}.
    e->SetIntValueElement(68, 1, 42);
    EXPECT_EQ(e->GetIntValueElement(68, 1), 42);
    EXPECT_EQ(e->GetIntConstValueElement(68, 0), 3);
    e->SetIntConstValueElement(68, 0, 7);
    // Overwriting does not change the length: after two additions and two writes there are still
    // two numbers.
    EXPECT_EQ(e->GetIntTabConstValue(68)->size(), 2);
    EXPECT_EQ((*e->GetIntTabValue(68))[0], 7);

    e->AddFloatValueElement(69, 0.5f);
    // The float and double parts write through one form and read through the other, so the general
    // and the Const forms must reach the same table.
    e->SetFloatValueElement(69, 0, 1.5f);
    EXPECT_EQ(e->GetFloatConstValueElement(69, 0), 1.5f);
    e->AddDoubleValueElement(70, 0.25);
    e->SetDoubleConstValueElement(70, 0, 2.25);
    EXPECT_EQ(e->GetDoubleValueElement(70, 0), 2.25);

    auto* loads = new Tableau<float>();
    loads->push_back(9.5f);
    // This replaces the table that held 1.5. As with the other kinds, the pointer is taken over
    // and must be the one read back.
    e->SetFloatTabConstValue(69, loads);
    EXPECT_EQ(e->GetFloatTabValue(69), loads);
    auto* weights = new Tableau<double>();
    e->SetDoubleTabValue(70, weights);
    EXPECT_EQ(e->GetDoubleTabConstValue(70), weights);
    auto* counts = new Tableau<int>();
    // An empty table replaces {7, 42}; reading back the same address shows that the old numbers
    // were not merged into it.
    e->SetIntTabValue(68, counts);
    EXPECT_EQ(e->GetIntTabValue(68), counts);
}

TEST_F(TableAccessDeathTest, ClearedFloatTableHasNoElementToRead)
{
    e->AddFloatValueElement(69, 0.5f);
    // Clearing works on the constant 69 because no variable has that id. The table stays in place
    // with size 0, so the check below can ask it whether it is empty.
    e->ClearFloatTabValues(69);
    EXPECT_TRUE(e->GetFloatTabValue(69)->empty());
    // Index 0 equals the size, so it is already out of range. Number elements are returned by
    // value, with no null to stand for "absent", and the read ends the run where an interval read
    // would have answered null.
    ZK_EXPECT_FATAL_REPORT(e->GetFloatValueElement(69, 0), "TabIndexOutOfRange",
                           "\n!!! Dans 'FloatTabConstantDescriptor::GetFloatValueElement', accès à l'indice 0");
}

} // namespace table_access_test
