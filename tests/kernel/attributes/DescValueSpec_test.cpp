/*
 * Checks the value domains attached to a descriptor id: intervals of numbers, texts, entities or
 * entity classes, combined with an IN or NOT_IN operator. IsOutOfDomain looks at the listed values
 * alone, while GetValueInDomain and IsInDomain also apply the operator, so many tests use the
 * first to judge the results of the second. The draws consume the process-wide rand() sequence,
 * which is why their fixture seeds it before each test. The trace tests switch a global flag on
 * and off, and the entity tests build a small class hierarchy that has to be closed after the
 * entities are deleted.
 */
#include "kernel/attributes/DescValueSpec.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/engine/RandomHelpers.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/MetaClass.h"
#include "kernel/attributes/DescriptorWorld_test.h"
#include "support/Report.h"

namespace {

using zk_test::Address;

// Membership as the descriptors test it: IsOutOfDomain ignores the operator.
struct MembershipCase {
    char const* what;
    // The lambdas capture the specifications by reference, so a case may only be run while these
    // are in scope.
    std::function<int()> isOut;
    // 1 means outside the listed values, 0 inside.
    int expected;
};

} // namespace

TEST(DescValueSpec, MembershipTable)
{
    // The two int specifications have the same interval and opposite operators, so that any
    // influence of the operator on IsOutOfDomain would show.
    DescIntValueSpec intIn(7, IN, 1, 3);
    DescIntValueSpec intNotIn(7, NOT_IN, 1, 3);
    DescFloatValueSpec floatIn(7, IN, 1.0f, 2.0f);
    DescDoubleValueSpec doubleIn(7, IN, 1.0, 2.0);
    // The specification frees its texts, so it must be given heap copies and not literals.
    DescStringValueSpec stringIn(7, IN, strdup("abc"));
    stringIn.AddSubDomain(strdup("de"));

    // The float and double cases bracket the tolerance: a value about 5e-7 beyond a bound still
    // counts as inside, one 1e-5 beyond it does not. The strings are compared by their characters,
    // since the literals tested are not the pointers stored. Null is outside and must not be
    // dereferenced.
    std::vector<MembershipCase> cases = {
        {"int lower bound", [&] { return intIn.IsOutOfDomain(1); }, 0},
        {"int upper bound", [&] { return intIn.IsOutOfDomain(3); }, 0},
        {"int above", [&] { return intIn.IsOutOfDomain(4); }, 1},
        {"int below", [&] { return intIn.IsOutOfDomain(0); }, 1},
        {"NOT_IN ignored, inside", [&] { return intNotIn.IsOutOfDomain(2); }, 0},
        {"NOT_IN ignored, outside", [&] { return intNotIn.IsOutOfDomain(9); }, 1},
        {"float within tolerance below", [&] { return floatIn.IsOutOfDomain(0.9999995f); }, 0},
        {"float within tolerance above", [&] { return floatIn.IsOutOfDomain(2.0000005f); }, 0},
        {"float beyond tolerance", [&] { return floatIn.IsOutOfDomain(0.99999f); }, 1},
        {"double within tolerance below", [&] { return doubleIn.IsOutOfDomain(0.9999995); }, 0},
        {"double within tolerance above", [&] { return doubleIn.IsOutOfDomain(2.0000005); }, 0},
        {"double beyond tolerance", [&] { return doubleIn.IsOutOfDomain(2.00001); }, 1},
        {"string equal text", [&] { return stringIn.IsOutOfDomain("abc"); }, 0},
        {"string second text", [&] { return stringIn.IsOutOfDomain("de"); }, 0},
        {"string other text", [&] { return stringIn.IsOutOfDomain("abd"); }, 1},
        {"string null", [&] { return stringIn.IsOutOfDomain(nullptr); }, 1},
    };
    for (MembershipCase const& c : cases)
        EXPECT_EQ(c.isOut(), c.expected) << c.what;
}

TEST(DescValueSpec, InsertSubDomainKeepsTheOrder)
{
    DescIntValueSpec s(7, IN, 1, 2);
    s.AddSubDomain(5, 6);
    s.AddSubDomain(8, 9);
    // Insertion places an interval by its lower bound and merges nothing: [5, 9] goes after [5,
    // 6], which has the same lower bound, and stays separate although it covers both [5, 6] and
    // [8, 9]. The single argument 0 below becomes [0, 0] at the front, and [20, 21] goes to the
    // end.
    s.InsertSubDomain(5, 9);
    s.InsertSubDomain(0);
    s.InsertSubDomain(20, 21);
    Tableau<IntInterval*>& t = *s.GetDomain();
    std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 2}, {5, 6}, {5, 9}, {8, 9}, {20, 21}};
    // This has to be an ASSERT, since the loop indexes the expected values by the size of the
    // table.
    ASSERT_EQ(t.size(), int(expected.size()));
    for (int i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i]->low, expected[i].first) << i;
        EXPECT_EQ(t[i]->high, expected[i].second) << i;
    }
}

