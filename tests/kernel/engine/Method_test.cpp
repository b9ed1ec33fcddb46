/*
 * Checks the typed method classes in two layers. A hand-written table of rows states the owner
 * kind, return code, accepted argument types and body rule expected of a class, and typed tests
 * run the same checks over the list of classes against that table. Plain tests then use a few
 * concrete classes for what the family shares: finding arguments by id, copying, assigning, owner
 * pointers, counters and traces. Helpers build an argument of a given type code and turn its value
 * into text, so one loop can cover types with unrelated value types. Counters, trace mode and the
 * last method seen are global state, so tests reset them or compare differences.
 */
#include "kernel/engine/Method.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kernel/registry/CoreTypes.h"
#include "platform/Pool.h"
#include "support/FakePointers.h"
#include "support/Report.h"

namespace {

// Pointer values are addresses in this array: methods and arguments never
// look at what they point to.
using zk_test::Fake;

using zk_test::Address;

// Tables that belong to the test (entity and value-specification tables are
// only referred to by arguments).
Tableau<BasicEntity*> gEntityTabs[2];
Tableau<DescValueSpec*> gDescValueSpecTabs[2];

// The type codes the loops run over. A code added here also needs a case in MakeArg, which
// otherwise returns null, and one in ValueText, which otherwise gives "?" for both sides and makes
// any comparison pass. The order matters too: it decides which refused type a class meets in the
// death test.
const int kArgumentTypes[] = {INT,     FLOAT,   DOUBLE,    STRING,     P_ENTITY,
                              ENTITY_TAB, INTDOMAIN, P_DESCVALUESPEC, DESCVALUESPEC_TAB,
                              INT_TAB, FLOAT_TAB, DOUBLE_TAB, P_EVENT, P_DESCRIPTOR};

// A new argument of that type code and id whose value depends on n (0 or 1).
Argument* MakeArg(int code, int id, int n)
{
    // The two values of n must give different values for a type, because the assignment test
    // starts from a target built with 0 and a source built with 1. For INT these are 1 and 2, for
    // FLOAT 0.5 and 1.5.
    switch (code) {
    case INT: { auto* a = new IntArgument(id, "arg"); a->SetValue(n + 1); return a; }
    case FLOAT: { auto* a = new FloatArgument(id, "arg"); a->SetValue(n + 0.5f); return a; }
    case DOUBLE: { auto* a = new DoubleArgument(id, "arg"); a->SetValue(n + 0.25); return a; }
    case STRING: { auto* a = new StringArgument(id, "arg"); a->SetValue(n ? "one" : "zero"); return a; }
    case P_ENTITY: { auto* a = new EntityArgument(id, "arg"); a->SetValue(Fake<BasicEntity*>(n)); return a; }
    case ENTITY_TAB: { auto* a = new EntityTabArgument(id, "arg"); a->SetValue(&gEntityTabs[n]); return a; }
    case INTDOMAIN: { auto* a = new IntDomainArgument(id, "arg"); a->AddValue(Fake<IntInterval*>(n)); return a; }
    case P_DESCVALUESPEC: { auto* a = new DescValueSpecArgument(id, "arg"); a->SetValue(Fake<DescValueSpec*>(n)); return a; }
    case DESCVALUESPEC_TAB: { auto* a = new DescValueSpecTabArgument(id, "arg"); a->SetValue(&gDescValueSpecTabs[n]); return a; }
    // The numeric tables are allocated here and handed to the argument; no test deletes them. The
    // entity and value-specification cases pass the address of a static table instead, since those
    // arguments only refer to theirs.
    case INT_TAB: { auto* a = new IntTabArgument(id, "arg"); a->SetValue(new Tableau<int>()); a->GetValue()->push_back(n); return a; }
    case FLOAT_TAB: { auto* a = new FloatTabArgument(id, "arg"); a->SetValue(new Tableau<float>()); a->GetValue()->push_back(n); return a; }
    case DOUBLE_TAB: { auto* a = new DoubleTabArgument(id, "arg"); a->SetValue(new Tableau<double>()); a->GetValue()->push_back(n); return a; }
    case P_EVENT: { auto* a = new EventArgument(id, "arg"); a->SetValue(Fake<Event*>(n)); return a; }
    case P_DESCRIPTOR: { auto* a = new DescriptorArgument(id, "arg"); a->SetValue(Fake<Descriptor*>(n)); return a; }
    }
    return nullptr;
}

// Prints the items as whole numbers. The cast through intptr_t accepts both pointers and numbers,
// so one template serves interval, int, float and double tables. It drops fractions, so items that
// are to be told apart must differ in their whole part, as the 0 and 1 stored by MakeArg do.
template <class T>
std::string Items(const Tableau<T>* t)
{
    // A missing table reads "none" and an empty one "[]", so the two never compare equal.
    if (t == nullptr)
        return "none";
    std::string s = "[";
    for (int i = 0; i < t->size(); ++i)
        s += std::to_string(static_cast<long long>((intptr_t)(*t)[i])) + " ";
    return s + "]";
}

// The value an argument holds, as text: two arguments hold the same value
// exactly when their texts are equal (tables compare by content).
std::string ValueText(const Argument* a)
{
    char b[64];
    switch (a->ClassType()) {
    case INT: return std::to_string(static_cast<const IntArgument*>(a)->GetValue());
    // The %g format keeps six significant digits, which is enough for the short fractions MakeArg
    // stores: 0.5 and 1.5 here, 0.25 and 1.25 for the doubles.
    case FLOAT: std::snprintf(b, sizeof b, "%g", static_cast<const FloatArgument*>(a)->GetValue()); return b;
    case DOUBLE: std::snprintf(b, sizeof b, "%g", static_cast<const DoubleArgument*>(a)->GetValue()); return b;
    case STRING: return static_cast<const StringArgument*>(a)->GetValue();
    case P_ENTITY: return Address(static_cast<const EntityArgument*>(a)->GetValue());
    // Compared by address, unlike the interval and numeric tables: the argument only refers to an
    // entity table, so after an assignment both sides must name the same one.
    case ENTITY_TAB: return Address(static_cast<const EntityTabArgument*>(a)->GetValue());
    case INTDOMAIN: return Items(static_cast<const IntDomainArgument*>(a)->GetValue());
    case P_DESCVALUESPEC: return Address(static_cast<const DescValueSpecArgument*>(a)->GetValue());
    case DESCVALUESPEC_TAB: return Address(static_cast<const DescValueSpecTabArgument*>(a)->GetValue());
    case INT_TAB: return Items(static_cast<const IntTabArgument*>(a)->GetValue());
    case FLOAT_TAB: return Items(static_cast<const FloatTabArgument*>(a)->GetValue());
    case DOUBLE_TAB: return Items(static_cast<const DoubleTabArgument*>(a)->GetValue());
    case P_EVENT: return Address(static_cast<const EventArgument*>(a)->GetValue());
    case P_DESCRIPTOR: return Address(static_cast<const DescriptorArgument*>(a)->GetValue());
    default: return "?";
    }
}

// Written by RecordingBody. A body is a plain function pointer that can capture nothing, so the
// method it ran with has to be passed out through a global. A test that reads it must clear it
// first, or it could see the value left by an earlier run.
const Method* gSeen = nullptr;

// A body of the class M that records the method it was run with.
template <class M>
typename M::Result RecordingBody(typename M::FamilyType* m)
{
    gSeen = m;
    // This expression is valid for void as well as for value types, so one template can give a
    // body to classes with and without a result.
    return typename M::Result();
}
// Never run: only its address counts. Being a different function from RecordingBody, it lets the
// assignment test tell a body that was kept from one that was taken over.
template <class M>
typename M::Result OtherBody(typename M::FamilyType*)
{
    return typename M::Result();
}

// --- the Data model table of the typed classes, as the tests expect it ---

template <class M>
struct Expected;

// Expected is only declared above, so a typed test over a class without a row does not compile.
// The spelling of the class given as M becomes the name expected in the refusal message, so a row
// must use the name the kernel prints. The variadic tail lists the accepted argument type codes,
// and its first entry is also the type the copy-and-delete test uses.
#define ROW(M, Kind, Code, TakesBody, ...)                               \
    template <>                                                         \
    struct Expected<M> {                                                \
        static constexpr ObjectClassId kind = Kind;                     \
        static constexpr ValueTypeId code = Code;                       \
        static constexpr bool takesBody = TakesBody;                    \
        static constexpr const char* name = #M;                         \
        static std::vector<int> accepts() { return {__VA_ARGS__}; }     \
    }

// The monitor rows also list the descriptor type 19, which the monitor
// families accept because every predefined monitor method holds one.
ROW(VoidEntityMethod, ZK_ENTITY, VOID, true, 2, 3, 4, 5, 6, 18);
ROW(EntityPredicate, ZK_ENTITY, BOOLEAN, true, 2, 3, 4, 5, 6, 18);
ROW(IntEntityMethod, ZK_ENTITY, INT, true, 2, 3, 4, 5, 6, 18);
ROW(FloatEntityMethod, ZK_ENTITY, FLOAT, true, 2, 3, 4, 5, 6, 18);
ROW(DoubleEntityMethod, ZK_ENTITY, DOUBLE, true, 2, 3, 4, 5, 6, 18);
ROW(StringEntityMethod, ZK_ENTITY, STRING, true, 2, 3, 4, 5, 6, 18);
ROW(EntityEntityMethod, ZK_ENTITY, P_ENTITY, true, 2, 3, 4, 5, 6, 18);
ROW(EntityTabEntityMethod, ZK_ENTITY, ENTITY_TAB, true, 2, 3, 4, 5, 6, 18);
// The entity methods that return a numeric table take a shorter list than the other entity
// methods: code 2 and one further code that differs for the three classes.
ROW(IntTabEntityMethod, ZK_ENTITY, INT_TAB, true, 2, 15);
ROW(FloatTabEntityMethod, ZK_ENTITY, FLOAT_TAB, true, 2, 16);
ROW(DoubleTabEntityMethod, ZK_ENTITY, DOUBLE_TAB, true, 2, 17);
// For the process and event rows TakesBody is false: assigning such a method copies argument
// values but leaves the target's own body in place.
ROW(VoidProcessMethod, ZK_PROCESS, VOID, false, 2, 3, 4, 5, 6, 18);
ROW(IntProcessMethod, ZK_PROCESS, INT, false, 2, 3, 4, 5, 6, 18);
ROW(FloatProcessMethod, ZK_PROCESS, FLOAT, false, 2, 3, 4, 5, 6, 18);
ROW(DoubleProcessMethod, ZK_PROCESS, DOUBLE, false, 2, 3, 4, 5, 6, 18);
ROW(VoidEventMethod, ZK_EVENT, VOID, false, 2, 3, 4, 5, 6, 18);
ROW(EventPredicate, ZK_EVENT, BOOLEAN, false, 2, 3, 4, 5, 6, 18);
ROW(IntEventMethod, ZK_EVENT, INT, false, 2, 3, 4, 5, 6, 18);
ROW(VoidMonitorMethod, ZK_MONITOR, VOID, true, 2, 3, 4, 5, 6, 7, 19);
ROW(IntMonitorMethod, ZK_MONITOR, INT, true, 2, 3, 4, 5, 6, 7, 19);
ROW(FloatMonitorMethod, ZK_MONITOR, FLOAT, true, 2, 3, 4, 5, 6, 7, 19);
ROW(DoubleMonitorMethod, ZK_MONITOR, DOUBLE, true, 2, 3, 4, 5, 6, 7, 19);
ROW(StringMonitorMethod, ZK_MONITOR, STRING, true, 2, 3, 4, 5, 6, 7, 19);
ROW(EntityMonitorMethod, ZK_MONITOR, P_ENTITY, true, 2, 3, 4, 5, 6, 7, 19);
ROW(EntityTabMonitorMethod, ZK_MONITOR, ENTITY_TAB, true, 2, 3, 4, 5, 6, 7, 19);
// The one row whose list does not begin with code 2, so tests that take the first accepted type
// work with type 12 for this class.
ROW(DescValueSpecMonitorMethod, ZK_MONITOR, P_DESCVALUESPEC, true, 12, 13, 19);
ROW(DescValueSpecTabMonitorMethod, ZK_MONITOR, DESCVALUESPEC_TAB, true, 2, 3, 4, 5, 6, 7, 12, 13, 19);
// The entity specification family is split on the body rule: these first two classes keep the
// target's body on assignment, the two that follow take the source's.
ROW(EntitySpecPredicate, ZK_ENTITYSPEC, BOOLEAN, false, 2, 6);
ROW(IntEntitySpecMethod, ZK_ENTITYSPEC, INT, false, 2, 6);
ROW(EntityEntitySpecMethod, ZK_ENTITYSPEC, P_ENTITY, true, 2, 6);
ROW(EntityTabEntitySpecMethod, ZK_ENTITYSPEC, ENTITY_TAB, true, 2, 6);
#undef ROW

bool Accepts(const std::vector<int>& codes, int code)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

} // namespace

