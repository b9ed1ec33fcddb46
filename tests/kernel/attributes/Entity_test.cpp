// Entities with methods: the method table and its index by id, bodies,
// arguments and runs, copies, deletion as kind 2, traces and counters.

#include "kernel/attributes/Entity.h"

#include <functional>
#include <string>
#include <vector>

#include "kernel/engine/Argument.h"
#include "kernel/engine/CoreArgument.h"
#include "kernel/engine/Method.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/EntityLookup.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "support/Report.h"

namespace entity_methods_test {

using zk_test::Address;
using zk_test::Banner;

// The fixture puts the name "PRESS" in ClassIdToCharTab at this index, so the id and the padding
// loop in SetUp must agree.
constexpr int PRESS = 10;
constexpr int TONNAGE = 61; // an int method
constexpr int EFFICIENCY = 62; // a float method
constexpr int LOADS = 63; // an int-table method
constexpr int TOOL_ARG = 51; // an argument id of the model

// A model class with two methods of its own, added as a model's
// constructor adds them.
class Press : public Entity {
public:
    // The Entity part is built first, as a plain entity, and this body then moves it to class
    // PRESS. One object is therefore counted under two classes, which the deletion test reads back
    // as one deletion of ZK_ENTITY and one of PRESS. The methods land in the table in the order of
    // the AddMethod calls: tonnage at position 0, efficiency at position 1.
    Press()
    {
        SetMetaClass(PRESS);
        AddInstanceToClass();
        // Ownership passes down the chain: the argument goes to the method and the method to the
        // entity. Nothing here deletes them; DeleteInDepth on the entity does, and the last test
        // checks it with the Method and Argument counters.
        IntEntityMethod* tonnage = new IntEntityMethod(TONNAGE, "tonnage");
        tonnage->AddArg(new IntArgument(TOOL_ARG, "tool"));
        AddMethod(tonnage);
        AddMethod(new FloatEntityMethod(EFFICIENCY, "efficiency"));
    }
};

// Bodies that read their owner and their argument through the method.
int TonnageBody(EntityMethod* m)
{
    // The result carries the argument in its hundreds and the owner's number added to it, so one
    // comparison checks both. With argument 3 on instance n it gives 300 + n; a body run with
    // another owner or a lost argument gives another sum.
    return 100 * m->GetIntArgValue(TOOL_ARG) + m->DescribedEntity()->InstanceNumber();
}
// A constant that depends on neither owner nor argument, so the result alone tells which of the
// two int bodies a method holds.
int OtherTonnageBody(EntityMethod*) { return -1; }
float HalfBody(EntityMethod*) { return 0.5f; }
// Returning null leaves no table for the test to free, and shows that a null result is handed back
// as it is.
Tableau<int>* NoLoadsBody(EntityMethod*) { return nullptr; }

class EntityMethods : public ::testing::Test {
protected:
    // The order matters: the world is opened before a class is added to it, and PRESS has its
    // parent before SetHierarchy is called, so that call finds it under ZK_ENTITY.
    void SetUp() override
    {
        zk_test::OpenDescriptorWorld();
        CreateMetaClass(PRESS, "press")->SetParentClassId(ZK_ENTITY);
        SetHierarchy();
        // The model names its classes after the kernel's, as reports read them.
        while (ClassIdToCharTab.size() < PRESS)
            ClassIdToCharTab.push_back("@");
        // The index of a name is the table's size when it is pushed. A table of 8 names gets two
        // "@" and PRESS lands at 10; a table that already held more than 10 would put it too far
        // on, and reports would show another name for the class.
        ClassIdToCharTab.push_back("PRESS");
    }
    void TearDown() override { zk_test::CloseDescriptorWorld(); }
};
using EntityMethodsDeathTest = EntityMethods;

TEST_F(EntityMethods, NewEntityIsKindTwoOfClassEntityWithoutMethods)
{
    Entity e;
    EXPECT_EQ(e.EntityType(), 2);
    EXPECT_EQ(e.ClassSymbol(), ZK_ENTITY);
    EXPECT_STREQ(e.ClassName(), "entity");
    EXPECT_EQ(e.MethodTab().size(), 0);
    // The count is absolute, not a difference, so it needs a world in which no entity was counted
    // before this one.
    EXPECT_EQ(GetEntityCreations(ZK_ENTITY), 1);
}

TEST_F(EntityMethodsDeathTest, HasBodyOnANewEntityIsOutOfTheIndex)
{
    Entity e;
    // The index has no slot until a method is added, so even id 0 is outside it. Asking for a body
    // is then a fatal error, not an answer of 0.
    ZK_EXPECT_FATAL_REPORT(e.HasBody(0), "TabIndexOutOfRange", "Dans 'Entity::HasBody', accès à l'indice 0");
}

TEST_F(EntityMethodsDeathTest, IdsThreeAndSevenIndexTheirPositions)
{
    Entity e;
    IntEntityMethod* three = new IntEntityMethod(3, "three");
    VoidEntityMethod* seven = new VoidEntityMethod(7, "seven");
    e.AddMethod(three);
    e.AddMethod(seven);
    // Two structures are at work: the table keeps methods in order of addition, and the index, as
    // long as the highest id plus one (8 slots here), turns an id into a position in that table.
    ASSERT_EQ(e.MethodTab().size(), 2);
    EXPECT_EQ(e.MethodTab()[0], three);
    EXPECT_EQ(e.MethodTab()[1], seven);
    EXPECT_EQ(three->DescribedEntity(), &e);
    // Slot by slot: -9 everywhere but 3 (position 0) and 7 (position 1).
    for (int id = 0; id < 8; ++id) {
        // Empty slots and slots of methods without a body give the same answer, so these two calls
        // cannot tell whether an id is in use.
        EXPECT_EQ(e.HasBody(id), 0) << id;
        EXPECT_EQ(e.GetMethodWithBody(id), nullptr) << id;
    }
    EXPECT_EQ(e.GetMethod(3), three);
    EXPECT_EQ(e.GetMethod(7), seven);
    // Id 5 is inside the index but its slot is empty, which is a missing method. Ids 8 and -1
    // below have no slot, which is an index error: the two reports separate these cases.
    ZK_EXPECT_FATAL_REPORT(e.GetMethod(5), "InexistantMethod", "Une telle méthode n'existe pas");
    // The index ends at 7.
    ZK_EXPECT_FATAL_REPORT(e.GetMethodWithBody(8), "TabIndexOutOfRange",
                           "Dans 'Entity::GetMethodWithBody', accès à l'indice 8 d'un tableau de 8 élément(s)");
    ZK_EXPECT_FATAL_REPORT(e.GetMethod(-1), "TabIndexOutOfRange", "Dans 'Entity::GetMethod', accès à l'indice -1");
}

TEST_F(EntityMethods, ReAddingAMethodKeepsItOnceAtItsOwnPosition)
{
    Entity e;
    IntEntityMethod* a = new IntEntityMethod(3, "a");
    IntEntityMethod* b = new IntEntityMethod(4, "b");
    e.AddMethod(a);
    e.AddMethod(b);
    // The method is already at position 0. Setting its slot from the table's size, as for a new
    // method, would point id 3 at position 1, where b is.
    e.AddMethod(a);
    ASSERT_EQ(e.MethodTab().size(), 2);
    // The id of a still names a, not the table's last method.
    EXPECT_EQ(e.GetMethod(3), a);
    EXPECT_EQ(e.GetMethod(4), b);
}

TEST_F(EntityMethodsDeathTest, ALaterMethodTakesTheIdOverAndTheNameFindsTheEarlier)
{
    Entity e;
    IntEntityMethod* first = new IntEntityMethod(3, "twin");
    IntEntityMethod* second = new IntEntityMethod(3, "twin");
    e.AddMethod(first);
    e.AddMethod(second);
    EXPECT_EQ(e.MethodTab().size(), 2);
    // Both methods stay in the table, but slot 3 of the index now holds position 1. The search by
    // name still returns position 0, so the same pair answers differently by id and by name.
    EXPECT_EQ(e.GetMethod(3), second);
    EXPECT_EQ(e.GetMethod("twin"), first);
    ZK_EXPECT_FATAL_REPORT(e.GetMethod("absent"), "InexistantMethod",
                           "Tentative d'accès à une méthode de classe inconnue sur l'entité " + Address(&e) +
                               " de classe 2.");
}

TEST_F(EntityMethodsDeathTest, AMethodOfAnotherOwnerKindIsRefused)
{
    Entity e;
    // A local will do because the method is refused. A method the entity accepts has to come from
    // new, as in the other tests, since DeleteInDepth deletes it.
    EntitySpecPredicate m(51, "selectorPredicate");
    ZK_EXPECT_FATAL_REPORT(e.AddMethod(&m), "BadMethodTypeWhenAdd",
                           "addition aux méthodes de entity: '" + std::string(e.InstanceName()) +
                               "'\n    d'une méthode de type d'objet incorrect : selectorPredicate: "
                               "'selectorPredicate'.");
}

TEST_F(EntityMethodsDeathTest, AMethodWithANegativeIdIsOutOfTheIndex)
{
    Entity e;
    // AddMethod extends the index for a high id, as for 7 above, but there is no slot below 0. A
    // method built by default must be given an id before it can be added.
    IntEntityMethod m; // id -9
    ZK_EXPECT_FATAL_REPORT(e.AddMethod(&m), "TabIndexOutOfRange", "Dans 'Entity::AddMethod', accès à l'indice -9");
}

TEST_F(EntityMethods, BodiesRunWithTheirArgumentsAndOwner)
{
    Press p;
    p.AssignBody(TONNAGE, TonnageBody);
    p.AssignBody(EFFICIENCY, HalfBody);
    // Two ids lead to the value: the first finds the method in the entity, the second the argument
    // in that method.
    p.SetIntArgValue(TONNAGE, TOOL_ARG, 3);
    EXPECT_EQ(p.HasBody(TONNAGE), 1);
    EXPECT_EQ(p.ExecIntMethod(TONNAGE), 300 + p.InstanceNumber());
    // The argument keeps its value between runs.
    EXPECT_EQ(p.ExecIntMethod(TONNAGE), 300 + p.InstanceNumber());
    EXPECT_EQ(p.ExecFloatMethod(EFFICIENCY), 0.5f);
    EXPECT_EQ(p.GetMethodWithBody(EFFICIENCY), p.GetMethod(EFFICIENCY));
}

TEST_F(EntityMethods, ANullBodyLeavesTheMethodWithout)
{
    Press p;
    p.AssignBody(TONNAGE, TonnageBody);
    // AssignBody is overloaded on the body's result type, so a bare nullptr would fit several
    // overloads and not compile. The cast picks the int one, which matches tonnage.
    p.AssignBody(TONNAGE, static_cast<int (*)(EntityMethod*)>(nullptr));
    EXPECT_EQ(p.HasBody(TONNAGE), 0);
    EXPECT_EQ(p.GetMethodWithBody(TONNAGE), nullptr);
}

TEST_F(EntityMethodsDeathTest, ResultTypeMismatchesAreReportedWithTheOperationLabel)
{
    Press p;
    struct Case {
        const char* label;
        std::function<void()> call;
    };
    // No method of p has a body, yet the exec cases expect a type report and not
    // MethodWithoutBody: the result type is checked before the body. Tonnage gives an int and
    // efficiency a float, so each call asks for a form its method does not have.
    std::vector<Case> cases = {
        {"assign float body", [&] { p.AssignBody(TONNAGE, HalfBody); }},
        {"assign int body", [&] { p.AssignBody(EFFICIENCY, TonnageBody); }},
        {"exec int method", [&] { p.ExecIntMethod(EFFICIENCY); }},
        {"exec predicate", [&] { p.ExecPredicate(TONNAGE); }},
        {"exec entityTab method", [&] { p.ExecEntityTabMethod(TONNAGE); }},
    };
    for (const Case& c : cases)
        ZK_EXPECT_FATAL_REPORT(c.call(), "BadMethodValueType",
                               std::string("Erreur de type : opération  '") + c.label + "'")
            << c.label;
}

TEST_F(EntityMethodsDeathTest, ArgumentsAreCheckedByTheMethod)
{
    Press p;
    ZK_EXPECT_FATAL_REPORT(p.SetFloatArgValue(TONNAGE, TOOL_ARG, 1.0f), "BadArgumentType", "set arg value float");
    // The method indexes its arguments by id as the entity does its methods. The highest argument
    // id is 51, so 52 is outside that index, whereas method id 5 below falls in an empty slot of
    // the entity's index.
    ZK_EXPECT_FATAL(p.SetIntArgValue(TONNAGE, 52, 1), Banner("TabIndexOutOfRange"));
    ZK_EXPECT_FATAL_REPORT(p.SetIntArgValue(5, TOOL_ARG, 1), "InexistantMethod", "n'existe pas");
}

TEST_F(EntityMethodsDeathTest, RunningAMethodWithoutBodyIsReported)
{
    Press p;
    // The result type is right here, so the check goes on to the missing body. The class name in
    // the text comes from the entry added by SetUp.
    ZK_EXPECT_FATAL_REPORT(p.ExecIntMethod(TONNAGE), "MethodWithoutBody",
                           "Exécution ('exec int method') de la méthode 'tonnage' de l'entité '" +
                                std::string(p.InstanceName()) + "' de classe PRESS (" + Address(&p) +
                               "),\n    alors qu'aucun corps ne lui a été affecté.");
}

TEST_F(EntityMethodsDeathTest, TableResultsRunThroughTheirOwnForms)
{
    Press p;
    IntTabEntityMethod* loads = new IntTabEntityMethod(LOADS, "loads");
    // The body belongs to the method, so it can be assigned before the method has an owner.
    loads->AssignBody(NoLoadsBody);
    p.AddMethod(loads);
    // Null here is the body's own result. A missing body would have ended the run instead.
    EXPECT_EQ(p.ExecIntTabMethod(LOADS), nullptr);
    ZK_EXPECT_FATAL_REPORT(p.ExecFloatTabMethod(LOADS), "BadMethodValueType", "'exec floatTab method'");
}

TEST_F(EntityMethods, ACopyRunsTheSameBodiesThroughItsOwnMethods)
{
    Press p;
    p.AssignBody(TONNAGE, TonnageBody);
    p.SetIntArgValue(TONNAGE, TOOL_ARG, 2);
    IntTabEntityMethod* loads = new IntTabEntityMethod(LOADS, "loads");
    loads->AssignBody(NoLoadsBody);
    p.AddMethod(loads);

    // The copy is a plain Entity made from a Press. It still gets the three methods, the one added
    // after construction included, because they are held by the Entity part.
    Entity* copy = new Entity(p);
    ASSERT_EQ(copy->MethodTab().size(), 3);
    // Positions are kept, and each method is a new object of the same class with the copy as
    // owner. A shared method would still describe p, so a body run on the copy would read p's
    // number.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->MethodTab()[i], p.MethodTab()[i]) << i;
        EXPECT_EQ(copy->MethodTab()[i]->ClassSymbol(), p.MethodTab()[i]->ClassSymbol()) << i;
        EXPECT_EQ(static_cast<EntityMethod*>(copy->MethodTab()[i])->DescribedEntity(), copy) << i;
    }
    // The argument value was copied; the body now reads the copy.
    EXPECT_EQ(copy->ExecIntMethod(TONNAGE), 200 + copy->InstanceNumber());
    EXPECT_EQ(p.ExecIntMethod(TONNAGE), 200 + p.InstanceNumber());
    // Table results are copied too.
    EXPECT_EQ(copy->HasBody(LOADS), 1);
    // The copy's bodies are its own to change.
    copy->AssignBody(TONNAGE, OtherTonnageBody);
    EXPECT_EQ(copy->ExecIntMethod(TONNAGE), -1);
    EXPECT_EQ(p.ExecIntMethod(TONNAGE), 200 + p.InstanceNumber());
    copy->DeleteInDepth();
}

