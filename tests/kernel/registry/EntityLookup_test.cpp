// Lookups of entities by class and by name, selection from tables, the
// common element of several trees and the list of a class's instances, over
// the plant; their -9 and null answers and the reports of misuse.

#include <functional>
#include <memory>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/StructureQueryFixture_test.h"

using namespace zk_test;

namespace {

constexpr int SIZE = 40;  // int constant of the gauges
constexpr int COUNT = 41; // int variable of the gauges

// A model class with descriptors: an int constant and an int variable.
class Gauge : public DescriptedEntity {
public:
    Gauge(const char* name, int size, int count)
    {
        SetMetaClass(GAUGE);
        AddInstanceToClass();
        AddConstantDescriptor(new IntConstantDescriptor(SIZE, const_cast<char*>("size")));
        AddVariableDescriptor(new IntVariableDescriptor(COUNT, "count"));
        SetInstanceName(name);
        SetIntConstValue(SIZE, size);
        SetIntVarValue(COUNT, count);
    }
};

// Owns a new table that a lookup answered.
std::vector<BasicEntity*> Taken(Tableau<BasicEntity*>* t)
{
    std::unique_ptr<Tableau<BasicEntity*>> owned(t);
    return t != nullptr ? Items(*t) : std::vector<BasicEntity*>{};
}

Tableau<BasicEntity*> TableOf(std::initializer_list<BasicEntity*> items)
{
    Tableau<BasicEntity*> t;
    for (BasicEntity* e : items)
        t.push_back(e);
    return t;
}

} // namespace

// --- entities of a class ----------------------------------------------------------------------

// The death tests of Plant, run apart without leak checking.
using PlantDeathTest = Plant;

TEST_F(PlantDeathTest, EntityListsAreTheInstanceTablesThemselves)
{
    ASSERT_EQ(GetEntityList(LATHE), &GetMetaClass(LATHE)->InstanceTab());
    EXPECT_EQ(Items(*GetEntityList(LATHE)), (std::vector<BasicEntity*>{A, M}));
    EXPECT_EQ(Items(*GetEntityList(MACHINE)), (std::vector<BasicEntity*>{A, B, M}));
    // A kernel class keeps no table: empty, not null.
    ASSERT_NE(GetEntityList(1), nullptr);
    EXPECT_TRUE(GetEntityList(1)->empty());
    EXPECT_EQ(GetEntityList(15), nullptr);
    EXPECT_EQ(GetEntityList(1000), nullptr);
    ZK_EXPECT_FATAL(GetEntityList(-1), "============== BadEntityClassSpecification ==============\n!!! Tentative "
                                       "d'acces à une métaclasse dont le symbole n'a pas pu être déterminé."
                                       "\n    Le service qui effectue cette tentative est 'GetEntityList'");
}

TEST_F(Plant, CountsOfAClass)
{
    BasicEntity* passing = Named(STRANGER, "passing");
    delete passing;
    std::vector<std::pair<const char*, std::function<int()>>> queries = {
        {"lathes", [] { return GetNumberOfEntities(LATHE); }},
        {"machines", [] { return GetNumberOfEntities(MACHINE); }},
        {"descripted entities (no table)", [] { return GetNumberOfEntities(1); }},
        {"strangers", [] { return GetNumberOfEntities(STRANGER); }},
        {"empty slot", [] { return GetNumberOfEntities(15); }},
        {"beyond the registry", [] { return GetNumberOfEntities(1000); }},
        {"negative", [] { return GetNumberOfEntities(-2); }},
        {"stranger creations", [] { return GetEntityCreations(STRANGER); }},
        {"stranger deletions", [] { return GetEntityDeletions(STRANGER); }},
        {"lathe creations", [] { return GetEntityCreations(LATHE); }},
        {"lathe deletions", [] { return GetEntityDeletions(LATHE); }},
        {"creations of an empty slot", [] { return GetEntityCreations(15); }},
        {"deletions of an empty slot", [] { return GetEntityDeletions(15); }},
    };
    std::vector<int> expected = {2, 3, 0, 0, -9, -9, -9, 1, 1, 2, 0, -9, -9};
    for (size_t i = 0; i < queries.size(); ++i)
        EXPECT_EQ(queries[i].second(), expected[i]) << queries[i].first;
}

