// Interval-table attributes, constant and variable, int, float and double:
// where insertion and appending put intervals, membership, reset by copy,
// copies, and the refusal of an inverted interval.

#include "kernel/attributes/IntervalTabDescriptor.h"

#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

#include <string>
#include <utility>
#include <vector>

namespace interval_tab_test {

using Bounds = std::vector<std::pair<double, double>>;

// The bounds of a table's intervals, in table order.
template <class Table>
Bounds BoundsOf(const Table* t)
{
    Bounds bounds;
    // A null table gives the same empty list as a table without intervals, so callers need no test
    // of their own. Bounds are widened to double, which lets one list type serve the int, float
    // and double classes; the small whole numbers used here convert exactly.
    for (int i = 0; t != nullptr && i < t->size(); ++i)
        bounds.emplace_back((*t)[i]->low, (*t)[i]->high);
    return bounds;
}

// One table for the six classes: the value read under the family's name.
const Tableau<IntInterval*>* ValueOf(const IntDomainConstantDescriptor& d) { return d.GetIntDomainValue(); }
const Tableau<IntInterval*>* ValueOf(const IntDomainVariableDescriptor& d) { return d.GetIntDomainValue(); }
const Tableau<FloatInterval*>* ValueOf(const FloatDomainConstantDescriptor& d) { return d.GetFloatDomainValue(); }
const Tableau<FloatInterval*>* ValueOf(const FloatDomainVariableDescriptor& d) { return d.GetFloatDomainValue(); }
const Tableau<DoubleInterval*>* ValueOf(const DoubleDomainConstantDescriptor& d) { return d.GetDoubleDomainValue(); }
const Tableau<DoubleInterval*>* ValueOf(const DoubleDomainVariableDescriptor& d) { return d.GetDoubleDomainValue(); }

// The fixture holds nothing. It is there to carry the descriptor class, which the tests read as
// TypeParam.
template <class D>
class IntervalTables : public ::testing::Test {
};
template <class D>
class IntervalTablesDeathTest : public ::testing::Test {
};
using IntervalTabClasses =
    ::testing::Types<IntDomainConstantDescriptor, IntDomainVariableDescriptor, FloatDomainConstantDescriptor,
                     FloatDomainVariableDescriptor, DoubleDomainConstantDescriptor, DoubleDomainVariableDescriptor>;
// Each typed test is compiled and run once for each of the six classes, so its body can use just
// what they share: the same member names, and Table and Interval as nested types.
TYPED_TEST_SUITE(IntervalTables, IntervalTabClasses);
// GoogleTest runs suites whose names end in DeathTest ahead of the others, so the fatal cases come
// first.
TYPED_TEST_SUITE(IntervalTablesDeathTest, IntervalTabClasses);

// What a case starts from, what it does, and the intervals it leaves.
struct PlacementCase {
    Bounds start;              // appended first, in order
    bool insert;               // InsertValueElement, else AddValueElement
    // Whole numbers, because they become an int, float or double bound without rounding and one
    // case fits the six classes.
    std::pair<int, int> added; // the interval given
    Bounds expected;
};

TYPED_TEST(IntervalTables, IntervalsGoWhereTheirLowerBoundSays)
{
    // Insertion puts the new interval before the first one with a greater lower bound, or at the
    // end if there is none. For 5 to 9 that is before 7 to 8, although the two overlap: upper
    // bounds are not looked at and nothing is merged. With equal lows, 1 to 3 goes after 1 to 2.
    // Appending ignores the order, so 10 to 12 stays behind 20 to 30.
    const std::vector<PlacementCase> cases = {
        {{{1, 2}, {7, 8}}, true, {5, 9}, {{1, 2}, {5, 9}, {7, 8}}},   // overlapping kept
        {{{1, 2}}, true, {1, 3}, {{1, 2}, {1, 3}}},                   // equal lows: after
        {{{1, 2}}, true, {0, 1}, {{0, 1}, {1, 2}}},                   // smallest low: first
        {{{1, 2}, {20, 25}}, true, {30, 31}, {{1, 2}, {20, 25}, {30, 31}}},
        {{}, true, {4, 6}, {{4, 6}}},                                 // empty table
        {{{1, 2}, {20, 30}}, false, {10, 12}, {{1, 2}, {20, 30}, {10, 12}}}, // appended
    };
    for (const PlacementCase& c : cases) {
        // A new descriptor for each case, so no interval is carried over from the one before.
        TypeParam d(70, "windows");
        for (auto const& b : c.start)
            d.AddValueElement(b.first, b.second);
        if (c.insert)
            d.InsertValueElement(c.added.first, c.added.second);
        else
            d.AddValueElement(c.added.first, c.added.second);
        EXPECT_EQ(BoundsOf(ValueOf(d)), c.expected) << c.added.first << " " << c.added.second;
    }
}

TYPED_TEST(IntervalTables, MembershipTakesBothBounds)
{
    TypeParam d;
    EXPECT_EQ(d.IsInValue(0), 0); // new: empty
    d.AddValueElement(2, 4);
    d.AddValueElement(10, 10);
    // Pairs of a value and the expected answer. 5 lies in the gap between 2 to 4 and 10 to 10, and
    // the one-point interval takes in 10 but not 11.
    const std::vector<std::pair<int, int>> answers = {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 0}, {10, 1}, {11, 0}};
    for (auto const& a : answers)
        EXPECT_EQ(d.IsInValue(a.first), a.second) << a.first;
}

