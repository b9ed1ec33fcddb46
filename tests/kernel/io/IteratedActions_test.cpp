// Structure records and iterated actions: loops over the container stack and
// the iterator table, values by kind and descriptor type, the messages that
// stop a loop, traces, deletion by type and counters.

#include "kernel/io/IteratedActions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kernel/attributes/EntitySpec.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/Interval.h"
#include "kernel/attributes/ValueTypeId.h"
#include "kernel/engine/CoreMethod.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreTypes.h"
#include "support/CellModel.h"
#include "support/Report.h"

namespace iterated_action_test {

using zk_test::CellModel;

// Record builders, as the structure parser fills them.
ExternEntityAdditionSpec* Addition(int type, const char* className, const char* name, bool append)
{
    // The type decides where the new entity goes: 0 makes it on its own, 2 makes it a component
    // and 3 an element of the entity in front of the stack. With append on, the iterator ends the
    // name, so "machine" becomes "machine3" at 3.
    auto* a = new ExternEntityAdditionSpec();
    a->SetActionType(type);
    a->SetClassName(className);
    a->SetInstanceName(name);
    a->mAppendIterator = append;
    return a;
}

// Closes an addition by popping the front of the stack. A block needs one for each addition if the
// stack is to come back to its depth.
ExternEndEntityAdditionSpec* EndAddition()
{
    auto* a = new ExternEndEntityAdditionSpec();
    a->SetActionType(1);
    return a;
}

// The kind is that of the value and need not match the type of the descriptor; several tests rely
// on such mismatches. The caller fills the field that goes with the kind, such as mIntValue or
// mRealValue. A dynamic value draws on the iterator instead.
ExternEntityDescAffectationSpec* Value(const char* descriptor, int kind, bool dynamic)
{
    auto* a = new ExternEntityDescAffectationSpec();
    a->SetActionType(4);
    a->SetDescriptorName(descriptor);
    a->mValueKind = kind;
    a->mDynamic = dynamic ? 1 : 0;
    return a;
}

// The level is passed twice, and the iterator of a loop made here is found at iterators[level].
// The loop takes over the records of the block and deletes them with itself, so a record may go
// into one loop only.
ExternEntityIterationSpec* Loop(int level, int first, int last, std::vector<ExternEntityIteratedActionSpec*> block)
{
    auto* loop = new ExternEntityIterationSpec(level, level, first, last);
    for (ExternEntityIteratedActionSpec* a : block)
        loop->addAction(a);
    return loop;
}

// The values of a table attribute, in order.
template <class T>
std::vector<T> Items(const Tableau<T>* t)
{
    // Copies the elements, so that a whole table can be compared with a vector in one check.
    std::vector<T> items;
    for (int i = 0; i < t->size(); ++i)
        items.push_back((*t)[i]);
    return items;
}

// Gives each test a fresh model, an empty stack and an empty iterator table. Run executes one loop
// on them; what it leaves in the model, the stack and the global error variables is then there to
// be checked.
class IteratedActions : public ::testing::Test {
protected:
    // The trace switch is global. Resetting it here also covers a test that stops at a failed
    // ASSERT.
    void TearDown() override { g_ZK_TraceParsingS = 0; }

    // Runs the loop on the stack from an empty gErrorString, then deletes it.
    void Run(ExternEntityIterationSpec* loop)
    {
        gErrorString[0] = '\0';
        loop->execActionList(&stack, &iterators);
        // The records go with the loop. After Run a test may compare a kept address with
        // gErrorAction, but must not read through it.
        delete loop;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // The names come in the order in which the model's entities were made.
        for (Entity* e : model.Entities())
            names.push_back(e->InstanceName());
        return names;
    }

