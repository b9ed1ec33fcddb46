/*
 * Exercises the int, float and double constant descriptors, from a bare construction to the trace
 * lines of their deletion. A value set on a descriptor is checked against an optional domain made
 * of intervals, and a refused value ends the run, so those cases are death tests that match the
 * French report text. Further cases pin what a copy takes over compared with an assignment, how
 * converse functions stay attached to their own descriptor, and how values reach text and a time
 * series. The last group switches on a global trace flag and compares the construction and
 * destruction output exactly, object addresses included.
 */
#include "kernel/attributes/CoreConstantDescriptor.h"

#include <utility>

#include <cstdio>
#include <functional>
#include <vector>
#include <string>

#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace {

using zk_test::Address;

// Names are compared by address in these tests: ClassName() must return this very array. A
// descriptor therefore keeps the caller's pointer, and the array has to outlive it.
char gSpeed[] = "speed";
char gX[] = "x";

// Serves as a converse whose address is compared. The text is static so that the returned pointer
// stays valid after the call; every code but 0 yields null.
char* NameOfColour(int c)
{
    static char red[] = "red";
    return c == 0 ? red : nullptr;
}

std::string TextOf(Descriptor& d)
{
    // The initial text makes a ValueToString that writes nothing show up as "untouched" instead of
    // as an empty or random string.
    char buffer[500] = "untouched";
    d.ValueToString(buffer);
    return buffer;
}

} // namespace

TEST(ConstantDescriptor, NewIntConstantHoldsZeroAndAdmitsEverything)
{
    IntConstantDescriptor d(7, gX);
    EXPECT_EQ(d.Subclass(), CONSTANT);
    EXPECT_EQ(d.ClassType(), INT);
    EXPECT_EQ(d.ClassSymbol(), 7);
    EXPECT_EQ(d.ClassName(), gX);
    EXPECT_EQ(d.GetIntValue(), 0);
    EXPECT_EQ(d.GetDefaultValue(), 0);
    EXPECT_EQ(d.GetIntDomain(), nullptr);
    // With no domain both questions answer 0, so neither can be taken as the negation of the
    // other.
    EXPECT_EQ(d.IsInDomain(5), 0);
    EXPECT_EQ(d.IsOutOfDomain(5), 0);
    EXPECT_STREQ(d.ClassUnity(), "");
    EXPECT_FALSE(d.HasConverseAssigned());
    // Without a domain there is nothing to check against, so even a negative value is stored.
    d.SetValue(-1000);
    EXPECT_EQ(d.GetIntValue(), -1000);
}

TEST(ConstantDescriptor, ValueInsideTheDomainIsStored)
{
    IntConstantDescriptor d(7, gX);
    d.SetSubDomain(1, 3);
    // The bounds belong to the interval: 3 is accepted by [1, 3], while 4 is reported as outside.
    d.SetValue(3);
    EXPECT_EQ(d.GetIntValue(), 3);
    EXPECT_EQ(d.IsInDomain(3), 1);
    EXPECT_EQ(d.IsInDomain(4), 0);
    EXPECT_EQ(d.GetIntDomain()->GetDescId(), 7);
    EXPECT_EQ(d.GetIntDomain()->GetRelationalOperator(), IN);
}

TEST(ConstantDescriptorDeathTest, ValueOutsideTheDomainEndsTheRun)
{
    IntConstantDescriptor d(7, gX);
    d.SetSubDomain(1, 3);
    // A single value becomes the interval [5, 5], so the domain is [1, 3] and [5, 5], and 4 falls
    // in the gap between them. The report lists the intervals in the order they were added.
    d.AddSubDomain(5);
    ZK_EXPECT_FATAL(d.SetValue(4), "\n!!!============== OutOfIntDomain ==============\n!!! Affectation "
                                   "de valeur entière hors domaine, \n!!! pour le descripteur "
                                   "constant 'x'\n!!! valeur : 4\n!!! domaine : [1, 3] [5, 5] "
                                   "\n!!!============================\n");
}

