/*
 * Checks how typed arguments hold, copy, assign and release their values. A traits template
 * supplies two distinct values and a comparison for twelve classes, so one typed suite can run the
 * same copy, assignment and dispatch checks over them. The entity and value-specification table
 * classes are tested apart, because their copies follow other sharing rules. Further tests fix who
 * owns a string or table, relying partly on objects on the stack that an argument must not free.
 * The trace tests switch on a global flag and compare captured standard output character by
 * character.
 */
#include "kernel/engine/Argument.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/registry/CoreTypes.h"
#include "support/FakePointers.h"
#include "support/Report.h"

// Values of the pointer kinds are addresses of these objects: the arguments
// never look at what they point to, and never free what they do not own.
namespace {
using zk_test::Fake;

using zk_test::Address;

// A value of each argument class, told apart by n, and how to compare what
// two arguments hold (tables by content).
template <class A>
struct Values;

template <>
struct Values<IntArgument> {
    // Make(0) and Make(1) must differ in every specialization: the typed tests put value 0 in the
    // source and value 1 in the copy or target, then expect Same to fail. Here they are 10 and 11.
    static int Make(int n) { return 10 + n; }
    static bool Same(int a, int b) { return a == b; }
};
template <>
struct Values<FloatArgument> {
    // 1.5 and 2.5 have exact binary forms, so comparing with == is reliable after any number of
    // copies.
    static float Make(int n) { return 1.5f + n; }
    static bool Same(float a, float b) { return a == b; }
};
template <>
struct Values<DoubleArgument> {
    static double Make(int n) { return 2.25 + n; }
    static bool Same(double a, double b) { return a == b; }
};
template <>
struct Values<StringArgument> {
    static const char* Make(int n) { return n == 0 ? "alpha" : "beta"; }
    // Compares text because each argument keeps its own buffer, so equal strings sit at different
    // addresses. Neither pointer may be null.
    static bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};
// The pointer kinds: fake addresses, compared as addresses.
template <class P>
struct PointerValues {
    static P Make(int n) { return Fake<P>(n); }
    static bool Same(P a, P b) { return a == b; }
};
template <>
struct Values<EntityArgument> : PointerValues<BasicEntity*> {};
template <>
struct Values<DescValueSpecArgument> : PointerValues<DescValueSpec*> {};
template <>
struct Values<EventArgument> : PointerValues<Event*> {};
template <>
struct Values<DescriptorArgument> : PointerValues<Descriptor*> {};
// Tables the tests keep (the entity and value-specification tables belong
// to the caller) or hand over (the interval and numeric tables).
template <class T, class X>
struct TableValues {
    // Each call allocates a fresh one-element table, holding 1 for n = 0 and 2 for n = 1. The
    // argument that receives it through SetValue becomes its owner, so the tests do not delete it.
    static T* Make(int n)
    {
        T* t = new T();
        t->push_back(X(n + 1));
        return t;
    }
    static bool Same(T* a, T* b)
    {
        // Two missing tables are equal and a missing one differs from any table; the test also
        // keeps sameElements from being called through a null pointer.
        if (a == nullptr || b == nullptr)
            return a == b;
        return a->sameElements(*b);
    }
};
template <>
struct Values<IntDomainArgument> : TableValues<Tableau<IntInterval*>, IntInterval*> {
    // Hides the inherited Make, whose X(n + 1) would turn a small integer into a pointer. Same is
    // still inherited and compares the interval pointers, not the intervals.
    static Tableau<IntInterval*>* Make(int n)
    {
        auto* t = new Tableau<IntInterval*>();
        t->push_back(Fake<IntInterval*>(n));
        return t;
    }
};
template <>
struct Values<IntTabArgument> : TableValues<Tableau<int>, int> {};
template <>
struct Values<FloatTabArgument> : TableValues<Tableau<float>, float> {};
template <>
struct Values<DoubleTabArgument> : TableValues<Tableau<double>, double> {};

} // namespace