// --- every typed class, against the table ---

template <class M>
class EveryTypedMethod : public ::testing::Test {};
using TypedMethodClasses = ::testing::Types<
    VoidEntityMethod, EntityPredicate, IntEntityMethod, FloatEntityMethod, DoubleEntityMethod,
    StringEntityMethod, EntityEntityMethod, EntityTabEntityMethod, IntTabEntityMethod,
    FloatTabEntityMethod, DoubleTabEntityMethod, VoidProcessMethod, IntProcessMethod,
    FloatProcessMethod, DoubleProcessMethod, VoidEventMethod, EventPredicate, IntEventMethod,
    VoidMonitorMethod, IntMonitorMethod, FloatMonitorMethod, DoubleMonitorMethod,
    StringMonitorMethod, EntityMonitorMethod, EntityTabMonitorMethod, DescValueSpecMonitorMethod,
    DescValueSpecTabMonitorMethod, EntitySpecPredicate, IntEntitySpecMethod,
    EntityEntitySpecMethod, EntityTabEntitySpecMethod>;
// A class has to appear both in this list and in the rows above. Listed without a row, it stops
// the build; given a row but not listed, it is never tested.
TYPED_TEST_SUITE(EveryTypedMethod, TypedMethodClasses);

TYPED_TEST(EveryTypedMethod, IsBuiltWithItsOwnerKindReturnTypeIdAndNameAndNothingElse)
{
    using M = TypeParam;
    using E = Expected<M>;
    const char* name = "someMethod";
    M m(7, name);
    EXPECT_EQ(m.ObjectClass(), E::kind);
    EXPECT_EQ(m.ClassType(), E::code);
    EXPECT_EQ(m.ClassSymbol(), 7);
    // Compares the pointers, not the characters: the method keeps the name pointer it was given,
    // so the string must live at least as long as the method.
    EXPECT_EQ(m.ClassName(), name);
    EXPECT_EQ(m.ArgumentTab().size(), 0);
    EXPECT_FALSE(m.HasBodyAssigned());
    EXPECT_EQ(m.GetBody(), nullptr);
    EXPECT_STREQ(m.ClassShortComment(), "");
    // The lookup by owner kind and return code must also know this pair;
    // NoTypedClassForOtherPairsOfOwnerKindAndReturnType checks pairs it must reject.
    EXPECT_TRUE(IsMethodClass(E::kind, E::code));
}

