/*
 * Compares values that may be undefined, marked by a negative number, by testing for that first
 * and only then applying the comparison.
 */
#include "activity/registry/Comparisons.h"

float gFloatingPointEqualityTolerance = 1e-5f;

namespace {

bool Undefined(int a, int b)
{
    return a < 0 || b < 0;
}

// The answer of a comparison: the given one for an undefined operand, else
// the test itself.
template <class Test>
int Compare(int a, int b, int whenUndefined, Test test)
{
    // The undefined case wins over the test, so for -9 and 5 both tMyEQ and tMyNE answer 1, and
    // both fMyEQ and fMyNE answer 0.
    return Undefined(a, b) ? whenUndefined : (test(a, b) ? 1 : 0);
}

} // namespace

int tMyEQ(int a, int b) { return Compare(a, b, 1, [](int x, int y) { return x == y; }); }
int tMyNE(int a, int b) { return Compare(a, b, 1, [](int x, int y) { return x != y; }); }
int tMyLT(int a, int b) { return Compare(a, b, 1, [](int x, int y) { return x < y; }); }
int tMyLE(int a, int b) { return Compare(a, b, 1, [](int x, int y) { return x <= y; }); }
int tMyGT(int a, int b) { return Compare(a, b, 1, [](int x, int y) { return x > y; }); }
int tMyGE(int a, int b) { return Compare(a, b, 1, [](int x, int y) { return x >= y; }); }
int fMyEQ(int a, int b) { return Compare(a, b, 0, [](int x, int y) { return x == y; }); }
int fMyNE(int a, int b) { return Compare(a, b, 0, [](int x, int y) { return x != y; }); }
int fMyLT(int a, int b) { return Compare(a, b, 0, [](int x, int y) { return x < y; }); }
int fMyLE(int a, int b) { return Compare(a, b, 0, [](int x, int y) { return x <= y; }); }
int fMyGT(int a, int b) { return Compare(a, b, 0, [](int x, int y) { return x > y; }); }
int fMyGE(int a, int b) { return Compare(a, b, 0, [](int x, int y) { return x >= y; }); }

bool AreDateEqualWRTTolerance(int date1, int date2, int span1, int span2)
{
    // In 64 bits: an unbounded date plus its span must not wrap.
    long long a = date1, b = date2;
    // Each range must start no later than the other ends. Date 10 with span 3 covers 10 to 12: it
    // meets date 12 with span 1, but not date 13.
    return a <= b + span2 - 1 && a + span1 - 1 >= b;
}
