// Structure queries over the plant: elements by rank, name and class,
// directly and at any depth, components at depth, super-sets and containers;
// the warnings and reports of misuse; walks over structures holding a cycle.

#include <functional>

#include "kernel/registry/StructureQueryFixture_test.h"

using namespace zk_test;

namespace {

// One query that answers with an entity. The call sits in a std::function, so it runs in the loop
// that reads the table and not while the table is built; expected is nullptr where the query must
// find nothing.
struct EntityCase {
    const char* query;
    std::function<BasicEntity*()> run;
    BasicEntity* expected;
};

// One query that answers with a table. The result goes through Items() and is compared as a
// vector, so the order and the duplicates count as much as the members: {S3, S3, S} does not match
// {S3, S}.
struct TableCase {
    const char* query;
    std::function<Tableau<BasicEntity*>()> run;
    std::vector<BasicEntity*> expected;
};

// One query that answers with a position, a count or a 0/1 flag. It also takes the HasAsElement()
// form that is given a class symbol, which returns an int, where the form given an entity returns
// that entity.
struct IntCase {
    const char* query;
    std::function<int()> run;
    int expected;
};

} // namespace

// --- elements -----------------------------------------------------------------------------

TEST_F(Plant, ElementsFoundByRankNameAndClass)
{
    // Plain lookups see only the direct elements, while the Depth forms go down through elements
    // and, from a composite such as W, through its components. Class lookups match the exact
    // class: for TOOL at depth the walk meets c1 (a cutter) first in A, passes it and returns t1.
    // A component is a way down but not an answer itself, so S3, plugged into c1, is not found by
    // name or by HasAsElement().
    std::vector<EntityCase> cases = {
        {"L first element", [&] { return L->GetElement(); }, A},
        {"L first basic element", [&] { return L->GetBasicElement(); }, A},
        {"L rank 1", [&] { return L->GetElement(1); }, B},
        {"L basic rank 2", [&] { return L->GetBasicElement(2); }, M},
        {"L rank 3 (past the end)", [&] { return L->GetElement(3); }, nullptr},
        {"L rank -1", [&] { return L->GetElement(-1); }, nullptr},
        {"L last element", [&] { return L->GetLastElement(); }, M},
        {"M (no tool) first element", [&] { return M->GetElement(); }, nullptr},
        {"M (no tool) rank 0", [&] { return M->GetElement(0); }, nullptr},
        {"M (no tool) last element", [&] { return M->GetLastElement(); }, nullptr},
        {"L named B", [&] { return L->GetNamedElement("B"); }, B},
        {"L named c1 (an element of an element)", [&] { return L->GetNamedElement("c1"); }, nullptr},
        {"L at depth named c1", [&] { return L->GetDepthNamedElement("c1"); }, c1},
        {"L at depth named B (direct first)", [&] { return L->GetDepthNamedElement("B"); }, B},
        {"L at depth named S3 (a component, not an element)", [&] { return L->GetDepthNamedElement("S3"); },
         nullptr},
        {"W at depth named b1 (through a component)", [&] { return W->GetDepthNamedElement("b1"); }, b1},
        {"L of class name drill", [&] { return L->GetClassNamedElement("drill"); }, B},
        {"L of class name machine (no machine of that very class)",
         [&] { return L->GetClassNamedElement("machine"); }, nullptr},
        {"L of class lathe", [&] { return L->GetClassNamedElement(LATHE); }, A},
        {"L of class machine (exact class only)", [&] { return L->GetClassNamedElement(MACHINE); }, nullptr},
        {"L at depth of class name bit", [&] { return L->GetDepthClassNamedElement("bit"); }, b1},
        {"L at depth of class name miniLathe (direct)", [&] { return L->GetDepthClassNamedElement("miniLathe"); },
         M},
        {"L at depth of class bit", [&] { return L->GetDepthClassNamedElement(BIT); }, b1},
        {"L at depth of class tool (exact: the cutter is passed)",
         [&] { return L->GetDepthClassNamedElement(TOOL); }, t1},
        {"L at depth of class spindle", [&] { return L->GetDepthClassNamedElement(SPINDLE); }, nullptr},
        {"L holds c1 at depth", [&] { return L->HasAsElement(c1); }, c1},
        {"A holds c1 directly", [&] { return A->HasAsElement(c1); }, c1},
        {"M holds nothing", [&] { return M->HasAsElement(c1); }, nullptr},
        {"L does not hold S3 (components are not searched)", [&] { return L->HasAsElement(S3); }, nullptr},
        {"L does not hold W", [&] { return L->HasAsElement(W); }, nullptr},
    };
    // Each failure prints the text of its case, since all cases share one EXPECT line; a failing
    // case does not stop those after it.
    for (const EntityCase& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.query;
}

// Tests the queries that answer with a number. Asking for a class with HasAsElement() is wider
// than GetClassNamedElement(): L has no element of class MACHINE itself, yet it holds a machine
// because lathes and drills count as such.
TEST_F(Plant, ElementPositionsCountsAndClassMembership)
{
    // A position is the rank in the direct element table, starting at 0, and -9 means absent. B
    // holds b1 then c1, so c1 has position 1 there; in L it gets -9, although it can be reached
    // through A and B. The flags are compared with 1 and 0 exactly, not merely as true and false.
    std::vector<IntCase> cases = {
        {"position of B in L", [&] { return L->GetElementPosition(B); }, 1},
        {"position of c1 in B", [&] { return B->GetElementPosition(c1); }, 1},
        {"position of c1 in L", [&] { return L->GetElementPosition(c1); }, -9},
        {"elements of L", [&] { return L->GetNumberOfElements(); }, 3},
        {"L has elements", [&] { return L->HasElements(); }, 1},
        {"M has elements", [&] { return M->HasElements(); }, 0},
        {"L holds a tool at depth", [&] { return L->HasAsElement(TOOL); }, 1},
        {"B holds a cutter", [&] { return B->HasAsElement(CUTTER); }, 1},
        {"A holds a machine", [&] { return A->HasAsElement(MACHINE); }, 0},
        {"L holds a machine (an instance of a class below)", [&] { return L->HasAsElement(MACHINE); }, 1},
        {"L holds no line", [&] { return L->HasAsElement(LINE); }, 0},
        {"L holds no spindle (components are not searched)", [&] { return L->HasAsElement(SPINDLE); }, 0},
        {"M holds nothing", [&] { return M->HasAsElement(TOOL); }, 0},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.query;
}

// Tests the order and the duplicates of the tables built by walking down (elements, components)
// and up (containers). Element walks give an entity once, whereas component and container walks
// give it once for each path.
TEST_F(Plant, TablesOfElementsComponentsAndContainers)
{
    // Walking down, an element comes before its own elements: class 0 under L gives A, then c1 and
    // t1, then B and b1, with c1 not repeated, then M. Component walks keep repeats: W reaches S3
    // through A and again through B, then S through P. Walking up, c1 gives A, L, W for its first
    // set and B, L, W for its second. With a second argument of 0 classes below match too and a
    // path ends at its first match; with 1 only the exact class matches.
    std::vector<TableCase> cases = {
        {"element table of L", [&] { return L->GetElementTab(); }, {A, B, M}},
        {"element table of t1 (a plain entity)", [&] { return t1->GetElementTab(); }, {}},
        {"L at depth, tools (c1 once)", [&] { return L->GetDepthElementTab(TOOL); }, {c1, t1, b1}},
        {"L at depth, cutters", [&] { return L->GetDepthElementTab(CUTTER); }, {c1}},
        {"L at depth, machines", [&] { return L->GetDepthElementTab(MACHINE); }, {A, B, M}},
        {"L at depth, every class", [&] { return L->GetDepthElementTab(0); }, {A, c1, t1, B, b1, M}},
        {"W at depth, tools (elements of components)", [&] { return W->GetDepthElementTab(TOOL); }, {c1, t1, b1}},
        {"W at depth, lines (components are not taken)", [&] { return W->GetDepthElementTab(LINE); }, {}},
        {"W components, spindles (duplicates kept)", [&] { return W->GetDepthComponentTab(SPINDLE); },
         {S3, S3, S}},
        {"W components, lines (stops at the first slot of that class)",
         [&] { return W->GetDepthComponentTab(LINE); }, {L}},
        {"P components, lines", [&] { return P->GetDepthComponentTab(LINE); }, {L2}},
        {"W components, motors", [&] { return W->GetDepthComponentTab(MOTOR); }, {P}},
        {"L components, spindles (through elements)", [&] { return L->GetDepthComponentTab(SPINDLE); },
         {S3, S3}},
        {"W components, machines (exact class only)", [&] { return W->GetDepthComponentTab(MACHINE); }, {}},
        {"super-sets of c1", [&] { return c1->GetSuperSetTab(); }, {A, B}},
        {"containers of c1, machines and below, climbing on",
         [&] { return c1->GetContainerTab(MACHINE); }, {A, B}},
        {"containers of c1, every class, climbing on", [&] { return c1->GetContainerTab(0); },
         {A, L, W, B, L, W}},
        {"containers of c1, every class, stopping at a match", [&] { return c1->GetContainerTab(0, 0); }, {A, B}},
        {"containers of c1, lines (each path)", [&] { return c1->GetContainerTab(LINE, 1); }, {L, L}},
        {"containers of c1, machines, exact", [&] { return c1->GetContainerTab(MACHINE, 1); }, {}},
        {"containers of c1, machines, and below", [&] { return c1->GetContainerTab(MACHINE, 0); }, {A, B}},
        {"containers of S3 (plugged only)", [&] { return S3->GetContainerTab(TOOL); }, {c1}},
        {"containers of S, workshops", [&] { return S->GetContainerTab(WORKSHOP, 1); }, {W}},
        {"containers of W (none)", [&] { return W->GetContainerTab(0); }, {}},
    };
    // The expected vectors hold the fixture's pointers, so a match means the same entities, not
    // entities with equal content.
    for (const TableCase& c : cases)
        EXPECT_EQ(Items(c.run()), c.expected) << c.query;
}

// Covers the overloads that fill a table given by the caller instead of returning one; their
// results must equal those of the returning forms for the same arguments.
TEST_F(Plant, TheAssigningFormsGiveTheSameTables)
{
    // The same table serves all three calls, so each one has to drop what the one before left.
    // After the first call it holds A, B, M, and none of them may show up among the tools c1, t1,
    // b1.
    Tableau<BasicEntity*> t;
    t.push_back(W); // replaced, not appended to
    L->GetElementTab(t);
    EXPECT_EQ(Items(t), (std::vector<BasicEntity*>{A, B, M}));
    L->GetDepthElementTab(TOOL, t);
    EXPECT_EQ(Items(t), (std::vector<BasicEntity*>{c1, t1, b1}));
    W->GetDepthComponentTab(SPINDLE, t);
    EXPECT_EQ(Items(t), (std::vector<BasicEntity*>{S3, S3, S}));
}

// --- super-sets and containers ------------------------------------------------------------------

TEST_F(Plant, SuperSetsByRankAndMembership)
{
    // SetUp adds c1 to A before B, so A is its super-set of rank 0 and B that of rank 1. The forms
    // without a rank answer with rank 0; swapping those two AddElement() calls would change these
    // results.
    EXPECT_EQ(c1->GetSuperSet(), A);
    EXPECT_EQ(c1->GetBasicSuperSet(), A);
    EXPECT_EQ(c1->GetSuperSet(1), B);
    EXPECT_EQ(c1->GetBasicSuperSet(0), A);
    EXPECT_EQ(c1->GetNumberOfSuperSets(), 2);
    EXPECT_EQ(c1->HasSuperSets(), 1);
    EXPECT_EQ(c1->HasInSuperSets(A), 1);
    EXPECT_EQ(c1->HasInSuperSets(B), 1);
    // Only direct sets count: L holds A and B, which hold c1, but L is not itself a super-set of
    // c1.
    EXPECT_EQ(c1->HasInSuperSets(L), 0);
    // L is plugged into a slot of W and is in no set. Being a component gives it a super entity,
    // not a super-set.
    EXPECT_EQ(L->GetSuperSet(), nullptr);
    EXPECT_EQ(L->HasSuperSets(), 0);
    // The first class the entity declared for its sets.
    EXPECT_EQ(c1->SuperSetClassId(), MACHINE);
    // In a set without declaring a class, and in no set: -9.
    EXPECT_EQ(t1->SuperSetClassId(), -9);
    EXPECT_EQ(L->SuperSetClassId(), -9);
}

// Unlike GetContainerTab(), which climbs through every set, GetFirstContainer() follows a single
// path: the last super-set at each level, or the super entity when there is no set.
TEST_F(Plant, FirstContainerFollowsTheLastSuperSet)
{
    // From c1 the path is B, L, W. Asking for an exact lathe therefore gives nullptr even though A
    // holds c1, while t1, which is only in A, does find A. S3 has no set, so its path starts at c1
    // and goes on through B. A second argument of 0 also accepts classes below the one asked for,
    // which is why MACHINE gives B with 0 and nullptr with 1.
    std::vector<EntityCase> cases = {
        // c1 is in A (a lathe) then B (a drill): the last set decides.
        {"c1, drill, exact", [&] { return c1->GetFirstContainer(DRILL, 1); }, B},
        {"c1, lathe, exact (A is passed over)", [&] { return c1->GetFirstContainer(LATHE, 1); }, nullptr},
        {"c1, machine and below", [&] { return c1->GetFirstContainer(MACHINE, 0); }, B},
        {"c1, machine, exact", [&] { return c1->GetFirstContainer(MACHINE, 1); }, nullptr},
        {"c1, line", [&] { return c1->GetFirstContainer(LINE, 1); }, L},
        {"c1, workshop (through the super entity of L)", [&] { return c1->GetFirstContainer(WORKSHOP, 1); }, W},
        {"t1, lathe", [&] { return t1->GetFirstContainer(LATHE, 1); }, A},
        {"t1, machine and below", [&] { return t1->GetFirstContainer(MACHINE, 0); }, A},
        {"S3, tool and below (its super entity)", [&] { return S3->GetFirstContainer(TOOL, 0); }, c1},
        {"S3, machine and below (above its super entity)", [&] { return S3->GetFirstContainer(MACHINE, 0); },
         B},
        {"S, workshop", [&] { return S->GetFirstContainer(WORKSHOP, 0); }, W},
        {"W (no container)", [&] { return W->GetFirstContainer(0, 0); }, nullptr},
    };
    // The queries only read the plant, so the order of the cases does not matter.
    for (const EntityCase& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.query;
}

// Sets take precedence over the slot. Once S3 is an element of rack, the container walks no longer
// go through c1, although c1 stays its super entity.
TEST_F(Plant, InASetAndPluggedTheContainersAreTheSets)
{
    // The rack declares the class of its elements before it takes S3, in the same order as the
    // sets built by SetUp.
    BasicEntity* rack = Named(STRANGER, "rack");
    rack->ElementClassId(SPINDLE);
    rack->AddElement(S3);
    EXPECT_EQ(S3->GetSuperEntity(), c1);
    EXPECT_EQ(Items(S3->GetContainerTab(0)), (std::vector<BasicEntity*>{rack}));
    // Before the rack this query gave c1, as FirstContainerFollowsTheLastSuperSet shows. Now the
    // only path is through the rack, which is in nothing, so the climb ends without a tool.
    EXPECT_EQ(S3->GetFirstContainer(TOOL, 0), nullptr);
    EXPECT_EQ(S3->GetFirstContainer(STRANGER, 1), rack);
}

// GetSimulatedContainerEntity() climbs the same single path as GetFirstContainer() and stops at
// the first container linked to a simulation. The links are added step by step, so the order of
// the statements matters.
TEST_F(Plant, SimulatedContainerIsTheFirstLinkedToASimulation)
{
    // The plant is built without linking any of its entities to pCurrentSim, so at first the climb
    // finds nothing.
    EXPECT_EQ(c1->GetSimulatedContainerEntity(), nullptr);
    W->SetSimulation(pCurrentSim);
    // W is the only linked entity: c1 reaches it through B and L, and S through P.
    EXPECT_EQ(c1->GetSimulatedContainerEntity(), W);
    EXPECT_EQ(S->GetSimulatedContainerEntity(), W);
    L->SetSimulation(pCurrentSim);
    // L lies below W on the path from c1, so the nearer link now wins.
    EXPECT_EQ(c1->GetSimulatedContainerEntity(), L);
    // Its own link does not count.
    EXPECT_EQ(W->GetSimulatedContainerEntity(), nullptr);
    // A, passed over: the last set (B) decides.
    A->SetSimulation(pCurrentSim);
    EXPECT_EQ(c1->GetSimulatedContainerEntity(), L);
}

// --- warnings and reports ------------------------------------------------------------------------

TEST_F(Plant, LookupsThatFindNothingWarnOnlyUnderWarn)
{
    // A lookup whose result is dropped, and the exact text it must print when warnings are on,
    // line breaks included.
    struct Warning {
        std::function<void()> query;
        std::string text;
    };
    // A rank that is not there and a set without elements have separate messages: M->GetElement(0)
    // reports rank 0, whereas M->GetElement() says that M has none. Lookups by instance name and
    // by class name share one message, and those by symbol have another. The text is compared byte
    // for byte, so the accents depend on this source keeping the encoding of the kernel's
    // messages.
    std::vector<Warning> cases = {
        {[&] { L->GetElement(3); },
         "\n!!! On cherche un élément de rang 3 pour L (classe 20) alors que cet indice n'est pas représenté.\n"},
        {[&] { L->GetBasicElement(-1); },
         "\n!!! On cherche un élément de rang -1 pour L (classe 20) alors que cet indice n'est pas représenté.\n"},
        {[&] { M->GetElement(0); },
         "\n!!! On cherche un élément de rang 0 pour M (classe 13) alors que cet indice n'est pas représenté.\n"},
        {[&] { M->GetElement(); }, "\n!!! On cherche un élément pour M (classe 13) alors qu'elle n'en a pas.\n"},
        {[&] { M->GetLastElement(); }, "\n!!! On cherche un élément pour M (classe 13) alors qu'elle n'en a pas.\n"},
        {[&] { L->GetNamedElement("zz"); },
         "\n!!! On cherche un élément de nom (d'instance ou de classe) 'zz' pour L (classe 20) alors que ce nom "
         "n'est pas représenté.\n"},
        {[&] { L->GetClassNamedElement("zz"); },
         "\n!!! On cherche un élément de nom (d'instance ou de classe) 'zz' pour L (classe 20) alors que ce nom "
         "n'est pas représenté.\n"},
        {[&] { L->GetDepthNamedElement("zz"); },
         "\n!!! On cherche un élément de nom (d'instance ou de classe) 'zz' pour L (classe 20) alors que ce nom "
         "n'est pas représenté.\n"},
        {[&] { L->GetDepthClassNamedElement("zz"); },
         "\n!!! On cherche un élément de nom (d'instance ou de classe) 'zz' pour L (classe 20) alors que ce nom "
         "n'est pas représenté.\n"},
        {[&] { L->GetClassNamedElement(SPINDLE); },
         "\n!!! On cherche un élément de symbole de classe 44 pour L (classe 20) alors que ce nom n'est pas "
         "représenté.\n"},
        {[&] { L->GetDepthClassNamedElement(SPINDLE); },
         "\n!!! On cherche un élément de symbole de classe 44 pour L (classe 20) alors que ce nom n'est pas "
         "représenté.\n"},
        {[&] { L->GetSuperSet(); }, "\n!!! On cherche un sur-ensemble pour L (classe 20) alors qu'elle n'en a pas.\n"},
        {[&] { L->SuperSetClassId(); },
         "\n!!! On cherche un sur-ensemble pour L (classe 20) alors qu'elle n'en a pas.\n"},
    };
    for (const Warning& w : cases) {
        // Off first: the query must print nothing at all. The expected text is streamed so that a
        // failure here still tells which case it was.
        g_ZK_TraceWarnings = 0;
        EXPECT_EQ(CaptureStdout(w.query), "") << w.text;
        g_ZK_TraceWarnings = 1;
        EXPECT_EQ(CaptureStdout(w.query), w.text);
    }
    // The switch is global, so it is set back to 0 to keep later tests in the same process silent.
    g_ZK_TraceWarnings = 0;
}

// The death tests of Plant, run apart without leak checking.
using PlantDeathTest = Plant;

// W declares component classes, so direct element access to it is a misuse that ends the run
// rather than a lookup that finds nothing. The depth queries remain allowed on W, as the tests
// above use them.
TEST_F(PlantDeathTest, ElementAccessToACompositeEndsTheRun)
{
    // The end of the report, the same for every operation; only the name before it changes.
    const char* rule = "\n!!! Tentative d'accès à des éléments de l'entité 'W'"
                       "\n    alors qu'elle est construite pour recevoir des composants.";
    // A forbidden call and the operation name its report quotes.
    struct Misuse {
        std::function<void()> query;
        const char* op;
    };
    // The quoted names do not follow one style: GetElement() is reported without parentheses,
    // GetLastElement() with them, and the forms with an argument carry its type. Both forms of
    // GetElementTab() quote the same name.
    std::vector<Misuse> cases = {
        {[&] { W->GetElementTab(); }, "GetElementTab"},
        {[&] {
             Tableau<BasicEntity*> t;
             W->GetElementTab(t);
         },
         "GetElementTab"},
        {[&] { W->GetBasicElement(); }, "GetBasicElement"},
        {[&] { W->GetElement(); }, "GetElement"},
        {[&] { W->GetBasicElement(0); }, "GetBasicElement(int)"},
        {[&] { W->GetElement(0); }, "GetElement(int)"},
        {[&] { W->GetLastElement(); }, "GetLastElement()"},
        {[&] { W->GetElementPosition(L); }, "GetElementPosition(BasicEntity*)"},
        {[&] { W->GetNamedElement("L"); }, "GetNamedElement(char*)"},
        {[&] { W->GetClassNamedElement("line"); }, "GetClassNamedElement(char*)"},
        {[&] { W->GetClassNamedElement(LINE); }, "GetClassNamedElement(UserClassId)"},
    };
    // The expected report is put together here from the banner, the operation and the rule, in the
    // order in which it is printed.
    for (const Misuse& m : cases)
        ZK_EXPECT_FATAL(m.query(), std::string("============== UnAuthorizedAccessToElement ==============\n!!! Dans '") + m.op + "'" +
                                       rule);
}

// Ranks of super-sets are checked more strictly than ranks of elements: L->GetElement(3) returns
// nullptr, but a super-set rank out of range ends the run.
TEST_F(PlantDeathTest, SuperSetRankOutsideTheTableEndsTheRun)
{
    // c1 has two super-sets, so ranks 0 and 1 are valid; 2 is the first one too high and -1 the
    // first one too low.
    ZK_EXPECT_FATAL_REPORT(c1->GetBasicSuperSet(2), "TabIndexOutOfRange",
        "\n!!! Dans 'BasicEntity::GetBasicSuperSet', accès à l'indice 2 d'un "
        "tableau de 2 élément(s)");
    ZK_EXPECT_FATAL_REPORT(c1->GetSuperSet(-1), "TabIndexOutOfRange",
        "\n!!! Dans 'BasicEntity::GetSuperSet', accès à l'indice -1 d'un "
        "tableau de 2 élément(s)");
    // With no super-set at all even rank 0 is out of range, whereas GetSuperSet() without a rank
    // returns nullptr for L. Only the banner is given here, not the detail of the report.
    ZK_EXPECT_FATAL(L->GetSuperSet(0), zk_test::Banner("TabIndexOutOfRange"));
}

// A class that exists but has no match gives an empty table or 0; a symbol that belongs to no
// class ends the run instead.
TEST_F(PlantDeathTest, DescentTestsWithAnUnknownClassEndTheRun)
{
    ZK_EXPECT_FATAL(L->GetDepthElementTab(15), zk_test::Banner("UnknownEntityClass"));
    ZK_EXPECT_FATAL(L->HasAsElement(15), zk_test::Banner("UnknownEntityClass"));
}

// --- structures that hold a cycle ---------------------------------------------------------------

// Two lines holding each other, and a workshop whose line holds the workshop.
class Cycles : public Plant {
protected:
    // Adds two cycles beside the plant, which they do not touch, so W and the classes of the plant
    // remain usable in these tests.
    void SetUp() override
    {
        // Must come first: it installs the classes that Named() needs and creates the simulation.
        Plant::SetUp();
        X = Named(LINE, "X");
        Y = Named(SUB_LINE, "Y");
        // Declared for class 0 instead of MACHINE, so that lines may hold other lines and, further
        // down, a workshop.
        X->ElementClassId(0);
        Y->ElementClassId(0);
        X->AddElement(Y);
        // Closes the first cycle, made of elements only: X holds Y and Y holds X.
        Y->AddElement(X);
        W2 = Named(WORKSHOP, "W2");
        W2->AddComponentClassId(LINE);
        X2 = Named(LINE, "X2");
        X2->ElementClassId(0);
        W2->AddComponent(X2);
        // Closes the second cycle, which mixes both links: X2 fills a slot of W2, and W2 is an
        // element of X2.
        X2->AddElement(W2);
    }
    BasicEntity* X;
    BasicEntity* Y;
    BasicEntity* W2;
    BasicEntity* X2;
};

// Each walk must end although the structure has no bottom and no top. The searches that find
// nothing matter most, since no match can cut them short.
TEST_F(Cycles, DepthWalksEnd)
{
    // The starting entity is not counted as met beforehand: from X the walk takes Y, then X itself
    // as an element of Y, and stops there. For the same reason X->HasAsElement(X) answers X.
    EXPECT_EQ(Items(X->GetDepthElementTab(0)), (std::vector<BasicEntity*>{Y, X}));
    EXPECT_EQ(Items(Y->GetDepthElementTab(LINE)), (std::vector<BasicEntity*>{X, Y}));
    EXPECT_EQ(X->HasAsElement(STRANGER), 0);
    EXPECT_EQ(X->HasAsElement(SUB_LINE), 1);
    EXPECT_EQ(X->HasAsElement(W), nullptr);
    EXPECT_EQ(X->HasAsElement(X), X);
    EXPECT_EQ(X->GetDepthNamedElement("none"), nullptr);
    EXPECT_EQ(Items(X->GetDepthComponentTab(SPINDLE)), (std::vector<BasicEntity*>{}));
    // Climbing follows the same rule: Y holds X, X holds Y, and the climb ends once X has been
    // listed.
    EXPECT_EQ(Items(X->GetContainerTab(0)), (std::vector<BasicEntity*>{Y, X}));
    EXPECT_EQ(Items(X->GetContainerTab(STRANGER, 1)), (std::vector<BasicEntity*>{}));
    EXPECT_EQ(X->GetFirstContainer(STRANGER, 1), nullptr);
    EXPECT_EQ(X->GetFirstContainer(SUB_LINE, 1), Y);
    EXPECT_EQ(X->GetSimulatedContainerEntity(), nullptr);
}

// The same for the cycle that passes through a slot, where a walk has to go from components to
// elements and back.
TEST_F(Cycles, DepthWalksThroughComponentsEnd)
{
    // X2 is a component of W2, so it is gone through but not taken; its element W2 is taken, and
    // the walk ends.
    EXPECT_EQ(Items(W2->GetDepthElementTab(0)), (std::vector<BasicEntity*>{W2}));
    // X2 leads to its element W2, whose line slot holds X2 again. That slot matches, so X2 is
    // listed once.
    EXPECT_EQ(Items(X2->GetDepthComponentTab(LINE)), (std::vector<BasicEntity*>{X2}));
    EXPECT_EQ(Items(W2->GetDepthComponentTab(SPINDLE)), (std::vector<BasicEntity*>{}));
    // X2 climbs to its super entity W2, then to the set holding W2, which is X2 itself.
    EXPECT_EQ(Items(X2->GetContainerTab(0)), (std::vector<BasicEntity*>{W2, X2}));
    EXPECT_EQ(W2->GetFirstContainer(STRANGER, 1), nullptr);
    EXPECT_EQ(X2->HasAsElement(STRANGER), 0);
}
