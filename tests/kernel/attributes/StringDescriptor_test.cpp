// Text attributes: private copies of value and default, the list of admitted
// texts, the variable's hooks and records, copies and traces.

#include "kernel/attributes/StringDescriptor.h"

#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"
#include "support/SeriesText.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace string_descriptor_test {

using zk_test::TextItems;

// What the when-set and when-get bodies answer, and how often they ran.
const char* gAnswer = "x";
// SetUp puts this count back to zero, so a test can compare it with an exact number; a count that
// stays put shows that the call went round the hook.
int gBodyRuns = 0;
char* Answer(MonitorMethod*)
{
    ++gBodyRuns;
    return const_cast<char*>(gAnswer);
}
// The candidate text the when-set body was given.
std::string gCandidate;
char* SeeCandidate(MonitorMethod* m)
{
    ++gBodyRuns;
    // Argument 34 holds the text being set. Handing it back unchanged makes the body neutral:
    // SetValue then stores what its caller passed.
    gCandidate = m->GetStringArgValue(34);
    return m->GetStringArgValue(34);
}

// A text constant "label" and a recorded text variable "state", with the
// variable's monitor (no hook active until a test assigns one).
class Texts : public ::testing::Test {
protected:
    // label and state are built by the member initialisers, before this body runs, so they are
    // older than the simulation. The simulation's clock stamps the records, so it must be in place
    // before a test sets a recorded value.
    void SetUp() override
    {
        pCurrentSim = new Simulation();
        gAnswer = "x";
        gBodyRuns = 0;
        state->SetDescTimeSeries(&series);
        state->IsRecorded(1);
        monitor = new StringDescValueMonitor("stateMonitor");
        monitor->AttachToDescriptor(state);
    }
    void TearDown() override
    {
        delete label;
        delete state;
        // The loop deletes index 0 again and again, so it ends only because DeleteDescValueMonitor
        // takes the monitor out of the table. This also removes monitors that a test made besides
        // the fixture's own.
        while (DescValueMonitor::mpInstanceTab.size() > 0)
            DeleteDescValueMonitor(DescValueMonitor::mpInstanceTab[0]);
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }
    // The domain {"a", "b"} on both, made of allocated texts.
    void AdmitAB()
    {
        label->SetSubDomain(CopyText("a"));
        label->AddSubDomain(CopyText("b"));
        state->SetSubDomain(CopyText("a"));
        state->AddSubDomain(CopyText("b"));
    }

    StringConstantDescriptor* label = new StringConstantDescriptor(70, "label");
    StringVariableDescriptor* state = new StringVariableDescriptor(71, "state");
    StringDescValueMonitor* monitor = nullptr; // deleted with the fixture
    // TearDown deletes state, which was given this address, before the fixture's members are
    // destroyed, so the series outlives its user.
    DescTimeSeries series{nullptr};
};
using TextsDeathTest = Texts;

TEST_F(Texts, StartEmptyWithSeparateCopies)
{
    EXPECT_STREQ(label->GetStringValue(), "");
    EXPECT_STREQ(label->GetDefaultValue(), "");
    EXPECT_STREQ(state->GetStringValue(), "");
    EXPECT_STREQ(state->GetDefaultValue(), "");
    // Both texts are empty, so this compares addresses: value and default must be separate
    // buffers, or changing one would change the other.
    EXPECT_NE(label->GetStringValue(), label->GetDefaultValue());
    EXPECT_NE(state->GetStringValue(0), state->GetDefaultValue());
    EXPECT_EQ(label->ValueToString(), "");
    EXPECT_EQ(label->ClassType(), STRING);
    EXPECT_EQ(state->ClassType(), STRING);
    EXPECT_EQ(label->GetStringDomain(), nullptr);
}

TEST_F(Texts, CallersBufferMayChangeAfterwards)
{
    char* buffer = CopyText("first");
    label->SetValue(buffer);
    state->SetValue(buffer);
    state->SetDefaultValue(buffer);
    // "other" has the five letters of "first", so it fits the buffer. A descriptor that had kept
    // the caller's pointer would now show "other", and after the free would read released memory.
    strcpy(buffer, "other");
    free(buffer);
    EXPECT_STREQ(label->GetStringValue(), "first");
    EXPECT_STREQ(state->GetStringValue(), "first");
    EXPECT_STREQ(state->GetDefaultValue(), "first");
}

TEST_F(Texts, SettingTheHeldTextKeepsIt)
{
    label->SetValue("kept");
    state->SetValue("kept");
    // The argument is the descriptor's own buffer. A setter that freed the old text before copying
    // the new one would read freed memory here, so the copy has to come first or the equal pointer
    // has to be noticed.
    label->SetValue(label->GetStringValue());
    state->SetValue(state->GetStringValue());
    // With an argument, SetToDefaultValue writes both texts: the default of state was "" until
    // here and becomes "kept" along with the value.
    state->SetToDefaultValue(state->GetStringValue(0));
    EXPECT_STREQ(label->GetStringValue(), "kept");
    EXPECT_STREQ(state->GetStringValue(), "kept");
    EXPECT_STREQ(state->GetDefaultValue(), "kept");
    label->SetDefaultValue("held default");
    label->SetToDefaultValue(label->GetDefaultValue());
    EXPECT_STREQ(label->GetStringValue(), "held default");
    EXPECT_STREQ(label->GetDefaultValue(), "held default");
}

