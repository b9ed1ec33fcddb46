// Numeric variable descriptors on their own: value, default, domain, the
// order of hook, domain test and record, recording, text and copies.

#include "kernel/attributes/CoreVariableDescriptor.h"

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/DescValueMonitor.h"
#include "kernel/engine/Simulation.h"
#include "kernel/io/ClockValueItem.h"
#include "kernel/io/DescTimeSeries.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Monitors.h"
#include "support/Report.h"

#include <cstring>
#include <string>

namespace {

// Monitors live until the teardown deletes them; the tests delete them too,
// so that nothing outlives the process's static tables.
using zk_test::DeleteValueMonitors;

// Hook bodies. Calls counts the bodies run.
int gCalls = 0;
// These bodies ignore the value offered. Their answers are picked around the domain [0, 5] used by
// several tests: 4 and 5 lie inside it, 7 and 9 outside.
int SetTo7(MonitorMethod*) { ++gCalls; return 7; }
int SetTo4(MonitorMethod*) { ++gCalls; return 4; }
int SetTo5(MonitorMethod*) { ++gCalls; return 5; }
int SetTo9(MonitorMethod*) { ++gCalls; return 9; }
// Answers with the value about to be stored, so this hook changes nothing but the count. For 10
// increased by 5, argument 31 is 15.
int Candidate(MonitorMethod* m) { ++gCalls; return m->GetIntArgValue(31); }
int Get42(MonitorMethod*) { ++gCalls; return 42; }
// A converse function, turning 3 into "n3". The text lives in one static buffer: the next call
// overwrites it, and the caller must not free it.
char* Named(int v)
{
    static char text[32];
    snprintf(text, sizeof text, "n%d", v);
    return text;
}

// A speed variable with a monitor of its own, and a series to record into.
class IntVariable : public ::testing::Test {
protected:
    // The descriptor is a member with an initializer, so it is built before the simulation exists.
    // The call count is global and must be cleared here, or one test's calls would show in the
    // next.
    void SetUp() override
    {
        pCurrentSim = new Simulation();
        gCalls = 0;
    }
    void TearDown() override
    {
        // The descriptor goes before the monitors, and the simulation last. Its pointer is then
        // cleared so that nothing reads a deleted simulation through it. The series is a member
        // and outlives all of them.
        delete speed;
        DeleteValueMonitors();
        delete pCurrentSim;
        pCurrentSim = nullptr;
    }
    // Created and attached on first use, so a test that does not call it works on a descriptor
    // with no monitor. Later calls return the same object without attaching it again, even if it
    // was detached in between.
    IntDescValueMonitor* Monitor()
    {
        if (monitor == nullptr) {
            monitor = new IntDescValueMonitor("speedMonitor");
            monitor->AttachToDescriptor(speed);
        }
        return monitor;
    }
    // Recording needs both the series and the flag; with the flag alone nothing is kept. The
    // series remains the fixture's.
    void Record()
    {
        speed->SetDescTimeSeries(&series);
        speed->IsRecorded(1);
    }
    // The recorded (clock, value) pairs as text: "0:3 1:5".
    std::string Items() const
    {
        std::string s;
        for (std::size_t i = 0; i < series.Size(); ++i) {
            ClockValueItem* item = series.GetItem(i);
            if (!s.empty())
                s += " ";
            s += std::to_string(item->GetClock()) + ":";
            // An item holds either a text, when a converse function was assigned at recording
            // time, or a number; its type decides which getter may be used.
            s += item->GetValueType() == STRING ? std::string(item->GetStringValue())
                                                : std::to_string(item->GetIntValue());
        }
        return s;
    }

