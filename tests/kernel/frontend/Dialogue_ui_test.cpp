// The front-end dialogue of libzk_ui, driven on pipes: a model program
// (models/dialogue_model.cpp) is started as a child and spoken to as the
// front end would.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/FrontEndDriver.h"
#include "support/Report.h"
#include "support/TempDir.h"

namespace {

using zk_test::FrontEndDriver;

// Runs a model program as a child for one scenario and gives the tests a conversation with it:
// commands go out through driver, and replies are read back from its output in order. Reading
// consumes lines, so a test must take or skip what one command wrote before it checks the next. A
// test ends by sending EXIT or STOP, or by closing a pipe, then checks the wait status. EXIT and
// STOP act differently while the run is paused and after it has ended, and several tests below
// turn on that difference.
struct DialogueModel {
    explicit DialogueModel(const char* scenario)
        : driver(std::string(ZK_TEST_MODEL_DIR) + "/dialogue_model", {dir.Path(), scenario})
    {
    }
    // option: "hook", the run-end hook that writes "RUN ENDED <clock>".
    DialogueModel(const char* scenario, const char* option)
        : driver(std::string(ZK_TEST_MODEL_DIR) + "/dialogue_model", {dir.Path(), scenario, option})
    {
    }
    // The next lines, exactly, until there are n of them.
    std::vector<std::string> Lines(size_t n)
    {
        std::vector<std::string> lines;
        for (size_t i = 0; i < n; ++i) {
            bool found = false;
            std::string line = driver.NextLine(&found);
            // Running out of output gives a vector shorter than n, so the caller's comparison
            // fails and shows what did arrive.
            if (!found)
                break;
            lines.push_back(line);
        }
        return lines;
    }
    // The lines that begin with prefix, up to the line last (or the end of
    // the child's output).
    std::vector<std::string> LinesUntil(const std::string& prefix, const std::string& last)
    {
        std::vector<std::string> lines;
        bool found = true;
        std::string line;
        // The flag is tested before each read, so the loop stops after the first read that finds
        // nothing. The line equal to last is consumed but not returned, even if it begins with
        // prefix, and the result does not tell which of the two ended the loop.
        while (found && (line = driver.NextLine(&found)) != last)
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }
    // Ends the child with EXIT and answers its wait status.
    int Exit()
    {
        // Works in both states of the child. During a pause EXIT ends the process at once; after
        // "FIN RUN" it only lets Run return, and the model then leaves main by itself. Either way
        // the tests expect status 0.
        driver.Send("EXIT\n");
        return driver.Wait();
    }
    // Must stay declared before driver: members are built in this order, and driver's arguments
    // use dir.Path(). Destruction goes the other way, so the directory outlives the driver.
    zk_test::TempDir dir;
    FrontEndDriver driver;
};

bool ExitedWith(int status, int code)
{
    // The value -1 is no wait status and is ruled out first. WEXITSTATUS means something only
    // after WIFEXITED, so a child ended by a signal gives false whatever the code.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// --- answers while paused, byte for byte ---

struct QueryCase {
    // Sent exactly as written. A command without closing white space leaves its last word open, as
    // "QUERY AGE" does until "NDA 1" completes it.
    const char* command;
    // Its size is also the number of lines read for the case, so an empty vector reads nothing. A
    // reply line left out here would be read by the next case.
    std::vector<std::string> lines; // what follows, each without its newline
};

// The order matters, since one child serves the whole table, paused at clock 0. With five events
// waiting, a count of 0 lists all five, 2 lists two, and 7 lists the five there are. The empty
// strings are blank lines that the child writes and are part of the expected bytes.
const QueryCase kQueryCases[] = {
    {"QUERY AGENDA 0\n",
     {"ANSWER AGENDA {jour 1 ; 0h0' | UT 0 | \"production\" ; 1 ; 99 | \"production\" ; 2 ; 99 | "
      "\"production\" ; 3 ; 99 | \"production\" ; 4 ; 99 | \"production\" ; 5 ; 99 | } ",
      ""}},
    {"QUERY AGENDA 2\n",
     {"ANSWER AGENDA {jour 1 ; 0h0' | UT 0 | \"production\" ; 1 ; 99 | \"production\" ; 2 ; 99 | } ", ""}},
    {"QUERY AGENDA 7\n",
     {"ANSWER AGENDA {jour 1 ; 0h0' | UT 0 | \"production\" ; 1 ; 99 | \"production\" ; 2 ; 99 | "
      "\"production\" ; 3 ; 99 | \"production\" ; 4 ; 99 | \"production\" ; 5 ; 99 | } ",
      ""}},
    {"QUERY STRUCTURE ROOT\n", {"ANSWER STRUCTURE ROOT FREE {press VOID {} line1 VOID {} } ", ""}},
    {"QUERY STRUCTURE_D ROOT\n",
     {"ANSWER STRUCTURE ROOT FREE {press VOID {} line1 ELEM {lathe VOID {} drill VOID {} } } ", ""}},
    {"QUERY STRUCTURE line1\n", {"ANSWER STRUCTURE line1 ELEM {lathe VOID {} drill VOID {} } ", ""}},
    {"QUERY STRUCTURE nobody\n", {"ANSWER STRUCTURE nobody VOID {} ", ""}},
    {"QUERY DESCRIPTORS nobody\n", {"ANSWER DESCRIPTORS nobody {} ", ""}},
    {"QUERY DESCRIPTORS press\n",
     {"ANSWER DESCRIPTORS press {\"instantAttribute\" ; 0 ; C ; INT | \"currentElementIndex\" ; 0 ; V ; INT | "
      "\"parts\" ; 0 ; V ; INT | \"load\" ; 0 ; V ; DOUBLE | \"label\" ;  ; V ; STRING | } ",
      ""}},
    {"QUERY DESCRIPTOR lathe load HISTORY\n",
     {"ERROR | le descripteur n'a pas fait l'objet d'une spécification d'enregistrement", ""}},
    {"QUERY DESCRIPTOR lathe parts CURRENTVALUE\n",
     {"ANSWER DESCRIPTOR lathe parts I 0 2147483647 -9 -9 1 1 {0 ; 0 | }", ""}},
    {"QUERY DESCRIPTOR lathe label CURRENTVALUE\n",
     {"ERROR | le descripteur n'est ni entier ni réel.", "}", ""}},
    {"QUERY DESCRIPTOR nobody parts CURRENTVALUE\n", {""}},
    {"QUERY GRAPH lathe wheels\n", {"ERROR | le descripteur wheels n'a pas été attaché à la classe machine", ""}},
    {"QUERY GRAPH nobody parts\n", {""}},
    {"QUERY INSTANCES LIVE machine\n", {"ANSWER INSTANCES LIVE machine {\"lathe\" | \"drill\" | \"press\" | } ", ""}},
    {"QUERY INSTANCES ALL machine\n",
     {"ANSWER INSTANCES ALL machine {ERROR | la classe n'a pas fait l'objet d'une spécification "
      "d'enregistrement de création des instances",
      "} ", ""}},
    {"QUERY NOTHING\n", {""}},
    {"EXEC NOTHING\n", {""}},
    // MODIFY of no entity takes its five words: the agenda answer follows.
    {"MODIFY w nobody parts 7 QUERY AGENDA 1\n",
     {"ANSWER AGENDA {jour 1 ; 0h0' | UT 0 | \"production\" ; 1 ; 99 | } ", ""}},
    {"UNQUERY NOTHING SET NOTHING PAUSE QUERY AGENDA 1\n",
     {"ANSWER AGENDA {jour 1 ; 0h0' | UT 0 | \"production\" ; 1 ; 99 | } ", ""}},
    // A word written in two parts is read whole.
    {"QUERY AGE", {}},
    {"NDA 1\n", {"ANSWER AGENDA {jour 1 ; 0h0' | UT 0 | \"production\" ; 1 ; 99 | } ", ""}},
};

TEST(Dialogue, AnswersWhilePausedByteForByte)
{
    // A single child for the whole table: a line too many or too few in one answer also upsets the
    // case after it.
    DialogueModel m("five");
    for (const QueryCase& c : kQueryCases) {
        m.driver.Send(c.command);
        EXPECT_EQ(m.Lines(c.lines.size()), c.lines) << c.command;
    }
    // A word longer than any buffer is a word nothing matches: it runs a step.
    m.driver.Send(std::string(300, 'Q') + "\nEXEC EVENTSTEP\n");
    // Two steps have run by now: the unmatched word ran the event of clock 1, and EVENTSTEP the
    // one of clock 2. Hence the date is 2h0' and not 1h0'.
    EXPECT_EQ(m.driver.Expect("UPDATE DATE"), "UPDATE DATE {jour 1 ; 2h0' | UT 2}");
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, EventStepThenModifyThenCurrentValue)
{
    DialogueModel m("five");
    m.driver.Send("EXEC EVENTSTEP\n");
    EXPECT_EQ(m.Lines(4), (std::vector<std::string>{"", "", "UPDATE DATE {jour 1 ; 1h0' | UT 1}", "WAIT MESSAGE"}));
    // MODIFY writes no line of its own, so the two lines read next both belong to the query.
    // Production had set parts to 1 at clock 1; the new value replaces it at that same clock,
    // which leaves the single pair "1 ; 42".
    m.driver.Send("MODIFY w lathe parts 42\nQUERY DESCRIPTOR lathe parts CURRENTVALUE\n");
    EXPECT_EQ(m.Lines(2),
              (std::vector<std::string>{"ANSWER DESCRIPTOR lathe parts I 0 2147483647 -9 -9 1 1 {1 ; 42 | }", ""}));
    m.driver.Send("MODIFY w lathe label cold\nQUERY DESCRIPTORS lathe\n");
    EXPECT_NE(m.driver.Expect("ANSWER DESCRIPTORS").find("\"label\" ; cold ; V ; STRING | "), std::string::npos);
    EXPECT_EQ(m.driver.NextLine(), "");
    m.driver.Send("QUERY DESCRIPTOR lathe parts HISTORY\n");
    // The recorded history also holds one value for clock 1, the modified one. Unlike the
    // CURRENTVALUE answer, this line ends with a space after the brace.
    EXPECT_EQ(m.Lines(2),
              (std::vector<std::string>{"ANSWER DESCRIPTOR lathe parts I 0 2147483647 -9 -9 1 1 {1 ; 42 | } ", ""}));
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

// A recorded double is answered at its full precision, never narrowed to a
// float first (which would answer inf for 1e39 and -1e39, and 0 for 1e-50).
// The lathe's load is set at clocks 1 to 5, one value at each.
TEST(Dialogue, ARecordedDoubleIsAnsweredAtItsFullPrecision)
{
    struct LoadCase {
        const char* value;    // as the front end sends it
        const char* answered; // in the history's answer
    };
    // Answers carry six significant digits, so 1234567.891 comes back as 1.23457e+06. The last
    // three values lie outside the range of a float, whose largest is about 3.4e38 and smallest
    // above zero about 1.4e-45.
    const LoadCase cases[] = {
        {"0.1", "0.1"}, {"1234567.891", "1.23457e+06"}, {"1e39", "1e+39"}, {"-1e39", "-1e+39"}, {"1e-50", "1e-50"},
    };
    DialogueModel m("loads");
    std::string history;
    int clock = 0;
    for (const LoadCase& c : cases) {
        // The scenario has one event per clock from 1 to 10, so each EVENTSTEP advances exactly
        // one tick and the five cases fit.
        ++clock;
        m.driver.Send("EXEC EVENTSTEP\n");
        EXPECT_EQ(m.driver.Expect("UPDATE DATE"), "UPDATE DATE {jour 1 ; " + std::to_string(clock) + "h0' | UT " +
                                                      std::to_string(clock) + "}");
        EXPECT_EQ(m.driver.NextLine(), "WAIT MESSAGE");
        m.driver.Send(std::string("MODIFY w lathe load ") + c.value + "\n");
        // Builds the expected history pair by pair: "1 ; 0.1 | 2 ; 1.23457e+06 | " and so on. The
        // production event changes only parts, so these load values come from MODIFY alone.
        history += std::to_string(clock) + " ; " + c.answered + " | ";
    }
    m.driver.Send("QUERY DESCRIPTOR lathe load HISTORY\n");
    EXPECT_EQ(m.Lines(2), (std::vector<std::string>{"ANSWER DESCRIPTOR lathe load F 0 2147483647 -9 -9 1 1 {" +
                                                        history + "} ",
                                                    ""}));
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, PermanentAgendaListsTheSubscribedCountAtEachPause)
{
    DialogueModel m("five");
    m.driver.Send("QUERY PERMANENTAGENDA 2\nEXEC EVENTSTEP\n");
    // The subscription adds a blank line when it is made and an agenda answer at the pause,
    // between the date and "WAIT MESSAGE". At clock 1 the two events listed are those of clocks 2
    // and 3.
    EXPECT_EQ(m.Lines(6), (std::vector<std::string>{
                              "", "", "", "UPDATE DATE {jour 1 ; 1h0' | UT 1}",
                              "ANSWER AGENDA {jour 1 ; 1h0' | UT 1 | \"production\" ; 2 ; 99 | \"production\" ; 3 ; 99 | } ",
                              "WAIT MESSAGE"}));
    m.driver.Send("UNQUERY PERMANENTAGENDA\nEXEC EVENTSTEP\n");
    EXPECT_EQ(m.Lines(4), (std::vector<std::string>{"", "", "UPDATE DATE {jour 1 ; 2h0' | UT 2}", "WAIT MESSAGE"}));
    // QUERY AGENDA ends the subscription too.
    m.driver.Send("QUERY PERMANENTAGENDA 0\nQUERY AGENDA 1\nEXEC EVENTSTEP\n");
    // One blank line comes from the new subscription, then the agenda answer with its own blank,
    // then the two of EVENTSTEP. No agenda answer stands between the date and "WAIT MESSAGE",
    // which shows that the subscription is gone.
    EXPECT_EQ(m.Lines(7), (std::vector<std::string>{"", "ANSWER AGENDA {jour 1 ; 2h0' | UT 2 | \"production\" ; 3 ; 99 | } ",
                                                   "", "", "", "UPDATE DATE {jour 1 ; 3h0' | UT 3}", "WAIT MESSAGE"}));
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, UserStepPausesOnTheClockNotOnTheStepCount)
{
    DialogueModel m("hourly");
    m.driver.Send("EXEC USERSTEP 0 24\n");
    // Clock 24 is day 1 + 24 / 24 = 2, hour 24 % 24 = 0. The second user step counts from this
    // pause, so it stops at 24 + 24 = 48, the start of day 3.
    EXPECT_EQ(m.driver.Expect("UPDATE DATE"), "UPDATE DATE {jour 2 ; 0h0' | UT 24}");
    EXPECT_EQ(m.driver.NextLine(), "WAIT MESSAGE");
    m.driver.Send("EXEC USERSTEP 0 24\n");
    EXPECT_EQ(m.driver.Expect("UPDATE DATE"), "UPDATE DATE {jour 3 ; 0h0' | UT 48}");
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

// A user step as large as an int: the next pause lies beyond every clock,
// so the run goes to its end without one.
TEST(Dialogue, UserStepOfTheLargestIntNeverPauses)
{
    DialogueModel m("hourly");
    m.driver.Send("EXEC EVENTSTEP\n");
    EXPECT_EQ(m.driver.Expect("UPDATE DATE"), "UPDATE DATE {jour 1 ; 1h0' | UT 1}");
    // Takes the pause line of EVENTSTEP out of the way, so that a "WAIT MESSAGE" found later could
    // come only from the user step.
    m.driver.Expect("WAIT MESSAGE");
    // Paused at clock 1: the next pause would be at 1 + 2147483647.
    m.driver.Send("EXEC USERSTEP 0 2147483647\n");
    EXPECT_EQ(m.LinesUntil("WAIT MESSAGE", "FIN RUN"), std::vector<std::string>{});
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, PauseSentDuringContinuStopsTheRunForACommand)
{
    DialogueModel m("hourly");
    m.driver.Send("EXEC CONTINU 50\n");
    EXPECT_EQ(m.driver.Expect("UPDATE DATE"), "UPDATE DATE {jour 1 ; 1h0' | UT 1}");
    m.driver.Send("PAUSE\nQUERY AGENDA 1\n");
    std::string line;
    bool found = true;
    // The run may write more date lines before it takes PAUSE, and how many depends on timing, so
    // they are skipped until the agenda answer. Meeting "FIN RUN" first would mean that the run
    // ended instead of pausing.
    do {
        line = m.driver.NextLine(&found);
        EXPECT_NE(line, "FIN RUN");
    } while (found && line.compare(0, 15, "ANSWER AGENDA {") != 0);
    // The run waits with events still to come.
    EXPECT_NE(line.find("\"production\""), std::string::npos) << line;
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, ContinuToTheEndThenOneLastServeWhereExitEndsNothing)
{
    DialogueModel m("five");
    m.driver.Send("EXEC CONTINU 0\n");
    std::string duration = m.driver.Expect("DUREE EXECUTION");
    // The measured time differs from run to run, so only the 18 characters before it and the
    // seconds mark are checked.
    EXPECT_EQ(duration.compare(0, 18, "DUREE EXECUTION : "), 0) << duration;
    EXPECT_NE(duration.find("''"), std::string::npos) << duration;
    EXPECT_EQ(m.driver.NextLine(), "FIN RUN");
    m.driver.Send("QUERY AGENDA 0\n");
    EXPECT_EQ(m.driver.NextLine(), "ANSWER AGENDA {jour 1 ; 5h0' | UT 5 | } ");
    EXPECT_EQ(m.driver.NextLine(), "");
    // The run is already over, so EXIT ends only this last exchange: Run returns, and the model
    // goes on through its teardown to "MODEL END".
    m.driver.Send("EXIT\n");
    EXPECT_EQ(m.driver.Expect("MODEL"), "MODEL RETURNED");
    EXPECT_EQ(m.driver.NextLine(), "MODEL END");
    EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
}

TEST(Dialogue, StopEndsTheRunAndRunReturns)
{
    DialogueModel m("five");
    m.driver.Send("STOP\n");
    EXPECT_EQ(m.driver.NextLine(), "");
    std::string duration = m.driver.NextLine();
    EXPECT_EQ(duration.compare(0, 16, "DUREE EXECUTION "), 0) << duration;
    // A stopped run writes its duration line without the " : " of a run that ended by itself. The
    // common start is 16 characters long, and the 18-character form must not match.
    EXPECT_NE(duration.compare(0, 18, "DUREE EXECUTION : "), 0) << duration;
    EXPECT_EQ(m.driver.NextLine(), "FIN RUN");
    // Follows "FIN RUN" directly: after STOP there is no last exchange, and Run returns without
    // waiting for another command.
    EXPECT_EQ(m.driver.NextLine(), "MODEL RETURNED");
    EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
}

// The run-end hook (pApp_RunEnded) in the front end's loop: called before
// "FIN RUN" when the run ends by itself (its agenda empty), not when the
// front end stops it, nor after a bounded Run(n) that leaves events to come.
TEST(Dialogue, TheRunEndedHookComesBeforeFinRunOnlyWhenTheRunEndsByItself)
{
    {
        SCOPED_TRACE("to the end");
        DialogueModel m("five", "hook");
        m.driver.Send("EXEC CONTINU 0\n");
        // The hook prints the clock of the last event, 5, ahead of the duration line.
        EXPECT_EQ(m.driver.Expect("RUN ENDED"), "RUN ENDED 5");
        EXPECT_EQ(m.driver.NextLine().compare(0, 18, "DUREE EXECUTION : "), 0);
        EXPECT_EQ(m.driver.NextLine(), "FIN RUN");
        m.driver.Send("EXIT\n");
        EXPECT_EQ(m.driver.Expect("MODEL"), "MODEL RETURNED");
        EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
    }
    {
        SCOPED_TRACE("an empty agenda");
        DialogueModel m("empty", "hook");
        // Nothing has been sent yet: with no event the run ends before its first pause, so the
        // hook's line is the first output, at clock 0.
        EXPECT_EQ(m.driver.NextLine(), "RUN ENDED 0");
        EXPECT_EQ(m.driver.NextLine().compare(0, 18, "DUREE EXECUTION : "), 0);
        EXPECT_EQ(m.driver.NextLine(), "FIN RUN");
        m.driver.Send("STOP\n");
        EXPECT_EQ(m.driver.NextLine(), "MODEL RETURNED");
        EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
    }
    {
        SCOPED_TRACE("stopped by the front end");
        DialogueModel m("five", "hook");
        m.driver.Send("STOP\n");
        // Reads all that is left, teardown included, so the search for "RUN ENDED" covers the
        // output from the stop to the end of the process.
        std::string rest = m.driver.Rest();
        EXPECT_NE(rest.find("FIN RUN\nMODEL RETURNED\n"), std::string::npos) << rest;
        EXPECT_EQ(rest.find("RUN ENDED"), std::string::npos) << rest;
        EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
    }
    {
        SCOPED_TRACE("Run(400) of 1000 events, to its bound");
        DialogueModel m("steps", "hook");
        m.driver.Send("EXEC CONTINU 0\n");
        // Run(400) stops with the events of clocks 401 to 1000 still in the agenda, so the hook
        // must stay silent. This covers the output up to "FIN RUN"; the search in rest covers what
        // follows.
        EXPECT_EQ(m.LinesUntil("RUN ENDED", "FIN RUN"), std::vector<std::string>{});
        m.driver.Send("EXIT\n");
        std::string rest = m.driver.Rest();
        EXPECT_NE(rest.find("MODEL RETURNED\n"), std::string::npos) << rest;
        EXPECT_EQ(rest.find("RUN ENDED"), std::string::npos) << rest;
        EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
    }
}

TEST(Dialogue, ExitEndsTheProcessAtOnceWithStatusZero)
{
    DialogueModel m("five");
    m.driver.Send("EXIT\n");
    EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
    // Without "MODEL RETURNED" in the output, Run never came back to main: the process ended
    // inside the run. The status flags belong to the open pipe and not to the process, so the
    // child has to restore them before it goes.
    EXPECT_EQ(m.driver.Rest().find("MODEL"), std::string::npos);
    // Standard input got its blocking status back.
    EXPECT_EQ(m.driver.InputFlags() & O_NONBLOCK, 0);
}

TEST(Dialogue, EmptyAgendaEndsTheRunAndServesOnce)
{
    DialogueModel m("empty");
    // No command is needed to get here, because an empty agenda leaves nothing to pause for. The
    // child then serves one exchange, which STOP closes without the blank line it writes when it
    // cuts a run.
    EXPECT_EQ(m.driver.NextLine().compare(0, 18, "DUREE EXECUTION : "), 0);
    EXPECT_EQ(m.driver.NextLine(), "FIN RUN");
    m.driver.Send("QUERY AGENDA 0\n");
    EXPECT_EQ(m.driver.NextLine(), "ANSWER AGENDA {jour 1 ; 0h0' | UT 0 | } ");
    EXPECT_EQ(m.driver.NextLine(), "");
    m.driver.Send("STOP\n");
    EXPECT_EQ(m.driver.NextLine(), "MODEL RETURNED");
    EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
}

// --- notices ---

TEST(Dialogue, PermanentStructureWritesElementAdditionsWithTheirTree)
{
    DialogueModel m("grow");
    m.driver.Send("QUERY PERMANENTSTRUCTURE\nEXEC EVENTSTEP\n");
    // At clock 1 the event adds new1 to line1. The notice and the new element's tree, closed by a
    // blank line, come before the date line of that step.
    EXPECT_EQ(m.Lines(8), (std::vector<std::string>{"", "", "", "ANSWER PERMSTRUCTURE ELEMADD {line1 ; new1 | }",
                                                   "ANSWER STRUCTURE new1 VOID {} ", "",
                                                   "UPDATE DATE {jour 1 ; 1h0' | UT 1}", "WAIT MESSAGE"}));
    m.driver.Send("QUERY STRUCTURE_D line1\n");
    EXPECT_EQ(m.driver.NextLine(), "ANSWER STRUCTURE line1 ELEM {lathe VOID {} drill VOID {} new1 VOID {} } ");
    EXPECT_EQ(m.driver.NextLine(), "");
    m.driver.Send("UNQUERY PERMANENTSTRUCTURE\nEXEC EVENTSTEP\n");
    // A second machine, new2, joins line1 during this step, but with the subscription ended only
    // the lines of a plain step remain.
    EXPECT_EQ(m.Lines(4), (std::vector<std::string>{"", "", "UPDATE DATE {jour 1 ; 2h0' | UT 2}", "WAIT MESSAGE"}));
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, QueryGraphPlotsEachChange)
{
    DialogueModel m("five");
    m.driver.Send("QUERY GRAPH lathe parts\n");
    EXPECT_EQ(m.driver.NextLine(), "");
    m.driver.Send("EXEC EVENTSTEP\n");
    // The two numbers are the clock and the new value. They are equal because production adds one
    // to parts at each hour, starting from 0.
    EXPECT_EQ(m.driver.Expect("UPDATE GRAPH"), "UPDATE GRAPH lathe parts 1 1");
    m.driver.Expect("WAIT MESSAGE");
    m.driver.Send("UNQUERY GRAPH lathe parts\nEXEC EVENTSTEP\n");
    std::string line;
    while ((line = m.driver.NextLine()) != "WAIT MESSAGE")
        EXPECT_EQ(line.find("UPDATE GRAPH"), std::string::npos) << line;
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, SamplingThreePlotsEveryThirdChange)
{
    DialogueModel m("hourly");
    m.driver.Send("QUERY GRAPH lathe parts\nSET SAMPLING lathe parts 3\nEXEC USERSTEP 0 10\n");
    // With two changes before the run, the step at clock k makes change k + 2. Multiples of 3 are
    // plotted: changes 3, 6, 9 and 12, at clocks 1, 4, 7 and 10, and the run pauses at 10.
    std::vector<std::string> plotted = m.LinesUntil("UPDATE GRAPH", "WAIT MESSAGE");
    // The sampling counts every change since the descriptor was made, two
    // of which (its setting up) came before the run: the first step's
    // change is the third.
    EXPECT_EQ(plotted, (std::vector<std::string>{"UPDATE GRAPH lathe parts 1 1", "UPDATE GRAPH lathe parts 4 4",
                                                 "UPDATE GRAPH lathe parts 7 7", "UPDATE GRAPH lathe parts 10 10"}));
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

// The date lines of a run in CONTINU mode, until "FIN RUN".
std::vector<std::string> ContinuDates(DialogueModel& m)
{
    m.driver.Send("EXEC CONTINU 0\n");
    // Stops at "FIN RUN", when the child is in its last exchange. The callers therefore still have
    // to send EXIT to let Run return.
    return m.LinesUntil("UPDATE DATE", "FIN RUN");
}

TEST(Dialogue, ProgressByEndDate)
{
    DialogueModel m("enddate");
    // The end clock is 1000, so 250 is 25% and 500 is 50%. The dates follow from 250 = 10 * 24 +
    // 10, which is day 11 at 10h, and 500 = 20 * 24 + 20, which is day 21 at 20h.
    EXPECT_EQ(ContinuDates(m), (std::vector<std::string>{"UPDATE DATE {jour 11 ; 10h0' | UT 250 | 25%}",
                                                         "UPDATE DATE {jour 21 ; 20h0' | UT 500 | 50%}"}));
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, EndDateWithinTheFirstTickWritesNoPercentage)
{
    DialogueModel m("short");
    // Thirty minutes do not fill a tick of one hour, so the end clock is 0 and there is no length
    // to take a percentage of.
    EXPECT_EQ(ContinuDates(m), (std::vector<std::string>{"UPDATE DATE {jour 1 ; 0h0' | UT 0}"}));
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, ProgressByStepCountOfRun400)
{
    DialogueModel m("steps");
    std::vector<std::string> expected;
    // One percent of 400 steps. A percentage appears on the first step past each threshold: step 5
    // gives 5 * 100 / 400 = 1, step 9 gives 2, and step 397 gives 99. The threshold is then 400,
    // which step 400 does not exceed, so the last line carries none.
    int threshold = 4;
    for (int it = 1; it <= 400; ++it) {
        // The step number serves as the clock too, since the scenario has one event at each clock
        // from 1. Step 24 is thus day 2 at 0h.
        std::string line = "UPDATE DATE {jour " + std::to_string(1 + it / 24) + " ; " + std::to_string(it % 24) +
                           "h0' | UT " + std::to_string(it);
        if (threshold < it) {
            line += " | " + std::to_string(it * 100 / 400) + "%";
            threshold += 4;
        }
        expected.push_back(line + "}");
    }
    EXPECT_EQ(ContinuDates(m), expected);
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

TEST(Dialogue, RunWithoutLimitWritesNoPercentage)
{
    DialogueModel m("hourly");
    std::vector<std::string> dates = ContinuDates(m);
    // One date line for each of the 100 hourly events. The run has neither an end date nor a step
    // bound, so there is nothing to measure progress against.
    EXPECT_EQ(dates.size(), 100u);
    for (const std::string& d : dates)
        EXPECT_EQ(d.find('%'), std::string::npos) << d;
    EXPECT_TRUE(ExitedWith(m.Exit(), 0));
}

// --- the end of standard input and its status flags ---

// The front end goes while a run is paused, or stops reading while it runs:
// the run returns as on STOP, the model writes its results and tears down,
// and the process ends with the report of the cut run (status 1) when the
// simulation is deleted, not by a signal.
TEST(Dialogue, InputClosedWhilePausedCutsTheRunAfterItsFiles)
{
    DialogueModel m("five");
    m.driver.Send("EXEC EVENTSTEP\n");
    m.driver.Expect("WAIT MESSAGE");
    // While the run talks to the front end its input does not block...
    EXPECT_NE(m.driver.InputFlags() & O_NONBLOCK, 0);
    m.driver.CloseInput();
    std::string rest = m.driver.Rest();
    size_t returned = rest.find("MODEL RETURNED\n");
    size_t report = rest.find(zk_test::ReportStart("FrontEndGone"));
    EXPECT_NE(returned, std::string::npos) << rest;
    EXPECT_NE(report, std::string::npos) << rest;
    // The order is the point: Run returns to the model first, and the report comes only later,
    // during teardown.
    EXPECT_LT(returned, report) << rest;
    // Searching from the report onwards ties the status to that report. If the report was not
    // found, the start position is npos and this check fails as well.
    EXPECT_NE(rest.find(" : 1ERROR \n", report), std::string::npos) << rest;
    // The process ends inside the teardown, before main can print its last line.
    EXPECT_EQ(rest.find("MODEL END"), std::string::npos) << rest;
    EXPECT_TRUE(ExitedWith(m.driver.Wait(), 1));
    // ...and gets its flags back when Run returns.
    EXPECT_EQ(m.driver.InputFlags() & O_NONBLOCK, 0);
    struct stat st;
    EXPECT_EQ(stat((m.dir.Path() + "parts.txt").c_str(), &st), 0);
}

TEST(Dialogue, ReaderGoneDuringContinuCutsTheRunWithoutASignal)
{
    DialogueModel m("hourly");
    m.driver.Send("EXEC CONTINU 20\n");
    EXPECT_EQ(m.driver.Expect("UPDATE DATE"), "UPDATE DATE {jour 1 ; 1h0' | UT 1}");
    // Writing to a pipe that has lost its reader raises SIGPIPE, which by default kills the
    // process. The child has to survive that and end by an ordinary exit with status 1.
    m.driver.CloseOutput();
    int status = m.driver.Wait();
    EXPECT_FALSE(status != -1 && WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
    EXPECT_TRUE(ExitedWith(status, 1));
    struct stat st;
    EXPECT_EQ(stat((m.dir.Path() + "parts.txt").c_str(), &st), 0);
}

// The front end gone after the run ended by itself cuts nothing.
TEST(Dialogue, InputClosedAfterTheRunEndsNothing)
{
    DialogueModel m("five");
    m.driver.Send("EXEC CONTINU 0\n");
    // Closing the input before this line could cut a run still under way and give status 1. After
    // it, the end of input only closes the last exchange.
    m.driver.Expect("FIN RUN");
    m.driver.CloseInput();
    EXPECT_EQ(m.driver.Expect("MODEL"), "MODEL RETURNED");
    EXPECT_EQ(m.driver.NextLine(), "MODEL END");
    EXPECT_TRUE(ExitedWith(m.driver.Wait(), 0));
}

TEST(Dialogue, FatalReportRestoresTheInputFlags)
{
    DialogueModel m("five");
    m.driver.Send("QUERY AGENDA 0\n");
    m.driver.Expect("ANSWER AGENDA");
    EXPECT_NE(m.driver.InputFlags() & O_NONBLOCK, 0);
    m.driver.Send("QUERY INSTANCES LIVE nosuchclass\n");
    // The blank line that closes the agenda answer, taken here so that rest begins with the answer
    // to the failing query.
    EXPECT_EQ(m.driver.NextLine(), "");
    std::string rest = m.driver.Rest();
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. The answer had already begun when the unknown class raised the report.
    EXPECT_EQ(rest.rfind("ANSWER INSTANCES LIVE nosuchclass {\n", 0), 0u) << rest;
    EXPECT_NE(rest.find("\n!!!============== BadEntityClassSpecification =============="), std::string::npos);
    EXPECT_EQ(rest.substr(rest.size() - 7), "ERROR \n");
    EXPECT_TRUE(ExitedWith(m.driver.Wait(), 1));
    EXPECT_EQ(m.driver.InputFlags() & O_NONBLOCK, 0);
}

// --- which library holds the protocol ---

std::string DefinedSymbols(const char* library)
{
    std::string out;
    // Lists the dynamic symbols that the library itself defines, with C++ names made readable.
    // Symbols it merely imports are left out, so a name found here is one the library holds.
    FILE* p = popen((std::string("nm -D -C --defined-only ") + library).c_str(), "r");
    if (p == nullptr)
        return out;
    char buffer[4096];
    size_t n;
    // The buffer gets no terminating zero, so exactly the n bytes read are appended; a count of 0
    // ends the loop.
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

TEST(Dialogue, OnlyTheInteractiveLibraryHoldsTheProtocol)
{
    std::string silent = DefinedSymbols(ZK_LIBZK_PATH);
    std::string ui = DefinedSymbols(ZK_LIBZK_UI_PATH);
    // Proves that the listing worked. If nm could not run, the string would be empty and the
    // checks below for absent symbols would pass without having looked at anything.
    ASSERT_NE(silent.find("Simulation::Run(int)"), std::string::npos);
    for (const char* s : {"CheckForWord(char*)", "WaitForWord(char*)", "SkipWord()", "ForceToStdout()"}) {
        EXPECT_NE(silent.find(s), std::string::npos) << s;
        EXPECT_NE(ui.find(s), std::string::npos) << s;
    }
    // The parameter lists are part of the search, closing parenthesis included, so the two
    // overloads of SendStringForWord are told apart. Changing a signature means changing its
    // string here.
    for (const char* s : {"Simulation::InteractWithUser(int&)", "Simulation::SendStringForWord(char*)",
                          "Simulation::SendStringForWord(char*, int)", "Simulation::SendDateToIHM(int)",
                          "Simulation::IsStructureUpdated()"}) {
        EXPECT_EQ(silent.find(s), std::string::npos) << s;
        EXPECT_NE(ui.find(s), std::string::npos) << s;
    }
}

} // namespace
