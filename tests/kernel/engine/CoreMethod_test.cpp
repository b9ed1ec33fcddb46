/*
 * Checks the kernel's predefined methods against one table: identity, owner kind, return type,
 * argument ids in order, default body and trace text. Small templates turn classes and functions
 * of many types into plain pointers that fit in the rows. The first two tests walk the table, one
 * on the built object and one on what its construction writes. The others look closer at a few
 * methods: starting values, a read with the wrong type, copying, and the default bodies when they
 * are run. The argument ids are those of the predefined arguments, so a change of an id there must
 * be followed here.
 */
#include "kernel/engine/CoreMethod.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/engine/CoreArgument.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

// The generation body is defined with the engine. Declared weak here so that
// this test links before it exists: its address is then null, and method 12
// must then start without a body; once it exists, method 12 must carry it.
bool standardEvent_generateNextEvent_Body(EventMethod* m) __attribute__((weak));

namespace {

using zk_test::Address;

// Gives each class a function of one common type whose address can stand in the table. The caller
// owns the method and releases it with DeleteMethod.
template <class M>
Method* Make()
{
    return new M();
}

// The body's function type differs from one typed base to the next, so the row names the base and
// the body comes back as an untyped address. M must be a class that the method really derives
// from, as the cast is not checked.
template <class M>
const void* BodyOf(const Method* m)
{
    return reinterpret_cast<const void*>(static_cast<const M*>(m)->GetBody());
}

// Brings the expected body to the same untyped form as BodyOf. F is deduced, so an overloaded
// function must first be cast to one signature, as the row of method 17 does with gAlwaysFalse.
template <class F>
const void* Fn(F f)
{
    return reinterpret_cast<const void*>(f);
}

// The kernel's predefined methods: class, id, name, typed base (owner kind,
// return type), argument ids in order, default body (null: none), trace tag.
const struct MethodRow {
    Method* (*make)();
    // Must be instantiated with the typed base that fits the kind and type of the row: for a
    // ZK_EVENT method answering INT, that is IntEventMethod.
    const void* (*body)(const Method*);
    const char* className;
    int id;
    // Not always the class name with a small first letter: EntitySelector answers
    // "selectorPredicate".
    const char* name;
    ObjectClassId kind;
    ValueTypeId type;
    // The order matters, as the test compares position by position. For WhenSetInt, {14, 21, 31}
    // means the monitored descriptor, then the current value, then the candidate value.
    std::vector<int> arguments;
    // For method 12 this is the address of the weak function, so the row expects no body when the
    // function is not linked in and that very body when it is.
    const void* defaultBody;
    // Cannot be worked out from kind and type: WhenRemoveElement returns VOID but its tag is "E M
    // Method", and the two event predicates are tagged "E Predicate" and "E Pred".
    const char* tag;
} kMethodRows[] = {
    {Make<ProcessPrecondition>, BodyOf<IntProcessMethod>, "ProcessPrecondition", 1, "processPrecondition", ZK_PROCESS, INT, {}, nullptr, "I P Method"},
    {Make<ProcessPostponementDelay>, BodyOf<IntProcessMethod>, "ProcessPostponementDelay", 2, "processPostponementDelay", ZK_PROCESS, INT, {}, nullptr, "I P Method"},
    {Make<ExecProcess>, BodyOf<VoidProcessMethod>, "ExecProcess", 3, "execProcess", ZK_PROCESS, VOID, {}, nullptr, "V P Method"},
    {Make<InitializeProcess>, BodyOf<VoidProcessMethod>, "InitializeProcess", 4, "initializeProcess", ZK_PROCESS, VOID, {}, nullptr, "V P Method"},
    {Make<GoOneStepForwardProcess>, BodyOf<VoidProcessMethod>, "GoOneStepForwardProcess", 5, "goOneStepForwardProcess", ZK_PROCESS, VOID, {}, nullptr, "V P Method"},
    {Make<StopProcess>, BodyOf<VoidProcessMethod>, "StopProcess", 6, "stopProcess", ZK_PROCESS, VOID, {}, nullptr, "V P Method"},
    {Make<PostRead>, BodyOf<VoidProcessMethod>, "PostRead", 7, "postRead", ZK_PROCESS, VOID, {}, nullptr, "V P Method"},
    {Make<EventPostConsequence>, BodyOf<VoidEventMethod>, "EventPostConsequence", 11, "eventPostConsequence", ZK_EVENT, VOID, {}, nullptr, "V E Method"},
    {Make<GenerateNextEvent>, BodyOf<EventPredicate>, "GenerateNextEvent", 12, "generateNextEvent", ZK_EVENT, BOOLEAN, {}, Fn(&standardEvent_generateNextEvent_Body), "E Predicate"},
    {Make<UpdateNextEvent>, BodyOf<VoidEventMethod>, "UpdateNextEvent", 13, "updateNextEvent", ZK_EVENT, VOID, {13}, nullptr, "V E Method"},
    {Make<DefineNextEventClockTime>, BodyOf<IntEventMethod>, "DefineNextEventClockTime", 14, "defineNextEventClockTime", ZK_EVENT, INT, {13}, nullptr, "I E Method"},
    {Make<RandomizeThisEventClockTime>, BodyOf<IntEventMethod>, "RandomizeThisEventClockTime", 15, "randomizeThisEventClockTime", ZK_EVENT, INT, {11, 12}, Fn(&Sampling_Uniform), "I E Method"},
    {Make<RandomizeNextEventClockTime>, BodyOf<IntEventMethod>, "RandomizeNextEventClockTime", 16, "randomizeNextEventClockTime", ZK_EVENT, INT, {11, 12}, Fn(&Sampling_Uniform), "I E Method"},
    {Make<IsPoppingToSuspend>, BodyOf<EventPredicate>, "IsPoppingToSuspend", 17, "isPoppingToSuspend", ZK_EVENT, BOOLEAN, {}, Fn(static_cast<bool (*)(EventMethod*)>(&gAlwaysFalse)), "E Pred"},
    {Make<WhenSetInt>, BodyOf<IntMonitorMethod>, "WhenSetInt", 21, "whenSetInt", ZK_MONITOR, INT, {14, 21, 31}, nullptr, "I M Method"},
    {Make<WhenSetFloat>, BodyOf<FloatMonitorMethod>, "WhenSetFloat", 22, "whenSetFloat", ZK_MONITOR, FLOAT, {14, 22, 32}, nullptr, "F M Method"},
    {Make<WhenSetDouble>, BodyOf<DoubleMonitorMethod>, "WhenSetDouble", 23, "whenSetDouble", ZK_MONITOR, DOUBLE, {14, 23, 33}, nullptr, "D M Method"},
    {Make<WhenSetEntity>, BodyOf<EntityMonitorMethod>, "WhenSetEntity", 24, "whenSetEntity", ZK_MONITOR, P_ENTITY, {14, 25, 35}, nullptr, "E M Method"},
    {Make<WhenSetEntityTab>, BodyOf<EntityTabMonitorMethod>, "WhenSetEntityTab", 25, "whenSetEntityTab", ZK_MONITOR, ENTITY_TAB, {14, 26, 36}, nullptr, "ETab M Method"},
    {Make<WhenSetString>, BodyOf<StringMonitorMethod>, "WhenSetString", 26, "whenSetString", ZK_MONITOR, STRING, {14, 24, 34}, nullptr, "S M Method"},
    {Make<WhenSetDescValueSpecTab>, BodyOf<DescValueSpecTabMonitorMethod>, "WhenSetDescValueSpecTab", 27, "whenSetDescValueSpecTab", ZK_MONITOR, DESCVALUESPEC_TAB, {14, 27, 38}, nullptr, "DVSTab M Method"},
    {Make<WhenGetInt>, BodyOf<IntMonitorMethod>, "WhenGetInt", 31, "whenGetInt", ZK_MONITOR, INT, {14, 21}, nullptr, "I M Method"},
    {Make<WhenGetFloat>, BodyOf<FloatMonitorMethod>, "WhenGetFloat", 32, "whenGetFloat", ZK_MONITOR, FLOAT, {14, 22}, nullptr, "F M Method"},
    {Make<WhenGetDouble>, BodyOf<DoubleMonitorMethod>, "WhenGetDouble", 33, "whenGetDouble", ZK_MONITOR, DOUBLE, {14, 23}, nullptr, "D M Method"},
    {Make<WhenGetEntity>, BodyOf<EntityMonitorMethod>, "WhenGetEntity", 34, "whenGetEntity", ZK_MONITOR, P_ENTITY, {14, 25}, nullptr, "E M Method"},
    {Make<WhenGetEntityTab>, BodyOf<EntityTabMonitorMethod>, "WhenGetEntityTab", 35, "whenGetEntityTab", ZK_MONITOR, ENTITY_TAB, {14, 26}, nullptr, "ETab M Method"},
    {Make<WhenGetString>, BodyOf<StringMonitorMethod>, "WhenGetString", 36, "whenGetString", ZK_MONITOR, STRING, {14, 24}, nullptr, "S M Method"},
    {Make<WhenGetDescValueSpecTab>, BodyOf<DescValueSpecTabMonitorMethod>, "WhenGetDescValueSpecTab", 37, "whenGetDescValueSpecTab", ZK_MONITOR, DESCVALUESPEC_TAB, {14, 27}, nullptr, "DVSTab M Method"},
    {Make<WhenAddEntity>, BodyOf<EntityMonitorMethod>, "WhenAddEntity", 41, "whenAddEntity", ZK_MONITOR, P_ENTITY, {14, 26, 35}, nullptr, "E M Method"},
    {Make<WhenAddDescValueSpec>, BodyOf<DescValueSpecMonitorMethod>, "WhenAddDescValueSpec", 42, "whenAddDescValueSpec", ZK_MONITOR, P_DESCVALUESPEC, {14, 27, 37}, nullptr, "E M Method"},
    {Make<WhenRemoveEntity>, BodyOf<EntityMonitorMethod>, "WhenRemoveEntity", 43, "whenRemoveEntity", ZK_MONITOR, P_ENTITY, {14, 26, 35}, nullptr, "E M Method"},
    {Make<WhenRemoveDescValueSpec>, BodyOf<DescValueSpecMonitorMethod>, "WhenRemoveDescValueSpec", 44, "whenRemoveDescValueSpec", ZK_MONITOR, P_DESCVALUESPEC, {14, 27, 37}, nullptr, "E M Method"},
    {Make<WhenAddElement>, BodyOf<EntityMonitorMethod>, "WhenAddElement", 48, "whenAddElement", ZK_MONITOR, P_ENTITY, {14, 39, 40}, nullptr, "E M Method"},
    {Make<WhenRemoveElement>, BodyOf<VoidMonitorMethod>, "WhenRemoveElement", 49, "whenRemoveElement", ZK_MONITOR, VOID, {14, 39, 40}, nullptr, "E M Method"},
    {Make<EntitySelector>, BodyOf<EntitySpecPredicate>, "EntitySelector", 51, "selectorPredicate", ZK_ENTITYSPEC, BOOLEAN, {41, 42}, nullptr, "ES Predicate"},
    {Make<EntityInstantiator>, BodyOf<EntityEntitySpecMethod>, "EntityInstantiator", 52, "entityInstantiator", ZK_ENTITYSPEC, P_ENTITY, {43, 42}, nullptr, "E ES Method"},
    {Make<EntityListInstantiator>, BodyOf<EntityTabEntitySpecMethod>, "EntityListInstantiator", 53, "entityListInstantiator", ZK_ENTITYSPEC, ENTITY_TAB, {43, 44, 42}, nullptr, "ETab ES Method"},
    {Make<QuantityEvaluator>, BodyOf<IntEntitySpecMethod>, "QuantityEvaluator", 54, "quantityEvaluator", ZK_ENTITYSPEC, INT, {42}, nullptr, "I ES Method"},
};

} // namespace