    CellModel model;
    // The entities being filled, the current one in front. It lasts beyond Run, so a test can put
    // an entity on it beforehand or look at what a loop left.
    Liste<Entity*> stack;
    // Holds the current value of each loop's iterator, and its last value after the loop.
    Tableau<int> iterators;
};

// Three rounds, each with one addition and its end, must leave the stack empty every time and not
// only at the end. The trace proves it: the line telling that the list becomes empty has to stand
// directly before the closing line of each iteration.
TEST_F(IteratedActions, AppendedNamesAndTheStackBackAtItsDepthAfterEachIteration)
{
    g_ZK_TraceParsingS = 1;
    std::string out = zk_test::CaptureStdout([&] {
        Run(Loop(1, 1, 3, {Addition(0, "machine", "machine", true), EndAddition()}));
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"machine1", "machine2", "machine3"}));
    EXPECT_TRUE(stack.empty());
    // Each iteration pushes one entity and pops it before its closing line.
    for (int i = 1; i <= 3; ++i) {
        // The degree sign is the single byte \xb0; the space behind it ends the hex escape.
        std::string opening = "--> FOR niveau 1 ITERATION n\xb0 " + std::to_string(i) + "\titérateur = " +
                              std::to_string(i) + " \n";
        std::string closing = "\tLa liste devient vide\n--> FIN FOR niveau 1 ITERATION n\xb0 " + std::to_string(i) +
                              "\titérateur = " + std::to_string(i) + " \n";
        EXPECT_NE(out.find(opening), std::string::npos) << i;
        EXPECT_NE(out.find(closing), std::string::npos) << i;
    }
    // The table keeps 3, the last value run, and not the 4 that a plain counting loop would end
    // on.
    EXPECT_EQ(iterators[1], 3);
}

TEST_F(IteratedActions, WithoutAppendOrNameTheFactorysNamesStay)
{
    Entity* alone = model.Make("machine");
    std::string factoryName = alone->InstanceName();
    Run(Loop(1, 1, 2, {Addition(0, "machine", "", false)}));
    // One entity made by hand and two by the loop.
    ASSERT_EQ(model.Entities().size(), 3u);
    // The kernel names an unnamed entity by its class; the loop leaves that.
    EXPECT_EQ(std::string(model.Entities()[1]->InstanceName()).substr(0, 7), factoryName.substr(0, 7));
    // With append off, even the first iteration must not add its 1 to the class name.
    EXPECT_NE(std::string(model.Entities()[1]->InstanceName()), "machine1");
    // Not popped: both stay on the stack, the last one in front.
    EXPECT_EQ(stack.size(), 2);
    EXPECT_EQ(stack.front(), model.Entities()[2]);
}

// The count in the trace is last - first + 1, here 3 - 5 + 1 = -1. It is printed as it is,
// followed at once by the closing line, with no iteration between them.
TEST_F(IteratedActions, ALastBelowTheFirstRunsNothing)
{
    g_ZK_TraceParsingS = 1;
    std::string out = zk_test::CaptureStdout([&] { Run(Loop(2, 5, 3, {Addition(0, "machine", "m", true)})); });
    EXPECT_TRUE(model.Entities().empty());
    EXPECT_EQ(out, "DEBUT TRAITEMENT BOUCLE FOR niveau 2\tnombre d'iterations = -1 \nFIN TRAITEMENT BOUCLE FOR\n");
}

// The loop must stop on reaching its last value. Stepping past INT_MAX before the test would
// overflow, which is undefined for a signed int.
TEST_F(IteratedActions, ALoopEndingAtTheLargestIntEnds)
{
    Run(Loop(1, INT_MAX - 1, INT_MAX, {Addition(0, "machine", "m", true), EndAddition()}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"m2147483646", "m2147483647"}));
}