TEST_F(PlantDeathTest, CountersOutsideTheRegistryEndTheRun)
{
    ZK_EXPECT_FATAL(GetEntityCreations(1000), "============== TabIndexOutOfRange ==============\n!!! Dans ' "
                                              "GetEntityCreations', accès à l'indice 1000");
    ZK_EXPECT_FATAL(GetEntityDeletions(-1), "============== TabIndexOutOfRange ==============\n!!! Dans ' "
                                            "GetEntityDeletions', accès à l'indice -1");
}

TEST_F(PlantDeathTest, FirstEntityOfAClass)
{
    EXPECT_EQ(GetFirstBasicEntity(MACHINE), A);
    EXPECT_EQ(GetFirstBasicEntity(DRILL), B);
    // A class without instance: null, with a warning under "-Warn" only.
    std::string quiet = CaptureStdout([] { EXPECT_EQ(GetFirstBasicEntity(STRANGER), nullptr); });
    EXPECT_EQ(quiet, "");
    g_ZK_TraceWarnings = 1;
    std::string warned = CaptureStdout([] { EXPECT_EQ(GetFirstBasicEntity(STRANGER), nullptr); });
    g_ZK_TraceWarnings = 0;
    EXPECT_EQ(warned, "\n!!! Attention : recherche d'une entité par son symbole de classe (30), "
                      "\nalors que la liste des entités pour cette classe est vide."
                      "\n    Soit aucune instance de cette classe n'a encore été créée,"
                      "\n    soit il s'agit de la classe Entity ou une de ses classes ascendantes. !!!\n");
    ZK_EXPECT_FATAL(GetFirstBasicEntity(15), "============== UnknownEntityClass ==============\n!!! Tentative "
                                             "d'acces à une métaclasse à partir du symbole 15");
    ZK_EXPECT_FATAL_REPORT(GetFirstBasicEntity(-1), "UnknownEntityClass",
        "Le service qui effectue cette tentative est 'GetFirstBasicEntity'");
    ZK_EXPECT_FATAL(GetFirstBasicEntity(1000), "============== UnknownEntityClass ==============");
}