TEST_F(TextsDeathTest, DomainAdmitsItsTextsOnly)
{
    AdmitAB();
    label->SetValue("b");
    state->SetValue("b");
    EXPECT_STREQ(label->GetStringValue(), "b");
    EXPECT_STREQ(state->GetStringValue(), "b");
    EXPECT_EQ(state->IsInDomain("a"), 1);
    EXPECT_EQ(state->IsInDomain("c"), 0);
    // The expected text has to match character for character, including the uneven quotes around
    // each admitted text ('a") and the blank after the last one.
    ZK_EXPECT_FATAL_REPORT(label->SetValue("c"), "OutOfStringDomain",
                           "\n!!! Affectation de valeur 'string' hors domaine, \n!!! pour le descripteur constant "
                           "'label'\n!!! valeur : c\n!!! domaine : 'a\" 'b\" ");
    ZK_EXPECT_FATAL_REPORT(state->SetValue("c"), "OutOfStringDomain",
                           "\n!!! pour le descripteur variable 'state'\n!!! valeur : c\n!!! domaine : 'a\" 'b\" ");
}

TEST_F(TextsDeathTest, UnmonitoredFormTestsBeforeTheHookCouldChooseAnother)
{
    AdmitAB();
    monitor->AssignWhenSetStringMethod(Answer);
    gAnswer = "a";
    state->SetValue("c"); // the body answers "a", which is admitted
    EXPECT_STREQ(state->GetStringValue(), "a");
    // The argument 0 skips the when-set body, so "c" itself meets the domain {"a", "b"} and ends
    // the run, although the body would still have answered "a".
    ZK_EXPECT_FATAL_REPORT(state->SetValue("c", 0), "OutOfStringDomain", "\n!!! valeur : c");
}

TEST_F(TextsDeathTest, OperatorOfTheDomainIsNotConsulted)
{
    // Read by its operator, NOT_IN "a" would refuse "a" and let "z" pass. The outcome is the
    // reverse, because SetValue looks just at the list of texts.
    state->SetDomain(new DescStringValueSpec(71, NOT_IN, CopyText("a")));
    state->SetValue("a");
    EXPECT_STREQ(state->GetStringValue(), "a");
    ZK_EXPECT_FATAL_REPORT(state->SetValue("z"), "OutOfStringDomain", "\n!!! valeur : z\n!!! domaine : 'a\" ");
}

TEST_F(Texts, WithoutDomainEveryTextPassesAndNoneIsIn)
{
    label->SetValue("anything");
    // With no domain both questions answer 0, so IsOutOfDomain is not the negation of IsInDomain;
    // code that needs to know whether a text is admitted should ask the former.
    EXPECT_EQ(label->IsInDomain("anything"), 0);
    EXPECT_EQ(label->IsOutOfDomain("anything"), 0);
    EXPECT_EQ(state->IsInDomain(""), 0);
    // AddSubDomain without a domain makes one.
    state->AddSubDomain(CopyText("only"));
    ASSERT_NE(state->GetStringDomain(), nullptr);
    EXPECT_EQ(state->GetStringDomain()->GetRelationalOperator(), IN);
    EXPECT_EQ(state->IsOutOfDomain("only"), 0);
    EXPECT_EQ(state->IsOutOfDomain("else"), 1);
}

TEST_F(Texts, DefaultsAreNeverTestedNorRecorded)
{
    AdmitAB();
    // "x" is outside {"a", "b"}, yet it becomes both value and default: this path has no domain
    // test, unlike SetValue.
    label->SetToDefaultValue("x");
    EXPECT_STREQ(label->GetStringValue(), "x");
    EXPECT_STREQ(label->GetDefaultValue(), "x");
    monitor->AssignWhenSetStringMethod(Answer);
    state->SetDefaultValue("d");
    state->SetToDefaultValue();
    EXPECT_STREQ(state->GetStringValue(), "d");
    EXPECT_EQ(TextItems(&series), "");
    // The assigned body would have answered "x" and raised the count. Zero runs and an empty
    // series show that setting to the default bypasses both hook and recording.
    EXPECT_EQ(gBodyRuns, 0);
}

TEST_F(Texts, WhenSetBodysTextIsStoredTestedAndRecorded)
{
    state->SetSubDomain(CopyText("x"));
    monitor->AssignWhenSetStringMethod(Answer);
    // "y" is not in the domain {"x"}; the call passes because the test is made on the body's
    // answer, "x".
    state->SetValue("y");
    EXPECT_STREQ(state->GetStringValue(), "x");
    pCurrentSim->Clock(4);
    state->SetValue("x", 0);
    // The second call sets the text already held and skips the body, but is still recorded at
    // clock 4. The flag 0 turns off the hook, not the recording, which is why the body ran once
    // for two records.
    EXPECT_EQ(TextItems(&series), "0:x 4:x");
    EXPECT_EQ(gBodyRuns, 1);
}

