/*
 * Tests four entity classes that describe what an operation needs: its operated objects, its
 * operation class, its performers and its resources. Attributes are read and written by number, so
 * the numbers, their order and their defaults are what is being pinned down. Some writes must
 * carry over to a second attribute, such as a class id and the matching class name, and the tests
 * write one side and read the other. Construction traces depend on a global flag that is raised
 * just around each construction, and the last test expects the run to end with a report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity/resources/Specifications.h"
#include "kernel/attributes/ConstantDescriptor.h"
#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/VariableDescriptor.h"
#include "kernel/registry/CoreTypes.h"
#include "support/PlanWorld.h"
#include "support/Report.h"

using zk_test::PlanWorld;

namespace {

class SpecificationClasses : public ::testing::Test {
protected:
    PlanWorld world;

    // The ids of the attributes an entity carries beyond a plain kernel
    // entity's, constants then variables, with a "p" after a private one.
    static std::vector<std::string> Attributes(Entity* e)
    {
        // A plain entity serves as the yardstick: its table sizes are the indexes where the extra
        // attributes of e begin. This relies on the inherited descriptors coming first in each
        // table. With three inherited constants, say, listing would start at index 3.
        Entity plain;
        std::vector<std::string> ids;
        Tableau<ConstantDescriptor*> constants = e->ConstantDescriptorTab();
        for (int i = plain.ConstantDescriptorTab().size(); i < constants.size(); ++i)
            ids.push_back(std::to_string(constants[i]->ClassSymbol()) + (constants[i]->IsPrivate() ? "p" : ""));
        Tableau<VariableDescriptor*> variables = e->VariableDescriptorTab();
        for (int i = plain.VariableDescriptorTab().size(); i < variables.size(); ++i)
            ids.push_back(std::to_string(variables[i]->ClassSymbol()) + (variables[i]->IsPrivate() ? "p" : ""));
        return ids;
    }
};

TEST_F(SpecificationClasses, EachClassCarriesItsAttributesInOrder)
{
    struct Case {
        const char* name;
        Entity* spec;
        int classId;
        std::vector<std::string> attributes;
    };
    // Privacy goes with the class as well as the number: 163 is private for operated objects and
    // performers but public for operations. A descriptor that is added, moved or changes privacy
    // alters these lists.
    const Case cases[] = {
        {"operated objects", new OperatedObjectSpecification(), 61,
         {"73", "35", "97", "96", "42p", "66p", "167", "168", "169", "218", "163p", "192p", "154p"}},
        {"operation", new OperationSpecification(), 62, {"42p", "163", "228p", "154p", "224", "213", "214"}},
        {"performers", new PerformerSpecification(), 63,
         {"80", "35", "97", "96", "42p", "167", "168", "218", "163p", "154p"}},
        {"operation resources", new OperationResourceSpecification(), 64,
         {"91", "35", "97", "96", "84", "42p", "167", "168", "218"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.spec->ClassId(), c.classId);
        EXPECT_EQ(Attributes(c.spec), c.attributes);
    }
    auto* objects = static_cast<Entity*>(cases[0].spec);
    EXPECT_EQ(objects->GetIntConstValue(97), 1);
    EXPECT_EQ(objects->GetIntConstValue(96), 1);
    EXPECT_EQ(objects->GetIntConstValue(35), 1);
    // -9 stands for no class id yet; an unknown class name gives the same value in a later test.
    EXPECT_EQ(objects->GetIntVarValue(167), -9);
    EXPECT_EQ(objects->GetEntitySpecConstValue(73)->ClassName(), std::string("objectEntitySpec"));
    EXPECT_EQ(cases[1].spec->GetIntVarValue(213), -9);
}

TEST_F(SpecificationClasses, ConstructionTraces)
{
    // After the kernel entity's own lines.
    g_ZK_TraceNewDelMode = 1;
    OperatedObjectSpecification* objects = nullptr;
    std::string out = zk_test::CaptureStdout([&] { objects = new OperatedObjectSpecification(); });
    g_ZK_TraceNewDelMode = 0;
    // The expected lines contain the object's address, so they can only be put together once the
    // construction has run.
    std::string start = "\n+construction de l'OperatedObjectSpecification " + zk_test::Address(objects);
    std::string end = "\n+fin construction de l'OperatedObjectSpecification " + zk_test::Address(objects) + "\n";
    EXPECT_NE(out.find(start), std::string::npos) << out;
    // This has to stop the test when the output is too short: the unsigned subtraction below would
    // wrap round and substr would throw.
    ASSERT_GE(out.size(), end.size());
    // The closing line must be the very last output, whereas the opening line may follow other
    // text and is only searched for.
    EXPECT_EQ(out.substr(out.size() - end.size()), end);

    struct Case {
        const char* name;
        std::function<Entity*()> make;
        std::string (*line)(Entity*);
    };
    // The wording differs by class and is matched exactly: performers print the instance name
    // instead of the address, and operation resources have no space before the address.
    const Case cases[] = {
        {"operation", [] { return (Entity*)new OperationSpecification(); },
         [](Entity* e) { return "\n+Construction de l'OperationSpecification " + zk_test::Address(e); }},
        {"performers", [] { return (Entity*)new PerformerSpecification(); },
         [](Entity* e) { return std::string("\n+Construction de la PerformerSpecification ") + e->InstanceName(); }},
        {"operation resources", [] { return (Entity*)new OperationResourceSpecification(); },
         [](Entity* e) { return "\n+Construction de l'OperationResourceSpecification" + zk_test::Address(e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* spec = nullptr;
        g_ZK_TraceNewDelMode = 1;
        out = zk_test::CaptureStdout([&] { spec = c.make(); });
        // The flag is global, so it is lowered at once to keep later constructions from printing.
        g_ZK_TraceNewDelMode = 0;
        EXPECT_NE(out.find(c.line(spec)), std::string::npos) << out;
    }
}

// Each write goes through the attribute's link to its partner: id 12 gives the name
// primitiveActivity, and the name operatedObject gives id 105. An unknown name is kept as written
// while the id falls back to -9, so no stale 105 remains.
TEST_F(SpecificationClasses, ReferenceClassIdAndNameKeepInStep)
{
    auto* performers = new PerformerSpecification();
    performers->SetIntVarValue(167, 12);
    EXPECT_EQ(std::string(performers->GetStringVarValue(168)), "primitiveActivity");
    performers->SetStringVarValue(168, "operatedObject");
    EXPECT_EQ(performers->GetIntVarValue(167), 105);
    performers->SetStringVarValue(168, "noSuchClass");
    EXPECT_EQ(performers->GetIntVarValue(167), -9);
    EXPECT_EQ(std::string(performers->GetStringVarValue(168)), "noSuchClass");
}

TEST_F(SpecificationClasses, OperationClassIdAndNameKeepInStepAndTheNameIsLookedUpOnce)
{
    auto* operation = new OperationSpecification();
    operation->SetIntVarValue(213, 71);
    EXPECT_EQ(std::string(operation->GetStringVarValue(214)), "operation");
    EXPECT_EQ(operation->GetOperationClassId(), 71);

    auto* named = new OperationSpecification();
    // Written without the monitor, as a new operation class name on a
    // primitive writes it: only the name is known.
    named->SetStringVarValue(214, "timeGranulatedOperation", 0);
    // Must be read before GetOperationClassId, which finds 75 from the name and stores it in 213,
    // as the last check shows.
    EXPECT_EQ(named->GetIntVarValue(213), -9);
    EXPECT_EQ(named->GetOperationClassId(), 75);
    EXPECT_EQ(named->GetIntVarValue(213), 75);
}

TEST_F(SpecificationClasses, TheReferentEntityGoesToTheEntitySpecification)
{
    auto* objects = new OperatedObjectSpecification();
    Activity* a = PlanWorld::New<PrimitiveActivity>("a");
    objects->SetEntityVarValue(169, a);
    // A single write to 169 is visible in two places: in the entity specification held by constant
    // 73 and in 169 itself.
    EXPECT_EQ(objects->GetEntitySpecConstValue(73)->ReferentEntity(), a);
    EXPECT_EQ(objects->GetBasicEntityVarValue(169), a);
}

TEST_F(SpecificationClasses, ANonVoidDevelopmentIsImpliedByAnyoneOrSetsWithAPositiveCount)
{
    struct Case {
        int mode;
        int count;
        int implied;
    };
    // Both conditions are needed: ANYONE with count 1 gives 1 but with count 0 gives 0, and MAX
    // gives 0 even with count 3.
    const Case cases[] = {{ANYONE, 1, 1}, {ANYONE, 0, 0}, {SETS, 2, 1}, {SETS, 0, 0},
                          {MAX, 3, 0},    {ALL, 3, 0},    {DISJ, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.count));
        auto* objects = new OperatedObjectSpecification();
        auto* performers = new PerformerSpecification();
        for (Entity* s : {(Entity*)objects, (Entity*)performers}) {
            s->SetIntConstValue(97, c.mode);
            s->SetIntConstValue(96, c.count);
        }
        EXPECT_EQ(objects->ImpliesNonVoidDeveloppedList(), c.implied);
        EXPECT_EQ(performers->ImpliesNonVoidDeveloppedList(), c.implied);
    }
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others, hence a separate class
// name for the same fixture.
class SpecificationClassesDeathTest : public SpecificationClasses {};

TEST_F(SpecificationClassesDeathTest, AnOperationSpecificationWithoutAUsableClassEndsTheRun)
{
    ZK_EXPECT_FATAL_REPORT(
        {
            auto* operation = new OperationSpecification();
            operation->GetOperationClassId();
        },
        "NoInformationForOperationClass", "'.\nPas de nom de classe fourni.");
    // The name is written without the monitor, so the failing lookup happens inside
    // GetOperationClassId and the report quotes the name. In the case above no name was given, and
    // the report says so instead.
    ZK_EXPECT_FATAL_REPORT(
        {
            auto* operation = new OperationSpecification();
            operation->SetStringVarValue(214, "noSuchOperation", 0);
            operation->GetOperationClassId();
        },
        "NoInformationForOperationClass", "('noSuchOperation')");
}

} // namespace