// --- values at construction, one row per class ---

TEST(Argument, EachClassStartsWithItsTypeCodeIdNameAndInitialValue)
{
    IntArgument i(1, "i");
    FloatArgument f(2, "f");
    DoubleArgument d(3, "d");
    StringArgument s(4, "s");
    EntityArgument e(5, "e");
    EntityTabArgument et(6, "et");
    IntDomainArgument id(7, "id");
    DescValueSpecArgument v(8, "v");
    DescValueSpecTabArgument vt(9, "vt");
    IntTabArgument it(10, "it");
    FloatTabArgument ft(11, "ft");
    DoubleTabArgument dt(12, "dt");
    EventArgument ev(13, "ev");
    DescriptorArgument de(14, "de");
    const struct {
        const Argument* a;
        ValueTypeId code;
        int id;
        const char* name;
    } rows[] = {
        {&i, INT, 1, "i"},           {&f, FLOAT, 2, "f"},
        {&d, DOUBLE, 3, "d"},        {&s, STRING, 4, "s"},
        {&e, P_ENTITY, 5, "e"},      {&et, ENTITY_TAB, 6, "et"},
        {&id, INTDOMAIN, 7, "id"},   {&v, P_DESCVALUESPEC, 8, "v"},
        {&vt, DESCVALUESPEC_TAB, 9, "vt"}, {&it, INT_TAB, 10, "it"},
        {&ft, FLOAT_TAB, 11, "ft"},  {&dt, DOUBLE_TAB, 12, "dt"},
        {&ev, P_EVENT, 13, "ev"},    {&de, P_DESCRIPTOR, 14, "de"},
    };
    // Everything is read through the base pointer, so the type code, id and name must be right
    // without knowing the typed class. The fourteen ids all differ, which makes a swapped row
    // visible.
    for (const auto& r : rows) {
        EXPECT_EQ(r.a->ClassType(), r.code) << r.name;
        EXPECT_EQ(r.a->ClassSymbol(), r.id) << r.name;
        EXPECT_EQ(r.a->ClassName(), r.name) << "the name is kept by pointer";
    }
    // Three starting states exist for values held by pointer to text or table: a string begins as
    // empty text, an interval domain as an empty table that can be appended to at once, and the
    // other tables as null.
    EXPECT_STREQ(s.GetValue(), "");
    ASSERT_NE(id.GetValue(), nullptr);
    EXPECT_EQ(id.GetValue()->size(), 0);
    EXPECT_EQ(et.GetValue(), nullptr);
    EXPECT_EQ(it.GetValue(), nullptr);
    EXPECT_EQ(ft.GetValue(), nullptr);
    EXPECT_EQ(dt.GetValue(), nullptr);
    EXPECT_EQ(vt.GetValue(), nullptr);
}

// --- copy and assignment over every class: the copy is independent ---

template <class A>
class EveryArgumentClass : public ::testing::Test {};
using ArgumentClasses =
    ::testing::Types<IntArgument, FloatArgument, DoubleArgument, StringArgument, EntityArgument,
                     IntDomainArgument, DescValueSpecArgument, IntTabArgument, FloatTabArgument,
                     DoubleTabArgument, EventArgument, DescriptorArgument>;
// EntityTabArgument and DescValueSpecTabArgument are left out and have no Values specialization. A
// class added to the list needs one, or the typed tests do not compile.
TYPED_TEST_SUITE(EveryArgumentClass, ArgumentClasses);

