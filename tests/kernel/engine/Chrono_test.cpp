/*
 * Exercises a stopwatch kept in global variables, the texts made from its total, and a pause that
 * waits a given number of milliseconds. InitChrono() creates the stopwatch, StartChrono() notes a
 * start, PauseChrono() adds the time since that start to gMicrocumul, and CloseChrono() releases
 * it. The text functions read gMicrocumul, so they can be tested without measuring anything. Calls
 * made out of order end the run with a message.
 */
#include "kernel/engine/CoreTime.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Report.h"

namespace {

long MicrosecondsNow()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return now.tv_sec * 1000000L + now.tv_usec;
}

} // namespace

TEST(ChronoTexts, OfFixedDurations)
{
    // The first two texts cut off what they cannot show, while the last rounds to the nearest
    // second: 1499999 gives 1 and 1500000 gives 2. The rounding carries over, so 59999999 becomes
    // one full minute.
    const struct {
        long micro;
        const char* microText;
        const char* milliText;
        const char* roundedText;
    } cases[] = {
        {12045007, "12s 045ms 007", "12''045", "0h00'12"},
        {12045000, "12s 045ms 000", "12''045", "0h00'12"},
        {1200000, "1s 200ms 000", "1''200", "0h00'01"},
        {1499999, "1s 499ms 999", "1''499", "0h00'01"},
        {1500000, "1s 500ms 000", "1''500", "0h00'02"},
        {3725400000, "3725s 400ms 000", "3725''400", "1h02'05"},
        {59999999, "59s 999ms 999", "59''999", "0h01'00"},
        {0, "0s 000ms 000", "0''000", "0h00'00"},
        {10123456789L, "10123s 456ms 789", "10123''456", "2h48'43"},
    };
    for (const auto& c : cases) {
        gMicrocumul = c.micro;
        EXPECT_STREQ(MicroPrintChrono(), c.microText) << c.micro;
        EXPECT_STREQ(MilliPrintChrono(), c.milliText) << c.micro;
        EXPECT_STREQ(PrintChrono(), c.roundedText) << c.micro;
        // This compares addresses, not characters: the text lives in the global gTimeString and
        // not in memory of its own.
        EXPECT_EQ(PrintChrono(), gTimeString);
    }
}

TEST(Chrono, MeasuresWallClockTime)
{
    InitChrono();
    ASSERT_NE(mytp, nullptr);
    EXPECT_EQ(gMicrocumul, 0);
    StartChrono();
    Zorva_millisleep(20);
    PauseChrono();
    long first = gMicrocumul;
    EXPECT_GT(first, 20000);
    // The upper bound is deliberately wide, so that a busy machine does not fail the test.
    EXPECT_LT(first, 2000000);

    // The start does not move: a second pause adds the whole interval again.
    PauseChrono();
    // If the first pause added 20100 microseconds, the second adds at least as much again, counted
    // from the same start.
    EXPECT_GE(gMicrocumul, 2 * first);

    // A new start measures from there.
    StartChrono();
    long before = gMicrocumul;
    PauseChrono();
    // The total is kept across a new start, so the difference isolates the last, very short
    // interval.
    EXPECT_LT(gMicrocumul - before, first);

    CloseChrono();
    EXPECT_EQ(mytp, nullptr);

    // A new chronometer starts from nothing and must be started again.
    InitChrono();
    EXPECT_EQ(gMicrocumul, 0);
    EXPECT_EQ(gSecDeb, 0);
    CloseChrono();
}

TEST(Chrono, BusyPauseLastsLongerThanAsked)
{
    // The comparison is strict, so even a pause of 0 must take some measurable time.
    for (int ms : {0, 1, 15}) {
        long start = MicrosecondsNow();
        Zorva_millisleep(ms);
        EXPECT_GT(MicrosecondsNow() - start, ms * 1000L) << ms;
    }
    long start = MicrosecondsNow();
    Zorva_millisleep(-5);
    // A negative duration must return promptly and not be taken for a very long wait.
    EXPECT_LT(MicrosecondsNow() - start, 1000000L);
}

using ChronoDeathTest = ::testing::Test;

TEST_F(ChronoDeathTest, MisuseEndsTheRun)
{
    const std::string banner = "\n!!!============== BadChronometerHandling ==============";
    // These first calls count on no stopwatch existing, so other tests must close the one they
    // create.
    ZK_EXPECT_FATAL(StartChrono(),
                    banner + "\n!!! StartChrono : le chronomètre n'a pas été initialisé par InitChrono().");
    ZK_EXPECT_FATAL(CloseChrono(),
                    banner + "\n!!! CloseChrono : le chronomètre n'a pas été initialisé par InitChrono().");
    // PauseChrono() has one message for two mistakes, a missing InitChrono() and a missing
    // StartChrono(), and the cases below reach it both ways.
    ZK_EXPECT_FATAL(PauseChrono(), banner + "\n!!! PauseChrono : le chronomètre n'a pas été initialisé par "
                                            "InitChrono() ou n'a pas été lancé par StarChrono().");
    // Created but never started.
    ZK_EXPECT_FATAL_REPORT(
        {
            InitChrono();
            PauseChrono();
        }, "BadChronometerHandling",
        "\n!!! PauseChrono : le chronomètre n'a pas été initialisé par InitChrono() ou n'a pas été lancé par StarChrono().");
    // Started, closed, created again and paused without a new start.
    ZK_EXPECT_FATAL_REPORT(
        {
            InitChrono();
            StartChrono();
            CloseChrono();
            InitChrono();
            PauseChrono();
        }, "BadChronometerHandling",
        "PauseChrono : le chronomètre");
    // Closed twice.
    ZK_EXPECT_FATAL_REPORT(
        {
            InitChrono();
            CloseChrono();
            CloseChrono();
        }, "BadChronometerHandling",
        "\n!!! CloseChrono : le chronomètre n'a pas été initialisé par InitChrono().");
}