TEST(ConstantDescriptorDeathTest, FloatValueWithTenDigitsAndBoundsWithSix)
{
    FloatConstantDescriptor d(7, gSpeed);
    d.SetSubDomain(0.0f, 1.0f / 3.0f);
    ZK_EXPECT_FATAL(d.SetValue(1.1f), "\n!!!============== OutOfFloatDomain ==============\n!!! "
                                      "Affectation de valeur flottante hors domaine, \n!!! pour le "
                                      "descripteur constant 'speed'\n!!! valeur : 1.100000024\n!!! "
                                      "domaine : [0, 0.333333] ");
}

TEST(ConstantDescriptorDeathTest, DoubleValueOutsideTheDomain)
{
    DoubleConstantDescriptor d(7, gSpeed);
    // The value -3 lies just under the lower bound. The large upper bound checks that bounds are
    // printed in exponent form, as 1e+20.
    d.SetSubDomain(-2.5, 1e20);
    ZK_EXPECT_FATAL_REPORT(d.SetValue(-3.0), "OutOfDoubleDomain",
        "\n!!! Affectation de valeur 'double' hors domaine, \n!!! pour "
        "le descripteur constant 'speed'\n!!! valeur : -3\n!!! "
        "domaine : [-2.5, 1e+20] ");
}

TEST(ConstantDescriptor, FloatDomainAdmitsItsTolerance)
{
    FloatConstantDescriptor d(7, gSpeed);
    d.SetSubDomain(0.0f, 1.0f);
    // SetValue and IsInDomain differ here. The value exceeds the upper bound by about 5e-7, which
    // SetValue tolerates and stores unchanged, whereas IsInDomain compares strictly and returns 0.
    d.SetValue(1.0000005f);
    EXPECT_EQ(d.GetFloatValue(), 1.0000005f);
    EXPECT_EQ(d.IsInDomain(1.0000005f), 0);
    EXPECT_EQ(d.IsInDomain(1.0f), 1);
}

TEST(ConstantDescriptor, DefaultsAreNeverTestedAgainstTheDomain)
{
    IntConstantDescriptor d(7, gX);
    d.SetSubDomain(1, 3);
    // With an argument, the call sets both the default and the current value, here to 7 although
    // the domain is [1, 3].
    d.SetToDefaultValue(7);
    EXPECT_EQ(d.GetIntValue(), 7);
    EXPECT_EQ(d.GetDefaultValue(), 7);
    // Replaces the default alone; the call without an argument then brings -4 into the current
    // value, again with no domain check.
    d.SetDefaultValue(-4);
    d.SetToDefaultValue();
    EXPECT_EQ(d.GetIntValue(), -4);
}

TEST(ConstantDescriptor, ConverseIsAssignedOnlyWhenNotNull)
{
    IntConstantDescriptor d(7, gX);
    d.AssignConverse(nullptr);
    EXPECT_FALSE(d.HasConverseAssigned());
    d.AssignConverse(NameOfColour);
    EXPECT_TRUE(d.HasConverseAssigned());
    EXPECT_EQ(d.GetConverse(), &NameOfColour);
}

// Converses of their own, more of them than the converse table's first
// storage holds.
template <int K>
char* NumberedConverse(int)
{
    // Each K has its own function and its own static text: K = 0 gives "a", K = 11 gives "l".
    static char text[] = {static_cast<char>('a' + K), '\0'};
    return text;
}

template <int... K>
std::vector<char* (*)(int)> Converses(std::integer_sequence<int, K...>)
{
    // The pack expands in order, so element i is NumberedConverse<i>, and the tests can use the
    // index as the expected identity.
    return {&NumberedConverse<K>...};
}