TYPED_TEST(EveryArgumentClass, CopyHasTheSameIdNameAndValueAndSettingItLeavesTheSourceAlone)
{
    using A = TypeParam;
    using V = Values<A>;
    A source(21, "source");
    source.SetValue(V::Make(0));
    A copy(source);
    EXPECT_EQ(copy.ClassType(), source.ClassType());
    EXPECT_EQ(copy.ClassSymbol(), 21);
    // Both sides are char pointers, so this compares addresses: the copy must share the name
    // pointer of its source, not duplicate the text.
    EXPECT_EQ(copy.ClassName(), source.ClassName());
    EXPECT_TRUE(V::Same(copy.GetValue(), source.GetValue()));

    // For strings and tables this keeps the pointer itself, so the later check proves that the
    // source still holds the same buffer, which is stricter than equal content.
    auto before = source.GetValue();
    copy.SetValue(V::Make(1));
    EXPECT_EQ(source.GetValue(), before);
    EXPECT_FALSE(V::Same(copy.GetValue(), source.GetValue()));
}

TYPED_TEST(EveryArgumentClass, AssignmentCopiesTheValueOnlyAndTheTargetStaysIndependent)
{
    using A = TypeParam;
    using V = Values<A>;
    A source(21, "source");
    source.SetValue(V::Make(0));
    A target(22, "target");
    target.SetValue(V::Make(1));
    target = source;
    // The id and name belong to the target and survive the assignment; 21 and "source" must not
    // come across.
    EXPECT_EQ(target.ClassSymbol(), 22);
    EXPECT_STREQ(target.ClassName(), "target");
    EXPECT_TRUE(V::Same(target.GetValue(), source.GetValue()));
    // For a class that owns its text or table, releasing the old value before copying the new one
    // would destroy the very value being read.
    target = target; // self-assignment keeps the value
    EXPECT_TRUE(V::Same(target.GetValue(), source.GetValue()));

    // Setting an owning argument releases what it held. Had the assignment shared the source's
    // table, this call would free it under the source and the next comparison would read dead
    // memory.
    target.SetValue(V::Make(1));
    EXPECT_FALSE(V::Same(target.GetValue(), source.GetValue()));
}

TYPED_TEST(EveryArgumentClass, DispatchByTypeCodeCopiesAssignsAndDeletesAsTheTypedClass)
{
    using A = TypeParam;
    using V = Values<A>;
    // All three arguments are on the heap because DeleteArgument frees the object it is given.
    A* source = new A(3, "a");
    source->SetValue(V::Make(0));
    Argument* copy = CopyArgument(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ClassType(), A::kType);
    // The cast from the base pointer relies on the type code compared just before.
    EXPECT_TRUE(V::Same(static_cast<A*>(copy)->GetValue(), source->GetValue()));

    A* other = new A(4, "b");
    other->SetValue(V::Make(1));
    AssignArgument(copy, other);
    EXPECT_TRUE(V::Same(static_cast<A*>(copy)->GetValue(), other->GetValue()));

    // Read after the three arguments exist and before the first is deleted, so the difference is
    // exactly the three deletions.
    int destroyed = Argument::getNbDest();
    DeleteArgument(copy);
    DeleteArgument(other);
    DeleteArgument(source);
    EXPECT_EQ(Argument::getNbDest(), destroyed + 3);
}

TEST(Argument, EveryTypedClassAndNoOtherCodeIsAnArgumentType)
{
    for (int code = -1; code <= 20; ++code) {
        // The accepted codes are 2 to 7, 9, 12, 13 and 15 to 19, fourteen in all, one for each
        // class built in the first test. The loop also covers the gaps 8, 10, 11 and 14 and both
        // outer edges.
        bool expected = (code >= 2 && code <= 7) || code == 9 || code == 12 || code == 13 ||
                        (code >= 15 && code <= 19);
        EXPECT_EQ(IsArgumentType(code), expected) << code;
    }
}

TEST(Argument, CountersCountEveryConstructionCopiesIncludedAndEveryDestruction)
{
    // The counters run for the whole process and other tests move them, so only differences from
    // these starting values mean anything.
    int built = Argument::getNbConst();
    int destroyed = Argument::getNbDest();
    {
        IntArgument a(1, "a");
        StringArgument b(2, "b");
        StringArgument c(b);
    }
    EXPECT_EQ(Argument::getNbConst(), built + 3);
    EXPECT_EQ(Argument::getNbDest(), destroyed + 3);
}