TYPED_TEST(EveryTypedMethod, ExecRunsTheBodyWithTheMethodItself)
{
    using M = TypeParam;
    M m(7, "m");
    m.AssignBody(&RecordingBody<M>);
    EXPECT_TRUE(m.HasBodyAssigned());
    // Cleared just before the run so that the check below can only pass if this call to Exec
    // reached the body.
    gSeen = nullptr;
    m.Exec();
    EXPECT_EQ(gSeen, static_cast<const Method*>(&m));
    // Assigning null is how a body is removed; the method then reports none, as it did when newly
    // built.
    m.AssignBody(nullptr);
    EXPECT_FALSE(m.HasBodyAssigned());
}

// Assignment checks every argument type through one routine,
// Method::AssignArguments, driven by the class's kAcceptedArgs: the class's
// table is checked code by code here, the refusal once per class below.
TYPED_TEST(EveryTypedMethod, AssignmentAcceptsTheArgumentTypesOfTheTableAndCopiesThem)
{
    using M = TypeParam;
    using E = Expected<M>;
    for (int code : kArgumentTypes) {
        const bool accepted = Accepts(E::accepts(), code);
        // The accepted set is a bit mask with a bit for each type code, so the table is compared
        // with it directly, and in both directions: a bit missing from the mask fails as well as
        // one too many.
        EXPECT_EQ((M::kAcceptedArgs & ArgBit(static_cast<ValueTypeId>(code))) != 0, accepted)
            << E::name << " " << ValueTypeToChar(static_cast<ValueTypeId>(code));
        if (!accepted)
            continue;
        // Source and target hold an argument with the same id and type but a different value, so
        // equal texts afterwards prove that the value was copied. For INT the target goes from 1
        // to 2.
        M source(7, "source");
        source.AddArg(MakeArg(code, 5, 1));
        M target(8, "target");
        target.AddArg(MakeArg(code, 5, 0));
        target = source;
        EXPECT_EQ(ValueText(target.GetArg(5)), ValueText(source.GetArg(5)))
            << E::name << " " << ValueTypeToChar(static_cast<ValueTypeId>(code));
        // Assignment transfers values, not identity: the target keeps its own id, 8, rather than
        // taking the source's 7.
        EXPECT_EQ(target.ClassSymbol(), 8);
    }
    // No type code outside those of the table is accepted either.
    unsigned all = 0;
    // Collects the bits of the known codes. Any bit of the class's mask left outside this union
    // belongs to a type the loop above never tried, which would otherwise go unnoticed.
    for (int code : kArgumentTypes)
        all |= ArgBit(static_cast<ValueTypeId>(code));
    EXPECT_EQ(M::kAcceptedArgs & ~all, 0u) << E::name;
}