// A single iteration with iterator 12 shows the conversions: the dynamic integer gives 12.0 in a
// float, 2.7 is cut to 2 in an int, "cell" becomes "cell12" and the fixed integer 4 becomes 4.0 in
// a double.
TEST_F(IteratedActions, ValuesByKindAndDescriptorType)
{
    auto* floatFromIterator = Value("speed", INT, true);
    auto* truncated = Value("parts", DOUBLE, false);
    truncated->mRealValue = 2.7;
    auto* label = Value("label", STRING, true);
    label->SetStringValue("cell");
    auto* load = Value("load", INT, false);
    load->mIntValue = 4;
    Run(Loop(1, 12, 12, {Addition(0, "machine", "m", false), floatFromIterator, truncated, label, load}));
    Entity* m = model.Named("m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetFloatValue(zk_test::CELL_SPEED), 12.0f);
    EXPECT_EQ(m->GetIntValue(zk_test::CELL_PARTS), 2);
    EXPECT_STREQ(m->GetStringValue(zk_test::CELL_LABEL), "cell12");
    // The text built from the iterator is also left in this global.
    EXPECT_STREQ(gIterString, "cell12");
    EXPECT_EQ(m->GetDoubleValue(zk_test::CELL_LOAD), 4.0);
    EXPECT_STREQ(gErrorString, "");
}

// The class name in an entity value makes the loop create an entity of that class. The block runs
// in order, so the model holds the machine at 0, the single tool at 1 and the element of the table
// at 2.
TEST_F(IteratedActions, EntityAndEntitySpecificationValues)
{
    auto* tool = Value("tool", P_ENTITY, false);
    tool->mpClassName = "tool";
    auto* tools = Value("tools", ENTITY_TAB, false);
    tools->mpClassName = "tool";
    auto* plan = Value("plan", P_ENTITYSPEC, false);
    EntitySpec* spec = new EntitySpec(zk_test::CELL_TOOL);
    // The descriptor ends up with this very pointer, checked after Run has deleted the record;
    // deleting the record must therefore leave the specification alone.
    plan->mpEntitySpec = spec;
    Run(Loop(1, 1, 1, {Addition(0, "machine", "m", false), tool, tools, plan}));
    Entity* m = model.Named("m");
    ASSERT_EQ(model.Entities().size(), 3u);
    EXPECT_EQ(m->GetEntityValue(zk_test::CELL_TOOL_VALUE), model.Entities()[1]);
    // The cast is valid only as long as CELL_TOOLS is declared as an entity table.
    auto* tab = static_cast<EntityTabVariableDescriptor*>(m->GetDescriptor(zk_test::CELL_TOOLS));
    ASSERT_EQ(tab->GetEntityTabValue()->size(), 1);
    EXPECT_EQ((*tab->GetEntityTabValue())[0], model.Entities()[2]);
    EXPECT_EQ(m->GetEntitySpecValue(zk_test::CELL_PLAN), spec);
}

// A table value adds an element and does not replace the content, so two iterations leave two
// equal elements in each table.
TEST_F(IteratedActions, TableValuesGetOneElementPerIteration)
{
    g_ZK_TraceParsingS = 1;
    auto* window = Value("windows", INTDOMAIN, false);
    // An interval takes its lower bound from mIntValue and its upper bound from mSecondIntValue,
    // here 2 and 5.
    window->mIntValue = 2;
    window->mSecondIntValue = 5;
    auto* time = Value("times", INT_TAB, false);
    time->mIntValue = 7;
    auto* rate = Value("rates", FLOAT_TAB, false);
    rate->mRealValue = 0.5;
    // The same FLOAT_TAB kind serves two descriptors: rates holds floats and weights holds
    // doubles. The values 0.5 and 1.25 are exact in both types, so the checks can ask for
    // equality.
    auto* weight = Value("weights", FLOAT_TAB, false);
    weight->mRealValue = 1.25;
    Entity* m = model.Make("machine");
    // The machine is put on the stack by hand and the block has no addition, so it stays the
    // current entity through both iterations.
    stack.push_front(m);
    std::string out = zk_test::CaptureStdout([&] { Run(Loop(1, 1, 2, {window, time, rate, weight})); });
    EXPECT_STREQ(gErrorString, "");
    Tableau<IntInterval*>* windows = m->GetIntDomainValue(zk_test::CELL_WINDOWS);
    ASSERT_EQ(windows->size(), 2);
    EXPECT_EQ((*windows)[1]->low, 2);
    EXPECT_EQ((*windows)[1]->high, 5);
    EXPECT_EQ(Items(m->GetIntTabValue(zk_test::CELL_TIMES)), (std::vector<int>{7, 7}));
    EXPECT_EQ(Items(m->GetFloatTabValue(zk_test::CELL_RATES)), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(Items(m->GetDoubleTabValue(zk_test::CELL_WEIGHTS)), (std::vector<double>{1.25, 1.25}));
    EXPECT_NE(out.find("\t\tdescripteur : windows\n\t\tintervalle : (2 5)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\t\tdescripteur : times\n\t\tvaleur : 7 \n"), std::string::npos);
    EXPECT_NE(out.find("\t\tdescripteur : rates\n\t\tvaleur : 0.500000 \n"), std::string::npos);
}

// The stack decides who receives what. The cell is pushed, then the machine as its element, then
// the tool as the machine's component. The first end pops the tool, so the body that follows lands
// on the machine; the other two pop the machine and the cell.
TEST_F(IteratedActions, ComponentsElementsAndBodies)
{
    auto* body = new ExternBodyAffectationSpec();
    body->SetActionType(8);
    body->SetMethodName("isReady");
    body->mBodyKind = BOOLEAN;
    body->mpPredicateBody = gAlwaysTrue;
    Run(Loop(1, 1, 1,
             {Addition(0, "cell", "c", false), Addition(3, "machine", "m", false), Addition(2, "tool", "t", false),
              EndAddition(), body, EndAddition(), EndAddition()}));
    Entity* c = model.Named("c");
    Entity* m = model.Named("m");
    EXPECT_EQ(m->GetComponent("tool"), model.Named("t"));
    ASSERT_EQ(c->GetElementTab().size(), 1);
    EXPECT_EQ(c->GetElementTab()[0], m);
    // The predicate returns true only through the body just assigned by name, which shows that
    // "isReady" was found on the machine.
    EXPECT_TRUE(m->ExecPredicate(zk_test::CELL_IS_READY));
    EXPECT_TRUE(stack.empty());
}

// In the first iteration m1 is made and parts becomes 1; the dynamic entity value then stops the
// loop. The work already done is kept, and neither "after" nor a second machine is made.
TEST_F(IteratedActions, ADynamicEntityStopsTheLoopAfterTheEarlierActions)
{
    auto* parts = Value("parts", INT, true);
    auto* tool = Value("tool", P_ENTITY, true);
    Run(Loop(1, 1, 3, {Addition(0, "machine", "m", true), parts, tool, Addition(0, "machine", "after", false)}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"m1"}));
    EXPECT_EQ(model.Named("m1")->GetIntValue(zk_test::CELL_PARTS), 1);
    EXPECT_STREQ(gErrorString, "\n!!! Affectation dynamique d'une valeur 'entité' : doit être statique !!!\n");
}

TEST_F(IteratedActions, AnErrorInANestedLoopStopsTheOuterOne)
{
    g_ZK_TraceParsingS = 1;
    auto* wrong = Value("label", INT, false);
    // The conversion to the base type is done while the record is alive; after Run only the
    // address is compared.
    ExternEntityIteratedActionSpec* failing = wrong;
    std::string out = zk_test::CaptureStdout([&] {
        // The inner loop fails on its first action. The outer one must then skip "after" and its
        // iterations 2 and 3.
        Run(Loop(1, 1, 3,
                 {Addition(0, "machine", "m", true), Loop(2, 1, 2, {wrong}), Addition(0, "machine", "after", false)}));
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"m1"}));
    EXPECT_STREQ(gErrorString,
                 "\n!!! Affectation d'une valeur entière à un descripteur non numérique\n    ou qui n'existe pas !!!\n");
    EXPECT_EQ(gErrorAction, failing);
    EXPECT_NE(out.find("\tFOR IMBRIQUE DANS FOR niveau 1\nDEBUT TRAITEMENT BOUCLE FOR niveau 2"), std::string::npos);
    // Neither loop reaches an iteration 2, and on an error neither writes its end line, so both
    // searches must come back empty.
    EXPECT_EQ(out.find("ITERATION n\xb0 2"), std::string::npos);
    EXPECT_EQ(out.find("FIN TRAITEMENT BOUCLE FOR"), std::string::npos);
}

