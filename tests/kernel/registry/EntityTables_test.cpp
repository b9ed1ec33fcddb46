// Tables of entities: sorting by one attribute, extreme values, narrowing to
// entities with descriptors, listing names on standard output and in the
// log file, and the item reads offered to model programs.

#include "kernel/registry/EntityTables.h"

#include <unistd.h>

#include <limits>
#include <string>
#include <vector>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/KernelUtilities.h"
#include "support/Report.h"
#include "support/TempDir.h"

using namespace zk_test;

// Entities with descriptors, each carrying:
//   constant 20 int "rank", constant 23 string "label",
//   variables 21 float "speed", 22 double "load".
class EntityTables : public ::testing::Test {
protected:
    enum : int { RANK = 20, SPEED = 21, LOAD = 22, LABEL = 23, ABSENT = 40 };

    void SetUp() override
    {
        Z_InstallMetaClasses();
        pCurrentSim = new Simulation();
    }
    void TearDown() override
    {
        for (BasicEntity* e : mMade)
            DeleteMade(e);
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }

    DescriptedEntity* Valued(const char* name, int rank, float speed = 0, double load = 0)
    {
        DescriptedEntity* e = new DescriptedEntity();
        e->SetInstanceName(name);
        e->AddConstantDescriptor(new IntConstantDescriptor(RANK, const_cast<char*>("rank")));
        e->AddConstantDescriptor(new StringConstantDescriptor(LABEL, const_cast<char*>("label")));
        e->AddVariableDescriptor(new FloatVariableDescriptor(SPEED, "speed"));
        e->AddVariableDescriptor(new DoubleVariableDescriptor(LOAD, "load"));
        e->SetIntConstValue(RANK, rank);
        e->SetFloatVarValue(SPEED, speed);
        e->SetDoubleVarValue(LOAD, load);
        mMade.push_back(e);
        return e;
    }
    BasicEntity* Basic(const char* name)
    {
        BasicEntity* e = new BasicEntity();
        e->SetInstanceName(name);
        mMade.push_back(e);
        return e;
    }
    static void DeleteMade(BasicEntity* e)
    {
        if (e->EntityType() == 1)
            delete static_cast<DescriptedEntity*>(e);
        else
            delete e;
    }
    static Tableau<DescriptedEntity*> Table(std::vector<DescriptedEntity*> entities)
    {
        Tableau<DescriptedEntity*> t;
        for (DescriptedEntity* e : entities)
            t.push_back(e);
        return t;
    }
    static std::string Names(const Tableau<DescriptedEntity*>& t)
    {
        std::string s;
        for (int i = 0; i < t.size(); ++i)
            s += std::string(t[i]->InstanceName()) + " ";
        return s;
    }

    std::vector<BasicEntity*> mMade;
};

// --- extremes ---------------------------------------------------------------------------------