// A second fixture over the same classes, because GoogleTest runs suites whose names end in
// DeathTest before the others.
template <class M>
class EveryTypedMethodDeathTest : public ::testing::Test {};
TYPED_TEST_SUITE(EveryTypedMethodDeathTest, TypedMethodClasses);

// One refused type per class, taken in turn by the classes' return-type
// codes, so that the refusals of different classes meet different types.
TYPED_TEST(EveryTypedMethodDeathTest, AssignmentRefusesAnArgumentTypeOutsideTheTable)
{
    using M = TypeParam;
    using E = Expected<M>;
    std::vector<int> refused;
    for (int code : kArgumentTypes)
        if (!Accepts(E::accepts(), code))
            refused.push_back(code);
    ASSERT_FALSE(refused.empty()) << E::name;
    // The return code, taken modulo the number of refused types, picks the entry. With 8 refused
    // types, a return code of 10 would pick index 2. The list must not be empty, hence the
    // assertion before it, which also prevents a division by zero.
    const int code = refused[static_cast<size_t>(E::code) % refused.size()];
    M source(7, "source");
    source.AddArg(MakeArg(code, 5, 1));
    M target(8, "target");
    // The target gets an argument of the same id and type, so neither a missing argument nor a
    // type mismatch between the two sides can end the run first; only the class's accepted set can
    // refuse.
    target.AddArg(MakeArg(code, 5, 0));
    std::string text = std::string("\n!!!============== UnsupportedArgumentType ==============") +
                       "\n!!! Copie de '" + E::name + "' :\n    un argument est d'un type ('" +
                       ValueTypeToChar(static_cast<ValueTypeId>(code)) +
                       "')\n    non autorisé pour cette méthode.\n!!!============================\n";
    ZK_EXPECT_FATAL(target = source, text);
}

TYPED_TEST(EveryTypedMethod, AssignmentTakesTheBodyOverOnlyWhereTheTableSaysSo)
{
    using M = TypeParam;
    using E = Expected<M>;
    M source(7, "source");
    source.AssignBody(&RecordingBody<M>);
    M target(8, "target");
    target.AssignBody(&OtherBody<M>);
    target = source;
    EXPECT_EQ(target.GetBody(), E::takesBody ? &RecordingBody<M> : &OtherBody<M>);

    // A missing body is taken over like any other. Where the table says the body is copied, the
    // target ends up with none; elsewhere it still has OtherBody.
    M bare(9, "bare");
    target = bare;
    EXPECT_EQ(target.HasBodyAssigned(), !E::takesBody);
}

TYPED_TEST(EveryTypedMethod, CopyAndDeleteByTheCodesUseTheTypedClass)
{
    using M = TypeParam;
    auto* m = new M(7, "m");
    m->AssignBody(&RecordingBody<M>);
    // The argument must be of a type the class accepts, since AssignMethod below goes through the
    // checked assignment and would end the run on any other. Id 3 is arbitrary.
    m->AddArg(MakeArg(Expected<M>::accepts()[0], 3, 1));
    int destroyed = Method::getNbDest();
    Method* copy = CopyMethod(m);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<M*>(copy)->GetBody(), &RecordingBody<M>);
    EXPECT_NE(copy->GetArg(3), m->GetArg(3));
    // Assigns the original back to its copy through base pointers. Nothing is compared afterwards:
    // the step passes if the run is not ended and both methods can still be deleted.
    AssignMethod(copy, m);
    DeleteMethod(copy);
    DeleteMethod(m);
    EXPECT_EQ(Method::getNbDest(), destroyed + 2);
}

TEST(Method, NoTypedClassForOtherPairsOfOwnerKindAndReturnType)
{
    // Each of these return codes exists for some other owner kind in the table, so it is the pair
    // that must be rejected, not the code alone. ZK_BASIC_ENTITY has no row at all.
    EXPECT_FALSE(IsMethodClass(ZK_PROCESS, BOOLEAN));
    EXPECT_FALSE(IsMethodClass(ZK_EVENT, FLOAT));
    EXPECT_FALSE(IsMethodClass(ZK_ENTITYSPEC, VOID));
    EXPECT_FALSE(IsMethodClass(ZK_MONITOR, INT_TAB));
    EXPECT_FALSE(IsMethodClass(ZK_BASIC_ENTITY, VOID));
}

// --- arguments by id ---