TEST(ConstantDescriptor, EveryIntDescriptorAndItsCopyKeepItsOwnConverse)
{
    std::vector<char* (*)(int)> converses = Converses(std::make_integer_sequence<int, 12>());
    // Every element is a copy of one prototype that has no converse, so what is found later can
    // only come from the assignments in the loop.
    std::vector<IntConstantDescriptor> constants(converses.size(), IntConstantDescriptor(7, gX));
    std::vector<IntVariableDescriptor> variables(converses.size(), IntVariableDescriptor(8, gX));
    for (std::size_t i = 0; i < converses.size(); ++i) {
        constants[i].AssignConverse(converses[i]);
        variables[i].AssignConverse(converses[i]);
    }
    constants[3].AssignConverse(converses[5]); // again: the same function
    for (std::size_t i = 0; i < converses.size(); ++i) {
        // Descriptor 3 was given function 5 in place of its own, so it shares that function with
        // descriptor 5; all the others keep the function of their index.
        auto* expected = converses[i == 3 ? 5 : i];
        IntConstantDescriptor constantCopy(constants[i]);
        IntVariableDescriptor variableCopy(variables[i]);
        IntConstantDescriptor constantAssigned(7, gX);
        constantAssigned = constants[i];
        EXPECT_EQ(constants[i].GetConverse(), expected) << i;
        EXPECT_EQ(constantCopy.GetConverse(), expected) << i;
        EXPECT_EQ(constantAssigned.GetConverse(), expected) << i;
        EXPECT_EQ(variables[i].GetConverse(), converses[i]) << i;
        EXPECT_EQ(variableCopy.GetConverse(), converses[i]) << i;
        EXPECT_EQ(variableCopy.HasConverseAssigned(), 1) << i;
    }
    // Null removes an assigned converse, and the removal must not shift or clear that of the
    // neighbouring descriptor.
    constants[0].AssignConverse(nullptr);
    EXPECT_FALSE(constants[0].HasConverseAssigned());
    EXPECT_EQ(constants[0].GetConverse(), nullptr);
    EXPECT_EQ(constants[1].GetConverse(), converses[1]);
}

TEST(ConstantDescriptor, AddSubDomainWithoutADomainCreatesOne)
{
    DoubleConstantDescriptor d(9, gSpeed);
    // The domain created on demand takes the descriptor's class symbol, 9, as its id and IN as its
    // operator. The second call extends that domain, and 3.0 then lies between [1, 2] and [4, 5].
    d.AddSubDomain(1.0, 2.0);
    ASSERT_NE(d.GetDoubleDomain(), nullptr);
    EXPECT_EQ(d.GetDoubleDomain()->GetDescId(), 9);
    EXPECT_EQ(d.GetDoubleDomain()->GetRelationalOperator(), IN);
    d.AddSubDomain(4.0, 5.0);
    EXPECT_EQ(d.GetDoubleDomain()->GetDomain()->size(), 2);
    EXPECT_EQ(d.IsOutOfDomain(3.0), 1);
    IntConstantDescriptor i(3, gX);
    i.AddSubDomain(8);
    EXPECT_EQ(i.IsInDomain(8), 1);
}

TEST(ConstantDescriptor, CopyOwnsItsDomainAndDropsTheUnit)
{
    IntConstantDescriptor d(7, gX);
    d.ClassUnity("kg");
    d.SetSubDomain(1, 3);
    d.AddSubDomain(6, 9);
    d.SetDefaultValue(2);
    // Accepted because 8 lies in the second interval, [6, 9].
    d.SetValue(8);
    d.AssignConverse(NameOfColour);
    IntConstantDescriptor c(d);
    EXPECT_STREQ(c.ClassUnity(), "");
    EXPECT_EQ(c.GetIntValue(), 8);
    EXPECT_EQ(c.GetDefaultValue(), 2);
    EXPECT_EQ(c.ClassName(), gX);
    EXPECT_EQ(c.ClassSymbol(), 7);
    EXPECT_TRUE(c.HasConverseAssigned());
    EXPECT_EQ(c.GetConverse(), &NameOfColour);
    ASSERT_NE(c.GetIntDomain(), nullptr);
    // A descriptor releases its domain when it is destroyed, so the copy needs a domain object of
    // its own. The loop below checks that the intervals too are separate objects with equal
    // bounds.
    EXPECT_NE(c.GetIntDomain(), d.GetIntDomain());
    Tableau<IntInterval*>& mine = *c.GetIntDomain()->GetDomain();
    Tableau<IntInterval*>& theirs = *d.GetIntDomain()->GetDomain();
    ASSERT_EQ(mine.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(mine[i], theirs[i]);
        EXPECT_EQ(mine[i]->low, theirs[i]->low);
        EXPECT_EQ(mine[i]->high, theirs[i]->high);
    }
}