TEST(DescValueSpec, SortAndReduceToDisjunction)
{
    // The intervals are added out of order on purpose. Once sorted, [1, 3] and [2, 4] overlap and
    // become [1, 4], while [5, 9] starts beyond 4 and stays apart. [11, 11.5] lies within [10,
    // 12], so the merge must keep the larger upper bound, 12, and not the last one seen.
    DescDoubleValueSpec s(7, IN, 5.0, 9.0);
    s.AddSubDomain(1.0, 3.0);
    s.AddSubDomain(2.0, 4.0);
    s.AddSubDomain(10.0, 12.0);
    s.AddSubDomain(11.0, 11.5);
    s.ReduceToDisjunction();
    Tableau<DoubleInterval*>& t = *s.GetDomain();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0]->low, 1.0);
    EXPECT_EQ(t[0]->high, 4.0);
    EXPECT_EQ(t[1]->low, 5.0);
    EXPECT_EQ(t[1]->high, 9.0);
    EXPECT_EQ(t[2]->low, 10.0);
    EXPECT_EQ(t[2]->high, 12.0);
}

TEST(DescValueSpec, ConstructorsSetIdOperatorAndType)
{
    DescFloatValueSpec f(4, NOT_IN, 2.5f);
    EXPECT_EQ(f.GetDescId(), 4);
    EXPECT_EQ(f.GetRelationalOperator(), NOT_IN);
    EXPECT_EQ(f.GetValueType(), FLOAT);
    // A single value is stored as an interval whose two bounds are equal.
    ASSERT_EQ(f.GetDomain()->size(), 1);
    EXPECT_EQ((*f.GetDomain())[0]->low, 2.5f);
    EXPECT_EQ((*f.GetDomain())[0]->high, 2.5f);
    EXPECT_STREQ(f.ClassName(), "descValueSpec");
    f.ClassName("speeds");
    EXPECT_STREQ(f.ClassName(), "speeds");
    DescStringValueSpec s;
    EXPECT_EQ(s.GetValueType(), STRING);
    // An integer as third argument is a class id, which makes this a domain of classes and not a
    // list of entities.
    DescEntityValueSpec e(3, IN, 6);
    EXPECT_EQ(e.GetValueType(), P_ENTITY);
    EXPECT_EQ(e.IsDomainAClass(), 1);
    EXPECT_EQ(e.IsOutOfDomain(nullptr), 1);
}

TEST(DescValueSpec, CopiesOwnTheirIntervalsAndTexts)
{
    DescIntValueSpec a(7, NOT_IN, 1, 3);
    a.AddSubDomain(8, 9);
    a.ClassName("ranges");
    DescIntValueSpec b(a);
    EXPECT_EQ(b.GetDescId(), 7);
    EXPECT_EQ(b.GetRelationalOperator(), NOT_IN);
    EXPECT_STREQ(b.ClassName(), "ranges");
    // The names are equal as texts but must be different buffers, so that each specification can
    // release its own.
    EXPECT_NE(b.ClassName(), a.ClassName());
    ASSERT_EQ(b.GetDomain()->size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The bounds are equal but the interval objects must differ, because each specification
        // deletes those it holds.
        EXPECT_NE((*b.GetDomain())[i], (*a.GetDomain())[i]);
        EXPECT_EQ((*b.GetDomain())[i]->low, (*a.GetDomain())[i]->low);
        EXPECT_EQ((*b.GetDomain())[i]->high, (*a.GetDomain())[i]->high);
    }
    // Reducing the source merges its intervals (one grows, one is deleted):
    // the copy's domain stays as it was, and both delete their own intervals.
    a.AddSubDomain(2, 5);
    a.ReduceToDisjunction();
    // [1, 3] and [2, 5] have become [1, 5], and [8, 9] is untouched.
    ASSERT_EQ(a.GetDomain()->size(), 2);
    EXPECT_EQ((*a.GetDomain())[0]->high, 5);
    EXPECT_EQ((*b.GetDomain())[0]->high, 3);
    // 4 lies in the source's merged [1, 5] but not in the copy's [1, 3], so finding it here would
    // mean that the interval is shared.
    EXPECT_EQ(b.IsFound(4), 0);

    // Both string specifications free their texts: each must own its own.
    auto s = std::make_unique<DescStringValueSpec>(7, IN, strdup("abc"));
    s->AddSubDomain(strdup("xyz"));
    auto t = std::make_unique<DescStringValueSpec>(*s);
    ASSERT_EQ(t->GetDomain()->size(), 2);
    EXPECT_NE((*t->GetDomain())[0], (*s->GetDomain())[0]);
    EXPECT_STREQ((*t->GetDomain())[1], "xyz");
    // The source is destroyed before the copy is read. With shared texts, the comparison below
    // would read freed memory.
    s.reset();
    EXPECT_EQ(t->IsOutOfDomain("abc"), 0);
}