TEST(Method, TypedSettersAndGettersReachTheArgumentOfTheId)
{
    // Adding an argument does not check its type; only assignment does. An IntEntityMethod can
    // therefore hold one argument of each type here, including those its row does not list. The id
    // is 20 plus the type code, so a setter that reached the wrong argument would meet another
    // type.
    IntEntityMethod m(1, "m");
    for (int code : kArgumentTypes)
        m.AddArg(MakeArg(code, 20 + code, 0));
    // These two tables are locals, destroyed before the method, so its arguments must not touch
    // them when they go. The four tables allocated below are handed over to the arguments instead,
    // and the test must not delete them.
    Tableau<BasicEntity*> entities;
    Tableau<DescValueSpec*> specs;
    auto* domain = new Tableau<IntInterval*>();
    auto* ints = new Tableau<int>();
    auto* floats = new Tableau<float>();
    auto* doubles = new Tableau<double>();
    char buffer[] = "text";
    m.SetArgValue(20 + INT, 42);
    m.SetArgValue(20 + FLOAT, 1.5f);
    m.SetArgValue(20 + DOUBLE, 2.5);
    m.SetArgValue(20 + STRING, buffer);
    m.SetArgValue(20 + P_ENTITY, Fake<BasicEntity*>(3));
    m.SetArgValue(20 + ENTITY_TAB, &entities);
    m.SetArgValue(20 + INTDOMAIN, domain);
    m.SetArgValue(20 + P_DESCVALUESPEC, Fake<DescValueSpec*>(4));
    m.SetArgValue(20 + DESCVALUESPEC_TAB, &specs);
    m.SetArgValue(20 + INT_TAB, ints);
    m.SetArgValue(20 + FLOAT_TAB, floats);
    m.SetArgValue(20 + DOUBLE_TAB, doubles);
    m.SetArgValue(20 + P_EVENT, Fake<Event*>(5));
    m.SetArgValue(20 + P_DESCRIPTOR, Fake<Descriptor*>(6));

    EXPECT_EQ(m.GetIntArgValue(20 + INT), 42);
    EXPECT_EQ(m.GetFloatArgValue(20 + FLOAT), 1.5f);
    EXPECT_EQ(m.GetDoubleArgValue(20 + DOUBLE), 2.5);
    EXPECT_STREQ(m.GetStringArgValue(20 + STRING), "text");
    // The setter stores a copy of the characters, so the address differs from the caller's buffer.
    // The next check reads twice and expects one address: the getter returns the stored string,
    // not a fresh copy that the caller would have to free.
    EXPECT_NE(m.GetStringArgValue(20 + STRING), buffer);
    EXPECT_EQ(m.GetStringArgValue(20 + STRING), m.GetStringArgValue(20 + STRING)) << "not a copy";
    EXPECT_EQ(m.GetBasicEntityArgValue(20 + P_ENTITY), Fake<BasicEntity*>(3));
    EXPECT_EQ(static_cast<const void*>(m.GetEntityArgValue(20 + P_ENTITY)), Fake<const void*>(3));
    EXPECT_EQ(m.GetEntityTabArgValue(20 + ENTITY_TAB), &entities);
    EXPECT_EQ(m.GetIntDomainArgValue(20 + INTDOMAIN), domain);
    EXPECT_EQ(m.GetDescValueSpecArgValue(20 + P_DESCVALUESPEC), Fake<DescValueSpec*>(4));
    EXPECT_EQ(m.GetDescValueSpecTabArgValue(20 + DESCVALUESPEC_TAB), &specs);
    EXPECT_EQ(m.GetIntTabArgValue(20 + INT_TAB), ints);
    EXPECT_EQ(m.GetFloatTabArgValue(20 + FLOAT_TAB), floats);
    EXPECT_EQ(m.GetDoubleTabArgValue(20 + DOUBLE_TAB), doubles);
    EXPECT_EQ(m.GetEventArgValue(20 + P_EVENT), Fake<Event*>(5));
    EXPECT_EQ(m.GetDescriptorArgValue(20 + P_DESCRIPTOR), Fake<Descriptor*>(6));
}

TEST(MethodDeathTest, EveryTypedAccessOnAnArgumentOfAnotherTypeEndsTheRunWithItsLabel)
{
    // Argument 3 is a descriptor for every operation but the descriptor
    // ones, which meet an int argument 4.
    const struct {
        // The argument literals and the casts of nullptr select the overload under test: 1 is the
        // int setter, 1.0f the float one, and a bare nullptr would fit several pointer overloads.
        // Labels are written out row by row because the set and get spellings differ, as in
        // "intTab" and "IntTab".
        std::function<void(Method&)> op;
        int id;
        const char* label;
    } rows[] = {
        {[](Method& m) { m.SetArgValue(3, 1); }, 3, "set arg value int"},
        {[](Method& m) { m.SetArgValue(3, 1.0f); }, 3, "set arg value float"},
        {[](Method& m) { m.SetArgValue(3, 1.0); }, 3, "set arg value double"},
        {[](Method& m) { m.SetArgValue(3, "x"); }, 3, "set arg value string"},
        {[](Method& m) { m.SetArgValue(3, static_cast<BasicEntity*>(nullptr)); }, 3, "set arg value entity"},
        {[](Method& m) { m.SetArgValue(3, static_cast<Tableau<BasicEntity*>*>(nullptr)); }, 3, "set arg value entitytab"},
        {[](Method& m) { m.SetArgValue(3, static_cast<Tableau<IntInterval*>*>(nullptr)); }, 3, "set arg value int domain"},
        {[](Method& m) { m.SetArgValue(3, static_cast<DescValueSpec*>(nullptr)); }, 3, "set arg value DescValueSpec"},
        {[](Method& m) { m.SetArgValue(3, static_cast<Tableau<DescValueSpec*>*>(nullptr)); }, 3, "set arg value DescValueSpectab"},
        {[](Method& m) { m.SetArgValue(3, static_cast<Tableau<int>*>(nullptr)); }, 3, "set arg value intTab"},
        {[](Method& m) { m.SetArgValue(3, static_cast<Tableau<float>*>(nullptr)); }, 3, "set arg value floatTab"},
        {[](Method& m) { m.SetArgValue(3, static_cast<Tableau<double>*>(nullptr)); }, 3, "set arg value doubleTab"},
        {[](Method& m) { m.SetArgValue(3, static_cast<Event*>(nullptr)); }, 3, "set arg value event"},
        {[](Method& m) { m.SetArgValue(4, static_cast<Descriptor*>(nullptr)); }, 4, "set arg value descriptor"},
        {[](Method& m) { m.GetIntArgValue(3); }, 3, "get arg value int"},
        {[](Method& m) { m.GetFloatArgValue(3); }, 3, "get arg value float"},
        {[](Method& m) { m.GetDoubleArgValue(3); }, 3, "get arg value double"},
        {[](Method& m) { m.GetStringArgValue(3); }, 3, "get arg value string"},
        {[](Method& m) { m.GetBasicEntityArgValue(3); }, 3, "get arg value entity"},
        {[](Method& m) { m.GetEntityArgValue(3); }, 3, "get arg value entity"},
        {[](Method& m) { m.GetEntityTabArgValue(3); }, 3, "get arg value entitytab"},
        {[](Method& m) { m.GetIntDomainArgValue(3); }, 3, "get arg value int domain"},
        {[](Method& m) { m.GetDescValueSpecArgValue(3); }, 3, "get arg value DVS"},
        {[](Method& m) { m.GetDescValueSpecTabArgValue(3); }, 3, "get arg value DVSTab"},
        {[](Method& m) { m.GetIntTabArgValue(3); }, 3, "get arg value IntTab"},
        {[](Method& m) { m.GetFloatTabArgValue(3); }, 3, "get arg value FloatTab"},
        {[](Method& m) { m.GetDoubleTabArgValue(3); }, 3, "get arg value DoubleTab"},
        {[](Method& m) { m.GetEventArgValue(3); }, 3, "get arg value event"},
        {[](Method& m) { m.GetDescriptorArgValue(4); }, 4, "get arg value descriptor"},
    };
    // The id 21 reappears in the expected text as the method's class symbol. Both arguments exist,
    // so the lookup succeeds and the type check is what ends the run.
    IntMonitorMethod m(21, "m");
    m.AddArg(new DescriptorArgument(3, "d"));
    m.AddArg(new IntArgument(4, "i"));
    for (const auto& r : rows) {
        std::string text = std::string("\n!!!============== BadArgumentType ==============") +
                           "\n!!! Erreur de type : opération  '" + r.label + "'" +
                           "\n    sur l'argument '" + std::to_string(r.id) +
                           "\" de la méthode de symbole de classe 21\n!!!============================\n";
        ZK_EXPECT_FATAL(r.op(m), text);
    }
}

