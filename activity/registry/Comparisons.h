#ifndef ZA_COMPARISONS_H
#define ZA_COMPARISONS_H

// Comparisons of dates and quantities of which either may be undefined.
//
// The layer writes an undefined date or quantity as a negative value (-9).
// Each comparison exists in a form that answers 1 when an operand is
// undefined (tMy...) and one that answers 0 (fMy...); with both operands
// defined (0 counts as defined) both forms answer the plain comparison.

int tMyEQ(int a, int b);
int tMyNE(int a, int b);
int tMyLT(int a, int b);
int tMyLE(int a, int b);
int tMyGT(int a, int b);
int tMyGE(int a, int b);
int fMyEQ(int a, int b);
int fMyNE(int a, int b);
int fMyLT(int a, int b);
int fMyLE(int a, int b);
int fMyGT(int a, int b);
int fMyGE(int a, int b);

// Whether the clock ranges [date1, date1 + span1 - 1] and
// [date2, date2 + span2 - 1] share a clock; with both spans 1, whether the
// dates are equal.
bool AreDateEqualWRTTolerance(int date1, int date2, int span1, int span2);

// 1e-5: the completion tolerance of achievements and the zero threshold of
// float quantities and proportions.
extern float gFloatingPointEqualityTolerance;

#endif