TYPED_TEST(IntervalTables, ResetCopiesTheDefaultsIntervals)
{
    TypeParam d(70, "windows");
    auto* byDefault = new typename TypeParam::Table();
    byDefault->push_back(new typename TypeParam::Interval(1, 2));
    // The table is handed over to the descriptor, so the test keeps no duty to delete it or its
    // intervals.
    d.SetDefaultValue(byDefault);
    d.SetToDefaultValue();
    // Changing the value after the reset tells a copy from a shared table: if the two were one, 5
    // to 6 would show up in the default as well.
    d.InsertValueElement(5, 6);
    EXPECT_EQ(BoundsOf(ValueOf(d)), (Bounds{{1, 2}, {5, 6}}));
    EXPECT_EQ(BoundsOf(d.GetDefaultValue()), (Bounds{{1, 2}}));
    EXPECT_NE((*ValueOf(d))[0], (*d.GetDefaultValue())[0]); // an interval of its own

    // A new default taken over; the value is a copy of it.
    auto* other = new typename TypeParam::Table();
    other->push_back(new typename TypeParam::Interval(7, 9));
    // This form does two things: the given table itself becomes the default, checked by its
    // address, and the value becomes a copy of it.
    d.SetToDefaultValue(other);
    EXPECT_EQ(d.GetDefaultValue(), other);
    EXPECT_EQ(BoundsOf(ValueOf(d)), (Bounds{{7, 9}}));

    // A whole table is taken over as value.
    auto* value = new typename TypeParam::Table();
    value->push_back(new typename TypeParam::Interval(3, 3));
    d.SetValue(value);
    EXPECT_EQ(ValueOf(d), value);
    // The value's old table is normally released when a new one is set. Given the same table
    // again, releasing it first would leave the descriptor with freed memory, so this case has to
    // change nothing.
    d.SetValue(value); // the very table held: kept
    EXPECT_EQ(BoundsOf(ValueOf(d)), (Bounds{{3, 3}}));
}

TYPED_TEST(IntervalTables, CopiesHaveIntervalsOfTheirOwn)
{
    TypeParam d(70, "windows");
    d.AddValueElement(1, 2);
    // A new descriptor already has an empty default table, which can be filled in place. Different
    // contents in value and default show that the copy does not mix them up.
    d.GetDefaultValue()->push_back(new typename TypeParam::Interval(5, 5));
    TypeParam copy(d);
    EXPECT_EQ(copy.ClassSymbol(), 70);
    EXPECT_EQ(copy.Subclass(), d.Subclass());
    EXPECT_EQ(BoundsOf(ValueOf(copy)), (Bounds{{1, 2}}));
    EXPECT_EQ(BoundsOf(copy.GetDefaultValue()), (Bounds{{5, 5}}));
    EXPECT_NE((*ValueOf(copy))[0], (*ValueOf(d))[0]);
    // The source grows after the copy was made. The copy must still hold one interval, which
    // proves that the tables are separate and not just the intervals.
    d.AddValueElement(3, 4);
    EXPECT_EQ(BoundsOf(ValueOf(copy)), (Bounds{{1, 2}}));
}

// Assignment copies the value's intervals into a table of the destination's
// own (the table replaced goes with its intervals) and nothing else.
TYPED_TEST(IntervalTables, AssignmentCopiesTheValueOnly)
{
    TypeParam source(70, "windows");
    source.AddValueElement(1, 2);
    source.AddValueElement(5, 6);
    TypeParam d(71, "delays");
    d.AddValueElement(3, 4);
    d.GetDefaultValue()->push_back(new typename TypeParam::Interval(7, 7));
    // The destination has its own id, name, value and default beforehand, so the checks below can
    // tell what assignment replaces, the value, from what it must leave alone.
    d = source;
    EXPECT_EQ(d.ClassSymbol(), 71);
    EXPECT_STREQ(d.ClassName(), "delays");
    EXPECT_EQ(BoundsOf(ValueOf(d)), (Bounds{{1, 2}, {5, 6}}));
    EXPECT_NE(ValueOf(d), ValueOf(source));
    EXPECT_NE((*ValueOf(d))[0], (*ValueOf(source))[0]);
    EXPECT_EQ(BoundsOf(d.GetDefaultValue()), (Bounds{{7, 7}}));
    // This goes to the front of the source's table. A table shared with d would show 0 to 0 first.
    source.InsertValueElement(0, 0);
    EXPECT_EQ(BoundsOf(ValueOf(d)), (Bounds{{1, 2}, {5, 6}}));
    d = d; // itself: unchanged
    EXPECT_EQ(BoundsOf(ValueOf(d)), (Bounds{{1, 2}, {5, 6}}));
}