TEST(MethodDeathTest, AnIdWithinTheIndexThatNoArgumentTookIsAnInexistantArgument)
{
    // The message prints the argument and method ids as names, so the tables that translate them
    // must be filled before the failing access.
    MakeArgumentIdToCharTab();
    MakeMethodIdToCharTab();
    IntMonitorMethod m(21, "whenSetInt");
    // The only argument has id 31 while the access asks for 21. That is below the largest recorded
    // id, so it counts as an id nobody took rather than as an index out of range.
    m.AddArg(new IntArgument(31, "c"));
    std::string text = "\n!!!============== InexistantArgument ==============" +
                       std::string("\n!!! Tentative d'accès à un argument de classe CURRENTINTVALUE_ARGUMENT") +
                       "\n    sur la méthode " + Address(&m) + " de classe WHEN_SET_INT." +
                       "\n    Un tel argument n'existe pas.\n!!!============================\n";
    ZK_EXPECT_FATAL(m.SetArgValue(21, 5), text);
}

TEST(MethodDeathTest, AnIdBeyondTheIndexOrNegativeIsAContainerIndexError)
{
    // With 4 as the largest id, 5 is the first one beyond the index. A negative id gets the same
    // report, and the typed getter names Method::GetArg because it looks its argument up there.
    IntEntityMethod m(1, "m");
    m.AddArg(new IntArgument(4, "a"));
    ZK_EXPECT_FATAL(m.GetArg(5), "============== TabIndexOutOfRange ==============\n!!! Dans 'Method::GetArg', accès à l'indice 5");
    ZK_EXPECT_FATAL_REPORT(m.GetIntArgValue(-1), "TabIndexOutOfRange",
        "\n!!! Dans 'Method::GetArg', accès à l'indice -1");
    // Without arguments there is no valid id, so even 0 is out of range.
    IntEntityMethod empty(2, "empty");
    ZK_EXPECT_FATAL_REPORT(empty.GetArg(0), "TabIndexOutOfRange", "\n!!! Dans 'Method::GetArg', accès à l'indice 0");
}

TEST(Method, AnArgumentAddedLaterWithTheSameIdShadowsTheFirstAndBothAreDestroyed)
{
    auto* m = new IntEntityMethod(1, "m");
    auto* first = new IntArgument(5, "first");
    auto* second = new IntArgument(5, "second");
    m->AddArg(first);
    m->AddArg(second);
    // If this call recorded the pointer again, the table would hold three entries and deleting the
    // method would destroy the same argument twice.
    m->AddArg(second); // the very same argument is not added twice
    EXPECT_EQ(m->GetArg(5), second);
    ASSERT_EQ(m->ArgumentTab().size(), 2);
    EXPECT_EQ(m->ArgumentTab()[0], first);

    // The first argument can no longer be reached by its id, yet it is still in the table and
    // belongs to the method, so deleting the method has to destroy both.
    int destroyed = Argument::getNbDest();
    DeleteMethod(m);
    EXPECT_EQ(Argument::getNbDest(), destroyed + 2);
}

// A method with one argument (an event's method 14) keeps it without an
// argument block; the second argument moves both to a block, where the
// first stays found by its id.
TEST(Method, ASingleArgumentTakesNoBlockAndASecondOneKeepsTheFirstFound)
{
    // The byte counts below mean something only while objects come from the pool.
    if (zk_pool::Bypassed())
        GTEST_SKIP() << "the sanitized build does not pool";
    std::size_t before = zk_pool::BytesInUse();
    auto* m = new IntEntityMethod(1, "m");
    auto* first = new IntArgument(13, "first");
    m->AddArg(first);
    // An exact sum: the method and its argument and nothing more, so any separate block for a
    // single argument would fail here.
    EXPECT_EQ(zk_pool::BytesInUse() - before, sizeof(IntEntityMethod) + sizeof(IntArgument));
    EXPECT_EQ(m->GetArg(13), first);
    EXPECT_EQ(m->ArgumentTab().size(), 1);
    // The new id, 11, is smaller than the recorded 13, so the move to a block must also extend the
    // index downwards without losing the first argument.
    auto* second = new IntArgument(11, "second");
    m->AddArg(second);
    // Only a lower bound: the block adds something to the three objects, but its size is left
    // open. The last check of the test shows that it is given back with the method.
    EXPECT_GT(zk_pool::BytesInUse() - before, sizeof(IntEntityMethod) + 2 * sizeof(IntArgument));
    EXPECT_EQ(m->GetArg(13), first);
    EXPECT_EQ(m->GetArg(11), second);
    ASSERT_EQ(m->ArgumentTab().size(), 2);
    EXPECT_EQ(m->ArgumentTab()[1], second);
    DeleteMethod(m);
    EXPECT_EQ(zk_pool::BytesInUse(), before);
}