TEST(ConstantDescriptor, AssignmentCopiesValueAndDomainOnly)
{
    FloatConstantDescriptor a(7, gSpeed);
    a.SetSubDomain(0.0f, 10.0f);
    a.SetValue(4.5f);
    a.SetDefaultValue(1.0f);
    FloatConstantDescriptor b(8, gX);
    b.SetSubDomain(20.0f, 30.0f);
    b.ClassUnity("m");
    // The value arrives together with its domain: 4.5 would be outside the old [20, 30] of b but
    // fits the [0, 10] taken from a. The default, symbol, name and unit remain those of b, hence a
    // default of 0 and not 1.
    b = a;
    EXPECT_EQ(b.GetFloatValue(), 4.5f);
    EXPECT_EQ(b.GetDefaultValue(), 0.0f);
    EXPECT_EQ(b.ClassSymbol(), 8);
    EXPECT_EQ(b.ClassName(), gX);
    EXPECT_STREQ(b.ClassUnity(), "m");
    ASSERT_NE(b.GetFloatDomain(), nullptr);
    EXPECT_NE(b.GetFloatDomain(), a.GetFloatDomain());
    EXPECT_EQ((*b.GetFloatDomain()->GetDomain())[0]->high, 10.0f);
}

TEST(ConstantDescriptorDeathTest, AssignmentThroughTheMonoDimensionalBaseEndsTheRun)
{
    IntConstantDescriptor a(7, gX);
    DoubleConstantDescriptor b(8, gSpeed);
    MonoDimensionalNumericalConstantDescriptor& ra = a;
    MonoDimensionalNumericalConstantDescriptor& rb = b;
    // Both sides are base references, so the base class's assignment is chosen instead of a typed
    // one. It cannot be used to mix an int and a double constant: it ends the run.
    ZK_EXPECT_FATAL(ra = rb, "\n!!!============== UnAuthorizedAssignment ==============");
}