TEST_F(EntityMethods, ElementsWithMethodsAreCopiedAndDeletedInDepth)
{
    // Constructions minus destructions is the number of methods alive. Comparing with a starting
    // value keeps methods left by other tests out of the result.
    int methodsBefore = Method::_nbConst - Method::_nbDest;
    Press* line = new Press();
    Press* member = new Press();
    member->AssignBody(TONNAGE, TonnageBody);
    line->ElementClassId(PRESS);
    line->AddElement(member);

    // The second argument asks for the elements to be copied as well: the copy's member is another
    // object, not a second reference to the first.
    Entity* copy = new Entity(*line, 1);
    ASSERT_EQ(copy->GetNumberOfElements(), 1);
    Press* copiedMember = static_cast<Press*>(copy->GetElement(0));
    EXPECT_NE(copiedMember, member);
    EXPECT_EQ(copiedMember->EntityType(), 2);
    // The body came over with the copy, but the original member never had an argument value, so it
    // is set here before the run: 100 * 1 plus the copied member's number.
    copiedMember->SetIntArgValue(TONNAGE, TOOL_ARG, 1);
    EXPECT_EQ(copiedMember->ExecIntMethod(TONNAGE), 100 + copiedMember->InstanceNumber());

    // Deleting the holder in depth takes its element too, so neither member is deleted by hand.
    // The copy goes first and line is still whole afterwards, which shows that they share nothing.
    copy->DeleteInDepth();
    line->DeleteInDepth();
    EXPECT_EQ(Method::_nbConst - Method::_nbDest, methodsBefore);
    EXPECT_EQ(GetEntityCreations(ZK_ENTITY), GetEntityDeletions(ZK_ENTITY));
}