TEST_F(Plant, FirstEntityBearingAnIntValue)
{
    Gauge* g1 = new Gauge("g1", 5, 1);
    Gauge* g2 = new Gauge("g2", 7, 3);
    Gauge* g3 = new Gauge("g3", 7, 1);
    EXPECT_EQ(GetFirstDescriptedEntity(GAUGE), g1);
    struct Case {
        const char* query;
        std::function<DescriptedEntity*()> run;
        DescriptedEntity* expected;
    };
    std::vector<Case> cases = {
        {"constant size 7", [] { return GetFirstEntityOnDescIntConstValue(GAUGE, SIZE, 7); }, g2},
        {"constant size 5", [] { return GetFirstEntityOnDescIntConstValue(GAUGE, SIZE, 5); }, g1},
        {"constant size 9", [] { return GetFirstEntityOnDescIntConstValue(GAUGE, SIZE, 9); }, nullptr},
        {"variable count 1", [] { return GetFirstEntityOnDescIntVarValue(GAUGE, COUNT, 1); }, g1},
        {"variable count 3", [] { return GetFirstEntityOnDescIntVarValue(GAUGE, COUNT, 3); }, g2},
        {"variable count 4", [] { return GetFirstEntityOnDescIntVarValue(GAUGE, COUNT, 4); }, nullptr},
        {"size 7, read as a constant", [] { return GetFirstEntityOnDescIntValue(GAUGE, SIZE, 7); }, g2},
        {"count 1, read as a variable", [] { return GetFirstEntityOnDescIntValue(GAUGE, COUNT, 1); }, g1},
        {"empty slot", [] { return GetFirstEntityOnDescIntConstValue(15, SIZE, 7); }, nullptr},
        {"beyond the registry", [] { return GetFirstEntityOnDescIntVarValue(1000, COUNT, 1); }, nullptr},
        {"beyond the registry, either kind", [] { return GetFirstEntityOnDescIntValue(1000, SIZE, 7); }, nullptr},
        {"class without instance", [] { return GetFirstEntityOnDescIntValue(STRANGER, SIZE, 7); }, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.query;
    (void)g3;
}

TEST_F(PlantDeathTest, IntValueLookupsReportMisuse)
{
    new Gauge("g1", 5, 1);
    // Each form on a negative class symbol: the class list it asks for is refused.
    const std::pair<const char*, std::function<void()>> badClass[] = {
        {"constant", [] { GetFirstEntityOnDescIntConstValue(-1, SIZE, 5); }},
        {"variable", [] { GetFirstEntityOnDescIntVarValue(-1, COUNT, 1); }},
        {"either kind", [] { GetFirstEntityOnDescIntValue(-1, SIZE, 5); }},
    };
    for (const auto& c : badClass) {
        SCOPED_TRACE(c.first);
        ZK_EXPECT_FATAL_REPORT(c.second(), "BadEntityClassSpecification",
                               "Le service qui effectue cette tentative est 'GetEntityList'");
    }
    // The first gauge has neither a constant nor a variable 99.
    ZK_EXPECT_FATAL(GetFirstEntityOnDescIntValue(GAUGE, 99, 1),
                    "============== InexistantDescriptor ==============\n!!! Tentative d'accès à un descripteur de "
                    "classe : 99\n    sur l'entité 'g1'");
    // The first machine is a basic entity: it bears no descriptor.
    ZK_EXPECT_FATAL(GetFirstEntityOnDescIntValue(MACHINE, SIZE, 1),
                    "============== InexistantDescriptor ==============\n!!! Tentative d'accès à un descripteur de "
                    "classe : 40\n    sur l'entité 'A'");
}

TEST_F(PlantDeathTest, FreeEntitiesHaveNoSuperEntityAndNoSet)
{
    EXPECT_EQ(Taken(GetFreeEntityList(MACHINE)), (std::vector<BasicEntity*>{}));
    EXPECT_EQ(Taken(GetFreeEntityList(WORKSHOP)), (std::vector<BasicEntity*>{W}));
    EXPECT_EQ(Taken(GetFreeEntityList()), (std::vector<BasicEntity*>{W}));
    BasicEntity* spare = Named(LINE, "spare");
    BasicEntity* idle = Named(MINI_LATHE, "idle");
    EXPECT_EQ(Taken(GetFreeEntityList(LINE)), (std::vector<BasicEntity*>{spare}));
    EXPECT_EQ(Taken(GetFreeEntityList(MACHINE)), (std::vector<BasicEntity*>{idle}));
    // Classes in increasing symbol; idle, listed by machine, lathe and
    // miniLathe, is taken once, where first met.
    EXPECT_EQ(Taken(GetFreeEntityList()), (std::vector<BasicEntity*>{idle, spare, W}));
    EXPECT_EQ(GetNumberOfFreeEntities(LINE), 1);
    EXPECT_EQ(GetNumberOfFreeEntities(LATHE), 1);
    EXPECT_EQ(GetNumberOfFreeEntities(TOOL), 0);
    EXPECT_EQ(GetNumberOfFreeEntities(15), -9);
    EXPECT_EQ(GetNumberOfFreeEntities(1000), -9);
    EXPECT_EQ(GetFreeEntityList(15), nullptr);
    EXPECT_EQ(GetFreeEntityList(1000), nullptr);
    ZK_EXPECT_FATAL(GetFreeEntityList(-1), "============== BadEntityClassSpecification ==============\n!!! Tentative "
                                           "d'acces à une métaclasse dont le symbole n'a pas pu être déterminé."
                                           "\n    Le service qui effectue cette tentative est 'GetFreeEntityList'");
}

// --- entities by name -----------------------------------------------------------------------------

TEST_F(Plant, NamedEntityFromTheHighestClass)
{
    BasicEntity* twinLathe = Named(LATHE, "twin");
    BasicEntity* twinDrill = Named(DRILL, "twin");
    BasicEntity* twinLathe2 = Named(LATHE, "twin");
    struct Case {
        const char* query;
        std::function<BasicEntity*()> run;
        BasicEntity* expected;
    };
    std::vector<Case> cases = {
        {"twin: the drill, of the highest class", [] { return GetNamedEntity("twin"); }, twinDrill},
        {"twin, empty class name", [] { return GetNamedEntity("", "twin"); }, twinDrill},
        {"twin among machines: the first in table order", [] { return GetNamedEntity("machine", "twin"); },
         twinLathe},
        {"twin among lathes", [] { return GetNamedEntity("lathe", "twin"); }, twinLathe},
        {"twin among drills", [] { return GetNamedEntity("drill", "twin"); }, twinDrill},
        {"twin of class machine", [] { return GetNamedEntity(MACHINE, "twin"); }, twinLathe},
        {"twin of class drill", [] { return GetNamedEntity(DRILL, "twin"); }, twinDrill},
        {"twin among tools", [] { return GetNamedEntity("tool", "twin"); }, nullptr},
        // M is listed by machine, lathe and miniLathe: found, itself.
        {"M", [] { return GetNamedEntity("M"); }, M},
        {"M of class lathe", [] { return GetNamedEntity(LATHE, "M"); }, M},
        {"c1", [] { return GetNamedEntity("c1"); }, c1},
        {"nobody", [] { return GetNamedEntity("nobody"); }, nullptr},
        {"nobody among lathes", [] { return GetNamedEntity("lathe", "nobody"); }, nullptr},
        {"nobody of class lathe", [] { return GetNamedEntity(LATHE, "nobody"); }, nullptr},
        {"names compare exactly", [] { return GetNamedEntity("TWIN"); }, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.query;
    (void)twinLathe2;
}

TEST_F(PlantDeathTest, NamedEntityMisuseEndsTheRun)
{
    const char* service = "\n    Le service qui effectue cette tentative est ";
    ZK_EXPECT_FATAL(GetNamedEntity("crane", "x"), std::string("============== BadEntityClassSpecification "
                                                              "==============") +
                                                      "\n!!! Tentative d'acces à une métaclasse dont le symbole "
                                                      "n'a pas pu être déterminé." +
                                                      service + "'GetNamedEntity(crane)'");
    ZK_EXPECT_FATAL(GetNamedEntity(-1, "x"), std::string("============== BadEntityClassSpecification "
                                                         "==============") +
                                                 "\n!!! Tentative d'acces à une métaclasse dont le symbole n'a "
                                                 "pas pu être déterminé." +
                                                 service + "'GetNamedEntity(x)'");
    ZK_EXPECT_FATAL(GetNamedEntity(15, "x"), std::string("============== UnknownEntityClass ==============") +
                                                 "\n!!! Tentative d'acces à une métaclasse à partir du symbole 15"
                                                 "\n    alors qu'aucune classe ne possède ce symbole. " +
                                                 service + "'GetNamedEntity(x)'");
    ZK_EXPECT_FATAL_REPORT(GetNamedEntity(1000, "x"), "UnknownEntityClass",
        std::string("\n!!! Tentative d'acces à une métaclasse à partir "
        "du symbole 1000") +
        "\n    alors qu'aucune classe ne possède ce symbole. " +
        service + "'GetNamedEntity(x)'");
}

TEST(EntityLookup, NamedEntityWithOnlyTheKernelClassesIsNull)
{
    Z_InstallMetaClasses();
    ASSERT_LT(gMetaClassTab.size(), 4);
    EXPECT_EQ(GetNamedEntity("entity_1"), nullptr);
    EXPECT_EQ(GetNamedEntity("", "entity_1"), nullptr);
}

// --- selection and comparison --------------------------------------------------------------------

TEST_F(Plant, SelectionOfOneEntity)
{
    struct Case {
        const char* query;
        Tableau<BasicEntity*> t;
        int k;
        const char* mode;
        BasicEntity* expected;
    };
    std::vector<Case> cases = {
        {"lathe itself", TableOf({A, B, M, c1}), LATHE, "itself", A},
        {"miniLathe itself", TableOf({A, B, M, c1}), MINI_LATHE, "itself", M},
        {"itself ignores classes below", TableOf({M, A}), LATHE, "itself", A},
        {"itself: no machine of that very class", TableOf({A, B, M}), MACHINE, "itself", nullptr},
        {"other mode: an ancestor class of k, first in t", TableOf({B, A, M}), MINI_LATHE, "any", A},
        {"other mode: the exact class", TableOf({B, A}), LATHE, "up", A},
        {"other mode: not a class below k", TableOf({M, B}), LATHE, "up", nullptr},
        {"other mode: machines are not below machine", TableOf({A, B}), MACHINE, "", nullptr},
        {"empty table", TableOf({}), LATHE, "itself", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectBasicEntity(c.t, c.k, c.mode), c.expected) << c.query;
}

TEST_F(Plant, SelectionOfEntities)
{
    struct Case {
        const char* query;
        Tableau<BasicEntity*> t;
        int k;
        const char* mode;
        std::vector<BasicEntity*> expected;
    };
    std::vector<Case> cases = {
        {"lathe itself", TableOf({A, B, M, c1}), LATHE, "itself", {A}},
        {"lathe and below", TableOf({A, B, M, c1}), LATHE, "below", {A, M}},
        {"machine and below", TableOf({c1, A, B, M}), MACHINE, "", {A, B, M}},
        {"miniLathe and below: not its ancestors", TableOf({A, B, M}), MINI_LATHE, "below", {M}},
        {"tools", TableOf({A, c1, t1, b1}), TOOL, "below", {c1, t1, b1}},
        {"empty table", TableOf({}), LATHE, "below", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Taken(SelectBasicEntities(c.t, c.k, c.mode)), c.expected) << c.query;
}

TEST_F(Plant, CommonElementOfSeveralTrees)
{
    struct Case {
        const char* query;
        Tableau<BasicEntity*> t;
        BasicEntity* expected;
    };
    std::vector<Case> cases = {
        {"the two machines share the cutter", TableOf({A, B}), c1},
        {"the last element met before wins", TableOf({A, L}), t1},
        {"the line's tree meets B's", TableOf({L, B}), c1},
        {"found at the third entity", TableOf({A, M, B}), c1},
        {"one entity", TableOf({L}), nullptr},
        {"disjoint trees", TableOf({A, M}), nullptr},
        {"no element at all", TableOf({M, t1}), nullptr},
        {"empty table", TableOf({}), nullptr},
    };
    for (Case& c : cases)
        EXPECT_EQ(CommonElementInSeveralEntities(&c.t), c.expected) << c.query;
    EXPECT_EQ(CommonElementInSeveralEntities(nullptr), nullptr);
}

// --- list of a class's instances ---------------------------------------------------------------

TEST_F(PlantDeathTest, InstancesOfAClassListed)
{
    EXPECT_EQ(CaptureStdout([] { DisplayEntities(LATHE); }),
              Addresses("\n2 instances de la classe lathe : {&A} {&M} "));
    EXPECT_EQ(CaptureStdout([] { DisplayEntities(STRANGER); }), "\n0 instances de la classe stranger : ");
    EXPECT_EQ(CaptureStdout([] { DisplayEntities(1); }), "\n0 instances de la classe descriptedEntity : ");
    ZK_EXPECT_FATAL(DisplayEntities(15), "============== UnknownEntityClass ==============");
    ZK_EXPECT_FATAL_REPORT(DisplayEntities(15), "UnknownEntityClass",
        "Le service qui effectue cette tentative est 'GetClassName'");
    ZK_EXPECT_FATAL(DisplayEntities(1000), "============== TabIndexOutOfRange ==============\n!!! Dans 'GetClassName'");
    ZK_EXPECT_FATAL_REPORT(DisplayEntities(-1), "BadEntityClassSpecification",
        "Le service qui effectue cette tentative est 'GetEntityList'");
}