TEST(ConstantDescriptor, ValueText)
{
    struct Case {
        char const* what;
        std::function<std::string()> text;
        std::string expected;
    };
    IntConstantDescriptor i(1, gX);
    i.SetValue(-12);
    FloatConstantDescriptor f(1, gX);
    f.SetValue(0.5f);
    DoubleConstantDescriptor d(1, gX);
    d.SetValue(1e20);
    std::vector<Case> cases = {
        {"int", [&] { return TextOf(i); }, "-12"},
        {"float", [&] { return TextOf(f); }, "0.5"},
        {"double", [&] { return TextOf(d); }, "1e+20"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.text(), c.expected) << c.what;
}

TEST(ConstantDescriptor, RecordValueAddsToTheTimeSeries)
{
    DoubleConstantDescriptor d(1, gX);
    d.RecordValue(3, 1.5); // no series: nothing recorded, nothing breaks
    DescTimeSeries series(nullptr);
    d.SetDescTimeSeries(&series);
    d.IsRecorded(1);
    d.RecordValue(3, 2.5);
    d.RecordValue(7, 4.0);
    // Two items, not three: the value given before the series was attached is not kept and added
    // later.
    ASSERT_EQ(series.Size(), 2u);
    EXPECT_EQ(series.GetItem(0)->GetClock(), 3);
    EXPECT_EQ(series.GetItem(0)->GetDoubleValue(), 2.5);
    EXPECT_EQ(series.GetItem(1)->GetDoubleValue(), 4.0);
    IntConstantDescriptor i(1, gX);
    DescTimeSeries ints(nullptr);
    i.SetDescTimeSeries(&ints);
    // IsRecorded was not called on this descriptor; attaching a series is enough for the value to
    // be added.
    i.RecordValue(0, 42);
    EXPECT_EQ(ints.GetItem(0)->GetIntValue(), 42);
}

TEST(ConstantDescriptor, CountersCountTypedConstants)
{
    // The counters are shared by all descriptors and already hold the work of earlier tests, so
    // only differences from these starting values are meaningful.
    int all = Descriptor::getNbConst();
    int typed = Descriptor::getNbConstC();
    int allGone = Descriptor::getNbDest();
    int typedGone = Descriptor::getNbDestC();
    {
        IntConstantDescriptor a;
        FloatConstantDescriptor b(3);
        DoubleConstantDescriptor c(4, gX);
        // The copy constructor counts as a construction too, which makes four. The enclosing block
        // ends before the counters are read, so that the four destructions are included.
        IntConstantDescriptor d(a);
    }
    EXPECT_EQ(Descriptor::getNbConst() - all, 4);
    EXPECT_EQ(Descriptor::getNbConstC() - typed, 4);
    EXPECT_EQ(Descriptor::getNbDest() - allGone, 4);
    EXPECT_EQ(Descriptor::getNbDestC() - typedGone, 4);
}

// --- traces under "-M" --------------------------------------------------------

class ConstantDescriptorTrace : public ::testing::Test {
protected:
    void SetUp() override { g_ZK_TraceNewDelMode = 1; }
    // The flag is global; left on, it would add trace lines to the output of the tests that
    // follow.
    void TearDown() override { g_ZK_TraceNewDelMode = 0; }
};

TEST_F(ConstantDescriptorTrace, ConstructionLinesOfTheFourForms)
{
    // Declared outside the captures because the expected texts need the addresses after each
    // construction.
    IntConstantDescriptor* a = nullptr;
    FloatConstantDescriptor* b = nullptr;
    DoubleConstantDescriptor* c = nullptr;
    IntConstantDescriptor* d = nullptr;
    std::string out1 = zk_test::CaptureStdout([&] { a = new IntConstantDescriptor(7, gX); });
    EXPECT_EQ(out1, "\n+Construction de -MonoDimNumCD- " + Address(a) + "\n+Construction du -ICD- x\" " +
                        Address(a));
    std::string out2 = zk_test::CaptureStdout([&] { b = new FloatConstantDescriptor(12); });
    EXPECT_EQ(out2, "\n+Construction de -MonoDimNumCD- " + Address(b) + "\n+Construction de -FCD- " +
                        Address(b) + " (classe 12)");
    std::string out3 = zk_test::CaptureStdout([&] { c = new DoubleConstantDescriptor(); });
    EXPECT_EQ(out3, "\n+Construction de -MonoDimNumCD- " + Address(c) + "\n+Construction de -DCD- " +
                        Address(c));
    std::string out4 = zk_test::CaptureStdout([&] { d = new IntConstantDescriptor(*a); });
    // In a copy the base part still announces an ordinary construction; only the typed line tells
    // that it is a copy and names its source.
    EXPECT_EQ(out4, "\n+Construction de -MonoDimNumCD- " + Address(d) +
                        "\n++copy construction de -ICD- " + Address(d) + " <- " + Address(a));
    // Captured and discarded, since deletion also prints while the trace is on.
    zk_test::CaptureStdout([&] {
        delete a;
        delete b;
        delete c;
        delete d;
    });
}

TEST_F(ConstantDescriptorTrace, DestructionLineComesAfterTheDomainIsReleased)
{
    IntConstantDescriptor* a = nullptr;
    zk_test::CaptureStdout([&] {
        a = new IntConstantDescriptor(7, gX);
        a->SetSubDomain(1, 3);
    });
    // Fetched before the deletion, as the descriptor can no longer be asked for it when the
    // expected text is built. The two domain lines must come before the descriptor's own line.
    DescIntValueSpec* domain = a->GetIntDomain();
    std::string out = zk_test::CaptureStdout([&] { delete a; });
    EXPECT_EQ(out, "\n-Destruction de la DescIntValueSpec " + Address(domain) +
                       "\n-Destruction de la DescValueSpec " + Address(domain) +
                       "\n-Destruction du descripteur " + Address(a) + " (x)");
}
