// Designs of experiments: the odometer (last factor fastest), replications
// and -9, the parameter hook after each variable, the typed setting of a
// variable, the UTF-8 traces and displays, construction and destruction
// traces, and deletion of the design with every serial design.

#include "kernel/engine/DesignOfExperiment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/engine/CommandLine.h"
#include "kernel/io/Parameter.h"
#include "kernel/io/ParserFunction.h"
#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"
#include "support/UnifiedValues.h"

namespace design_of_experiment_test {

using zk_test::IntValue;
using zk_test::RealValue;
using zk_test::TextValue;

// One variable of a factor built in code, with its value at each modality.
struct DoeVariable {
    // Selects the parameter type that the variable sets; for STRING, MakeFactor also copies the
    // text behind each value.
    int type;
    // Together with descName this is the key of the parameter to set, so a parameter with the same
    // pair and type must exist before the design runs.
    const char* className;
    const char* descName;
    std::vector<UnifiedValue> values; // STRING values point to literals, copied here
};

// A registered factor built as the design-file reader builds one.
SerialDesignOfExperiment* MakeFactor(const char* name, const std::vector<DoeVariable>& variables)
{
    SerialDesignOfExperiment* s = new SerialDesignOfExperiment();
    s->SetName(name);
    s->SetNbVariables(static_cast<int>(variables.size()));
    // The first variable gives the number of modalities, so the list must not be empty and the
    // other variables need as many values.
    s->SetNbModalities(static_cast<int>(variables[0].values.size()));
    for (size_t i = 0; i < variables.size(); ++i) {
        const DoeVariable& v = variables[i];
        // Both ids, the type and the row of values are parallel lists: entry i of each belongs to
        // variable i, so they must grow together.
        s->GetParamIds1()->push_back(CopyText(v.className));
        s->GetParamIds2()->push_back(CopyText(v.descName));
        s->GetParamTypes()->push_back(v.type);
        // The row has to exist before the values of variable i are added to it by index.
        s->AddRow();
        for (const UnifiedValue& value : v.values) {
            // Copying the union copies only the pointer of a STRING value, so the text is
            // duplicated as well and the factor does not refer to the caller's literal.
            UnifiedValue* owned = new UnifiedValue(value);
            if (v.type == STRING)
                owned->stringValue = CopyText(value.stringValue);
            s->AddUnifiedValue(static_cast<int>(i), owned);
        }
    }
    // Registration puts the factor in mpInstanceTab, through which DeleteExpeSpecifications finds
    // it even when no design uses it.
    SerialDesignOfExperiment::AddInstance(s);
    return s;
}

// The current design over the factors, left as the reader leaves it.
FactorialDesignOfExperiment* MakeDesign(const std::vector<SerialDesignOfExperiment*>& factors, int replications)
{
    FactorialDesignOfExperiment* d = new FactorialDesignOfExperiment();
    d->SetNbFactors(static_cast<int>(factors.size()));
    d->SetNbReplications(replications);
    for (SerialDesignOfExperiment* f : factors)
        d->AddElement(f);
    // Points to the last factor, the one that moves at each call; with two factors the index is 1.
    d->SetCurrentSerialExpeDesignIndex(static_cast<int>(factors.size()) - 1);
    // Makes the design the current one, which is what DeleteExpeSpecifications deletes.
    g_ZK_DOE = d;
    return d;
}

// Counts up from zero over the whole process; one test installs the hook and reads it.
int gDoeHookCalls = 0;
void CountDoeHookCalls()
{
    ++gDoeHookCalls;
}

class DesignOfExperiment : public ::testing::Test {
protected:
    // Designs and parameters are reached through globals, so each test has to leave none behind. A
    // factor left over would, for example, shift the positions in mpInstanceTab that the display
    // test reads.
    void TearDown() override
    {
        DeleteExpeSpecifications();
        DeleteParameters();
    }
    // A (2 modalities: site and rate) by B (3: count), B last; the
    // parameters start at "none", -1.0 and -1.
    FactorialDesignOfExperiment* AByB()
    {
        // The starting values differ from every modality, so a test can tell a parameter that was
        // set from one not yet touched.
        CreateParameter(STRING, "Plant", "site", TextValue("none"));
        CreateParameter(DOUBLE, "Plant", "rate", RealValue(-1.0));
        CreateParameter(INT, "Line", "count", IntValue(-1));
        // A is made before B and so registers first, which gives A index 0 and B index 1 in
        // mpInstanceTab.
        SerialDesignOfExperiment* a =
            MakeFactor("A", {{STRING, "Plant", "site", {TextValue("north"), TextValue("south")}},
                             {DOUBLE, "Plant", "rate", {RealValue(1.5), RealValue(2.25)}}});
        SerialDesignOfExperiment* b = MakeFactor("B", {{INT, "Line", "count", {IntValue(1), IntValue(2), IntValue(3)}}});
        return MakeDesign({a, b}, 1);
    }
    // Calls NextSimulationSettings, its trace kept in out.
    int Next(FactorialDesignOfExperiment* d, std::string* out = nullptr)
    {
        // CaptureStdout returns the printed text, so the answer has to leave the lambda through a
        // captured variable.
        int answer = 0;
        std::string text = zk_test::CaptureStdout([&] { answer = d->NextSimulationSettings(); });
        if (out != nullptr)
            *out = text;
        return answer;
    }
};

TEST_F(DesignOfExperiment, OneFactorSetsEachModalityThenTheFirstAgainWithMinusNine)
{
    CreateParameter(INT, "Machine", "speed", IntValue(-1));
    FactorialDesignOfExperiment* d =
        MakeDesign({MakeFactor("M", {{INT, "Machine", "speed", {IntValue(10), IntValue(11), IntValue(12)}}})}, 1);
    struct Call {
        int answer;
        int speed;
    } calls[] = {{1, 10}, {1, 11}, {1, 12}, {-9, 10}};
    // The fourth call finds the index past the last modality and goes back to 0: speed is 10
    // again, and -9 tells the caller that the design is finished.
    for (const Call& c : calls) {
        EXPECT_EQ(Next(d), c.answer);
        EXPECT_EQ(GetIntParameterValue("Machine", "speed"), c.speed);
    }
}

TEST_F(DesignOfExperiment, TheLastFactorMovesFastestAndTheOthersStartFromTheirParameters)
{
    // The first three calls move only B, so site and rate keep their starting values. On the
    // fourth B returns to 1 and A is set for the first time, to its modality of index 1, "south".
    // On the seventh both factors have run out, A returns to "north" and the answer is -9.
    FactorialDesignOfExperiment* d = AByB();
    struct Call {
        int answer;
        std::string site;
        double rate;
        int count;
    } calls[] = {
        {1, "none", -1.0, 1},  {1, "none", -1.0, 2},  {1, "none", -1.0, 3}, {1, "south", 2.25, 1},
        {1, "south", 2.25, 2}, {1, "south", 2.25, 3}, {-9, "north", 1.5, 1},
    };
    int n = 0;
    for (const Call& c : calls) {
        // Puts the number of the call in a failure message, since the rows differ only slightly.
        SCOPED_TRACE(++n);
        EXPECT_EQ(Next(d), c.answer);
        EXPECT_EQ(GetStringParameterValue("Plant", "site"), c.site);
        // Exact comparison works because -1.0, 1.5 and 2.25 have exact binary values.
        EXPECT_EQ(GetRealParameterValue("Plant", "rate"), c.rate);
        EXPECT_EQ(GetIntParameterValue("Line", "count"), c.count);
    }
}

TEST_F(DesignOfExperiment, EveryVariableCallsTheHookAndEveryCallButTheLastAnswersTheReplications)
{
    CreateParameter(INT, "Cell", "size", IntValue(0));
    CreateParameter(DOUBLE, "Cell", "yield", RealValue(0.0));
    CreateParameter(STRING, "Cell", "shift", TextValue(""));
    // Three variables of different types in one factor move together, so each call sets all three
    // and should run the hook three times.
    FactorialDesignOfExperiment* d =
        MakeDesign({MakeFactor("C", {{INT, "Cell", "size", {IntValue(2), IntValue(4)}},
                                     {DOUBLE, "Cell", "yield", {RealValue(0.5), RealValue(0.75)}},
                                     {STRING, "Cell", "shift", {TextValue("day"), TextValue("night")}}})},
                   5);
    Assign_InitParameterGlobalVariablesFunction(CountDoeHookCalls);
    // The answer is the number of replications, 5, to be run with the setting just made.
    EXPECT_EQ(Next(d), 5);
    EXPECT_EQ(gDoeHookCalls, 3);
    EXPECT_EQ(Next(d), 5);
    EXPECT_EQ(gDoeHookCalls, 6);
    EXPECT_EQ(GetIntParameterValue("Cell", "size"), 4);
    EXPECT_EQ(GetRealParameterValue("Cell", "yield"), 0.75);
    EXPECT_STREQ(GetStringParameterValue("Cell", "shift"), "night");
    // The closing call also sets the three variables, back to their first modality, so the hook
    // count still rises from 6 to 9.
    EXPECT_EQ(Next(d), -9);
    EXPECT_EQ(gDoeHookCalls, 9);
    // The hook is a global that TearDown does not reset, and
    // WithoutHookASettingStillSetsItsParameters requires it to be null.
    pInitParameterGlobalVariables = nullptr;
}

TEST_F(DesignOfExperiment, WithoutHookASettingStillSetsItsParameters)
{
    // Parameters made in code, no parameter file: the hook was never set.
    ASSERT_EQ(pInitParameterGlobalVariables, nullptr);
    CreateParameter(INT, "Machine", "speed", IntValue(-1));
    FactorialDesignOfExperiment* d = MakeDesign({MakeFactor("M", {{INT, "Machine", "speed", {IntValue(7)}}})}, 2);
    // A single modality does not end the design at once: the first call still answers the 2
    // replications.
    EXPECT_EQ(Next(d), 2);
    EXPECT_EQ(GetIntParameterValue("Machine", "speed"), 7);
}

TEST_F(DesignOfExperiment, AVariableSetsTheParameterOfItsOwnType)
{
    // The first parameter of the key is an int: the real variable goes to
    // the real parameter of the same key, and the int keeps its value.
    CreateParameter(INT, "Machine", "speed", IntValue(4));
    // Shares its key with the int parameter above, so the key alone cannot tell the two apart and
    // the type has to decide.
    CreateParameter(DOUBLE, "Machine", "speed", RealValue(1.0));
    FactorialDesignOfExperiment* d =
        MakeDesign({MakeFactor("M", {{DOUBLE, "Machine", "speed", {RealValue(2.5)}}})}, 1);
    EXPECT_EQ(Next(d), 1);
    EXPECT_EQ(GetIntParameterValue("Machine", "speed"), 4);
    EXPECT_EQ(GetRealParameterValue("Machine", "speed"), 2.5);
}

TEST_F(DesignOfExperiment, DisplaysTheKeysThenTheValuesCrossed)
{
    FactorialDesignOfExperiment* d = AByB();
    // Factors are separated by X, the variables of a factor by + and its modalities by an arrow;
    // reals are printed with six decimals.
    EXPECT_EQ(zk_test::CaptureStdout([&] { d->Display(); }),
              "--------------------------------\n"
              "(['Plant' 'site' + 'Plant' 'rate']\n X\n ['Line' 'count'])\n"
              "--------------------------------\n"
              "(['north' + 1.500000] -> ['south' + 2.250000]\n X\n [1] -> [2] -> [3])\n"
              "--------------------------------\n");
    // Index 1 is B, registered second. Shown alone, a factor prints neither the outer parentheses
    // nor a closing newline.
    EXPECT_EQ(zk_test::CaptureStdout([&] { SerialDesignOfExperiment::mpInstanceTab[1]->DisplayIds(); }),
              "['Line' 'count']");
    EXPECT_EQ(zk_test::CaptureStdout([&] { SerialDesignOfExperiment::mpInstanceTab[1]->Display(); }),
              "[1] -> [2] -> [3]");
}

TEST_F(DesignOfExperiment, TheSettingTracesAreUtf8)
{
    FactorialDesignOfExperiment* d = AByB();
    // Seven calls run the whole design; the three texts checked are a plain step, a carry from B
    // to A and the end.
    std::vector<std::string> out(7);
    for (std::string& o : out)
        Next(d, &o);
    EXPECT_EQ(out[0], "\nDEBUT FED::NSS index du SEDS courant = 1\n"
                      "\n\tDEBUT SED 'B'::NSS mCurrentModalityIndex = 0"
                      "\n\tindexVar = 0 id1 = 'Line'\tid2 = 'count'\tval = 1\n"
                      "\n\tFIN SED 'B'::NSS returns endReached = 0\n"
                      "\nFIN FED::NSS goneAllOver = 0 - la var qui vient de changer est d'index 1\n");
    // B's index 3 is one past its last modality, so B returns to 0 and reports endReached = 1,
    // which moves the design up to A. A still has index 1 to give, so the work goes on with B. The
    // literal is split after \xA9 because the e that follows would otherwise be read as another
    // hexadecimal digit.
    EXPECT_EQ(out[3], "\nDEBUT FED::NSS index du SEDS courant = 1\n"
                      "\n\tDEBUT SED 'B'::NSS mCurrentModalityIndex = 3"
                      "\tretour \xC3\xA0 mCurrentModalityIndex = 0 pour 'B'"
                      "\n\tindexVar = 0 id1 = 'Line'\tid2 = 'count'\tval = 1\n"
                      "\n\tFIN SED 'B'::NSS returns endReached = 1\n"
                      "\n\tremont\xC3\xA9"
                      "e sur 'A' avec modalit\xC3\xA9 d'index 1"
                      "\n\tDEBUT SED 'A'::NSS mCurrentModalityIndex = 1"
                      "\n\tindexVar = 0 id1 = 'Plant'\tid2 = 'site'\tval = 'south'\n"
                      "\n\tindexVar = 1 id1 = 'Plant'\tid2 = 'rate'\tval = 2.250000\n"
                      "\n\tFIN SED 'A'::NSS returns endReached = 0\n"
                      "\n\ton continuera sur 'B' avec modalit\xC3\xA9 d'index 1"
                      "\nFIN FED::NSS goneAllOver = 0 - la var qui vient de changer est d'index 1\n");
    // Now A's index 2 is past its end too. Both factors return to 0, no factor is left to move up
    // to, and goneAllOver becomes 1 with A's index 0 as the last one changed.
    EXPECT_EQ(out[6], "\nDEBUT FED::NSS index du SEDS courant = 1\n"
                      "\n\tDEBUT SED 'B'::NSS mCurrentModalityIndex = 3"
                      "\tretour \xC3\xA0 mCurrentModalityIndex = 0 pour 'B'"
                      "\n\tindexVar = 0 id1 = 'Line'\tid2 = 'count'\tval = 1\n"
                      "\n\tFIN SED 'B'::NSS returns endReached = 1\n"
                      "\n\tremont\xC3\xA9"
                      "e sur 'A' avec modalit\xC3\xA9 d'index 2"
                      "\n\tDEBUT SED 'A'::NSS mCurrentModalityIndex = 2"
                      "\tretour \xC3\xA0 mCurrentModalityIndex = 0 pour 'A'"
                      "\n\tindexVar = 0 id1 = 'Plant'\tid2 = 'site'\tval = 'north'\n"
                      "\n\tindexVar = 1 id1 = 'Plant'\tid2 = 'rate'\tval = 1.500000\n"
                      "\n\tFIN SED 'A'::NSS returns endReached = 1\n"
                      "\nFIN FED::NSS goneAllOver = 1 - la var qui vient de changer est d'index 0\n");
}

TEST_F(DesignOfExperiment, ConstructionAndDestructionAreTracedUnderM)
{
    g_ZK_TraceNewDelMode = 1;
    FactorialDesignOfExperiment* d = nullptr;
    SerialDesignOfExperiment* s = nullptr;
    // The pointers are captured by reference because the expected text contains the addresses of
    // the objects made inside.
    std::string built = zk_test::CaptureStdout([&] {
        d = new FactorialDesignOfExperiment();
        s = new SerialDesignOfExperiment();
    });
    EXPECT_EQ(built, "\n-Construction du FED " + zk_test::Address(d) + "\n-Construction du SED " + zk_test::Address(s));
    // The serial design was made without MakeFactor, so it has to be registered here for the
    // deletion below to reach it.
    SerialDesignOfExperiment::AddInstance(s);
    g_ZK_DOE = d;
    // The order is part of the check: the design goes first, then the registered serial designs.
    EXPECT_EQ(zk_test::CaptureStdout([] { DeleteExpeSpecifications(); }),
              "\n-Destruction du FED " + zk_test::Address(d) + "\n-Destruction du SED " + zk_test::Address(s));
    // The mode is global; left on, it would add lines to the output that other tests compare.
    g_ZK_TraceNewDelMode = 0;
}

TEST_F(DesignOfExperiment, DeletingTheDesignDeletesEverySerialDesign)
{
    AByB();
    MakeFactor("unused", {{INT, "X", "y", {IntValue(1)}}}); // registered, no factor
    // A, B and the unused one: the count covers registered designs, not the factors of the current
    // design.
    EXPECT_EQ(SerialDesignOfExperiment::mInstanceNumber, 3);
    DeleteExpeSpecifications();
    EXPECT_EQ(g_ZK_DOE, nullptr);
    EXPECT_EQ(GetDesignOfExperiment(), nullptr);
    EXPECT_EQ(SerialDesignOfExperiment::mpInstanceTab.size(), 0);
    EXPECT_EQ(SerialDesignOfExperiment::mInstanceNumber, 0);
    DeleteExpeSpecifications(); // none current: nothing to do
}

TEST_F(DesignOfExperiment, SerialDesignsCanBeDeletedWithoutTheDesign)
{
    // No design is made current here, so the serial designs have to go through their own deletion
    // function.
    MakeFactor("F", {{STRING, "X", "y", {TextValue("a"), TextValue("b")}}});
    MakeFactor("G", {{INT, "X", "z", {IntValue(1)}}});
    DeleteSerialExpeSpecifications();
    EXPECT_EQ(SerialDesignOfExperiment::mpInstanceTab.size(), 0);
}

using DesignOfExperimentDeathTest = DesignOfExperiment;

// The parameter is looked up before the value is written: the report follows
// the variable's line at once, whatever the variable's type.
TEST_F(DesignOfExperimentDeathTest, AVariableNamingNoParameterIsInexistantParameter)
{
    // Each case has the right class name but no parameter called "rate", so half a matching key is
    // not enough.
    const std::vector<DoeVariable> cases = {
        {INT, "Machine", "rate", {IntValue(1)}},
        {DOUBLE, "Machine", "rate", {RealValue(2.5)}},
        {STRING, "Machine", "rate", {TextValue("fast")}},
        {FLOAT, "Machine", "rate", {IntValue(1)}}, // a type that sets nothing
    };
    CreateParameter(INT, "Machine", "speed", IntValue(4));
    for (const DoeVariable& c : cases) {
        SCOPED_TRACE(c.type);
        FactorialDesignOfExperiment* d = MakeDesign({MakeFactor("M", {c})}, 1);
        // The expected line stops after id2, without the "val =" part seen in the successful
        // traces, which shows that the lookup fails before the value is handled.
        ZK_EXPECT_FATAL(d->NextSimulationSettings(), "\n\tindexVar = 0 id1 = 'Machine'\tid2 = 'rate'" +
                                                         zk_test::ReportStart("InexistantParameter"));
    }
}

TEST_F(DesignOfExperimentDeathTest, AVariableWithoutAParameterOfItsTypeIsInexistantTypedParameter)
{
    // Here the key exists but only as an int, which gives a different report from a key that is
    // missing altogether.
    CreateParameter(INT, "Machine", "speed", IntValue(4));
    FactorialDesignOfExperiment* d =
        MakeDesign({MakeFactor("M", {{DOUBLE, "Machine", "speed", {RealValue(2.5)}}})}, 1);
    ZK_EXPECT_FATAL_REPORT(d->NextSimulationSettings(), "InexistantTypedParameter", "set value");
}

TEST_F(DesignOfExperimentDeathTest, ARowShorterThanTheModalitiesIsTabIndexOutOfRange)
{
    CreateParameter(INT, "Machine", "speed", IntValue(4));
    SerialDesignOfExperiment* f = MakeFactor("M", {{INT, "Machine", "speed", {IntValue(1)}}});
    // Declares two modalities while the row holds one value. The first call reads index 0 and
    // succeeds; the second asks for index 1, which the row does not have.
    f->SetNbModalities(2);
    FactorialDesignOfExperiment* d = MakeDesign({f}, 1);
    d->NextSimulationSettings();
    ZK_EXPECT_FATAL_REPORT(d->NextSimulationSettings(), "TabIndexOutOfRange",
                           "SerialDesignOfExperiment::ValueAt");
}

} // namespace design_of_experiment_test