TEST(DescValueSpec, CountersCountEveryConstructionAndDestruction)
{
    // The counters are static and have already moved in earlier tests, so only the differences are
    // checked.
    int built = DescValueSpec::_nbConst;
    int gone = DescValueSpec::_nbDest;
    {
        // The inner block ends before the counters are read, so the three destructions are
        // included. The copy and the default construction count like any other.
        DescIntValueSpec a(1, IN, 0, 1);
        DescIntValueSpec b(a);
        DescStringValueSpec c;
    }
    EXPECT_EQ(DescValueSpec::_nbConst - built, 3);
    EXPECT_EQ(DescValueSpec::_nbDest - gone, 3);
}

// --- traces under "-M" --------------------------------------------------------

class DescValueSpecTrace : public ::testing::Test {
protected:
    void SetUp() override { g_ZK_TraceNewDelMode = 1; }
    // The flag is global: left on, it would make later tests write traces into their output.
    void TearDown() override { g_ZK_TraceNewDelMode = 0; }
};

TEST_F(DescValueSpecTrace, ConstructionCopyAndDestructionLines)
{
    // The pointer is declared outside the lambda because its address is part of the expected text,
    // which can only be built after the construction.
    DescIntValueSpec* a = nullptr;
    std::string built = zk_test::CaptureStdout([&] { a = new DescIntValueSpec(7, IN, 1, 3); });
    EXPECT_EQ(built, "\n+Construction de la DescValueSpec " + Address(a) +
                         "\n+Construction de la DescIntValueSpec " + Address(a));
    DescIntValueSpec* b = nullptr;
    std::string copied = zk_test::CaptureStdout([&] { b = new DescIntValueSpec(*a); });
    // The copy line gives the descriptor id, 7, then the new object and the one it was copied
    // from.
    EXPECT_EQ(copied, "\n++ Copy construction de la DescValueSpec " + Address(b) +
                          "\n++copy construction d'une DescIntValueSpec 7 " + Address(b) + " <- " +
                          Address(a));
    std::string gone = zk_test::CaptureStdout([&] { delete b; });
    // Destruction writes its lines in the reverse order of construction: the typed part first,
    // then the base.
    EXPECT_EQ(gone, "\n-Destruction de la DescIntValueSpec " + Address(b) +
                        "\n-Destruction de la DescValueSpec " + Address(b));
    // The output is captured and dropped so that the trace does not reach the test log.
    zk_test::CaptureStdout([&] { delete a; });
}

TEST_F(DescValueSpecTrace, SomeConstructorsWriteOnlyTheBaseLine)
{
    struct Case {
        char const* what;
        std::function<DescValueSpec*()> make;
        // Each object is deleted through the type it was created with, so the typed destructor
        // runs whether or not the base destructor is virtual.
        std::function<void(DescValueSpec*)> destroy;
        // Tells whether a second line, naming the concrete type, follows the base line. There is
        // no rule by argument list: for (op) the double form writes it and the float form does
        // not, so each constructor needs a case of its own.
        bool typedLine;
    };
    std::vector<Case> cases = {
        {"float (op)", [] { return new DescFloatValueSpec(IN); },
         [](DescValueSpec* p) { delete static_cast<DescFloatValueSpec*>(p); }, false},
        {"float (id, op)", [] { return new DescFloatValueSpec(3, IN); },
         [](DescValueSpec* p) { delete static_cast<DescFloatValueSpec*>(p); }, false},
        {"double (op)", [] { return new DescDoubleValueSpec(IN); },
         [](DescValueSpec* p) { delete static_cast<DescDoubleValueSpec*>(p); }, true},
        {"double (id, op)", [] { return new DescDoubleValueSpec(3, IN); },
         [](DescValueSpec* p) { delete static_cast<DescDoubleValueSpec*>(p); }, false},
        {"int (id, op)", [] { return new DescIntValueSpec(3, IN); },
         [](DescValueSpec* p) { delete static_cast<DescIntValueSpec*>(p); }, true},
        {"string (id, op)", [] { return new DescStringValueSpec(3, IN); },
         [](DescValueSpec* p) { delete static_cast<DescStringValueSpec*>(p); }, false},
        {"entity (id, op)", [] { return new DescEntityValueSpec(3, IN); },
         [](DescValueSpec* p) { delete static_cast<DescEntityValueSpec*>(p); }, false},
        {"entity (op)", [] { return new DescEntityValueSpec(IN); },
         [](DescValueSpec* p) { delete static_cast<DescEntityValueSpec*>(p); }, true},
    };
    for (Case const& c : cases) {
        DescValueSpec* p = nullptr;
        std::string out = zk_test::CaptureStdout([&] { p = c.make(); });
        EXPECT_EQ(out.find("\n+Construction de la DescValueSpec " + Address(p)), 0u) << c.what;
        // The base line starts at position 0, so a search from position 5 can only find a second
        // line.
        EXPECT_EQ(out.find("\n+Construction de la Desc", 5) != std::string::npos, c.typedLine)
            << c.what;
        zk_test::CaptureStdout([&] { c.destroy(p); });
    }
}