// Goes through the kinds of value against the descriptor types that refuse them, with "absent"
// standing for a name the entity does not have. The dynamic flag has its own messages for the
// kinds that allow fixed values only; there the descriptor is of the right type or is not the
// point of the case.
TEST_F(IteratedActions, EveryRefusedKindAndTypeWritesItsMessage)
{
    const char* integer =
        "\n!!! Affectation d'une valeur entière à un descripteur non numérique\n    ou qui n'existe pas !!!\n";
    const char* real =
        "\n!!! Affectation d'une valeur réelle à un descripteur non numérique\n    ou qui n'existe pas !!!\n";
    const char* text = "\n!!! Affectation d'une chaîne à un descripteur non String !!!\n";
    // One message is shared by all the descriptors of a case, so a new descriptor type has to be
    // added to each list of kinds that it refuses.
    struct Case {
        int kind;
        bool dynamic;
        std::vector<const char*> descriptors; // each refuses the kind
        const char* message;
    } cases[] = {
        {INT, false, {"label", "tool", "tools", "plan", "windows", "times", "rates", "weights", "absent"}, integer},
        {INT, true, {"label", "tool", "absent"}, integer},
        {DOUBLE, false, {"label", "tool", "tools", "plan", "windows", "times", "rates", "weights", "absent"}, real},
        {STRING, false, {"parts", "speed", "load", "tool", "tools", "plan", "windows", "times", "rates", "weights", "absent"}, text},
        {STRING, true, {"parts", "absent"}, text},
        {INTDOMAIN, true, {"parts"}, "\n!!! Affectation dynamique d'une valeur intervalle d'entiers : doit être statique !!!\n"},
        {INTDOMAIN, false, {"parts", "speed", "load", "label", "tool", "tools", "plan", "times", "rates", "weights", "absent"},
         "\n!!! Ajout d'une valeur intervalle d'entiers à un descripteur d'un autre type !!!\n"},
        {P_ENTITY, true, {"tool"}, "\n!!! Affectation dynamique d'une valeur 'entité' : doit être statique !!!\n"},
        {P_ENTITY, false, {"parts", "speed", "load", "label", "tools", "plan", "windows", "times", "rates", "weights", "absent"},
         "\n!!! Affectation d'une valeur 'entité' à un descripteur d'un autre type !!!\n"},
        {ENTITY_TAB, true, {"tools"}, "\n!!! Ajout dynamique d'un élément valeur 'entité' : doit être statique !!!\n"},
        {ENTITY_TAB, false, {"parts", "speed", "load", "label", "tool", "plan", "windows", "times", "rates", "weights", "absent"},
         "\n!!! Ajout d'une valeur 'entité' à un descripteur d'un autre type !!!\n"},
        {P_ENTITYSPEC, true, {"plan"},
         "\n!!! Affectation dynamique d'une valeur 'spécification d'entités' : doit être statique !!!\n"},
        {P_ENTITYSPEC, false, {"parts", "speed", "load", "label", "tool", "tools", "windows", "times", "rates", "weights", "absent"},
         "\n!!! Affectation d'une valeur 'spécification d'entités' à un descripteur d'un autre type !!!\n"},
        {INT_TAB, true, {"parts"}, "\n!!! Ajout dynamique d'un élément valeur entière : doit être statique !!!\n"},
        {INT_TAB, false, {"parts", "speed", "load", "label", "tool", "tools", "plan", "windows", "rates", "weights", "absent"},
         "\n!!! Ajout d'une valeur entière à un descripteur d'un autre type que INT_TAB !!!\n"},
        {FLOAT_TAB, true, {"speed"}, "\n!!! Ajout dynamique d'un élément valeur flottante : doit être statique !!!\n"},
        {FLOAT_TAB, false, {"parts", "speed", "load", "label", "tool", "tools", "plan", "windows", "times", "absent"},
         "\n!!! Ajout d'une valeur réelle à un descripteur d'un autre type que FLOAT_TAB ou DOUBLE_TAB !!!\n"},
    };
    // A single machine serves all the cases. It stays on the stack, as no block here pushes or
    // pops.
    Entity* m = model.Make("machine");
    stack.push_front(m);
    for (const Case& c : cases) {
        for (const char* d : c.descriptors) {
            // Names the kind, the flag and the descriptor in a failure, since the same checks run
            // for every pair.
            SCOPED_TRACE(std::to_string(c.kind) + (c.dynamic ? " dynamic " : " ") + d);
            auto* a = Value(d, c.kind, c.dynamic);
            // Gives the entity kinds a class they could create. Without it the final count could
            // not tell a refusal made before the creation from one made after.
            a->mpClassName = "tool";
            // Two iterations are asked for, but the first must already stop at the refused value.
            Run(Loop(1, 1, 2, {a}));
            EXPECT_STREQ(gErrorString, c.message);
            EXPECT_EQ(gErrorAction, a);
        }
    }
    EXPECT_EQ(model.Entities().size(), 1u); // no entity made for a refused value
}