// --- strings ---

TEST(StringArgument, KeepsItsOwnCopyOfTheTextItIsGiven)
{
    char buffer[16];
    std::strcpy(buffer, "first");
    StringArgument s(1, "s");
    s.SetValue(buffer);
    // An argument that had kept the caller's pointer would now read "changed".
    std::strcpy(buffer, "changed");
    EXPECT_STREQ(s.GetValue(), "first");
    EXPECT_NE(s.GetValue(), buffer);

    // Setting the argument from its own text is safe.
    s.SetValue(s.GetValue());
    // Source and destination were the same buffer, so the text has to be copied before the old
    // buffer is released.
    EXPECT_STREQ(s.GetValue(), "first");
}

TEST(StringArgument, ANullTextIsStoredAsAnEmptyText)
{
    StringArgument s(1, "s");
    // Null is turned into text on the way in, so a reader can pass GetValue() to a string function
    // without a null check.
    s.SetValue(nullptr);
    ASSERT_NE(s.GetValue(), nullptr);
    EXPECT_STREQ(s.GetValue(), "");
}

// --- entity tables: referred to, never freed ---

TEST(EntityTabArgument, RefersToTheTableItIsGivenAndDestroyingItLeavesTheTableAlone)
{
    // The table is on the stack, so an argument that deleted it at the end of the inner block
    // would corrupt memory. The checks after the block read it once the argument is gone.
    Tableau<BasicEntity*> table;
    table.push_back(Fake<BasicEntity*>(0));
    {
        EntityTabArgument a(1, "a");
        a.SetValue(&table);
        EXPECT_EQ(a.GetValue(), &table);
    }
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table[0], Fake<BasicEntity*>(0));
}

TEST(EntityTabArgument, ACopyHoldsASecondTableWithTheSameEntities)
{
    Tableau<BasicEntity*> table;
    table.push_back(Fake<BasicEntity*>(0));
    EntityTabArgument a(1, "a");
    a.SetValue(&table);
    EntityTabArgument copy(a);
    ASSERT_NE(copy.GetValue(), nullptr);
    EXPECT_NE(copy.GetValue(), &table);
    EXPECT_TRUE(copy.GetValue()->sameElements(table));

    // Growing the original after the copy was made shows that the two tables are separate: the
    // copy stays at one entity.
    table.push_back(Fake<BasicEntity*>(1));
    EXPECT_EQ(copy.GetValue()->size(), 1);
}

TEST(EntityTabArgument, ACopyOfAnArgumentWithoutTableHasNone)
{
    EntityTabArgument a(1, "a");
    EntityTabArgument copy(a);
    EXPECT_EQ(copy.GetValue(), nullptr);
}

TEST(EntityTabArgument, AssignmentSharesATableThatBelongsElsewhere)
{
    Tableau<BasicEntity*> table;
    EntityTabArgument a(1, "a");
    a.SetValue(&table);
    EntityTabArgument b(2, "b");
    // Assignment differs from copy construction here: the table is not the source argument's own,
    // so the target takes the same pointer and no second table is made.
    b = a;
    EXPECT_EQ(b.GetValue(), &table);
}

TEST(EntityTabArgument, AssignmentFromACopyGivesTheTargetItsOwnTable)
{
    // The table a copy made dies with that copy: the target of an assignment
    // from it gets a table of its own, so it never refers to a freed table.
    Tableau<BasicEntity*> table;
    table.push_back(Fake<BasicEntity*>(2));
    EntityTabArgument original(1, "a");
    original.SetValue(&table);
    EntityTabArgument target(2, "b");
    {
        EntityTabArgument copy(original);
        target = copy;
        // Compared while the copy is still alive; after its destruction a freed address could be
        // reused and the comparison would prove nothing.
        EXPECT_NE(target.GetValue(), copy.GetValue());
    }
    ASSERT_NE(target.GetValue(), nullptr);
    EXPECT_TRUE(target.GetValue()->sameElements(table));
}

