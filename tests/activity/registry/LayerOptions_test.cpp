/*
 * Checks how the layer's command-line options end up in global switches, limits and clock windows.
 * Each test builds an argv, passes it to C_ParseMainArguments while standard output is captured,
 * and then looks at the globals, the answer and the text written. The globals outlive a parse, so
 * tests that read them first call LayerOptionValues::Reset. Malformed values end the process, and
 * are therefore tested in a child process.
 */
#include "activity/registry/LayerOptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kernel/registry/CoreTypes.h"
#include "support/Report.h"

namespace {

// A command line as argc and argv; the words live as long as it.
class CommandWords {
public:
    // The pointers are taken from the member after the move, not from the parameter: a short
    // string may keep its characters inside the string object, so its address can change when it
    // is moved.
    CommandWords(std::vector<std::string> words) : mWords(std::move(words))
    {
        // Gives a writable, null-terminated buffer for each word, even for an empty one, as a real
        // argv would.
        for (std::string& w : mWords)
            mPointers.push_back(&w[0]);
        // Keeps the C rule that argv[argc] is null; Count leaves this entry out.
        mPointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(mWords.size()); }
    char** Words() { return mPointers.data(); }

private:
    std::vector<std::string> mWords;
    // Points into mWords, so the words must not be changed or resized after construction. Moving
    // the object keeps the strings in place, but a copy would still point at the words of its
    // source. Line returns a temporary, so no copy is made there.
    std::vector<char*> mPointers;
};

// The five input files and the given options.
CommandWords Line(const std::vector<std::string>& options)
{
    // The program name and five files take indexes 0 to 5, so the options under test begin at
    // index 6.
    std::vector<std::string> words = {"model", "sys.txt", "sim.txt", "out.txt", "struct.txt", "dir.txt"};
    words.insert(words.end(), options.begin(), options.end());
    return CommandWords(words);
}

// Everything the layer's options set.
struct LayerOptionValues {
    // The defaults equal what Reset writes to the globals, so a default-constructed value stands
    // for a line without layer options. A window is a pair of begin and end clock; in 0..-1 the
    // end lies before the beginning, which keeps it distinct from 0..0, a window given for clock
    // 0.
    int rsc = 0, act = 0, log = 0, actSet = Z_INTMAX;
    int ups[2] = {0, -1}, mil[2] = {0, -1}, milp[2] = {0, -1}, ail[2] = {0, -1}, esa[2] = {0, -1},
        esap[2] = {0, -1};