TYPED_TEST(IntervalTablesDeathTest, InvertedIntervalEndsTheRunAndLeavesTheTable)
{
    TypeParam d;
    d.AddValueElement(1, 2);
    // Both ways of adding refuse a low above its high. The bounds are whole numbers, so the report
    // reads the same for the int, float and double classes.
    ZK_EXPECT_FATAL_REPORT(d.InsertValueElement(5, 4), "BadIntervalBounds",
                           "\n!!! Bornes d'intervalles incorrectes  : inf = 5 sup = 4");
    ZK_EXPECT_FATAL_REPORT(d.AddValueElement(3, 2), "BadIntervalBounds",
                           "\n!!! Bornes d'intervalles incorrectes  : inf = 3 sup = 2");
    EXPECT_EQ(BoundsOf(ValueOf(d)), (Bounds{{1, 2}}));
}

TEST(IntervalTables, IntClassesAppendOneValueAsAnInterval)
{
    IntDomainConstantDescriptor constant;
    IntDomainVariableDescriptor variable;
    // The one value serves as both bounds, giving 4 to 4, so 4 is inside and 5 is not.
    constant.AddValueElement(4);
    variable.AddValueElement(4);
    EXPECT_EQ(constant.IsInValue(4), 1);
    EXPECT_EQ(constant.IsInValue(5), 0);
    EXPECT_EQ(variable.IsInValue(4), 1);
    EXPECT_EQ(variable.IsInValue(5), 0);
    EXPECT_EQ(BoundsOf(constant.GetIntDomainValue()), (Bounds{{4, 4}}));
}

TEST(IntervalTables, FloatMembershipIsInSinglePrecision)
{
    FloatDomainConstantDescriptor constant;
    FloatDomainVariableDescriptor variable;
    constant.AddValueElement(0, 1);
    variable.AddValueElement(0, 1);
    // 1.0000001f rounds to the next float after 1, about 1.00000012. It has to fall outside 0 to
    // 1; a value cut down to an integer before the comparison would be 1 and fall inside.
    EXPECT_EQ(constant.IsInValue(1.0000001f), 0);
    EXPECT_EQ(variable.IsInValue(1.0000001f), 0);
    EXPECT_EQ(constant.IsInValue(1.0f), 1);
}

TEST(IntervalTables, ConstantWithoutTableReadsEmptyAndStartsOneOnAdding)
{
    IntDomainConstantDescriptor d;
    // Setting null takes the table away. Reading then gives null and membership 0 with no error,
    // and the first insertion makes a new table.
    d.SetValue(nullptr);
    EXPECT_EQ(d.GetIntDomainValue(), nullptr);
    EXPECT_EQ(d.IsInValue(1), 0);
    d.InsertValueElement(1, 1);
    EXPECT_EQ(BoundsOf(d.GetIntDomainValue()), (Bounds{{1, 1}}));
}

TEST(IntervalTables, TracesNameTheirClasses)
{
    g_ZK_TraceNewDelMode = 1;
    IntDomainConstantDescriptor* constant = nullptr;
    FloatDomainVariableDescriptor* variable = nullptr;
    std::string out = zk_test::CaptureStdout([&] {
        constant = new IntDomainConstantDescriptor(7, "timeDomain");
        variable = new FloatDomainVariableDescriptor(40, "delays");
    });
    g_ZK_TraceNewDelMode = 0;
    std::string c = zk_test::Address(constant), v = zk_test::Address(variable);
    // The whole output is compared, so one more trace line, or another order, fails the test. The
    // base's line comes before the class's own, and the constant and variable forms are punctuated
    // differently.
    EXPECT_EQ(out, "\n+Construction de -MonoDimNumCD- " + c + "\n+Construction du -IntDomCD- timeDomain\" " + c +
                       "\n+Construction de -MonoDimNumVD- " + v + "\n+Construction du -FloatDomVD- delays : " + v);
    EXPECT_EQ(constant->ClassType(), INTDOMAIN);
    EXPECT_EQ(variable->ClassType(), FLOATDOMAIN);
    EXPECT_EQ(constant->ValueToString(), "");
    delete constant;
    delete variable;
}

} // namespace interval_tab_test