// --- value-specification tables: always shared ---

TEST(DescValueSpecTabArgument, ACopyRefersToTheSameTable)
{
    Tableau<DescValueSpec*> table;
    DescValueSpecTabArgument a(1, "a");
    a.SetValue(&table);
    // Unlike an entity table, this one is not duplicated by the copy constructor. Both arguments
    // refer to a stack table, so neither may free it.
    DescValueSpecTabArgument copy(a);
    EXPECT_EQ(copy.GetValue(), &table);
}

// --- interval domains: the argument owns its table, not the intervals ---

TEST(IntDomainArgument, SettingASecondTableReplacesTheFirstAndTheSameTableIsKept)
{
    IntDomainArgument a(1, "a");
    auto* first = new Tableau<IntInterval*>();
    a.SetValue(first);
    EXPECT_EQ(a.GetValue(), first);
    // Setting the table already held must be recognized: releasing it first would leave the
    // argument with a dangling pointer, which the size check below would read.
    a.SetValue(first);
    EXPECT_EQ(a.GetValue(), first);
    EXPECT_EQ(a.GetValue()->size(), 0); // still alive
    auto* second = new Tableau<IntInterval*>();
    a.SetValue(second); // deletes the first (the sanitizer build checks it)
    EXPECT_EQ(a.GetValue(), second);
}

TEST(IntDomainArgument, AddValueAppendsToTheHeldTable)
{
    IntDomainArgument a(1, "a");
    // No SetValue is needed before appending, since the constructor supplies an empty table. The
    // fake intervals also show that destroying the argument does not delete the elements.
    a.AddValue(Fake<IntInterval*>(0));
    a.AddValue(Fake<IntInterval*>(1));
    ASSERT_EQ(a.GetValue()->size(), 2);
    EXPECT_EQ((*a.GetValue())[1], Fake<IntInterval*>(1));
}

TEST(IntDomainArgument, ACopyKeepsItsTableWhenTheSourceIsDestroyed)
{
    auto* source = new IntDomainArgument(1, "a");
    source->AddValue(Fake<IntInterval*>(3));
    // The copy gets its own table of the same interval pointers; only the table is duplicated, so
    // deleting the source cannot take it away.
    IntDomainArgument copy(*source);
    EXPECT_NE(copy.GetValue(), source->GetValue());
    DeleteArgument(source);
    ASSERT_EQ(copy.GetValue()->size(), 1);
    EXPECT_EQ((*copy.GetValue())[0], Fake<IntInterval*>(3));
}

// --- numeric tables: the argument owns the table it holds ---

TEST(IntTabArgument, TakesTheTableOverAndReleasesTheOneItHeldBefore)
{
    // A table set in place of another is released (the sanitizer build checks
    // that nothing leaks), and setting the held table again keeps it.
    IntTabArgument a(1, "a");
    auto* first = new Tableau<int>();
    first->push_back(7);
    a.SetValue(first);
    a.SetValue(first);
    ASSERT_EQ(a.GetValue(), first);
    EXPECT_EQ((*a.GetValue())[0], 7);
    a.SetValue(new Tableau<int>());
    EXPECT_EQ(a.GetValue()->size(), 0);
    // Null releases the held table and is stored as null, whereas a string argument turns it into
    // empty text.
    a.SetValue(static_cast<Tableau<int>*>(nullptr));
    EXPECT_EQ(a.GetValue(), nullptr);
}

// --- traces under "-M" ---

class ArgumentTrace : public ::testing::Test {
protected:
    void SetUp() override { g_ZK_TraceNewDelMode = 1; }
    // The flag is global, so it has to go back to 0 or later tests would print trace lines too.
    void TearDown() override { g_ZK_TraceNewDelMode = 0; }
};