TEST_F(DescValueSpecTrace, EntityFormSaysItDestroysNoEntity)
{
    DescEntityValueSpec* e = nullptr;
    zk_test::CaptureStdout([&] { e = new DescEntityValueSpec(3, IN, 6); });
    std::string gone = zk_test::CaptureStdout([&] { delete e; });
    // The address follows the text with no space between them. Only the start is checked, as other
    // lines may follow.
    EXPECT_EQ(gone.find("\n-Destruction de la DescEntityValueSpec sans destruction des entités" +
                        Address(e)),
              0u);
}

// --- draws -----------------------------------------------------------------------

class DescValueSpecDraw : public ::testing::Test {
protected:
    // A fixed seed makes the draws repeatable for a given C library, so a frequency check does not
    // pass on one run and fail on the next.
    void SetUp() override { srand(20240611); }
    // The frequency checks accept a deviation of a tenth of this number, 300 draws. For an even
    // split the standard deviation is about 27, so chance alone hardly ever goes beyond it.
    static constexpr int kDraws = 3000;
};

TEST_F(DescValueSpecDraw, SinglePointDomainGivesThatPoint)
{
    // The comparisons are exact even for float and double: a domain of zero width must give back
    // its bound with no rounding.
    DescIntValueSpec i(1, IN, 3);
    DescFloatValueSpec f(1, IN, 2.5f);
    DescDoubleValueSpec d(1, IN, -4.25, -4.25);
    for (int k = 0; k < kDraws; ++k) {
        EXPECT_EQ(i.GetValueInDomain(), 3);
        EXPECT_EQ(f.GetValueInDomain(), 2.5f);
        EXPECT_EQ(d.GetValueInDomain(), -4.25);
    }
}

// How far one draw moves the process-wide sequence of rand(): one call per
// R(k) it is made of, R(1) included (a single interval, a single value).
TEST_F(DescValueSpecDraw, EachDrawCallsRandOncePerPartDrawn)
{
    struct Case {
        char const* what;
        std::function<void()> draw;
        // The number of rand() calls that one draw is expected to use.
        int rands;
    };
    // Even [3, 3], where nothing is left to choose, takes two calls: one for the interval and one
    // for the position in it. A shortcut for this case would shift every later draw of a seeded
    // run. A text has no position to draw, so it takes a single call.
    DescIntValueSpec point(1, IN, 3, 3);
    DescIntValueSpec one(1, IN, 1, 10);
    DescIntValueSpec two(1, IN, 1, 10);
    two.AddSubDomain(20, 30);
    DescIntValueSpec outside(1, NOT_IN, 10, 20);
    DescFloatValueSpec unit(1, IN, 0.0f, 1.0f);
    DescDoubleValueSpec doubleUnit(1, IN, 0.0, 1.0);
    DescStringValueSpec word(1, IN, strdup("a"));
    DescStringValueSpec words(1, IN, strdup("a"));
    words.AddSubDomain(strdup("b"));
    const std::vector<Case> cases = {
        {"int IN [3, 3]", [&] { point.GetValueInDomain(); }, 2},
        {"int IN [1, 10]", [&] { one.GetValueInDomain(); }, 2},
        {"int IN [1, 10] [20, 30]", [&] { two.GetValueInDomain(); }, 2},
        {"int NOT_IN [10, 20]", [&] { outside.GetValueInDomain(); }, 2},
        {"float IN [0, 1]", [&] { unit.GetValueInDomain(); }, 2},
        {"double IN [0, 1]", [&] { doubleUnit.GetValueInDomain(); }, 2},
        {"string IN one text", [&] { word.GetValueInDomain(); }, 1},
        {"string IN two texts", [&] { words.GetValueInDomain(); }, 1},
    };
    for (Case const& c : cases) {
        // The sequence is first replayed by hand: with 2 calls expected, two values are skipped
        // and the third is kept. After the same seed and one draw, rand() must return that third
        // value, so a draw using one call more or less is noticed.
        srand(4242);
        for (int k = 0; k < c.rands; ++k)
            rand();
        int next = rand();
        srand(4242);
        c.draw();
        EXPECT_EQ(rand(), next) << c.what;
    }
}

// The outer gaps of an int NOT_IN draw: the bound's neighbour moved by
// R(2147483647); [-5, 20] leaves below it less room than that, and only the
// draws that would leave the int range are folded back.
TEST_F(DescValueSpecDraw, IntOuterGapsMoveTheBoundsNeighbourByOneDraw)
{
    DescIntValueSpec s(1, NOT_IN, -5, 20);
    for (unsigned seed = 1; seed <= 500; ++seed) {
        srand(seed);
        // The calls repeat those of the draw in the same order, the gap first and then the offset.
        // Swapped, they would take different values from the sequence.
        int gap = RandomInteger(2);
        // The sum is made in long long, because -6 - r can go below INT_MIN and would overflow an
        // int.
        long long r = RandomInteger(2147483647);
        long long expected = gap == 0 ? -6 - r : 21 + r;
        srand(seed);
        int v = s.GetValueInDomain();
        // -6 - r stays within the int range up to r = 2147483642. For a larger r the exact result
        // is not checked, only that it still lies below the interval.
        if (expected >= INT_MIN)
            ASSERT_EQ(v, expected) << "seed " << seed;
        else
            ASSERT_TRUE(v <= -6) << "seed " << seed;
    }
}