TEST_F(EntityTables, ExtremesKeepTheFirstOfEqualValues)
{
    struct Case {
        const char* what;
        DescriptedEntity* (*extreme)(Tableau<DescriptedEntity*>*, int);
        int descriptor;
        std::vector<int> ranks;
        std::vector<float> speeds;
        std::vector<double> loads;
        int expected; // index of the answer
    };
    const std::vector<Case> cases = {
        {"max int constant 3 7 7", MaxValued, RANK, {3, 7, 7}, {0, 0, 0}, {0, 0, 0}, 1},
        {"min int constant 5 2 2", MinValued, RANK, {5, 2, 2}, {0, 0, 0}, {0, 0, 0}, 1},
        {"max float variable", MaxValued, SPEED, {0, 0, 0}, {1.5f, 0.5f, 2.5f}, {0, 0, 0}, 2},
        {"min float variable", MinValued, SPEED, {0, 0, 0}, {1.5f, 0.5f, 2.5f}, {0, 0, 0}, 1},
        {"max double variable", MaxValued, LOAD, {0, 0, 0}, {0, 0, 0}, {-1.0, -3.0, -2.0}, 0},
        {"min double variable", MinValued, LOAD, {0, 0, 0}, {0, 0, 0}, {-1.0, -3.0, -2.0}, 1},
        {"single entity", MaxValued, RANK, {4}, {0}, {0}, 0},
        // Values at the kernel's limits still give an entity.
        {"max of values all Z_INTMIN", MaxValued, RANK, {Z_INTMIN, Z_INTMIN}, {0, 0}, {0, 0}, 0},
        {"min of values all Z_INTMAX", MinValued, RANK, {Z_INTMAX, Z_INTMAX}, {0, 0}, {0, 0}, 0},
        {"max of values all Z_FLOATMIN", MaxValued, SPEED, {0, 0}, {Z_FLOATMIN, Z_FLOATMIN}, {0, 0}, 0},
        {"min of values all Z_DOUBLEMAX", MinValued, LOAD, {0, 0}, {0, 0}, {Z_DOUBLEMAX, Z_DOUBLEMAX}, 0},
    };
    for (const Case& c : cases) {
        std::vector<DescriptedEntity*> entities;
        for (size_t i = 0; i < c.ranks.size(); ++i)
            entities.push_back(Valued(("e" + std::to_string(i)).c_str(), c.ranks[i], c.speeds[i], c.loads[i]));
        Tableau<DescriptedEntity*> t = Table(entities);
        EXPECT_EQ(c.extreme(&t, c.descriptor), entities[c.expected]) << c.what;
    }
}

TEST_F(EntityTables, ExtremesNeverAnswerANaN)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        DescriptedEntity* (*extreme)(Tableau<DescriptedEntity*>*, int);
        int descriptor;
        std::vector<float> speeds;
        std::vector<double> loads;
        int expected; // index of the answer, -1 for null
    };
    const std::vector<Case> cases = {
        {"max float NaN 5 7", MaxValued, SPEED, {fNaN, 5, 7}, {0, 0, 0}, 2},
        {"min float NaN 5 7", MinValued, SPEED, {fNaN, 5, 7}, {0, 0, 0}, 1},
        {"max double 3 NaN 1", MaxValued, LOAD, {0, 0, 0}, {3, dNaN, 1}, 0},
        {"min double 3 NaN 1", MinValued, LOAD, {0, 0, 0}, {3, dNaN, 1}, 2},
        {"max double NaN NaN -2", MaxValued, LOAD, {0, 0, 0}, {dNaN, dNaN, -2}, 2},
        {"min float 4 4 NaN", MinValued, SPEED, {4, 4, fNaN}, {0, 0, 0}, 0},
        {"max float all NaN", MaxValued, SPEED, {fNaN, fNaN}, {0, 0}, -1},
        {"min float all NaN", MinValued, SPEED, {fNaN, fNaN}, {0, 0}, -1},
        {"max double single NaN", MaxValued, LOAD, {0}, {dNaN}, -1},
        {"min double all NaN", MinValued, LOAD, {0, 0, 0}, {dNaN, dNaN, dNaN}, -1},
    };
    for (const Case& c : cases) {
        std::vector<DescriptedEntity*> entities;
        for (size_t i = 0; i < c.speeds.size(); ++i)
            entities.push_back(Valued(("n" + std::to_string(i)).c_str(), 0, c.speeds[i], c.loads[i]));
        Tableau<DescriptedEntity*> t = Table(entities);
        DescriptedEntity* expected = c.expected < 0 ? nullptr : entities[c.expected];
        EXPECT_EQ(c.extreme(&t, c.descriptor), expected) << c.what;
    }
}

TEST_F(EntityTables, ExtremeOfATextAttributeIsNullWithoutReading)
{
    // The second entity lacks the attribute: reading it would end the run.
    DescriptedEntity* labelled = Valued("a", 1);
    DescriptedEntity* bare = new DescriptedEntity();
    mMade.push_back(bare);
    Tableau<DescriptedEntity*> t = Table({labelled, bare});
    EXPECT_EQ(MaxValued(&t, LABEL), nullptr);
    EXPECT_EQ(MinValued(&t, LABEL), nullptr);
}