TEST(MethodDeathTest, ArgumentsAreFoundByIdWhateverTheOrderAndSpreadOfTheirIds)
{
    // The index covers the ids from the smallest recorded on: arguments
    // added below, above and between the first one's id keep every earlier
    // one reachable.
    MakeArgumentIdToCharTab();
    MakeMethodIdToCharTab();
    // The orders cover one argument, ids rising and falling, the smallest id 0, and jumps. In {40,
    // 2, 17} the second id falls below the first and the third between them; the last order steps
    // down one at a time and then jumps from 26 to 1.
    const std::vector<std::vector<int>> orders = {
        {13}, {11, 12}, {12, 11}, {0}, {40, 2, 17}, {2, 40, 17, 0}, {30, 29, 28, 27, 26, 1},
    };
    for (const auto& ids : orders) {
        IntEntityMethod m(1, "m");
        std::vector<Argument*> args;
        for (int id : ids) {
            args.push_back(new IntArgument(id, "a"));
            m.AddArg(args.back());
        }
        ASSERT_EQ(m.ArgumentTab().size(), (int)ids.size());
        // Checks two views of the same arguments: by id through the index, and by position in the
        // table, which follows the order of adding and not the order of the ids.
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(m.GetArg(ids[i]), args[i]) << "id " << ids[i] << " of order " << i;
            EXPECT_EQ(m.ArgumentTab()[(int)i], args[i]);
        }
        // The largest id marks the border between the two errors. For {40, 2, 17}, id 0 is the
        // first gap and is reported as an inexistent argument, while 41 is out of range. For {0}
        // there is no gap, so only the second error is checked.
        int largest = *std::max_element(ids.begin(), ids.end());
        // An id inside the covered range that no argument took.
        for (int gap = 0; gap < largest; ++gap) {
            if (std::find(ids.begin(), ids.end(), gap) == ids.end()) {
                ZK_EXPECT_FATAL_REPORT(m.GetArg(gap), "InexistantArgument", "Un tel argument n'existe pas.");
                // One gap per order is enough; each further one would cost another fatal run.
                break;
            }
        }
        ZK_EXPECT_FATAL_REPORT(m.GetArg(largest + 1), "TabIndexOutOfRange",
            "\n!!! Dans 'Method::GetArg', accès à l'indice " + std::to_string(largest + 1));
    }
}

// --- copy ---

TEST(Method, ACopyHasItsOwnArgumentsAndCommentAndTheSameBodyOwnerAndNamePointer)
{
    Entity* owner = Fake<Entity*>(1);
    IntEntityMethod m(9, "source");
    m.DescribedEntity(owner);
    m.ClassShortComment("a comment");
    m.AddArg(new IntArgument(2, "a"));
    m.AddArg(new StringArgument(3, "b"));
    m.AssignBody(&RecordingBody<IntEntityMethod>);
    m.SetArgValue(2, 10);

    IntEntityMethod copy(m);
    EXPECT_EQ(copy.ClassSymbol(), 9);
    // The name pointer is shared between source and copy, while the comment checked below has the
    // same text at another address.
    EXPECT_EQ(copy.ClassName(), m.ClassName());
    EXPECT_EQ(copy.DescribedEntity(), owner);
    EXPECT_EQ(copy.GetBody(), &RecordingBody<IntEntityMethod>);
    EXPECT_TRUE(copy.HasBodyAssigned());
    EXPECT_STREQ(copy.ClassShortComment(), "a comment");
    EXPECT_NE(copy.ClassShortComment(), m.ClassShortComment());
    ASSERT_EQ(copy.ArgumentTab().size(), 2);
    EXPECT_EQ(copy.ArgumentTab()[1]->ClassSymbol(), 3);
    EXPECT_EQ(copy.GetIntArgValue(2), 10);

    // Changing the copy must leave the source alone: it keeps 10 in argument 2, and its string
    // argument, never set, still reads as the empty string.
    copy.SetArgValue(2, 11);
    copy.SetArgValue(3, "changed");
    EXPECT_EQ(m.GetIntArgValue(2), 10);
    EXPECT_STREQ(m.GetStringArgValue(3), "");
}

TEST(Method, ACopyHoldsItsOwnIntervalAndNumericTablesAndEachIsFreedOnce)
{
    auto* m = new IntEntityMethod(1, "m");
    m->AddArg(new IntDomainArgument(2, "domain"));
    m->AddArg(new IntTabArgument(3, "ints"));
    static_cast<IntDomainArgument*>(m->GetArg(2))->AddValue(Fake<IntInterval*>(0));
    auto* ints = new Tableau<int>();
    ints->push_back(4);
    m->SetArgValue(3, ints);

    auto* copy = new IntEntityMethod(*m);
    EXPECT_NE(copy->GetIntDomainArgValue(2), m->GetIntDomainArgValue(2));
    EXPECT_NE(copy->GetIntTabArgValue(3), ints);
    EXPECT_EQ((*copy->GetIntTabArgValue(3))[0], 4);
    // The source goes first on purpose: a table shared with the copy would be freed here, and the
    // size read next would come from released memory. Deleting the copy afterwards would then free
    // it a second time.
    DeleteMethod(m);
    EXPECT_EQ(copy->GetIntDomainArgValue(2)->size(), 1);
    DeleteMethod(copy);
}

TEST(Method, TheShortCommentIsTheMethodsOwnCopy)
{
    char buffer[] = "first";
    VoidEventMethod m(1, "m");
    m.ClassShortComment(buffer);
    // Changing the caller's buffer must not show in the method's comment.
    buffer[0] = 'X';
    EXPECT_STREQ(m.ClassShortComment(), "first");
    // Passes the method its own stored comment. The setter must not release the old string before
    // it has finished reading the new one, since here they are the same.
    m.ClassShortComment(m.ClassShortComment());
    EXPECT_STREQ(m.ClassShortComment(), "first");
}

// --- assignment ---

TEST(Method, AssignmentOfProcessAndEventMethodsCopiesValuesAndKeepsTheTargetsBody)
{
    IntProcessMethod source(1, "s");
    source.AddArg(new IntArgument(2, "a"));
    source.SetArgValue(2, 8);
    source.AssignBody(&RecordingBody<IntProcessMethod>);
    IntProcessMethod target(1, "t");
    target.AddArg(new IntArgument(2, "a"));
    // The target has one argument more than the source. Assignment walks the source's arguments,
    // so this extra one is not touched and keeps its 9. The reverse case, a target with fewer
    // arguments, ends the run.
    target.AddArg(new IntArgument(3, "extra"));
    target.SetArgValue(3, 9);
    target.ClassShortComment("kept");
    target = source;
    EXPECT_EQ(target.GetIntArgValue(2), 8);
    EXPECT_EQ(target.GetIntArgValue(3), 9);
    EXPECT_STREQ(target.ClassShortComment(), "kept");
    // The source has a body and the target none, and it stays that way: IntProcessMethod is one of
    // the classes whose assignment leaves the body alone.
    EXPECT_FALSE(target.HasBodyAssigned());
    EXPECT_EQ(target.GetBody(), nullptr);
}