// Covers an action that needs a current entity while the stack is empty, a class the factory does
// not know, and a real number too large for an int.
TEST_F(IteratedActions, OutsideTheRulesOfTheRecordsTheLoopStopsWithAMessageOfItsOwn)
{
    // With 150 characters the class name does not fit in the message; the expected text is its
    // first 99 characters.
    std::string longClass(150, 'x');
    struct Case {
        std::vector<ExternEntityIteratedActionSpec*> block;
        std::string message;
    } cases[] = {
        {{Addition(2, "tool", "t", false)}, "\n!!! Action sans entité courante : la pile des entités est vide !!!\n"},
        {{Value("parts", INT, false)}, "\n!!! Action sans entité courante : la pile des entités est vide !!!\n"},
        {{Addition(0, longClass.c_str(), "x", false)},
         ("\n!!! La fabrique ne crée aucune entité de la classe " + longClass).substr(0, 99)},
        {{Addition(0, "machine", "m", false), [] {
              auto* a = Value("parts", DOUBLE, false);
              // 3e9 is above INT_MAX, 2147483647, so it cannot be cut to an int as 2.7 is
              // elsewhere. The lambda lets the field be set inside the table.
              a->mRealValue = 3e9;
              return a;
          }()},
         "\n!!! Affectation d'une valeur réelle hors des bornes d'un descripteur entier !!!\n"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The stack outlives Run, and a block with an addition and no end leaves its entity there.
        // The cases on an empty stack must not inherit one.
        stack.erase();
        Run(Loop(1, 1, 1, c.block));
        EXPECT_EQ(std::string(gErrorString), c.message);
    }
}

// The iterator 7 is joined to a name of 200 characters and to a label of 100; both must arrive
// whole, with 201 and 101 characters.
TEST_F(IteratedActions, LongTextsAreKeptWhole)
{
    std::string name(200, 'n');
    std::string label(100, 'l');
    auto* value = Value("label", STRING, true);
    value->SetStringValue(label.c_str());
    Run(Loop(1, 7, 7, {Addition(0, "machine", name.c_str(), true), value}));
    ASSERT_EQ(model.Entities().size(), 1u);
    Entity* m = model.Entities()[0];
    EXPECT_EQ(std::string(m->InstanceName()), name + "7");
    EXPECT_EQ(std::string(m->GetStringValue(zk_test::CELL_LABEL)), label + "7");
    // The global holds only the first 49 characters. The descriptor has the full text, so its
    // value cannot have been taken from here.
    EXPECT_EQ(std::string(gIterString), label.substr(0, 49));
}

// Compares the complete trace of one iteration, so a changed tab or line break counts as a
// failure. The integer 3 is printed as it is for the int descriptor, while the integer 2 for the
// float one appears as 2.000000, with one tab in place of two.
TEST_F(IteratedActions, TracesOfTheActions)
{
    g_ZK_TraceParsingS = 1;
    auto* load = Value("load", DOUBLE, false);
    load->mRealValue = 0.5;
    auto* parts = Value("parts", INT, false);
    parts->mIntValue = 3;
    auto* speed = Value("speed", INT, false);
    speed->mIntValue = 2;
    std::string out = zk_test::CaptureStdout(
        [&] { Run(Loop(1, 1, 1, {Addition(0, "machine", "m", false), parts, speed, load, EndAddition()})); });
    Entity* m = model.Named("m");
    // Low32 gives at most eight hex digits, so 16 characters are enough. The address changes from
    // run to run and has to be put into the expected text.
    char address[16];
    snprintf(address, sizeof address, "%x", Low32(m));
    EXPECT_EQ(out, std::string("DEBUT TRAITEMENT BOUCLE FOR niveau 1\tnombre d'iterations = 1 \n"
                               "--> FOR niveau 1 ITERATION n\xb0 1\titérateur = 1 \n"
                               "\taction : CREATE INSTANCE DANS FOR niveau 1 machine\tm\n"
                               "PILE DES ENTITES (classes) :\n\t0 : machine (") +
                       address +
                       ")\n"
                       "\taction : AFFECTATION VALEUR DANS FOR niveau 1\n\t\tinstance : m\n\t\tdescripteur : parts\n"
                       "\t\tvaleur : 3\n"
                       "\taction : AFFECTATION VALEUR DANS FOR niveau 1\n\t\tinstance : m\n\t\tdescripteur : speed\n"
                       "\tvaleur : 2.000000\n"
                       "\taction : AFFECTATION VALEUR DANS FOR niveau 1\n\t\tinstance : m\n\t\tdescripteur : load\n"
                       "\t\tvaleur : 0.500000\n"
                       "\taction : FIN_AJOUT_ENTITY DANS FOR niveau 1\n\tLa liste est vide\n\tLa liste devient vide\n"
                       "--> FIN FOR niveau 1 ITERATION n\xb0 1\titérateur = 1 \n"
                       "FIN TRAITEMENT BOUCLE FOR\n");
}

// The front gets the highest index and the bottom gets 0: with cell pushed first and machine
// second, the machine is listed as 1 and the cell as 0.
TEST_F(IteratedActions, TheContainerStackCountsDownFromItsFront)
{
    EXPECT_EQ(zk_test::CaptureStdout([&] { DisplayContainerEntityList(&stack); }), "\tLa liste est vide\n");
    Entity* c = model.Make("cell");
    Entity* m = model.Make("machine");
    stack.push_front(c);
    stack.push_front(m);
    char expected[200];
    snprintf(expected, sizeof expected, "PILE DES ENTITES (classes) :\n\t1 : machine (%x)\n\t0 : cell (%x)\n", Low32(m),
             Low32(c));
    EXPECT_EQ(zk_test::CaptureStdout([&] { DisplayContainerEntityList(&stack); }), expected);
}

// The loops run from 1 to 0, so nothing in the tree is executed; only its building and its
// deletion are under test.
TEST_F(IteratedActions, TheTreeIsDeletedByTypeAndTheCountersBalance)
{
    // The counters cover the whole process, so the test works with the difference from these
    // starting values.
    int built = ExternEntityIteratedActionSpec::_nbConst, gone = ExternEntityIteratedActionSpec::_nbDest;
    auto* plug6 = new ExternEntityPlugSpec();
    plug6->SetActionType(6);
    auto* plug7 = new ExternEntityPlugSpec();
    plug7->SetActionType(7);
    auto* body = new ExternBodyAffectationSpec();
    body->SetActionType(8);
    auto* stranger = new ExternEntityPlugSpec(); // a type no deletion knows: left to its owner
    stranger->SetActionType(42);
    ExternEntityIterationSpec* tree =
        Loop(1, 1, 0,
             {Addition(0, "cell", "c", false), Addition(2, "tool", "t", false), Addition(3, "machine", "m", false),
              EndAddition(), Value("parts", INT, false), plug6, plug7, body, stranger,
              Loop(2, 1, 0, {Value("load", DOUBLE, false), Loop(3, 1, 0, {EndAddition()})})});
    // Nine records in the outer block, then the loop of level 2 with its value, the loop of level
    // 3 with its end, and the tree itself: 9 + 2 + 2 + 1 = 14.
    EXPECT_EQ(ExternEntityIteratedActionSpec::_nbConst - built, 14);
    g_ZK_TraceNewDelMode = 1;
    std::string out = zk_test::CaptureStdout([&] { delete tree; });
    g_ZK_TraceNewDelMode = 0;
    // One less than was built: the record of type 42 is passed over when the tree deletes its
    // actions.
    EXPECT_EQ(ExternEntityIteratedActionSpec::_nbDest - gone, 13);
    // Position 0 means that the trace of a record's destruction is the very first thing printed.
    EXPECT_EQ(out.find("\n-Destruction de la ExternEntityIteratedActionSpec "), 0u);
    // Now that the tree is gone, the test still holds this record and deletes it, which brings the
    // two counts level at 14.
    delete stranger;
    EXPECT_EQ(ExternEntityIteratedActionSpec::_nbConst - built, ExternEntityIteratedActionSpec::_nbDest - gone);
}

} // namespace iterated_action_test