using EntityTablesDeathTest = EntityTables;

TEST_F(EntityTablesDeathTest, ExtremeOfAnEmptyTableIsAnIndexError)
{
    Tableau<DescriptedEntity*> empty;
    ZK_EXPECT_FATAL_REPORT(MaxValued(&empty, RANK), "TabIndexOutOfRange",
                           "\n!!! Dans 'MaxValued', accès à l'indice 0 d'un tableau de 0 élément(s) (");
    ZK_EXPECT_FATAL_REPORT(MinValued(&empty, RANK), "TabIndexOutOfRange",
                           "\n!!! Dans 'MinValued', accès à l'indice 0 d'un tableau de 0 élément(s) (");
}

TEST_F(EntityTablesDeathTest, ExtremeReadsEveryEntity)
{
    DescriptedEntity* a = Valued("a", 1);
    DescriptedEntity* bare = new DescriptedEntity();
    mMade.push_back(bare);
    Tableau<DescriptedEntity*> t = Table({a, bare});
    ZK_EXPECT_FATAL_REPORT(MaxValued(&t, RANK), "InexistantDescriptor", "");
}

// --- sorting -----------------------------------------------------------------------------------

TEST_F(EntityTables, SortUpAndDownWithEqualValues)
{
    DescriptedEntity* a = Valued("a", 3);
    DescriptedEntity* b = Valued("b", 1);
    DescriptedEntity* c = Valued("c", 2);
    DescriptedEntity* d = Valued("d", 1);
    DescriptedEntity* e = Valued("e", 3);
    Tableau<DescriptedEntity*> t = Table({a, b, c, d, e});
    SortUp(&t, RANK);
    ASSERT_EQ(t.size(), 5);
    std::vector<int> up;
    for (int i = 0; i < t.size(); ++i) {
        up.push_back(t[i]->GetIntConstValue(RANK));
        EXPECT_EQ(t[i]->GetDescIdForSorting(), RANK);
    }
    EXPECT_EQ(up, (std::vector<int>{1, 1, 2, 3, 3}));
    for (DescriptedEntity* x : {a, b, c, d, e})
        EXPECT_NE(t.position(x), -9) << x->InstanceName();

    SortDown(&t, LOAD);
    EXPECT_EQ(t.size(), 5);
    EXPECT_EQ(t[0]->GetDescIdForSorting(), LOAD);
    SortDown(&t, RANK);
    std::vector<int> down;
    for (int i = 0; i < t.size(); ++i)
        down.push_back(t[i]->GetIntConstValue(RANK));
    EXPECT_EQ(down, (std::vector<int>{3, 3, 2, 1, 1}));
    for (DescriptedEntity* x : {a, b, c, d, e})
        EXPECT_NE(t.position(x), -9) << x->InstanceName();
}

TEST_F(EntityTables, SortingAnEmptyTableDoesNothing)
{
    Tableau<DescriptedEntity*> t;
    SortUp(&t, RANK);
    SortDown(&t, RANK);
    EXPECT_TRUE(t.empty());
}

// --- narrowing -----------------------------------------------------------------------------------

TEST_F(EntityTables, NarrowingKeepsTheOrder)
{
    DescriptedEntity* a = Valued("a", 1);
    DescriptedEntity* b = Valued("b", 2);
    Tableau<BasicEntity*> t;
    t.push_back(b);
    t.push_back(a);
    Tableau<DescriptedEntity*>* narrowed = EntityTabToDescriptedEntityTab(t);
    EXPECT_EQ(Names(*narrowed), "b a ");
    delete narrowed;
}

TEST_F(EntityTablesDeathTest, NarrowingABasicEntityEndsTheRun)
{
    Tableau<BasicEntity*> t;
    t.push_back(Valued("a", 1));
    t.push_back(Basic("plain"));
    ZK_EXPECT_FATAL_REPORT(EntityTabToDescriptedEntityTab(t), "BadEntityTypeInOrderToSort",
                           "\n!!! Le tableau d'entités suivant :\na plain "
                           "\n!!! contient des entités qui ne sont pas 'avec descripteurs'.\n");
}