    static LayerOptionValues Now()
    {
        LayerOptionValues v;
        v.rsc = gTraceResourceWarnings;
        v.act = gTraceActivityWarnings;
        v.log = gTraceActivityLogs;
        v.actSet = gActSetSizeUpperBound;
        v.ups[0] = g_ZA_logUPS_begClock, v.ups[1] = g_ZA_logUPS_endClock;
        v.mil[0] = g_ZA_logMIL_begClock, v.mil[1] = g_ZA_logMIL_endClock;
        v.milp[0] = g_ZA_logMILp_begClock, v.milp[1] = g_ZA_logMILp_endClock;
        v.ail[0] = g_ZA_logAIL_begClock, v.ail[1] = g_ZA_logAIL_endClock;
        v.esa[0] = g_ZA_logESA_begClock, v.esa[1] = g_ZA_logESA_endClock;
        v.esap[0] = g_ZA_logESAp_begClock, v.esap[1] = g_ZA_logESAp_endClock;
        return v;
    }
    // Back to the values at load.
    static void Reset()
    {
        // Must cover every global that Now reads; one left out would carry its value from one case
        // into the next.
        gTraceResourceWarnings = gTraceActivityWarnings = gTraceActivityLogs = 0;
        gActSetSizeUpperBound = Z_INTMAX;
        for (int* beg : {&g_ZA_logUPS_begClock, &g_ZA_logMIL_begClock, &g_ZA_logMILp_begClock,
                         &g_ZA_logAIL_begClock, &g_ZA_logESA_begClock, &g_ZA_logESAp_begClock})
            *beg = 0;
        for (int* end : {&g_ZA_logUPS_endClock, &g_ZA_logMIL_endClock, &g_ZA_logMILp_endClock,
                         &g_ZA_logAIL_endClock, &g_ZA_logESA_endClock, &g_ZA_logESAp_endClock})
            *end = -1;
    }
    // Turns all values into one string, so a single comparison covers them all and a failure shows
    // both sides in full. The window 100 to 200 of UPS, for example, becomes "UPS 100..200 ".
    std::string Text() const
    {
        auto w = [](const char* n, const int* p) {
            return std::string(n) + " " + std::to_string(p[0]) + ".." + std::to_string(p[1]) + " ";
        };
        return "switches " + std::to_string(rsc) + std::to_string(act) + std::to_string(log) + " actSet " +
               std::to_string(actSet) + " " + w("UPS", ups) + w("MIL", mil) + w("MILp", milp) + w("AIL", ail) +
               w("ESA", esa) + w("ESAp", esap);
    }
};

// Doubles as the end of a window given without one and as the unbounded size for -ActSet.
const int MAXC = Z_INTMAX;

// The kernel's usage lines, then the layer's after an empty line.
const std::string kUsage =
    "Usage : main system_parameters simulation_parameters output_specifications structure directives\n"
    "\t[-MR (memory report)] [-M(emory trace)]\n"
    "\t[-V <begClock>[-<endClock>](history of agenda of events from[-to])]\n"
    "\t[-Warn (miscellaneous warnings)] \n"
    "\t[-T(ableaux trace)] [-L(istes trace)]  [-IDN <num>] \n"
    "\t[-EXPE(rimental design)]\n"
    "\n"
    "\t[-RscWarn (resource-related warnings)] \n"
    "\t[-ActWarn (activity-related warnings)] \n"
    "\t[-ActSet (size upper bound) <int>] \n"
    "\t[-LogUPS <begClock>[-<endClock>] (log UpdateStatus from[-to])] \n"
    "\t[-ActLog (activity checking additional logs)] \n"
    "\t[-LogMIL <begClock>[-<endClock>] (log MakeInstructionList from[-to])] \n"
    "\t[-LogMIL+ <begClock>[-<endClock>] (log MakeInstructionList from[-to])] (details) \n"
    "\t[-LogAIL <begClock>[-<endClock>] (log ActInstructionList from[-to])] \n"
    "\t[-LogESA <begClock>[-<endClock>] (log ExpandToSeveralAllocations from[-to])] \n"
    "\t[-LogESA+ <begClock>[-<endClock>] (log ExpandToSeveralAllocations from[-to])] (details) \n";

} // namespace