TEST_F(DescValueSpecDraw, TwoIntervalsAreDrawnAboutEquallyOften)
{
    // The interval is chosen first, so each should get about 1500 of the 3000 draws, give or take
    // 300.
    DescIntValueSpec s(1, IN, 1, 10);
    s.AddSubDomain(20, 30);
    int first = 0;
    for (int k = 0; k < kDraws; ++k) {
        int v = s.GetValueInDomain();
        ASSERT_TRUE((v >= 1 && v <= 10) || (v >= 20 && v <= 30)) << v;
        first += v <= 10;
    }
    EXPECT_NEAR(first, kDraws / 2, kDraws / 10);
}

TEST_F(DescValueSpecDraw, NotInWithOneGapGivesTheGap)
{
    // The values left are those up to -1, the single value 5, and those from 10 up. The gap is
    // chosen before the value and without regard to its width, so 5 alone should come up about
    // 1000 times in 3000.
    DescIntValueSpec s(1, NOT_IN, 0, 4);
    s.AddSubDomain(6, 9);
    int fives = 0;
    for (int k = 0; k < kDraws; ++k) {
        int v = s.GetValueInDomain();
        // IsOutOfDomain ignores the operator, so 1 is the right answer for a value drawn under
        // NOT_IN.
        ASSERT_EQ(s.IsOutOfDomain(v), 1) << v;
        fives += v == 5;
    }
    EXPECT_NEAR(fives, kDraws / 3, kDraws / 10);

    // No gap around: only the gap between the intervals is left.
    DescIntValueSpec closed(1, NOT_IN, INT_MIN, 4);
    closed.AddSubDomain(6, INT_MAX);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(closed.GetValueInDomain(), 5);

    // The intervals are added unsorted and reach both ends of the float range. Once ordered, they
    // leave three gaps: between -1 and 0, between 1 and 2, and between 3 and 4.
    DescFloatValueSpec f(1, NOT_IN, 0.0f, 1.0f);
    f.AddSubDomain(2.0f, 3.0f);
    f.AddSubDomain(-FLT_MAX, -1.0f);
    f.AddSubDomain(4.0f, FLT_MAX);
    for (int k = 0; k < kDraws; ++k) {
        float v = f.GetValueInDomain();
        ASSERT_TRUE((v > 1.0f && v < 2.0f) || (v > -1.0f && v < 0.0f) || (v > 3.0f && v < 4.0f))
            << v;
        // Stricter than the check above: a value that is in a gap but within the tolerance of a
        // bound would count as inside and fail here.
        ASSERT_EQ(f.IsOutOfDomain(v), 1) << v;
    }
}

TEST_F(DescValueSpecDraw, NotInOuterGapsAreHalfBelowHalfAbove)
{
    // The lower gap ends at 9 and the upper one starts at 21. They should share the draws equally,
    // although they do not hold the same number of integers.
    DescIntValueSpec s(1, NOT_IN, 10, 20);
    int below = 0;
    for (int k = 0; k < kDraws; ++k) {
        int v = s.GetValueInDomain();
        ASSERT_TRUE(v <= 9 || v >= 21) << v;
        below += v <= 9;
    }
    EXPECT_NEAR(below, kDraws / 2, kDraws / 10);
}