    // Owned by the fixture and deleted in TearDown.
    IntVariableDescriptor* speed = new IntVariableDescriptor(40, "speed");
    IntDescValueMonitor* monitor = nullptr; // kept by the registry; never deleted here
    DescTimeSeries series{nullptr};
};

TEST_F(IntVariable, StartsAtZeroWithoutDomainMonitorOrPlotting)
{
    EXPECT_EQ(speed->GetIntValue(), 0);
    EXPECT_EQ(speed->GetDefaultValue(), 0);
    EXPECT_EQ(speed->GetIntDomain(), nullptr);
    EXPECT_EQ(speed->HasMonitor(), 0);
    EXPECT_EQ(speed->GetSamplingStep(), 1);
    EXPECT_EQ(speed->GetChangeCount(), 0);
    EXPECT_EQ(speed->IsVariable(), 1);
    EXPECT_EQ(speed->ClassType(), INT);
    EXPECT_EQ(speed->IsRecorded(), 0);
    // With no default ever set, going back to the default means 0.
    speed->SetToDefaultValue();
    EXPECT_EQ(speed->GetIntValue(), 0);
}

// Setting through the default is a plain store: 7 lies outside [1, 3] and the hook would have
// answered 9, yet 7 is kept. The form with an argument changes both default and value,
// SetDefaultValue the default only, and the form without an argument then copies that 8 into the
// value.
TEST_F(IntVariable, DefaultsStoreWithoutHookOrDomainTest)
{
    speed->SetSubDomain(1, 3);
    Monitor()->AssignWhenSetIntMethod(SetTo9);
    speed->SetToDefaultValue(7);
    EXPECT_EQ(speed->GetIntValue(), 7);
    EXPECT_EQ(speed->GetDefaultValue(), 7);
    speed->SetDefaultValue(8);
    speed->SetToDefaultValue();
    EXPECT_EQ(speed->GetIntValue(), 8);
    EXPECT_EQ(gCalls, 0);
}

// The order is hook first, then store and record. The hook turns 3 into 7, and the series receives
// 7 as well, so it agrees with the stored value. The hook runs once for one set.
TEST_F(IntVariable, WhenSetResultIsStoredTestedAndRecorded)
{
    Record();
    Monitor()->AssignWhenSetIntMethod(SetTo7);
    speed->SetValue(3);
    EXPECT_EQ(speed->GetIntValue(), 7);
    EXPECT_EQ(Items(), "0:7");
    EXPECT_EQ(gCalls, 1);
}

// The flag governs the hook alone: 3 is stored untouched and still reaches the series.
TEST_F(IntVariable, FlagZeroBypassesTheHookButNotTheRecord)
{
    Record();
    Monitor()->AssignWhenSetIntMethod(SetTo7);
    speed->SetValue(3, 0);
    EXPECT_EQ(speed->GetIntValue(), 3);
    EXPECT_EQ(Items(), "0:3");
    EXPECT_EQ(gCalls, 0);
    speed->SetValue(3, 2); // any flag but 0 is the monitored form
    EXPECT_EQ(speed->GetIntValue(), 7);
}

// The death tests of IntVariable, run apart without leak checking.
using IntVariableDeathTest = IntVariable;

// An unmonitored set skips the hook but not the domain, so 9 is refused for [0, 5].
TEST_F(IntVariableDeathTest, FlagZeroStillTestsTheDomain)
{
    speed->SetSubDomain(0, 5);
    ZK_EXPECT_FATAL(speed->SetValue(9, 0),
                    "\n!!!============== OutOfIntDomain ==============\n!!! Affectation de valeur "
                    "entière hors domaine, \n!!! pour le descripteur variable 'speed'\n!!! valeur : 9");
}

// The value offered, 3, is inside the domain; the run ends because the hook's 7 is not. In a plain
// set the test comes after the hook.
TEST_F(IntVariableDeathTest, HookResultIsTestedAgainstTheDomain)
{
    speed->SetSubDomain(0, 5);
    Monitor()->AssignWhenSetIntMethod(SetTo7);
    ZK_EXPECT_FATAL_REPORT(speed->SetValue(3), "OutOfIntDomain", "\n!!! valeur : 7\n!!! domaine : [0, 5] ");
}

// The other side of the same order: 9 is not tested before the hook runs, so a hook may correct
// it. Testing first would break hooks that bring values back into range.
TEST_F(IntVariable, HookMayBringAnOutOfDomainCandidateBack)
{
    speed->SetSubDomain(0, 5);
    Monitor()->AssignWhenSetIntMethod(SetTo4);
    speed->SetValue(9);
    EXPECT_EQ(speed->GetIntValue(), 4);
}

// Increments use a different order from sets: the candidate is tested first, and only then is the
// hook asked.
TEST_F(IntVariableDeathTest, IncrementTestsTheCandidateBeforeTheHook)
{
    speed->SetSubDomain(0, 5);
    // The value is put on the upper bound, so that one step gives 6.
    speed->SetValue(5, 0);
    Monitor()->AssignWhenSetIntMethod(SetTo5);
    // The body would answer 5, but 6 is refused before it runs.
    ZK_EXPECT_FATAL_REPORT(speed->IncrValue(), "OutOfIntDomain", "\n!!! valeur : 6\n");
}

// The hook's answer to an increment is stored as it is: only the candidate
// was tested against the domain.
TEST_F(IntVariable, IncrementStoresTheHookResultWithoutASecondTest)
{
    // From 2 the candidate 3 is inside [0, 5], so the test passes and the hook's 9 is stored
    // although it is outside.
    speed->SetSubDomain(0, 5);
    speed->SetValue(2, 0);
    Monitor()->AssignWhenSetIntMethod(SetTo9);
    speed->IncrValue();
    EXPECT_EQ(speed->GetIntValue(0), 9);
    // Flag 0 matters here: the hook still assigned answers 9, and a monitored set would test that
    // 9 and end the run.
    speed->SetValue(2, 0);
    // Assigning a second body replaces the first; no unassignment is needed.
    Monitor()->AssignWhenSetIntMethod(SetTo4);
    speed->IncrValue();
    EXPECT_EQ(speed->GetIntValue(0), 4);
}

// No monitor is attached, so each form gives the same result with and without flag 0.
TEST_F(IntVariable, IncrementsByTable)
{
    struct Case {
        const char* name;
        void (*change)(IntVariableDescriptor*);
        int expected;
    } cases[] = {
        {"IncrValue", [](IntVariableDescriptor* d) { d->IncrValue(); }, 11},
        {"IncrValue(0)", [](IntVariableDescriptor* d) { d->IncrValue(0); }, 11},
        {"DecrValue", [](IntVariableDescriptor* d) { d->DecrValue(); }, 9},
        {"DecrValue(0)", [](IntVariableDescriptor* d) { d->DecrValue(0); }, 9},
        {"IncreaseValue(4)", [](IntVariableDescriptor* d) { d->IncreaseValue(4); }, 14},
        {"IncreaseValue(4, 0)", [](IntVariableDescriptor* d) { d->IncreaseValue(4, 0); }, 14},
        {"DecreaseValue(4)", [](IntVariableDescriptor* d) { d->DecreaseValue(4); }, 6},
        {"DecreaseValue(4, 0)", [](IntVariableDescriptor* d) { d->DecreaseValue(4, 0); }, 6},
    };
    Record();
    for (const Case& c : cases) {
        // Each case restarts from 10. This set is recorded too, at the same clock.
        speed->SetValue(10, 0);
        c.change(speed);
        EXPECT_EQ(speed->GetIntValue(), c.expected) << c.name;
    }
    // Every change recorded at clock 0: one item, the last value.
    EXPECT_EQ(Items(), "0:6");
}

// The hook sees the value that the increase would give, 15, not the step of 5. The second increase
// has flag 0, so the count stays at 1.
TEST_F(IntVariable, MonitoredIncrementHandsValueAndCandidateToTheHook)
{
    speed->SetValue(10, 0);
    Monitor()->AssignWhenSetIntMethod(Candidate);
    speed->IncreaseValue(5);
    EXPECT_EQ(speed->GetIntValue(), 15);
    EXPECT_EQ(gCalls, 1);
    speed->IncreaseValue(5, 0);
    EXPECT_EQ(gCalls, 1);
}

// An attached monitor has no effect until a hook is assigned, and unassigning the hook brings back
// the stored value.
TEST_F(IntVariable, MonitorWithoutActiveHooksChangesNothing)
{
    Monitor();
    speed->SetValue(3);
    EXPECT_EQ(speed->GetIntValue(), 3);
    Monitor()->AssignWhenGetIntMethod(Get42);
    Monitor()->UnassignWhenGetIntMethod();
    EXPECT_EQ(speed->GetIntValue(), 3);
    EXPECT_EQ(gCalls, 0);
}

// The hook replaces the answer and leaves the stored 3 alone. Code that needs the real content
// must read with flag 0; the text form goes through the monitored read and shows 42.
TEST_F(IntVariable, WhenGetAnswersTheMonitoredReadsOnly)
{
    speed->SetValue(3);
    Monitor()->AssignWhenGetIntMethod(Get42);
    EXPECT_EQ(speed->GetIntValue(), 42);
    EXPECT_EQ(speed->GetIntValue(1), 42);
    EXPECT_EQ(speed->GetIntValue(0), 3);
    // ValueToString is given no length, so the caller must provide enough room.
    char text[32];
    speed->ValueToString(text);
    EXPECT_STREQ(text, "42");
}

// A set at a clock already recorded replaces the value of that item instead of adding one. Three
// sets at clock 0 leave "0:3", and two at clock 6 leave "6:6".
TEST_F(IntVariable, OneRecordPerClockWithTheLastValue)
{
    Record();
    speed->SetValue(1);
    speed->SetValue(2);
    speed->SetValue(3);
    pCurrentSim->Clock(5);
    speed->SetValue(4);
    pCurrentSim->Clock(6);
    speed->SetValue(5);
    speed->SetValue(6);
    EXPECT_EQ(Items(), "0:3 5:4 6:6");
}

// A missing series is not an error: sets and increments work as usual and the record is dropped.
TEST_F(IntVariable, RecordedFlagWithoutSeriesRecordsNothing)
{
    speed->IsRecorded(1);
    speed->SetValue(3);
    speed->IncrValue();
    EXPECT_EQ(speed->GetIntValue(), 4);
    // A direct call behaves the same way. The fixture's series was not attached, so it must stay
    // empty.
    speed->RecordValue(9);
    EXPECT_EQ(series.Size(), 0u);
}

// Each item keeps the form in force when it was recorded: the first stays a text after the
// converse function is removed, the second is a number.
TEST_F(IntVariable, ConverseTextIsRecordedInPlaceOfTheNumber)
{
    Record();
    speed->AssignConverse(Named);
    EXPECT_EQ(speed->HasConverseAssigned(), 1);
    speed->SetValue(3);
    // Without this step the second set would replace the item at clock 0.
    pCurrentSim->Clock(1);
    speed->AssignConverse(nullptr);
    EXPECT_EQ(speed->HasConverseAssigned(), 0);
    speed->SetValue(4);
    EXPECT_EQ(Items(), "0:n3 1:4");
}

// Without a domain both questions answer 0, so one is not the negation of the other. Code that
// needs to know whether a value may be set must not take a 0 from IsInDomain as a refusal.
TEST_F(IntVariable, WithoutDomainNeitherInNorOut)
{
    EXPECT_EQ(speed->IsInDomain(5), 0);
    EXPECT_EQ(speed->IsOutOfDomain(5), 0);
    speed->SetValue(-1000);
    EXPECT_EQ(speed->GetIntValue(), -1000);
}

// SetSubDomain starts the domain and AddSubDomain extends it, each with a single value or an
// interval whose bounds are included. 3 and 8 fall in the gaps between {2}, [5, 7] and {10}. With
// a domain present the two questions are exact opposites.
TEST_F(IntVariable, DomainBuiltFromValuesAndIntervals)
{
    speed->SetSubDomain(2);
    speed->AddSubDomain(5, 7);
    speed->AddSubDomain(10);
    struct {
        int v;
        int in;
    } cases[] = {{1, 0}, {2, 1}, {3, 0}, {5, 1}, {7, 1}, {8, 0}, {10, 1}};
    for (auto c : cases) {
        EXPECT_EQ(speed->IsInDomain(c.v), c.in) << c.v;
        EXPECT_EQ(speed->IsOutOfDomain(c.v), 1 - c.in) << c.v;
    }
}

// Everything is set away from its initial state first, so that what the copy keeps and what it
// resets can both be seen. The value, default, name, id, monitor and a domain of its own come
// across; recording, series, plotting, step and unit do not.
TEST_F(IntVariable, CopyKeepsValueDefaultMonitorAndOwnDomainButStartsFresh)
{
    // This sets value and default to 4; the next line moves the value alone, so the two can be
    // told apart in the copy.
    speed->SetToDefaultValue(4);
    speed->SetValue(6);
    speed->SetSubDomain(0, 9);
    speed->ClassUnity("km/h");
    speed->IsPlotted(1);
    speed->SetSamplingStep(3);
    Record();
    Monitor()->AssignWhenGetIntMethod(Get42);
    IntVariableDescriptor copy(*speed);
    // The copy shares the monitor, so only flag 0 shows the stored 6; the plain read below answers
    // 42.
    EXPECT_EQ(copy.GetIntValue(0), 6);
    EXPECT_EQ(copy.GetDefaultValue(), 4);
    EXPECT_EQ(copy.GetMonitor(), monitor);
    EXPECT_EQ(copy.GetIntValue(), 42);
    ASSERT_NE(copy.GetIntDomain(), nullptr);
    // The domain object must differ, so that the copy does not depend on the one speed holds.
    EXPECT_NE(copy.GetIntDomain(), speed->GetIntDomain());
    EXPECT_EQ(copy.IsInDomain(9), 1);
    EXPECT_EQ(copy.IsRecorded(), 0);
    EXPECT_EQ(copy.GetDescTimeSeries(), nullptr);
    EXPECT_EQ(copy.IsPlotted(), 0);
    EXPECT_EQ(copy.GetSamplingStep(), 1);
    EXPECT_EQ(copy.GetChangeCount(), 0);
    EXPECT_STREQ(copy.ClassUnity(), "");
    EXPECT_STREQ(copy.ClassName(), "speed");
    EXPECT_EQ(copy.ClassSymbol(), 40);
    EXPECT_EQ(copy.DescribedEntity(), nullptr);
}

// Assignment carries over less than copying: the target keeps its own name and its default 0,
// although the source has default 1. The domain is duplicated here as well.
TEST_F(IntVariable, AssignmentCopiesValueDomainAndConverseOnly)
{
    IntVariableDescriptor other(41, "other");
    other.SetToDefaultValue(1);
    other.SetValue(8);
    other.SetSubDomain(0, 9);
    other.AssignConverse(Named);
    *speed = other;
    EXPECT_EQ(speed->GetIntValue(), 8);
    EXPECT_EQ(speed->GetDefaultValue(), 0);
    EXPECT_NE(speed->GetIntDomain(), other.GetIntDomain());
    EXPECT_EQ(speed->IsInDomain(9), 1);
    EXPECT_EQ(speed->HasConverseAssigned(), 1);
    EXPECT_STREQ(speed->ClassName(), "speed");
}

// Even with plotting switched on, ten sets write nothing and leave the change count at 0.
TEST_F(IntVariable, SilentKernelNeverPlotsNorCounts)
{
    speed->IsPlotted(1);
    std::string out = zk_test::CaptureStdout([&] {
        for (int i = 0; i < 10; ++i)
            speed->SetValue(i);
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(speed->GetChangeCount(), 0);
}

TEST_F(IntVariable, SamplingStepBelowOneIsTakenAsOne)
{
    // Zero and a negative step are both brought to 1, so a reader of the step does not have to
    // guard against them.
    for (int step : {0, -3}) {
        speed->SetSamplingStep(step);
        EXPECT_EQ(speed->GetSamplingStep(), 1) << step;
    }
    speed->SetSamplingStep(4);
    EXPECT_EQ(speed->GetSamplingStep(), 4);
    // The precision and the step are kept together, beside the descriptor:
    // setting one keeps the other; a descriptor never set reads 1 and 0.
    EXPECT_EQ(speed->GetPrecisionForPlotting(), 0);
    speed->SetPrecisionForPlotting(3);
    EXPECT_EQ(speed->GetPrecisionForPlotting(), 3);
    EXPECT_EQ(speed->GetSamplingStep(), 4);
    // A second descriptor must show the initial settings, and changing its precision must leave
    // the first one's 3 alone.
    IntVariableDescriptor other(41, "other");
    EXPECT_EQ(other.GetSamplingStep(), 1);
    EXPECT_EQ(other.GetPrecisionForPlotting(), 0);
    other.SetPrecisionForPlotting(5);
    EXPECT_EQ(other.GetSamplingStep(), 1);
    EXPECT_EQ(speed->GetPrecisionForPlotting(), 3);
}

// Asking for a monitor that is not there ends the run instead of returning null, so callers must
// check HasMonitor first. Detaching brings the descriptor back to that state.
TEST_F(IntVariableDeathTest, GetMonitorWithoutMonitorEndsTheRun)
{
    ZK_EXPECT_FATAL(speed->GetMonitor(), zk_test::Banner("DoNotHaveMonitorAttached"));
    Monitor();
    monitor->DetachFromDescriptor(speed);
    ZK_EXPECT_FATAL_REPORT(speed->GetMonitor(), "DoNotHaveMonitorAttached",
        "\n!!! Tentative d'accès au moniteur sur la la valeur de 'speed'");
}

// The references select the base's assignment operator, which refuses to run; otherwise an int
// descriptor could be assigned from a float one. Assignment between two objects of the same
// concrete type is the allowed form.
TEST(MonoDimensionalNumericalVariableDescriptorDeathTest, AssignmentThroughTheBaseEndsTheRun)
{
    IntVariableDescriptor a(1, "a");
    FloatVariableDescriptor b(2, "b");
    MonoDimensionalNumericalVariableDescriptor& ra = a;
    MonoDimensionalNumericalVariableDescriptor& rb = b;
    ZK_EXPECT_FATAL(ra = rb, zk_test::Banner("UnAuthorizedAssignment"));
}

// The caller's buffer is changed after the call, and the descriptor must still read its earlier
// text.
TEST(MonoDimensionalNumericalVariableDescriptor, UnitIsAnOwnedCopy)
{
    IntVariableDescriptor a(1, "a");
    char unit[] = "kg";
    a.ClassUnity(unit);
    unit[0] = 'x';
    EXPECT_STREQ(a.ClassUnity(), "kg");
}

// Units are kept beside the descriptors, by address: each descriptor, constant
// or variable, reads its own through replacements, a return to the empty
// unit, its own text given back, copies and the deletion of a neighbour.
TEST(MonoDimensionalNumericalVariableDescriptor, UnitsStayEachDescriptorsOwn)
{
    // An int variable, a double variable and a float constant are used together, so that units are
    // checked across different descriptor classes.
    IntVariableDescriptor a(1, "a");
    auto* b = new DoubleVariableDescriptor(2, "b");
    FloatConstantDescriptor c(3, const_cast<char*>("c"));
    a.ClassUnity("kg");
    b->ClassUnity("m");
    c.ClassUnity("s");
    a.ClassUnity(a.ClassUnity()); // its own text, freed only after the copy
    EXPECT_STREQ(a.ClassUnity(), "kg");
    a.ClassUnity("t");
    EXPECT_STREQ(a.ClassUnity(), "t");
    // The copy has its own address and so starts with the empty unit; a's unit is not affected.
    IntVariableDescriptor copy(a);
    EXPECT_STREQ(copy.ClassUnity(), "");
    // Removing one descriptor must take away its own unit only.
    delete b;
    EXPECT_STREQ(a.ClassUnity(), "t");
    EXPECT_STREQ(c.ClassUnity(), "s");
    a.ClassUnity("");
    EXPECT_STREQ(a.ClassUnity(), "");
    // Null is accepted and means the empty unit; reading it back gives an empty text, not null.
    c.ClassUnity(nullptr);
    EXPECT_STREQ(c.ClassUnity(), "");
    // A unit can be set again after a return to the empty one.
    a.ClassUnity("kg");
    EXPECT_STREQ(a.ClassUnity(), "kg");
}

// The float is printed with the digits its own type needs: 0.1f gives "0.1" and not the longer
// decimal expansion it has as a double.
TEST(RealVariables, ValueTextUsesTheShortestForm)
{
    FloatVariableDescriptor f(3, "f");
    DoubleVariableDescriptor d(4, "d");
    f.SetValue(0.1f);
    d.SetValue(1e20);
    char text[64];
    f.ValueToString(text);
    EXPECT_STREQ(text, "0.1");
    d.ValueToString(text);
    EXPECT_STREQ(text, "1e+20");
}

// Setting allows a small excess over the bound, while IsInDomain compares exactly. 1.0000005f, a
// few float steps above 1, is therefore stored for [0, 1], unclamped, and yet reported as not in
// the domain; 1.5 is beyond the tolerance and ends the run.
TEST(RealVariablesDeathTest, DomainAdmitsTheToleranceButInDomainIsExact)
{
    FloatVariableDescriptor f(3, "f");
    f.SetSubDomain(0.0f, 1.0f);
    f.SetValue(1.0000005f);
    EXPECT_EQ(f.GetFloatValue(), 1.0000005f);
    EXPECT_EQ(f.IsInDomain(1.0000005f), 0);
    EXPECT_EQ(f.IsInDomain(1.0f), 1);
    ZK_EXPECT_FATAL_REPORT(f.SetValue(1.5f), "OutOfFloatDomain", "\n!!! valeur : 1.5\n!!! domaine : [0, 1] ");
    DoubleVariableDescriptor d(4, "d");
    d.SetSubDomain(-1.0, 1.0);
    // As with ints, flag 0 does not switch off the domain test.
    ZK_EXPECT_FATAL(d.SetValue(2.0, 0), zk_test::Banner("OutOfDoubleDomain"));
}

// Argument 33 is the value offered to a double set: 3.0 is stored as 1.5.
double Half(MonitorMethod* m) { return m->GetDoubleArgValue(33) / 2; }
// Argument 22 is the stored value handed to a float read. The body answers its opposite and does
// not change it.
float Minus(MonitorMethod* m) { return -m->GetFloatArgValue(22); }

TEST(RealVariables, HooksReadTheirArgumentsById)
{
    DoubleVariableDescriptor d(4, "d");
    auto* dm = new DoubleDescValueMonitor("half");
    dm->AssignWhenSetDoubleMethod(Half);
    // Here the hook is assigned before the monitor is attached; the fixture above does it the
    // other way round, and both orders work.
    dm->AttachToDescriptor(&d);
    d.SetValue(3.0);
    EXPECT_EQ(d.GetDoubleValue(), 1.5);
    FloatVariableDescriptor f(3, "f");
    auto* fm = new FloatDescValueMonitor("minus");
    fm->AssignWhenGetFloatMethod(Minus);
    fm->AttachToDescriptor(&f);
    f.SetValue(2.5f);
    EXPECT_EQ(f.GetFloatValue(), -2.5f);
    EXPECT_EQ(f.GetFloatValue(0), 2.5f);
    // No fixture tears this test down, so the monitors are deleted here, while the two descriptors
    // are still alive.
    DeleteValueMonitors();
}

// What counts is the subclass set on the object, not its C++ type: a variable descriptor marked
// CONSTANT is refused, with a notice and without ending the run.
TEST(VariableDescriptorValueToString, OnAConstantWritesANoticeAndLeavesTheBuffer)
{
    IntVariableDescriptor d(5, "x");
    d.Subclass(CONSTANT);
    // A known text is put in first, so that an untouched buffer can be recognised.
    char text[16] = "keep";
    std::string out = zk_test::CaptureStdout([&] { d.ValueToString(text); });
    EXPECT_EQ(out, "\nsituation inattendue : appel VariableDescriptor::ValueToString sur descripteur constant\n");
    EXPECT_STREQ(text, "keep");
}

// Trace mode is a global switch, turned off again at the end so that other tests stay silent. The
// expected lines hold addresses, so each text can only be built once its object exists.
TEST(VariableDescriptorTraces, ConstructorsAndCopiesWriteTheirLines)
{
    g_ZK_TraceNewDelMode = 1;
    IntVariableDescriptor* a = nullptr;
    // The base constructor runs first and so writes the first line. The int constructor adds its
    // line with the class number only when no name is given; the named form below writes the base
    // line alone.
    std::string out = zk_test::CaptureStdout([&] { a = new IntVariableDescriptor(7); });
    char expected[200];
    snprintf(expected, sizeof expected, "\n+Construction de -MonoDimNumVD- %p\n+Construction de -IVD- %p (classe 7)",
             (void*)a, (void*)a);
    EXPECT_EQ(out, expected);

    IntVariableDescriptor* b = nullptr;
    out = zk_test::CaptureStdout([&] { b = new IntVariableDescriptor(8, "speed"); });
    snprintf(expected, sizeof expected, "\n+Construction de -MonoDimNumVD- %p", (void*)b);
    EXPECT_EQ(out, expected);

    // The copy trace ends with the source's name and value, hence the 12 in the text expected
    // below.
    b->SetValue(12);
    IntVariableDescriptor* c = nullptr;
    out = zk_test::CaptureStdout([&] { c = new IntVariableDescriptor(*b); });
    snprintf(expected, sizeof expected,
             "\n+Construction de -MonoDimNumVD- %p\n++copy construction de -IVD- %p <- %p speed 12", (void*)c,
             (void*)c, (void*)b);
    EXPECT_EQ(out, expected);

    FloatVariableDescriptor* f = nullptr;
    // Unlike the int descriptor, the named float one does write a line of its own.
    out = zk_test::CaptureStdout([&] { f = new FloatVariableDescriptor(9, "f"); });
    snprintf(expected, sizeof expected, "\n+Construction de -MonoDimNumVD- %p\n+Construction du -FVD- f : %p",
             (void*)f, (void*)f);
    EXPECT_EQ(out, expected);

    // Both counters are process-wide and depend on earlier tests, so only their change is
    // compared: four more destructions and no new construction.
    int constructed = Descriptor::getNbConstV();
    int destroyed = Descriptor::getNbDestV();
    out = zk_test::CaptureStdout([&] {
        DeleteVariableDescriptor(a);
        DeleteVariableDescriptor(b);
        DeleteVariableDescriptor(c);
        DeleteVariableDescriptor(f);
    });
    EXPECT_EQ(Descriptor::getNbDestV(), destroyed + 4);
    EXPECT_EQ(Descriptor::getNbConstV(), constructed);
    // Only the beginning of a destruction line is looked for; the rest of the output is left open.
    EXPECT_NE(out.find("\n-Destruction du descripteur "), std::string::npos);
    g_ZK_TraceNewDelMode = 0;
}

} // namespace