TEST(LayerOptions, EachOptionSetsItsSwitchesAndWindows)
{
    struct Case {
        std::vector<std::string> options;
        LayerOptionValues expected;
    };
    // Starts from the defaults and applies the change, so a row names just what its options set,
    // while the comparison also proves that everything else stayed untouched.
    auto with = [](auto change) {
        LayerOptionValues v;
        change(v);
        return v;
    };
    // In a window, repeated dashes count as one separator and a third number is ignored:
    // "100--200" gives 100..200, "1-2-3" gives 1..2. When an option is repeated, the last one
    // wins. The "+" forms set the plain window as well as the detailed one, whereas the plain
    // forms leave the detailed one alone.
    const Case cases[] = {
        {{}, LayerOptionValues()},
        {{"-LogUPS", "100"}, with([](LayerOptionValues& v) { v.ups[0] = 100, v.ups[1] = MAXC; })},
        {{"-LogUPS", "100-200"}, with([](LayerOptionValues& v) { v.ups[0] = 100, v.ups[1] = 200; })},
        {{"-LogUPS", "100--200"}, with([](LayerOptionValues& v) { v.ups[0] = 100, v.ups[1] = 200; })},
        {{"-LogUPS", "1-2-3"}, with([](LayerOptionValues& v) { v.ups[0] = 1, v.ups[1] = 2; })},
        {{"-LogUPS", "1", "-LogUPS", "3-4"}, with([](LayerOptionValues& v) { v.ups[0] = 3, v.ups[1] = 4; })},
        {{"-LogMIL+", "5-9"},
         with([](LayerOptionValues& v) { v.mil[0] = v.milp[0] = 5, v.mil[1] = v.milp[1] = 9; })},
        {{"-LogMIL", "5-9"}, with([](LayerOptionValues& v) { v.mil[0] = 5, v.mil[1] = 9; })},
        {{"-LogAIL", "5-"}, with([](LayerOptionValues& v) { v.ail[0] = 5, v.ail[1] = MAXC; })},
        {{"-LogESA", "0-0"}, with([](LayerOptionValues& v) { v.esa[0] = 0, v.esa[1] = 0; })},
        {{"-LogESA+", "7"},
         with([](LayerOptionValues& v) { v.esa[0] = v.esap[0] = 7, v.esa[1] = v.esap[1] = MAXC; })},
        {{"-RscWarn", "-Warn", "-ActWarn", "-M", "-ActLog"},
         with([](LayerOptionValues& v) { v.rsc = v.act = v.log = 1; })},
        {{"-ActSet", "12"}, with([](LayerOptionValues& v) { v.actSet = 12; })},
        {{"-ActSet", "0"}, with([](LayerOptionValues& v) { v.actSet = 0; })},
        {{"-ActSet", "2147483647"}, with([](LayerOptionValues& v) { v.actSet = MAXC; })},
        // the value is read unchecked, as a decimal integer
        {{"-ActSet", "abc"}, with([](LayerOptionValues& v) { v.actSet = 0; })},
        {{"-ActSet", "-3"}, with([](LayerOptionValues& v) { v.actSet = -3; })},
        {{"-ActSet", "12x"}, with([](LayerOptionValues& v) { v.actSet = 12; })},
        {{"-ActSet", " +7"}, with([](LayerOptionValues& v) { v.actSet = 7; })},
        {{"-ActSet", "2147483648"}, with([](LayerOptionValues& v) { v.actSet = MAXC; })},
        {{"-ActSet", "-ActLog"}, with([](LayerOptionValues& v) { v.actSet = 0, v.log = 1; })},
        // a value is looked at again as a word of its own
        {{"-LogAIL", "4", "-ActWarn"},
         with([](LayerOptionValues& v) { v.ail[0] = 4, v.ail[1] = MAXC, v.act = 1; })},
    };
    for (const Case& c : cases) {
        // Needed for each case, since a parse does not restore the windows by itself.
        LayerOptionValues::Reset();
        CommandWords line = Line(c.options);
        int answer = 1;
        // With 0 as third argument a complete line is not echoed, which is why the output must be
        // empty.
        std::string out = zk_test::CaptureStdout([&] { answer = C_ParseMainArguments(line.Count(), line.Words(), 0); });
        std::string shown;
        for (const std::string& o : c.options)
            shown += o + " ";
        EXPECT_EQ(answer, 1) << shown;
        EXPECT_EQ(out, "") << shown;
        EXPECT_EQ(LayerOptionValues::Now().Text(), c.expected.Text()) << shown;
    }
}

TEST(LayerOptions, ActSetFallsBackToUnboundedWhenAbsent)
{
    LayerOptionValues::Reset();
    CommandWords first = Line({"-ActSet", "12", "-LogAIL", "3-4"});
    CommandWords second = Line({"-ActWarn"});
    zk_test::CaptureStdout([&] { C_ParseMainArguments(first.Count(), first.Words(), 0); });
    EXPECT_EQ(gActSetSizeUpperBound, 12);
    // No Reset in between: the second line names neither -ActSet nor -LogAIL, yet the limit goes
    // from 12 back to unbounded while the window stays 3..4.
    zk_test::CaptureStdout([&] { C_ParseMainArguments(second.Count(), second.Words(), 0); });
    EXPECT_EQ(gActSetSizeUpperBound, Z_INTMAX);
    EXPECT_EQ(g_ZA_logAIL_begClock, 3); // windows keep their values
    EXPECT_EQ(g_ZA_logAIL_endClock, 4);
    EXPECT_EQ(gTraceActivityWarnings, 1);
}