// Every draw lies where the value domain says: inside the intervals under
// IN, outside them (tolerance included) under NOT_IN; none overflows, none
// loops.
TEST_F(DescValueSpecDraw, DrawsStayStrictlyInsideWhatTheDomainAdmits)
{
    struct Case {
        char const* what;
        std::function<void()> check;
    };
    // The ASSERTs return from the inner lambda only, so a failure ends its own case and the
    // remaining ones still run. The pointer is kept in the lambda, so the specification must
    // outlive the case.
    auto intCase = [](DescIntValueSpec* s) {
        return [s] {
            for (int k = 0; k < kDraws; ++k) {
                int v = s->GetValueInDomain();
                ASSERT_EQ(s->IsOutOfDomain(v), s->GetRelationalOperator() == IN ? 0 : 1) << v;
            }
        };
    };
    auto floatCase = [](DescFloatValueSpec* s) {
        return [s] {
            for (int k = 0; k < kDraws; ++k) {
                float v = s->GetValueInDomain();
                // Checked before membership because an infinite value lies outside bounded
                // intervals and would pass as a valid NOT_IN draw.
                ASSERT_TRUE(std::isfinite(v));
                ASSERT_EQ(s->IsOutOfDomain(v), s->GetRelationalOperator() == IN ? 0 : 1) << v;
            }
        };
    };
    auto doubleCase = [](DescDoubleValueSpec* s) {
        return [s] {
            for (int k = 0; k < kDraws; ++k) {
                double v = s->GetValueInDomain();
                ASSERT_TRUE(std::isfinite(v));
                ASSERT_EQ(s->IsOutOfDomain(v), s->GetRelationalOperator() == IN ? 0 : 1) << v;
            }
        };
    };
    // The width INT_MAX - INT_MIN does not fit in an int, so the draw cannot compute it in that
    // type.
    DescIntValueSpec wholeRange(1, IN, INT_MIN, INT_MAX);
    // The values left are INT_MIN and INT_MIN + 1, -2 to 2, and INT_MAX - 1 and INT_MAX: very
    // small outer gaps, where a large offset from the bound would overflow.
    DescIntValueSpec nearTheEnds(1, NOT_IN, INT_MIN + 2, -3);
    nearTheEnds.AddSubDomain(3, INT_MAX - 2);
    // No integer lies between 4 and 5, so only the two outer gaps can be drawn from.
    DescIntValueSpec touching(1, NOT_IN, 0, 4);
    touching.AddSubDomain(5, 9);
    // Together the two intervals exclude [0, 30]. Gaps computed from the order given, without
    // sorting and merging, could yield an excluded value.
    DescIntValueSpec unsorted(1, NOT_IN, 20, 30);
    unsorted.AddSubDomain(0, 25);
    DescFloatValueSpec floatTouching(1, NOT_IN, 0.0f, 1.0f);
    floatTouching.AddSubDomain(1.0f, 2.0f);
    // A value between 1 and 1.000001 is within the tolerance of a bound and counts as inside, so
    // this gap has to be left out of the draw.
    DescFloatValueSpec floatNarrowGap(1, NOT_IN, 0.0f, 1.0f);
    floatNarrowGap.AddSubDomain(1.000001f, 2.0f);
    DescFloatValueSpec floatGrid(1, IN, 0.0f, 1.0f);
    // The width, 2e30, is far beyond the int range, so converting it to an int would be undefined.
    DescFloatValueSpec floatHuge(1, IN, -1e30f, 1e30f);
    // At 1e10, neighbouring floats are 1024 apart, so adding an offset the size of the tolerance
    // would give the bound itself.
    DescFloatValueSpec floatBigBounds(1, NOT_IN, 1e10f, 2e10f);
    DescDoubleValueSpec doubleGap(1, NOT_IN, 0.0, 1.0);
    doubleGap.AddSubDomain(1.5, 3.0);
    // The difference of the two bounds is infinite in double, which would make a draw computed
    // from the plain width infinite or not a number.
    DescDoubleValueSpec doubleWide(1, IN, -DBL_MAX, DBL_MAX);
    DescDoubleValueSpec doubleBigBounds(1, NOT_IN, -1e300, 1e300);

    std::vector<Case> cases = {
        {"int IN over the whole range", intCase(&wholeRange)},
        {"int NOT_IN near the ends of the range", intCase(&nearTheEnds)},
        {"int NOT_IN with touching intervals", intCase(&touching)},
        {"int NOT_IN with unsorted overlapping intervals", intCase(&unsorted)},
        {"float NOT_IN with touching intervals", floatCase(&floatTouching)},
        {"float NOT_IN with a gap narrower than the tolerance", floatCase(&floatNarrowGap)},
        {"float IN on its grid", floatCase(&floatGrid)},
        {"float IN wider than an int", floatCase(&floatHuge)},
        {"float NOT_IN around large bounds", floatCase(&floatBigBounds)},
        {"double NOT_IN with a gap", doubleCase(&doubleGap)},
        {"double IN over the whole range", doubleCase(&doubleWide)},
        {"double NOT_IN around huge bounds", doubleCase(&doubleBigBounds)},
    };
    for (Case const& c : cases) {
        // The ASSERTs are in lambdas shared by several cases, so without this label a failure
        // would not tell which case it comes from.
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST_F(DescValueSpecDraw, FloatInDrawsFollowAGridOfAHundredthOfTheWidth)
{
    // For a width of 1 the step is 0.01: a draw of 0.37 gives 37 once multiplied by 100. The
    // margin of 1e-3 covers float rounding, as most hundredths have no exact float value.
    DescFloatValueSpec s(1, IN, 0.0f, 1.0f);
    for (int k = 0; k < kDraws; ++k) {
        float v = s.GetValueInDomain();
        float hundredths = v * 100.0f;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-3) << v;
    }
}

TEST_F(DescValueSpecDraw, StringAndEntityDraws)
{
    DescStringValueSpec s(1, IN, strdup("a"));
    s.AddSubDomain(strdup("b"));
    int as = 0;
    for (int k = 0; k < kDraws; ++k) {
        char* v = s.GetValueInDomain();
        // Pointers are compared, not texts: the draw returns the text held by the specification
        // and not a copy, so the caller must not free it.
        ASSERT_TRUE(v == (*s.GetDomain())[0] || v == (*s.GetDomain())[1]);
        as += v == (*s.GetDomain())[0];
    }
    EXPECT_NEAR(as, kDraws / 2, kDraws / 10);
    // Under NOT_IN the admitted texts cannot be listed, so the draw returns null. A domain given
    // as classes, below, also returns null. Neither case is a fatal report, unlike an empty
    // domain.
    DescStringValueSpec outside(1, NOT_IN, strdup("a"));
    EXPECT_EQ(outside.GetValueInDomain(), nullptr);
    DescEntityValueSpec classes(1, IN, 4);
    EXPECT_EQ(classes.GetValueInDomain(), nullptr);
}

TEST(DescValueSpecDeathTest, DrawFromAnEmptyDomainIsReported)
{
    // The table lets the reports name a descriptor: id 5 appears as ENTITY_ID_ATTRIBUTE, while 99,
    // which has no name there, is printed as a number.
    MakeDescIdToCharTab();
    ZK_EXPECT_FATAL(DescIntValueSpec(5, IN).GetValueInDomain(),
                    "\n!!!============== EmptyValueDomain ==============\n!!! Tirage d'une valeur "
                    "(opérateur IN) dans la spécification de domaine de valeurs ");
    // The domain is not empty here: it has one interval, but that interval excludes every int. The
    // report depends on what can be drawn, not on the number of intervals.
    ZK_EXPECT_FATAL_REPORT(DescIntValueSpec(5, NOT_IN, INT_MIN, INT_MAX).GetValueInDomain(), "EmptyValueDomain",
        "\n    du descripteur ENTITY_ID_ATTRIBUTE,\n    alors que ce domaine "
        "n'admet aucune valeur.");
    ZK_EXPECT_FATAL_REPORT(DescFloatValueSpec(99, NOT_IN, -FLT_MAX, FLT_MAX).GetValueInDomain(), "EmptyValueDomain",
                    "(opérateur NOT_IN)");
    ZK_EXPECT_FATAL_REPORT(DescStringValueSpec(99, IN).GetValueInDomain(), "EmptyValueDomain", "du descripteur 99,");
}

TEST(DescValueSpecDeathTest, StringSpecificationRefusesAnUnknownOperator)
{
    MakeDescIdToCharTab();
    // The cast makes an operator that is neither IN nor NOT_IN. It must be refused at
    // construction, and the report prints its number because it has no name.
    ZK_EXPECT_FATAL(DescStringValueSpec(4, RelationalOperator(2), strdup("a")),
                    "\n!!!============== BadRelationalOperator ==============\n!!! Tentative de "
                    "construction d'une spécification de domaine de valeurs pour le descripteur "
                    "de symbole DESCRIPTOR_NAME_ATTRIBUTE\n    avec un opérateur relationel (2) "
                    "inconnu.");
}

TEST(DescValueSpecDeathTest, EntitySpecificationRefusesAnUnknownOperator)
{
    MakeDescIdToCharTab();
    ZK_EXPECT_FATAL_REPORT(DescEntityValueSpec(4, RelationalOperator(3), 2), "BadRelationalOperator",
                    "avec un opérateur relationel (3) inconnu.");
}

TEST(DescValueSpecDeathTest, InvertedIntervalIsRefused)
{
    // Both ways of adding an interval must check the bounds, since either could otherwise store
    // one whose lower bound, 3, is above its upper bound, 1.
    DescIntValueSpec s(1, IN);
    ZK_EXPECT_FATAL_REPORT(s.AddSubDomain(3, 1), "BadIntervalBounds", "inf = 3 sup = 1");
    ZK_EXPECT_FATAL_REPORT(s.InsertSubDomain(3, 1), "BadIntervalBounds", "inf = 3 sup = 1");
}

// --- entities and entity values -------------------------------------------------

namespace {
char gLevel[] = "level";
char gRate[] = "rate";

// Classes 10 machine, 11 lathe (below machine) and
// 30 stranger; a lathe, a stranger, and a descripted entity carrying an int
// constant 20 (level = 5) and a float variable 21 (rate = 2.5).
class EntityDomain : public ::testing::Test {
protected:
    void SetUp() override
    {
        zk_test::OpenDescriptorWorld();
        CreateMetaClass(10, "machine")->SetParentClassId(0);
        CreateMetaClass(11, "lathe")->SetParentClassId(10);
        CreateMetaClass(30, "stranger")->SetParentClassId(0);
        // The hierarchy is set up once the three classes have their parents, which is what places
        // lathe below machine.
        SetHierarchy();
        // Registered class by class, as a model's constructor chain does.
        lathe = new BasicEntity();
        lathe->SetMetaClass(10);
        lathe->AddInstanceToClass();
        // Class 11 comes last, so the entity ends up as a lathe while being registered in both
        // classes.
        lathe->SetMetaClass(11);
        lathe->AddInstanceToClass();
        stranger = new BasicEntity();
        stranger->SetMetaClass(30);
        stranger->AddInstanceToClass();
        holder = new DescriptedEntity();
        IntConstantDescriptor* level = new IntConstantDescriptor(20, gLevel);
        level->SetValue(5);
        holder->AddConstantDescriptor(level);
        FloatVariableDescriptor* rate = new FloatVariableDescriptor(21, gRate);
        rate->SetValue(2.5f);
        holder->AddVariableDescriptor(rate);
    }
    void TearDown() override
    {
        // The entities are deleted while the descriptor world is still open, since their classes
        // belong to it.
        delete holder;
        delete stranger;
        delete lathe;
        zk_test::CloseDescriptorWorld();
    }
    BasicEntity* lathe = nullptr;
    BasicEntity* stranger = nullptr;
    DescriptedEntity* holder = nullptr;
};
} // namespace

TEST_F(EntityDomain, MembershipOfEntities)
{
    // The type of the third argument decides the kind of domain: an integer is a class id and
    // admits the instances of its descendants, a pointer is one listed entity.
    DescEntityValueSpec ofClass(3, IN, 10);
    DescEntityValueSpec listed(3, IN, lathe);
    std::vector<MembershipCase> cases = {
        {"class: instance of a descendant", [&] { return ofClass.IsOutOfDomain(lathe); }, 0},
        {"class: other class", [&] { return ofClass.IsOutOfDomain(stranger); }, 1},
        {"class: null", [&] { return ofClass.IsOutOfDomain(nullptr); }, 1},
        {"list: listed entity", [&] { return listed.IsOutOfDomain(lathe); }, 0},
        {"list: other entity", [&] { return listed.IsOutOfDomain(stranger); }, 1},
        {"list: null", [&] { return listed.IsOutOfDomain(nullptr); }, 1},
    };
    for (MembershipCase const& c : cases)
        EXPECT_EQ(c.isOut(), c.expected) << c.what;
    EXPECT_EQ(ofClass.IsFound(nullptr), 0);
    listed.AddSubDomain(stranger);
    EXPECT_EQ(listed.IsOutOfDomain(stranger), 0);
    // On a domain of classes an integer adds another class, so the stranger, refused above, is now
    // admitted through class 30.
    ofClass.AddSubDomain(30);
    EXPECT_EQ(ofClass.IsOutOfDomain(stranger), 0);
}

TEST_F(EntityDomain, EntitiesAddedByInstanceName)
{
    // The name has to be set before the call below, which searches for the instance by it.
    lathe->SetInstanceName("lathe-7");
    DescEntityValueSpec listed(3, IN);
    listed.AddSubDomain("lathe-7");
    EXPECT_EQ(listed.IsOutOfDomain(lathe), 0);
    EXPECT_EQ(listed.IsOutOfDomain(stranger), 1);
}

// The death tests of EntityDomain, run apart without leak checking.
using EntityDomainDeathTest = EntityDomain;

TEST_F(EntityDomainDeathTest, UnknownInstanceNameIsReported)
{
    DescEntityValueSpec listed(3, IN);
    ZK_EXPECT_FATAL_REPORT(listed.AddSubDomain("nobody"), "UnfoundEntityBasedOnInstanceName",
        "\n!!! Lors d'une opération 'addSubDomain', recherche infructueuse d'une instance "
        "à partir du nom 'nobody'.");
}

TEST_F(EntityDomainDeathTest, InstanceNameOnAListOfClassesIsRefused)
{
    // An instance with this name exists, so the refusal comes from the kind of domain, a list of
    // classes, and not from a failed search.
    lathe->SetInstanceName("lathe-7");
    DescEntityValueSpec classes(3, IN, 10);
    ZK_EXPECT_FATAL(classes.AddSubDomain("lathe-7"), "============== UnAuthorizedEntitySubDomain ==============");
}

TEST_F(EntityDomain, DrawFromAListOfEntities)
{
    // With a single entity listed, each draw must return that very entity and not a copy.
    DescEntityValueSpec listed(3, IN, lathe);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(listed.GetValueInDomain(), lathe);
}

TEST_F(EntityDomain, MembershipOfAnEntitysValue)
{
    struct Case {
        char const* what;
        DescValueSpec* domain;
        // The sense is the reverse of IsOutOfDomain, and the operator counts here: 1 means that
        // the entity's value is admitted.
        int expected;
    };
    // The specification's descriptor id tells which value of the entity to read: 20 gives the
    // constant level, 5, and 21 the variable rate, 2.5. Level 5 is thus admitted by IN [1, 10],
    // refused by NOT_IN [1, 10] and refused by IN [6, 10].
    DescIntValueSpec levelIn(20, IN, 1, 10);
    DescIntValueSpec levelNotIn(20, NOT_IN, 1, 10);
    DescIntValueSpec levelOutside(20, IN, 6, 10);
    DescFloatValueSpec rateIn(21, IN, 2.0f, 3.0f);
    DescFloatValueSpec rateNotIn(21, NOT_IN, 2.0f, 3.0f);
    std::vector<Case> cases = {
        {"int constant IN", &levelIn, 1},
        {"int constant NOT_IN", &levelNotIn, 0},
        {"int constant outside", &levelOutside, 0},
        {"float variable IN", &rateIn, 1},
        {"float variable NOT_IN", &rateNotIn, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.domain->IsInDomain(holder), c.expected) << c.what;
    // The cases call through the base type; this call through the concrete type must give the same
    // answer.
    EXPECT_EQ(levelIn.IsInDomain(holder), 1);
}