// --- listing -------------------------------------------------------------------------------------

TEST_F(EntityTables, DisplayEntityNamesForms)
{
    DescriptedEntity* a = Valued("a", 1);
    DescriptedEntity* b = Valued("b", 2);
    Tableau<BasicEntity*> basic;
    basic.push_back(a);
    basic.push_back(b);
    Tableau<DescriptedEntity*> descripted = Table({a, b});
    Tableau<BasicEntity*> noBasic;
    Tableau<DescriptedEntity*> noDescripted;
    std::string withAddresses = "a (" + Address(a) + ") b (" + Address(b) + ") ";
    struct Case {
        const char* form;
        std::function<void()> call;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"basic", [&] { DisplayEntityNames(basic); }, "(a b )"},
        {"descripted", [&] { DisplayEntityNames(descripted); }, "a b "},
        {"basic, flag 0", [&] { DisplayEntityNames(basic, 0); }, "a b "},
        {"descripted, flag 0", [&] { DisplayEntityNames(descripted, 0); }, "a b "},
        {"basic, flag 1", [&] { DisplayEntityNames(basic, 1); }, withAddresses},
        {"descripted, flag 2", [&] { DisplayEntityNames(descripted, 2); }, withAddresses},
        {"empty basic", [&] { DisplayEntityNames(noBasic); }, "tableau de taille nulle "},
        {"empty descripted", [&] { DisplayEntityNames(noDescripted); }, "tableau de taille nulle "},
        {"empty basic, flag 1", [&] { DisplayEntityNames(noBasic, 1); }, "tableau de taille nulle "},
        {"empty descripted, flag 0", [&] { DisplayEntityNames(noDescripted, 0); }, "tableau de taille nulle "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureStdout(c.call), c.text) << c.form;
}

TEST_F(EntityTables, LogEntityNamesAppendsToTheLogFile)
{
    TempDir dir;
    char home[4096];
    ASSERT_NE(getcwd(home, sizeof home), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    Tableau<BasicEntity*> t;
    t.push_back(Valued("a", 1));
    t.push_back(Basic("plain"));
    Tableau<BasicEntity*> empty;

    // No log file open: nothing is written anywhere.
    EXPECT_EQ(CaptureStdout([&] { LogEntityNames(t); }), "");
    OpenLogFile();
    ASSERT_NE(pLogFile, nullptr);
    EXPECT_EQ(CaptureStdout([&] {
                  LogEntityNames(t);
                  LogEntityNames(empty);
              }),
              "");
    EXPECT_EQ(ReadFile(dir.Path() + "Z_logFile"), "a plain tableau de taille nulle ");
    std::fclose(pLogFile);
    pLogFile = nullptr;
    ASSERT_EQ(chdir(home), 0);
}

// --- items ---------------------------------------------------------------------------------------

TEST_F(EntityTables, ItemsOfTables)
{
    Tableau<BasicEntity*> t;
    t.push_back(Basic("x"));
    t.push_back(Basic("y"));
    EXPECT_EQ(pEntity_get_nb_elem(t), 2);
    EXPECT_EQ(pEntity_get_nth_elem(t, 1), t[1]);
    Tableau<int> n;
    n.push_back(4);
    n.push_back(9);
    EXPECT_EQ(int_get_nb_elem(n), 2);
    EXPECT_EQ(int_get_nth_elem(n, 1), 9);
    EXPECT_THROW(int_get_nth_elem(n, 2), int);
}

TEST_F(EntityTablesDeathTest, EntityItemOutsideTheTable)
{
    Tableau<BasicEntity*> t;
    t.push_back(Basic("x"));
    ZK_EXPECT_FATAL_REPORT(pEntity_get_nth_elem(t, 3), "TabIndexOutOfRange",
                           "\n!!! Dans 'pEntity_get_nth_elem', accès à l'indice 3 d'un tableau de 1 élément(s) (");
}