TEST(LayerOptions, IncompleteLineWritesBothUsagesAndReadsNoLayerOption)
{
    LayerOptionValues::Reset();
    CommandWords shortLine({"model", "sys.txt", "sim.txt"});
    // Preset to 1, so that the 0 expected below can only come from the call; it is set again
    // before the second line for the same reason.
    int answer = 1;
    EXPECT_EQ(zk_test::CaptureStdout([&] { answer = C_ParseMainArguments(shortLine.Count(), shortLine.Words()); }),
              kUsage);
    EXPECT_EQ(answer, 0);

    // This line has enough words, but -h in place of the first file still asks for the usage. The
    // -ActWarn at its end must then have no effect.
    CommandWords help({"model", "-h", "sim.txt", "out.txt", "struct.txt", "dir.txt", "-ActWarn"});
    answer = 1;
    EXPECT_EQ(zk_test::CaptureStdout([&] { answer = C_ParseMainArguments(help.Count(), help.Words()); }), kUsage);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(gTraceActivityWarnings, 0);
}

TEST(LayerOptions, CompleteLineIsWrittenByTheKernelWhenAsked)
{
    LayerOptionValues::Reset();
    CommandWords line = Line({"-ActLog"});
    std::string out = zk_test::CaptureStdout([&] { C_ParseMainArguments(line.Count(), line.Words()); });
    const std::string words = "model sys.txt sim.txt out.txt struct.txt dir.txt -ActLog ";
    // Without this stop, a shorter output would make the unsigned subtraction below wrap around
    // and substr throw.
    ASSERT_GE(out.size(), words.size());
    // Compares just the end of the output, so whatever the kernel writes before the words does not
    // matter. Each word is followed by a space, the last one too.
    EXPECT_EQ(out.substr(out.size() - words.size()), words);
    EXPECT_EQ(gTraceActivityLogs, 1);
}

TEST(LayerOptionsDeathTest, MalformedValuesEndTheRunWithStatusOne)
{
    struct Case {
        std::vector<std::string> options;
        std::string text;
    };
    const std::string missing = "\n!!!============== BadCommandLineOption ==============\n!!! Option '";
    // A window must start with a digit, so "-3", "--5" and a following option are answered with
    // the usage of the option concerned. An option at the end of the line has no value, and the 31
    // characters of the last -LogUPS value are too many.
    const Case cases[] = {
        {{"-LogESA", "-3"},
         "\t!!! usage : [-LogESA <begClock>[-<endClock>] (log ExpandToSeveralAllocations from[-to])] \n"},
        {{"-LogUPS", "-ActWarn"}, "\t!!! usage : [-LogUPS <begClock>[-<endClock>] (log UpdateStatus from[-to])] \n"},
        {{"-LogMIL+", "--5"},
         "\t!!! usage : [-LogMIL+ <begClock>[-<endClock>] (log MakeInstructionList from[-to] - details)] \n"},
        {{"-LogAIL"}, missing + "-LogAIL' de la ligne de commande : valeur manquante."},
        {{"-LogUPS", "1234567890-12345678901234567890"},
         missing + "-LogUPS' de la ligne de commande : valeur trop longue."},
        {{"-ActSet"}, missing + "-ActSet' de la ligne de commande : valeur manquante."},
    };
    for (const Case& c : cases) {
        CommandWords line = Line(c.options);
        // The statement runs in a child process, so the parent's globals stay as they were and no
        // Reset is needed. The death test matches standard error only, hence the redirection of
        // standard output.
        EXPECT_EXIT(
            {
                zk_test::StdoutToStderr();
                C_ParseMainArguments(line.Count(), line.Words(), 0);
            },
            ::testing::ExitedWithCode(1), zk_test::Literal(c.text))
            << c.options[0];
    }
}