TEST_F(EntityMethods, TracesOfConstructionCopyAndDestruction)
{
    // The trace mode is global. It goes back to 0 before the last deletion, so that one prints
    // nothing and later tests start without traces.
    g_ZK_TraceNewDelMode = 1;
    Entity* e = nullptr;
    // The address is known once the lambda has run, so the expected lines are built after the
    // capture.
    std::string made = zk_test::CaptureStdout([&] { e = new Entity(); });
    std::string opening = "\n+Construction de l'entité " + Address(e);
    std::string closing = "\n+ FIN Construction de l'entité " + Address(e);
    ASSERT_NE(made.find(opening), std::string::npos) << made;
    EXPECT_EQ(made.substr(made.size() - closing.size()), closing);
    // The entity's own line follows the lines of its descripted part.
    EXPECT_GT(made.find(opening), made.find("\n+ FIN Construction de l'entité avec descripteurs "));

    Entity* copy = nullptr;
    std::string copied = zk_test::CaptureStdout([&] { copy = new Entity(*e); });
    EXPECT_NE(copied.find("\n++copy construction de entity " + Address(copy) + " <- " + Address(e)),
              std::string::npos)
        << copied;

    std::string gone = zk_test::CaptureStdout([&] { copy->DeleteInDepth(); });
    // Destruction runs from the derived part to its base, the reverse of construction, so the
    // entity's line now has to come first.
    size_t own = gone.find("\n-Destruction de l'entité " + Address(copy) + " (pas de ses éléments)");
    ASSERT_NE(own, std::string::npos) << gone;
    // The entity's line comes before the lines of its descripted part.
    EXPECT_LT(own, gone.find("\n-Destruction de l'entité à descripteurs "));
    g_ZK_TraceNewDelMode = 0;
    e->DeleteInDepth();
}

TEST_F(EntityMethods, DeletionDeletesEveryMethodAndCountsTheEntity)
{
    int methodsBefore = Method::_nbConst - Method::_nbDest;
    int argumentsBefore = Argument::_nbConst - Argument::_nbDest;
    Press* p = new Press();
    // The two are tonnage and efficiency, added by the Press constructor.
    EXPECT_EQ(Method::_nbConst - Method::_nbDest, methodsBefore + 2);
    p->DeleteInDepth();
    EXPECT_EQ(Method::_nbConst - Method::_nbDest, methodsBefore);
    EXPECT_EQ(Argument::_nbConst - Argument::_nbDest, argumentsBefore);
    EXPECT_EQ(GetEntityDeletions(ZK_ENTITY), 1);
    EXPECT_EQ(GetEntityDeletions(PRESS), 1);
}

} // namespace entity_methods_test