TEST(PredefinedMethod, EachHasItsIdNameClassArgumentsInOrderAndDefaultBody)
{
    for (const MethodRow& r : kMethodRows) {
        Method* m = r.make();
        EXPECT_EQ(m->ClassSymbol(), r.id) << r.className;
        EXPECT_STREQ(m->ClassName(), r.name) << r.className;
        EXPECT_EQ(m->ObjectClass(), r.kind) << r.className;
        EXPECT_EQ(m->ClassType(), r.type) << r.className;
        Tableau<Argument*> args = m->ArgumentTab();
        // An ASSERT, since the loop below uses the same index in both lists and would read past
        // the end of the row's ids if the method had more arguments.
        ASSERT_EQ(args.size(), static_cast<int>(r.arguments.size())) << r.className;
        for (int i = 0; i < args.size(); ++i) {
            EXPECT_EQ(args[i]->ClassSymbol(), r.arguments[i]) << r.className << " argument " << i;
            // Looking up by id must give the very object found by position, not an equal one.
            EXPECT_EQ(m->GetArg(r.arguments[i]), args[i]) << r.className;
            // A fresh argument of the same id serves as the model for name and type, so the table
            // need not repeat them. It belongs to the test, unlike args[i], which is reached
            // through the method.
            Argument* alone = NewPredefinedArgument(r.arguments[i]);
            EXPECT_STREQ(args[i]->ClassName(), alone->ClassName()) << r.className;
            EXPECT_EQ(args[i]->ClassType(), alone->ClassType()) << r.className;
            DeleteArgument(alone);
        }
        EXPECT_EQ(r.body(m), r.defaultBody) << r.className;
        // Must agree with the pointer compared above; for method 12 the expected answer therefore
        // follows what is linked in.
        EXPECT_EQ(m->HasBodyAssigned(), r.defaultBody != nullptr) << r.className;
        // Only the method is released here. The pointers in args came from it and must not be used
        // after this.
        DeleteMethod(m);
    }
}