TEST_F(ArgumentTrace, TypedConstructorsWriteTheirWordTheNameAndTheAddress)
{
    // The lambdas capture nothing and name Argument* as their return type, so they convert to the
    // plain function pointer. StringArgument is absent because its line has another format. The
    // words do not always match the type codes: EVENT and DESCVALUESPEC carry no P_, while
    // P_ENTITY and P_DESCRIPTOR do.
    const struct {
        Argument* (*make)();
        const char* word;
    } rows[] = {
        {[]() -> Argument* { return new IntArgument(1, "nm"); }, "INT"},
        {[]() -> Argument* { return new FloatArgument(1, "nm"); }, "FLOAT"},
        {[]() -> Argument* { return new DoubleArgument(1, "nm"); }, "DOUBLE"},
        {[]() -> Argument* { return new EntityArgument(1, "nm"); }, "P_ENTITY"},
        {[]() -> Argument* { return new EntityTabArgument(1, "nm"); }, "ENTITY_TAB"},
        {[]() -> Argument* { return new IntDomainArgument(1, "nm"); }, "INTDOMAIN"},
        {[]() -> Argument* { return new DescValueSpecArgument(1, "nm"); }, "DESCVALUESPEC"},
        {[]() -> Argument* { return new DescValueSpecTabArgument(1, "nm"); }, "DESCVALUESPEC_TAB"},
        {[]() -> Argument* { return new IntTabArgument(1, "nm"); }, "INT_TAB"},
        {[]() -> Argument* { return new FloatTabArgument(1, "nm"); }, "FLOAT_TAB"},
        {[]() -> Argument* { return new DoubleTabArgument(1, "nm"); }, "DOUBLE_TAB"},
        {[]() -> Argument* { return new EventArgument(1, "nm"); }, "EVENT"},
        {[]() -> Argument* { return new DescriptorArgument(1, "nm"); }, "P_DESCRIPTOR"},
    };
    for (const auto& r : rows) {
        Argument* a = nullptr;
        std::string built = zk_test::CaptureStdout([&] { a = r.make(); });
        // The match is exact: a newline in front, none at the end, and a quotation mark after the
        // name only.
        EXPECT_EQ(built, std::string("\n+Construction de l'argument ") + r.word + " nm\" " + Address(a));
        std::string gone = zk_test::CaptureStdout([&] { DeleteArgument(a); });
        EXPECT_EQ(gone, "\n-Destruction de l'argument " + Address(a));
    }
}

TEST_F(ArgumentTrace, TheStringArgumentWritesItsNameQuotedAndTheLowBitsOfItsAddress)
{
    StringArgument* s = nullptr;
    std::string built = zk_test::CaptureStdout([&] { s = new StringArgument(1, "label"); });
    char expected[80];
    // %x takes an unsigned int, so where that has 32 bits an address such as 0x7f0012345678
    // appears as 12345678. The cast goes through uintptr_t because a pointer cannot be cast
    // directly to a narrower integer.
    std::snprintf(expected, sizeof expected, "\n+Construction de l'argument STRING 'label' %x",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(s)));
    EXPECT_EQ(built, expected);
    // Captured and dropped, so that the destruction line stays out of the test's own output.
    zk_test::CaptureStdout([&] { DeleteArgument(s); });
}

TEST_F(ArgumentTrace, ACopyWritesNoConstructionLine)
{
    IntArgument* a = nullptr;
    zk_test::CaptureStdout([&] { a = new IntArgument(1, "a"); });
    IntArgument* copy = nullptr;
    // The flag is still on, so the empty capture shows that copy construction is silent, although
    // the construction counter does include copies.
    EXPECT_EQ(zk_test::CaptureStdout([&] { copy = new IntArgument(*a); }), "");
    zk_test::CaptureStdout([&] {
        DeleteArgument(copy);
        DeleteArgument(a);
    });
}