TEST(MethodDeathTest, AssigningAMethodThatHoldsADescriptorToAnIntEntityMethodIsRefused)
{
    // Both sides hold the same kind of argument under the same id, so they match perfectly; the
    // refusal comes from the class's accepted types alone.
    IntEntityMethod source(1, "s");
    source.AddArg(new DescriptorArgument(14, "d"));
    IntEntityMethod target(1, "t");
    target.AddArg(new DescriptorArgument(14, "d"));
    ZK_EXPECT_FATAL(target = source,
                    "\n!!!============== UnsupportedArgumentType ==============\n!!! Copie de "
                    "'IntEntityMethod' :\n    un argument est d'un type ('P_DESCRIPTOR')\n    non "
                    "autorisé pour cette méthode.\n!!!============================\n");
}

TEST(MethodDeathTest, AssignmentToAMethodBuiltOtherwiseIsReportedInsteadOfWritingThroughTheWrongClass)
{
    // Arguments are paired by position. The first pair matches, then the source's second argument
    // finds no partner, and the report names position 1, not id 3.
    IntEntityMethod source(1, "s");
    source.AddArg(new IntArgument(2, "a"));
    source.AddArg(new IntArgument(3, "b"));
    IntEntityMethod shorter(1, "t");
    shorter.AddArg(new IntArgument(2, "a"));
    ZK_EXPECT_FATAL_REPORT(shorter = source, "TabIndexOutOfRange",
        "\n!!! Dans 'Method::operator=', accès à l'indice 1");

    // Here the counts agree, but the first pair joins an int to a float. The type is checked
    // before the value is written, and the report names the argument's id, 2, rather than its
    // position.
    IntEntityMethod otherType(1, "t");
    otherType.AddArg(new FloatArgument(2, "a"));
    otherType.AddArg(new IntArgument(3, "b"));
    ZK_EXPECT_FATAL_REPORT(otherType = source, "BadArgumentType",
                    "\n!!! Erreur de type : opération  'assign arg value'\n    sur l'argument '2\"");
}

// --- owners ---

TEST(Method, FamiliesKeepTheirOwnerPointers)
{
    EntitySpecPredicate s;
    EXPECT_EQ(s.DescribedEntitySpec(), nullptr);
    s.DescribedEntitySpec(Fake<EntitySpec*>(1));
    EXPECT_EQ(s.DescribedEntitySpec(), Fake<EntitySpec*>(1));

    VoidEventMethod e;
    e.DescribedEvent(Fake<Event*>(2));
    EXPECT_EQ(VoidEventMethod(e).DescribedEvent(), Fake<Event*>(2));

    // A monitor method has two separate owner pointers, one for each kind of monitor, and the
    // overload of DescribedMonitor chosen by the pointer type decides which is set. Setting the
    // structure monitor must leave the other null.
    IntMonitorMethod m;
    EXPECT_EQ(m.DescribedDescValueMonitor(), nullptr);
    EXPECT_EQ(m.DescribedStructureMonitor(), nullptr);
    m.DescribedMonitor(Fake<StructureMonitor*>(3));
    EXPECT_EQ(m.DescribedStructureMonitor(), Fake<StructureMonitor*>(3));
    EXPECT_EQ(m.DescribedDescValueMonitor(), nullptr);
    m.DescribedMonitor(Fake<DescValueMonitor*>(4));
    EXPECT_EQ(m.DescribedDescValueMonitor(), Fake<DescValueMonitor*>(4));
}

TEST(Method, TheDefaultConstructorLeavesIdAndNameToBeSet)
{
    // The id and the name come later, but the return type code is fixed by the class and is
    // already right.
    IntEntityMethod m;
    m.ClassSymbol(12);
    m.ClassName("later");
    EXPECT_EQ(m.ClassSymbol(), 12);
    EXPECT_STREQ(m.ClassName(), "later");
    EXPECT_EQ(m.ClassType(), INT);
}

// --- counters and traces ---

TEST(Method, CountersCountConstructionsCopiesAndDestructions)
{
    // The counters are global and other tests move them, so only differences are compared. A copy
    // counts as a construction like any other, which gives 2 for the pair.
    int built = Method::getNbConst();
    int destroyed = Method::getNbDest();
    {
        IntEntityMethod a(1, "a");
        IntEntityMethod b(a);
    }
    EXPECT_EQ(Method::getNbConst(), built + 2);
    EXPECT_EQ(Method::getNbDest(), destroyed + 2);
}

TEST(Method, TracesConstructionCopyAndDestructionUnderTraceMode)
{
    // The trace flag is global and has to be put back to 0 at the end, or later tests would print
    // trace lines into the output they capture.
    g_ZK_TraceNewDelMode = 1;
    IntEntityMethod* m = nullptr;
    std::string built = zk_test::CaptureStdout([&] { m = new IntEntityMethod(1, "m"); });
    EXPECT_EQ(built, "\n+Construction de la méthode " + Address(m));
    IntEntityMethod* copy = nullptr;
    std::string copied = zk_test::CaptureStdout([&] { copy = new IntEntityMethod(*m); });
    EXPECT_EQ(copied, "\n+Copie construction de la méthode " + Address(copy) + " <- " + Address(m));
    // The address is turned into text before the deletion, because the pointer must not be used
    // once the method is gone.
    std::string where = Address(copy);
    std::string gone = zk_test::CaptureStdout([&] { DeleteMethod(copy); });
    EXPECT_EQ(gone, "\n-Destruction de la méthode " + where);
    // Captured only to keep the trace of this last deletion out of the test's output; it must
    // happen before the flag is cleared for that to matter.
    zk_test::CaptureStdout([&] { DeleteMethod(m); });
    g_ZK_TraceNewDelMode = 0;
}