TEST(PredefinedMethod, TraceModeWritesTheMethodLineThenTheClassLineThenTheArguments)
{
    g_ZK_TraceNewDelMode = 1;
    for (const MethodRow& r : kMethodRows) {
        Method* m = nullptr;
        std::string text = zk_test::CaptureStdout([&] { m = r.make(); });
        // The same address stands in both lines: the base part of the object writes first, then
        // the derived class, whose line carries the row's tag.
        std::string head = "\n+Construction de la méthode " + Address(m) + "\n+Construction de -" +
                           r.className + "- (" + r.tag + ") " + Address(m);
        // substr stops at the end of a short text, so missing output fails the comparison instead
        // of throwing.
        EXPECT_EQ(text.substr(0, head.size()), head) << r.className;
        // Each argument then writes its own lines.
        size_t lines = 0;
        // The search starts after the head, so the method's own class line is not counted. The
        // dash in the pattern leaves out the typed lines, which go on with "l'argument", so each
        // argument counts once: WhenSetInt gives 3. The step of one character keeps find from
        // meeting the same match again.
        for (size_t at = head.size(); (at = text.find("\n+Construction de -", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, r.arguments.size()) << r.className;
        // The switch is still on, so whatever the deletion writes is captured and dropped.
        zk_test::CaptureStdout([&] { DeleteMethod(m); });
    }
    g_ZK_TraceNewDelMode = 0;
}

TEST(PredefinedMethod, ValueMonitorMethodsStartWithZeroEmptyAndNullArguments)
{
    // Arguments 21 and 31 hold the current and the candidate value, and 14 the monitored
    // descriptor. All must be readable before a monitor has filled them.
    WhenSetInt setInt;
    EXPECT_EQ(setInt.GetIntArgValue(21), 0);
    EXPECT_EQ(setInt.GetIntArgValue(31), 0);
    EXPECT_EQ(setInt.GetDescriptorArgValue(14), nullptr);

    WhenSetString setString;
    EXPECT_STREQ(setString.GetStringArgValue(24), "");
    EXPECT_STREQ(setString.GetStringArgValue(34), "");
    // Two empty texts at two addresses: setting the candidate must not change the current value.
    EXPECT_NE(setString.GetStringArgValue(24), setString.GetStringArgValue(34));

    WhenSetEntityTab setTab;
    // For an entity table the start is a null pointer, not an empty table, so a body must test it
    // before use.
    EXPECT_EQ(setTab.GetEntityTabArgValue(26), nullptr);
    EXPECT_EQ(setTab.GetEntityTabArgValue(36), nullptr);
}

TEST(PredefinedMethodDeathTest, ReadingTheMonitoredDescriptorAsAnIntEndsTheRun)
{
    // Argument 14 holds a descriptor pointer, so reading it as an int must stop the run. The
    // message names the argument by its id, 14, and the method by its own, 33.
    WhenGetDouble m;
    ZK_EXPECT_FATAL(m.GetIntArgValue(14),
                    "\n!!!============== BadArgumentType ==============\n!!! Erreur de type : "
                    "opération  'get arg value int'\n    sur l'argument '14\" de la méthode de "
                    "symbole de classe 33");
}

TEST(PredefinedMethod, ACopyOfAPredefinedMethodHasItsOwnArgumentsOfTheSameIdsAndValues)
{
    WhenSetString m;
    // Set before the copy, so that finding it there shows that values are copied and not merely
    // reset to their empty start.
    m.SetArgValue(34, "candidate");
    Method* copy = CopyMethod(&m);
    ASSERT_EQ(copy->ArgumentTab().size(), 3);
    EXPECT_STREQ(copy->GetStringArgValue(34), "candidate");
    // Equal text at another address: the copy has a duplicate, so deleting it below leaves the
    // text of m in place.
    EXPECT_NE(copy->GetStringArgValue(34), m.GetStringArgValue(34));
    EXPECT_STREQ(copy->ClassName(), "whenSetString");
    // Only the copy is released by hand; m is a local object and ends with the test.
    DeleteMethod(copy);
}

// --- default bodies ---

TEST(DefaultBody, SamplingUniformDrawsBetweenTheBoundsOfArguments11And12)
{
    RandomizeThisEventClockTime m;
    m.SetArgValue(11, 2);
    m.SetArgValue(12, 4);
    // A fixed seed makes std::rand give the same sequence at each run, so a failure can be
    // repeated.
    std::srand(1);
    // With bounds 2 and 4 the possible draws are 2, 3 and 4, both ends included. The loop checks
    // that no draw leaves the range, not that each value comes up.
    for (int i = 0; i < 200; ++i) {
        int v = m.Exec();
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 4);
    }
    // Drawing must leave the bounds as they were, since the same method is run again for later
    // draws.
    EXPECT_EQ(m.GetIntArgValue(11), 2);
    EXPECT_EQ(m.GetIntArgValue(12), 4);

    // Bounds in the wrong order by one: 6 - 7 + 1 = 0 is the number of values to draw from, the
    // draw gives 0, and the answer is the lower bound, 7 + 0 = 7.
    m.SetArgValue(11, 7);
    m.SetArgValue(12, 6); // bound of zero: RandomInteger(0) gives 0
    EXPECT_EQ(m.Exec(), 7);
}

TEST(DefaultBody, ConstantPredicatesIgnoreTheirMethod)
{
    // No body is assigned here, so Exec runs the default one. This covers the EventMethod form of
    // gAlwaysFalse, which is not called directly below.
    IsPoppingToSuspend popping;
    EXPECT_FALSE(popping.Exec());
    // The cast chooses the overload, as a bare nullptr would fit several. Passing null shows that
    // the predicate answers without looking at its method.
    EXPECT_TRUE(gAlwaysTrue(static_cast<EventMethod*>(nullptr)));
    EXPECT_TRUE(gAlwaysTrue(static_cast<EntityMethod*>(nullptr)));
    EXPECT_TRUE(gAlwaysTrue(static_cast<EntitySpecMethod*>(nullptr)));
    EXPECT_FALSE(gAlwaysFalse(static_cast<EntityMethod*>(nullptr)));
    EXPECT_FALSE(gAlwaysFalse(static_cast<EntitySpecMethod*>(nullptr)));
}