TEST_F(Texts, WhenSetBodyGetsCurrentAndCandidate)
{
    monitor->AssignWhenSetStringMethod(SeeCandidate);
    state->SetValue("first");
    state->SetValue("second");
    EXPECT_EQ(gCandidate, "second");
    EXPECT_STREQ(state->GetStringValue(), "second");
}

TEST_F(Texts, WhenGetBodysTextIsReadNotStored)
{
    state->SetValue("stored");
    monitor->AssignWhenGetStringMethod(Answer);
    // One stored text, two readings: the plain form returns the body's "x", the form with 0
    // returns "stored". ValueToString takes the first way.
    EXPECT_STREQ(state->GetStringValue(), "x");
    EXPECT_STREQ(state->GetStringValue(0), "stored");
    EXPECT_EQ(state->ValueToString(), "x");
}

TEST_F(Texts, TwoChangesAtOneClockKeepTheSecond)
{
    state->SetValue("one");
    state->SetValue("two");
    pCurrentSim->Clock(9);
    state->SetValue("three");
    // A record is kept per clock time: "two" replaces "one" at 0, and "three" opens a new record
    // at 9.
    EXPECT_EQ(TextItems(&series), "0:two 9:three");
}

TEST_F(Texts, CopiesHaveTextsAndDomainsOfTheirOwn)
{
    AdmitAB();
    label->SetValue("a");
    state->SetValue("b");
    // Both copies are locals, destroyed at the end of the test while the originals still live
    // until TearDown. Buffers or domains shared between them would be released twice.
    StringConstantDescriptor labelCopy(*label);
    StringVariableDescriptor stateCopy(*state);
    EXPECT_STREQ(labelCopy.GetStringValue(), "a");
    EXPECT_NE(labelCopy.GetStringValue(), label->GetStringValue());
    EXPECT_NE(labelCopy.GetStringDomain(), label->GetStringDomain());
    EXPECT_STREQ(stateCopy.GetStringValue(), "b");
    EXPECT_NE(stateCopy.GetDefaultValue(), state->GetDefaultValue());
    // The monitor is the exception to the separate copies: original and copy point to the same
    // one, so a hook assigned to it acts on both. Recording, on for state, is off in the copy.
    EXPECT_EQ(stateCopy.GetMonitor(), monitor);
    stateCopy.AddSubDomain(CopyText("c"));
    stateCopy.SetValue("c");
    EXPECT_EQ(state->IsInDomain("c"), 0);
    EXPECT_EQ(stateCopy.IsRecorded(), 0);

    StringVariableDescriptor assigned(72, "other");
    // Assignment takes over value and domain but leaves the target its own id, 72, where state has
    // 71.
    assigned = *state;
    EXPECT_STREQ(assigned.GetStringValue(), "b");
    EXPECT_NE(assigned.GetStringDomain(), state->GetStringDomain());
    EXPECT_EQ(assigned.IsInDomain("a"), 1);
    EXPECT_EQ(assigned.ClassSymbol(), 72);
}

TEST(StringTrace, LinesOfBothClasses)
{
    g_ZK_TraceNewDelMode = 1;
    StringConstantDescriptor* constant = nullptr;
    StringVariableDescriptor* variable = nullptr;
    StringVariableDescriptor* copy = nullptr;
    // The pointer is captured by reference and set inside the traced call, so that the expected
    // line can be built afterwards from the object's real address.
    std::string a = zk_test::CaptureStdout([&] { constant = new StringConstantDescriptor(3, "label"); });
    std::string b = zk_test::CaptureStdout([&] { variable = new StringVariableDescriptor(4, "state"); });
    std::string c = zk_test::CaptureStdout([&] { copy = new StringVariableDescriptor(*variable); });
    std::string d = zk_test::CaptureStdout([&] { delete copy; });
    g_ZK_TraceNewDelMode = 0;
    EXPECT_EQ(a, "\n+Construction du -SCD- label\" " + zk_test::Address(constant));
    EXPECT_EQ(b, "\n+Construction du -SVD- state : " + zk_test::Address(variable));
    // The variable's copy line carries the entity variables' tag.
    EXPECT_EQ(c, "\n++copy construction de -EVD- " + zk_test::Address(copy) + " <- " + zk_test::Address(variable));
    EXPECT_EQ(d, "\n-Destruction du descripteur " + zk_test::Address(copy) + " (state)");
    // These counters run on over the whole program, so differences are compared. Deleting the
    // constant adds one destruction, deleting the variable adds none here, and plain, still alive
    // at the checks, adds one construction.
    int constructedC = Descriptor::getNbConstC();
    int destroyedC = Descriptor::getNbDestC();
    delete constant;
    delete variable;
    StringConstantDescriptor plain;
    EXPECT_EQ(Descriptor::getNbConstC(), constructedC + 1);
    EXPECT_EQ(Descriptor::getNbDestC(), destroyedC + 1);
}

} // namespace string_descriptor_test
