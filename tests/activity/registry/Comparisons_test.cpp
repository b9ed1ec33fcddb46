/*
 * Checks the three-way-aware integer comparisons, the date equality that takes spans into account,
 * and the float tolerance. The first two tests walk a table of operands and expected answers, and
 * each failure prints its operands, so one bad row does not hide the others.
 */
#include "activity/registry/Comparisons.h"

#include <gtest/gtest.h>

#include "kernel/registry/CoreTypes.h"

TEST(UndefinedAwareComparisons, AnswerTheirFormsAnswerForAnUndefinedOperand)
{
    // Each row runs a t form and its f form on the same operands. They agree on ordinary values
    // and part when an operand is -9 or -1: t answers 1 and f answers 0, even for -9 == -9.
    struct Case {
        const char* name;
        int (*t)(int, int);
        int (*f)(int, int);
        int a, b;
        int tAnswer, fAnswer;
    };
    const Case cases[] = {
        {"LT", tMyLT, fMyLT, -9, 5, 1, 0},  {"LT", tMyLT, fMyLT, 3, 5, 1, 1},  {"LT", tMyLT, fMyLT, 5, 3, 0, 0},
        {"LT", tMyLT, fMyLT, 5, -1, 1, 0},  {"EQ", tMyEQ, fMyEQ, 0, 0, 1, 1},  {"EQ", tMyEQ, fMyEQ, 0, 1, 0, 0},
        {"EQ", tMyEQ, fMyEQ, -9, -9, 1, 0}, {"NE", tMyNE, fMyNE, 2, 3, 1, 1},  {"NE", tMyNE, fMyNE, 3, 3, 0, 0},
        {"NE", tMyNE, fMyNE, -9, 3, 1, 0},  {"LE", tMyLE, fMyLE, 3, 3, 1, 1},  {"LE", tMyLE, fMyLE, 4, 3, 0, 0},
        {"LE", tMyLE, fMyLE, 4, -9, 1, 0},  {"GT", tMyGT, fMyGT, 4, 3, 1, 1},  {"GT", tMyGT, fMyGT, 3, 3, 0, 0},
        {"GT", tMyGT, fMyGT, -9, 3, 1, 0},  {"GE", tMyGE, fMyGE, 3, 3, 1, 1},  {"GE", tMyGE, fMyGE, 2, 3, 0, 0},
        {"GE", tMyGE, fMyGE, 2, -9, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t(c.a, c.b), c.tAnswer) << "t" << c.name << "(" << c.a << ", " << c.b << ")";
        EXPECT_EQ(c.f(c.a, c.b), c.fAnswer) << "f" << c.name << "(" << c.a << ", " << c.b << ")";
    }
}

TEST(DateTolerance, DatesAreEqualWhenTheirSpansShareAClock)
{
    struct Case {
        int date1, date2, span1, span2;
        bool equal;
    };
    // A date covers span clocks going forward: 10 with span 3 covers 10 to 12, so it meets 12 but
    // not 13. The row 5, 8, 2, 4 would be equal if spans ran backward. At Z_INTMAX, adding a span
    // to the date would overflow an int.
    const Case cases[] = {
        {10, 12, 3, 1, true},  {10, 13, 3, 1, false}, {10, 10, 1, 1, true},  {10, 11, 1, 1, false},
        {12, 10, 1, 3, true},  {13, 10, 1, 3, false}, {5, 9, 2, 4, false},   {5, 8, 2, 4, false},
        {5, 3, 2, 3, true},    {Z_INTMAX, Z_INTMAX, 3, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreDateEqualWRTTolerance(c.date1, c.date2, c.span1, c.span2), c.equal)
            << c.date1 << " " << c.date2 << " " << c.span1 << " " << c.span2;
}

TEST(DateTolerance, FloatingPointToleranceIsOneHundredThousandth)
{
    // The comparison is exact, hence the float literal: 1e-5 as a double is another value.
    EXPECT_EQ(gFloatingPointEqualityTolerance, 1e-5f);
}
