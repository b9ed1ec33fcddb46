/*
 * Holds sets of admissible values for a descriptor, tests an entity's value against them and draws
 * random values from them. A specification combines a descriptor id, a relational operator and a
 * domain: intervals for numbers, a list of texts, or a list of entities or class ids. The operator
 * decides whether the domain or its complement is meant, both in IsInDomain and in
 * GetValueInDomain. The base class stores the value type on which the base test, the copy and the
 * deletion cast, so the typed constructors must set it. Draws go through DrawBelow and the shared
 * random sequence, so their number and order affect later results.
 */
#include "kernel/attributes/DescValueSpec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "kernel/attributes/CoreConstantDescriptor.h"
#include "kernel/attributes/CoreVariableDescriptor.h"
#include "kernel/attributes/DescriptedEntity.h"
#include "kernel/attributes/EntityConstantDescriptor.h"
#include "kernel/attributes/EntityVariableDescriptor.h"
#include "kernel/attributes/StringDescriptor.h"
#include "kernel/engine/RandomHelpers.h"
#include "kernel/registry/BasicEntity.h"
#include "kernel/registry/CoreException.h"
#include "kernel/registry/CoreTypes.h"
#include "kernel/registry/DescriptorReporters.h"
#include "kernel/registry/EntityLookup.h"


// Raised by both constructors, copies included, while _nbDest is raised by the destructor; the
// difference is the number of live specifications.
int DescValueSpec::_nbConst = 0;
int DescValueSpec::_nbDest = 0;

namespace {

using int64 = std::int64_t;

void TraceLine(char const* text, void const* address)
{
    fputs(text, stdout);
    ReportAddress(address);
}

// ---------------------------------------------------------------------------
// Uniform draws below a bound, on 64 bits.
//
// RandomInteger(k) answers 0 to k - 1 and draws once, even for k = 1 (only
// a bound of 0 draws nothing), so that every draw of a value specification
// moves the process-wide sequence as far as the draws it is made of.
// DrawBelow still folds anything outside onto the range, so that a draw
// never leaves it whatever the helper's rounding. Bounds above the int range
// are drawn as 16-bit digits, redrawn a bounded number of times when the
// number falls beyond the bound.
// ---------------------------------------------------------------------------
int64 DrawBelow(int64 k)
{
    // An empty range yields 0 without moving the random sequence.
    if (k <= 0)
        return 0;
    if (k <= std::numeric_limits<int>::max()) {
        int64 r = RandomInteger(static_cast<int>(k));
        return r < k ? (r < 0 ? 0 : r) : k - 1;
    }
    // Just enough random bits for k - 1; a number at or beyond k (less than
    // half of the draws) is drawn again, a bounded number of times.
    std::uint64_t top = static_cast<std::uint64_t>(k - 1);
    // Counts the bits of k - 1. For k = 2^32, top is 0xFFFFFFFF, so bits is 32, two 16-bit digits
    // are drawn and no number is rejected.
    int bits = 0;
    while (bits < 64 && (top >> bits) != 0)
        ++bits;
    // A shift by 64 would be undefined, hence the separate case for the full mask.
    std::uint64_t mask = bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
    std::uint64_t r = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        r = 0;
        // Digits come in whole groups of 16, so r may hold more bits than wanted: 62 bits take
        // four digits, 64 bits in all, and the mask drops the top two. The inner call has a bound
        // within the int range, so the recursion is one level deep.
        for (int digit = 0; digit < bits; digit += 16)
            r = (r << 16) | static_cast<std::uint64_t>(DrawBelow(65536));
        r &= mask;
        if (r < static_cast<std::uint64_t>(k))
            return static_cast<int64>(r);
    }
    // Reached only when all 64 attempts fell beyond k; the remainder keeps the result in range at
    // the price of a slight bias.
    return static_cast<int64>(r % static_cast<std::uint64_t>(k));
}

// Held on 64 bits so that the neighbour of a bound, such as kIntMax + 1 or kIntMin - 1, can be
// computed without overflow.
constexpr int64 kIntMin = std::numeric_limits<int>::min();
constexpr int64 kIntMax = std::numeric_limits<int>::max();
// The farthest an outer gap draw goes from the domain's bound.
constexpr int64 kOuterReach = 2147483647;

// An interval with 64-bit (int) or native (float, double) bounds.
template <class V>
struct Span {
    V low;
    V high;
};

// The intervals sorted by low bound, overlapping ones merged; for ints,
// touching ones ([0, 4] and [5, 9]) are merged too, since no int lies
// between them. Float intervals with a bound that is not a number admit
// nothing and are left out.
template <class Interval, class V>
std::vector<Span<V>> Normalised(Tableau<Interval*> const& table, bool discrete)
{
    std::vector<Span<V>> spans;
    for (int i = 0; i < table.size(); ++i) {
        Interval const* in = table[i];
        // A value differs from itself only when it is not a number; for int bounds the test is
        // never true. Such a bound would also break the ordering that the sort relies on.
        if (in->low != in->low || in->high != in->high)
            continue;
        spans.push_back({static_cast<V>(in->low), static_cast<V>(in->high)});
    }
    std::sort(spans.begin(), spans.end(),
              [](Span<V> const& a, Span<V> const& b) { return a.low < b.low; });
    std::vector<Span<V>> merged;
    for (Span<V> const& s : spans) {
        if (!merged.empty()) {
            Span<V>& last = merged.back();
            // The spans come in order of low bound, so comparing with the last merged one is
            // enough. The + 1 is evaluated on 64 bits for ints and cannot overflow at the largest
            // int.
            bool joins = discrete ? s.low <= last.high + 1 : s.low <= last.high;
            if (joins) {
                // The maximum matters for nested intervals: [0, 9] followed by [2, 4] must stay
                // [0, 9].
                last.high = std::max(last.high, s.high);
                continue;
            }
        }
        merged.push_back(s);
    }
    return merged;
}

// ---------------------------------------------------------------------------
// Int draws.
// ---------------------------------------------------------------------------

int DrawIntInside(DescValueSpec const* valueSpec, Tableau<IntInterval*> const& table)
{
    // The table is drawn from as it stands, not normalised: each interval has the same chance
    // whatever its width, and overlapping ones each count. With [0, 0] and [1, 100], the value 0
    // comes up half of the time.
    int n = table.size();
    if (n == 0)
        EmptyValueDomain(valueSpec);
    IntInterval const* in = table[static_cast<int>(DrawBelow(n))];
    // Computed on 64 bits because an interval over all ints holds 2^32 values, beyond the int
    // range.
    int64 width = int64(in->high) - int64(in->low) + 1;
    return static_cast<int>(int64(in->low) + DrawBelow(width));
}

// A NOT_IN draw: one of the non-empty gaps around the intervals, each gap
// equally likely whatever its width; below the first interval and above the
// last the value is the bound's neighbour moved by a draw of R(2147483647),
// and a draw that would carry it beyond the int range is folded back into
// the gap (the other draws keep their value).
int DrawIntOutside(DescValueSpec const* valueSpec, Tableau<IntInterval*> const& table)
{
    std::vector<Span<int64>> spans = Normalised<IntInterval, int64>(table, true);
    // Excluding nothing admits every int: the lowest int plus a draw from 0 to 2^32 - 1 covers the
    // whole range.
    if (spans.empty())
        return static_cast<int>(kIntMin + DrawBelow(int64(1) << 32));
    enum GapKind { BELOW, BETWEEN, ABOVE };
    struct Gap {
        GapKind kind;
        int64 from; // lowest value of the gap
        int64 to;   // highest value of the gap
    };
    std::vector<Gap> gaps;
    // No gap exists below an interval that starts at the lowest int; testing first keeps an empty
    // gap, with width 0, out of the draw.
    if (spans.front().low > kIntMin)
        gaps.push_back({BELOW, kIntMin, spans.front().low - 1});
    // Normalising has merged touching intervals, so each of these gaps holds at least one int. [0,
    // 4] and [8, 9] leave 5 to 7, a width of 3.
    for (size_t i = 1; i < spans.size(); ++i)
        gaps.push_back({BETWEEN, spans[i - 1].high + 1, spans[i].low - 1});
    if (spans.back().high < kIntMax)
        gaps.push_back({ABOVE, spans.back().high + 1, kIntMax});
    // No gap is left when the merged intervals cover the whole int range.
    if (gaps.empty())
        EmptyValueDomain(valueSpec);
    Gap const& g = gaps[static_cast<size_t>(DrawBelow(int64(gaps.size())))];
    int64 width = g.to - g.from + 1;
    switch (g.kind) {
    case BELOW: {
        // Example of the folding: with a first interval starting at -2147483645 the gap has 3
        // values and ends at -2147483646; a draw of 7 becomes 7 % 3 = 1 and gives -2147483647.
        // With a first interval starting at 10 the gap is wider than any draw, and a draw of 0
        // gives 9.
        int64 r = DrawBelow(kOuterReach);
        return static_cast<int>(g.to - (r < width ? r : r % width));
    }
    case ABOVE: {
        int64 r = DrawBelow(kOuterReach);
        return static_cast<int>(g.from + (r < width ? r : r % width));
    }
    case BETWEEN:
    default:
        return static_cast<int>(g.from + DrawBelow(width));
    }
}

// ---------------------------------------------------------------------------
// Float and double draws: a decimal grid of at least 101 points per interval.
// ---------------------------------------------------------------------------

// Scales a positive width by ten until it reaches 100; m counts the factors.
template <class T>
T ScaledWidth(T w, int& m)
{
    // Requires w > 0, since zero or a negative width would loop forever. A width of 0.5 becomes 5,
    // 50, 500 with m = 3; a width of 250 is returned unchanged with m = 0.
    m = 0;
    while (w < T(100)) {
        w *= T(10);
        ++m;
    }
    return w;
}

// (T) d / 10^m, divided m times in the precision of T.
template <class T>
T GridStep(int64 d, int m)
{
    // For d = 37 and m = 2 this gives 0.37. Dividing step by step avoids forming 10^m, which
    // overflows a float once m exceeds 38, as can happen for extremely narrow intervals.
    T v = static_cast<T>(d);
    for (int i = 0; i < m; ++i)
        v /= T(10);
    return v;
}

// The point a fraction f of the way from a to b, without overflow.
template <class T>
T Between(T a, T b, double f)
{
    // The difference b - a is not formed, because it can be infinite: from -1e308 to 1.5e308 it
    // exceeds the double range, while the weighted halves add up to 0.25e308.
    return static_cast<T>(double(a) * (1.0 - f) + double(b) * f);
}

// Widest interval handled by a whole-number grid: an index up to this limit, plus one, still fits
// in 64 bits.
constexpr int64 kGridLimit = int64(1) << 62;

// Draws one interval, then one of its grid points. For [0, 0.5] the width scales to 500 with m =
// 3, so the value is one of the 501 points 0, 0.001, ... 0.5. From a width of 100 upwards the step
// is 1: an interval of width 123.7 offers low to low + 123, and high itself is not reached.
template <class T, class Interval>
T DrawRealInside(DescValueSpec const* valueSpec, Tableau<Interval*> const& table)
{
    int n = table.size();
    if (n == 0)
        EmptyValueDomain(valueSpec);
    Interval const* in = table[static_cast<int>(DrawBelow(n))];
    T low = in->low;
    T high = in->high;
    if (!(high > low))
        return low; // a single point (or a bound that is not a number)
    T w = high - low;
    // A width that overflowed T or passes the grid limit cannot be converted to a 64-bit index, so
    // a fraction of the way is drawn instead.
    if (!std::isfinite(w) || w > T(kGridLimit)) {
        double f = double(DrawBelow(kGridLimit)) / double(kGridLimit);
        return Between(low, high, f);
    }
    int m = 0;
    T scaled = ScaledWidth(w, m);
    int64 t = static_cast<int64>(scaled);
    T v = low + GridStep<T>(DrawBelow(t + 1), m);
    // Rounding in the sum can carry the last grid point just past the bound, hence the clamp.
    return v > high ? high : v;
}

// Draws a value that a NOT_IN domain admits, in three stages: normalise the intervals, list the
// gaps that hold at least one admitted value, then draw a gap and a value in it. Each listed gap
// has a known admitted value (an extreme of T, or its middle) to fall back on when the drawn value
// fails the tolerance test.
template <class T, class Interval>
T DrawRealOutside(DescValueSpec const* valueSpec, Tableau<Interval*> const& table)
{
    constexpr double tol = Z_DOMAIN_TOLERANCE;
    constexpr T lowest = std::numeric_limits<T>::lowest();
    constexpr T highest = std::numeric_limits<T>::max();
    constexpr T eps = std::numeric_limits<T>::min(); // smallest normal
    std::vector<Span<T>> spans = Normalised<Interval, T>(table, false);
    // With nothing excluded the draw is a whole number taken from the int range, not from the
    // whole range of T.
    if (spans.empty())
        return static_cast<T>(kIntMin + DrawBelow(int64(1) << 32));

    // Admitted by a NOT_IN domain: beyond the tolerance of both neighbours.
    auto aboveOf = [&](Span<T> const& s, T v) { return double(v) > double(s.high) + tol; };
    // Both tests are done in double, so that for float the tolerance is not lost when it is added
    // to a large bound.
    auto belowOf = [&](Span<T> const& s, T v) { return double(v) < double(s.low) - tol; };

    enum GapKind { BELOW, BETWEEN, ABOVE };
    struct Gap {
        GapKind kind;
        size_t next; // the interval above the gap (BELOW: 0; BETWEEN: i)
    };
    std::vector<Gap> gaps;
    // The gap counts only if the lowest value of T clears the tolerance, which is what allows that
    // value to be the fallback further down.
    if (belowOf(spans.front(), lowest))
        gaps.push_back({BELOW, 0});
    // Indexed like spans: entry i is the middle between intervals i - 1 and i, and entry 0 is not
    // used.
    std::vector<T> middles(spans.size(), T(0));
    for (size_t i = 1; i < spans.size(); ++i) {
        T mid = Between(spans[i - 1].high, spans[i].low, 0.5);
        middles[i] = mid;
        // The middle is the point farthest from both neighbours. If it lies within the tolerance
        // of one of them, the gap is too narrow to offer a value and is left out.
        if (aboveOf(spans[i - 1], mid) && belowOf(spans[i], mid))
            gaps.push_back({BETWEEN, i});
    }
    if (aboveOf(spans.back(), highest))
        gaps.push_back({ABOVE, spans.size()});
    if (gaps.empty())
        EmptyValueDomain(valueSpec);

    // Each gap is equally likely whatever its width, as for ints.
    Gap const& g = gaps[static_cast<size_t>(DrawBelow(int64(gaps.size())))];
    switch (g.kind) {
    case BELOW: {
        Span<T> const& first = spans.front();
        // Moves at least 1 away from the bound. For a large bound the move can vanish in rounding:
        // in float, 1e9 - 1 is again 1e9, and the loop below then steps to the next float,
        // 999999936, which is admitted.
        T v = (first.low - eps) - static_cast<T>(1 + DrawBelow(kOuterReach - 1));
        for (int step = 0; step < 4 && std::isfinite(v) && !belowOf(first, v); ++step)
            v = std::nextafter(v, lowest);
        // An overflowed or still refused value is replaced by the lowest value of T, known to be
        // admitted since the gap was listed.
        return std::isfinite(v) && belowOf(first, v) ? v : lowest;
    }
    case ABOVE: {
        Span<T> const& last = spans.back();
        // Mirror image of the BELOW case, moving upwards, with the highest value of T as the
        // fallback.
        T v = (last.high + eps) + static_cast<T>(1 + DrawBelow(kOuterReach - 1));
        for (int step = 0; step < 4 && std::isfinite(v) && !aboveOf(last, v); ++step)
            v = std::nextafter(v, highest);
        return std::isfinite(v) && aboveOf(last, v) ? v : highest;
    }
    case BETWEEN:
    default: {
        Span<T> const& a = spans[g.next - 1];
        Span<T> const& b = spans[g.next];
        // Positive, since normalising merged every pair with b.low <= a.high; ScaledWidth depends
        // on this to end.
        T w = b.low - a.high;
        T v;
        if (!std::isfinite(w) || w > T(kGridLimit)) {
            // The fraction starts at 1 / 2^62 rather than 0, so that the lower bound itself is not
            // aimed at.
            v = Between(a.high, b.low, double(1 + DrawBelow(kGridLimit - 1)) / double(kGridLimit));
        } else {
            int m = 0;
            int64 t = static_cast<int64>(ScaledWidth(w, m));
            // Only inner grid points are drawn, from 1 to t - 1, leaving out both excluded bounds.
            // Between 1 and 3 the width 2 scales to 200 with m = 2, so v runs from 1.01 to 2.99.
            v = a.high + GridStep<T>(DrawBelow(t - 1) + 1, m);
        }
        // Grid points within the tolerance of a bound fall back on the
        // middle of the gap, which is admitted.
        return aboveOf(a, v) && belowOf(b, v) ? v : middles[g.next];
    }
    }
}

// Selects the draw functions from the traits at compile time. The general template has no
// definition, so a numeric form without a specialisation here fails to compile. The specification
// is passed along only to be named in the report of an empty domain.
template <class Traits>
struct Drawer;

template <>
struct Drawer<IntValueSpecTraits> {
    static int Inside(DescValueSpec const* s, Tableau<IntInterval*> const& t) { return DrawIntInside(s, t); }
    static int Outside(DescValueSpec const* s, Tableau<IntInterval*> const& t) { return DrawIntOutside(s, t); }
};

template <>
struct Drawer<FloatValueSpecTraits> {
    static float Inside(DescValueSpec const* s, Tableau<FloatInterval*> const& t)
    {
        return DrawRealInside<float>(s, t);
    }
    static float Outside(DescValueSpec const* s, Tableau<FloatInterval*> const& t)
    {
        return DrawRealOutside<float>(s, t);
    }
};

template <>
struct Drawer<DoubleValueSpecTraits> {
    static double Inside(DescValueSpec const* s, Tableau<DoubleInterval*> const& t)
    {
        return DrawRealInside<double>(s, t);
    }
    static double Outside(DescValueSpec const* s, Tableau<DoubleInterval*> const& t)
    {
        return DrawRealOutside<double>(s, t);
    }
};

} // namespace

// ===========================================================================
// DescValueSpec
// ===========================================================================

DescValueSpec::DescValueSpec()
    : mpClassName(CopyText("descValueSpec")), mDescId(Z_INT_UNSIGNIFICANT), mOperator(IN),
      mValueType(VOID)
{
    // The value type stays VOID until a typed constructor sets it. While it is VOID, IsInDomain
    // answers 0, CopyDescValueSpec gives null and DeleteDescValueSpec deletes nothing.
    ++_nbConst;
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n+Construction de la DescValueSpec ", this);
}

// Copies the class name only. Descriptor id, operator and value type start at their defaults, so
// each typed copy constructor has to set all three from the source.
DescValueSpec::DescValueSpec(DescValueSpec const& source)
    : mpClassName(CopyText(source.mpClassName)), mDescId(Z_INT_UNSIGNIFICANT), mOperator(IN),
      mValueType(VOID)
{
    ++_nbConst;
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n++ Copy construction de la DescValueSpec ", this);
}

DescValueSpec::~DescValueSpec()
{
    ++_nbDest;
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n-Destruction de la DescValueSpec ", this);
    free(mpClassName);
}

// Hands the test to the typed class named by the stored value type. The cast is unchecked, so the
// value type must match the object's real class. Any other type answers 0, whatever the operator.
int DescValueSpec::IsInDomain(DescriptedEntity* e)
{
    switch (mValueType) {
    case INT:
        return static_cast<DescIntValueSpec*>(this)->IsInDomain(e);
    case FLOAT:
        return static_cast<DescFloatValueSpec*>(this)->IsInDomain(e);
    case DOUBLE:
        return static_cast<DescDoubleValueSpec*>(this)->IsInDomain(e);
    case STRING:
        return static_cast<DescStringValueSpec*>(this)->IsInDomain(e);
    case P_ENTITY:
        return static_cast<DescEntityValueSpec*>(this)->IsInDomain(e);
    default:
        return 0;
    }
}

void DescValueSpec::ClassName(char const* name)
{
    // Copied before the old text is freed, so that passing the current name itself works.
    char* copy = CopyText(name);
    free(mpClassName);
    mpClassName = copy;
}

// ===========================================================================
// Int, float and double forms
// ===========================================================================

template <class Traits>
void DescNumericValueSpec<Traits>::TraceConstruction(bool typedLine)
{
    // The value type is set even when no trace line is wanted: the quiet flags of the traits
    // silence the output only.
    SetValueType(Traits::kValueType);
    if (typedLine && g_ZK_TraceNewDelMode) {
        printf("\n+Construction de la %s ", Traits::kClassName);
        ReportAddress(this);
    }
}

template <class Traits>
DescNumericValueSpec<Traits>::DescNumericValueSpec() : mpDomain(new Tableau<Interval*>())
{
    TraceConstruction(true);
}

template <class Traits>
DescNumericValueSpec<Traits>::DescNumericValueSpec(RelationalOperator op)
    : mpDomain(new Tableau<Interval*>())
{
    TraceConstruction(!Traits::kQuietOperatorConstructor);
    SetRelationalOperator(op);
}

template <class Traits>
DescNumericValueSpec<Traits>::DescNumericValueSpec(int descId, RelationalOperator op)
    : mpDomain(new Tableau<Interval*>())
{
    TraceConstruction(!Traits::kQuietIdOperatorConstructor);
    SetDescId(descId);
    SetRelationalOperator(op);
}

template <class Traits>
DescNumericValueSpec<Traits>::DescNumericValueSpec(int descId, RelationalOperator op, Value v)
    : mpDomain(new Tableau<Interval*>())
{
    TraceConstruction(true);
    SetDescId(descId);
    SetRelationalOperator(op);
    // A single value is stored as the interval [v, v], so that tests and draws need no separate
    // case.
    mpDomain->push_back(new Interval(v, v));
}

template <class Traits>
DescNumericValueSpec<Traits>::DescNumericValueSpec(int descId, RelationalOperator op, Value low,
                                                   Value high)
    : mpDomain(new Tableau<Interval*>())
{
    TraceConstruction(true);
    SetDescId(descId);
    SetRelationalOperator(op);
    mpDomain->push_back(new Interval(low, high));
}

// Copies each interval as well as the table, because the destructor deletes both; sharing the
// intervals would delete them twice.
template <class Traits>
DescNumericValueSpec<Traits>::DescNumericValueSpec(DescNumericValueSpec const& source)
    : DescValueSpec(source), mpDomain(new Tableau<Interval*>(source.mpDomain->size()))
{
    SetDescId(source.GetDescId());
    SetRelationalOperator(source.GetRelationalOperator());
    SetValueType(source.GetValueType());
    for (int i = 0; i < source.mpDomain->size(); ++i)
        mpDomain->push_back(new Interval(*(*source.mpDomain)[i]));
    if (g_ZK_TraceNewDelMode) {
        printf("\n++copy construction d'une %s %d ", Traits::kClassName, GetDescId());
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
}

template <class Traits>
DescNumericValueSpec<Traits>::~DescNumericValueSpec()
{
    if (g_ZK_TraceNewDelMode) {
        printf("\n-Destruction de la %s ", Traits::kClassName);
        ReportAddress(this);
    }
    for (int i = 0; i < mpDomain->size(); ++i)
        delete (*mpDomain)[i];
    delete mpDomain;
}

template <class Traits>
void DescNumericValueSpec<Traits>::AddSubDomain(Value low, Value high)
{
    // Appends without sorting or merging, and overlaps are allowed. Drawing outside normalises its
    // own copy of the bounds, and IsFound looks at every interval until one matches.
    mpDomain->push_back(new Interval(low, high));
}

template <class Traits>
void DescNumericValueSpec<Traits>::InsertSubDomain(Value low, Value high)
{
    // Goes before the first interval with a greater low bound, hence after equal ones: into lows
    // 1, 4, 4, 9 a new 4 is inserted at position 3. The table stays sorted only if it was sorted
    // before.
    Interval* in = new Interval(low, high);
    int i = 0;
    while (i < mpDomain->size() && !((*mpDomain)[i]->low > low))
        ++i;
    mpDomain->insert(i, in);
}

template <class Traits>
void DescNumericValueSpec<Traits>::SortOnLowBound()
{
    // The guard also keeps an empty table from being sorted with an upper index of -1.
    if (mpDomain->size() > 1)
        mpDomain->quick_sort(0, mpDomain->size() - 1);
}

template <class Traits>
void DescNumericValueSpec<Traits>::ReduceToDisjunction()
{
    // Sorting first lets each interval be compared with the last kept one only. [1, 5], [3, 8],
    // [10, 12] become [1, 8], [10, 12]: the kept interval is widened in place and the absorbed one
    // deleted. Unlike in Normalised, touching int intervals such as [0, 4] and [5, 9] stay
    // separate.
    SortOnLowBound();
    Tableau<Interval*> kept(mpDomain->size());
    for (int i = 0; i < mpDomain->size(); ++i) {
        Interval* in = (*mpDomain)[i];
        if (!kept.empty() && !(in->low > kept.back()->high)) {
            if (in->high > kept.back()->high)
                kept.back()->high = in->high;
            delete in;
            continue;
        }
        kept.push_back(in);
    }
    *mpDomain = kept;
}

template <class Traits>
int DescNumericValueSpec<Traits>::IsFound(Value v) const
{
    for (int i = 0; i < mpDomain->size(); ++i)
        if (Traits::Found(*(*mpDomain)[i], v))
            return 1;
    return 0;
}

template <class Traits>
typename DescNumericValueSpec<Traits>::Value DescNumericValueSpec<Traits>::GetValueInDomain()
{
    // The operator alone selects the side. An empty domain is reported when drawing inside,
    // whereas outside it excludes nothing and any draw is valid.
    if (WantsInside())
        return Drawer<Traits>::Inside(this, *mpDomain);
    return Drawer<Traits>::Outside(this, *mpDomain);
}

namespace {
// The value of a numeric descriptor, read without its monitor: a constant
// gives its value, a variable its stored value.
template <class Traits>
struct ValueReader;

template <>
struct ValueReader<IntValueSpecTraits> {
    static int Read(Descriptor* d)
    {
        if (d->IsConstant())
            return static_cast<IntConstantDescriptor*>(d)->GetIntValue();
        return static_cast<IntVariableDescriptor*>(d)->GetIntValue(0);
    }
};

template <>
struct ValueReader<FloatValueSpecTraits> {
    static float Read(Descriptor* d)
    {
        if (d->IsConstant())
            return static_cast<FloatConstantDescriptor*>(d)->GetFloatValue();
        return static_cast<FloatVariableDescriptor*>(d)->GetFloatValue(0);
    }
};

template <>
struct ValueReader<DoubleValueSpecTraits> {
    static double Read(Descriptor* d)
    {
        if (d->IsConstant())
            return static_cast<DoubleConstantDescriptor*>(d)->GetDoubleValue();
        return static_cast<DoubleVariableDescriptor*>(d)->GetDoubleValue(0);
    }
};
} // namespace

template <class Traits>
int DescNumericValueSpec<Traits>::IsInDomain(DescriptedEntity* e)
{
    // IsFound answers exactly 0 or 1, which is what allows 1 - found to reverse it for an operator
    // that excludes the domain.
    int found = IsFound(ValueReader<Traits>::Read(e->GetDescriptor(GetDescId())));
    return WantsInside() ? found : 1 - found;
}

// The member templates are defined in this source file, so other files can link only against these
// three forms. A further numeric form needs its own line here, with its Drawer and ValueReader
// specialisations.
template class DescNumericValueSpec<IntValueSpecTraits>;
template class DescNumericValueSpec<FloatValueSpecTraits>;
template class DescNumericValueSpec<DoubleValueSpecTraits>;

// ===========================================================================
// String form
// ===========================================================================

namespace {
void TraceTyped(char const* className, void const* address)
{
    if (g_ZK_TraceNewDelMode) {
        printf("\n+Construction de la %s ", className);
        ReportAddress(address);
    }
}
} // namespace

DescStringValueSpec::DescStringValueSpec()
{
    SetValueType(STRING);
    TraceTyped("DescStringValueSpec", this);
}

DescStringValueSpec::DescStringValueSpec(RelationalOperator op)
{
    SetValueType(STRING);
    TraceTyped("DescStringValueSpec", this);
    SetRelationalOperator(op);
}

DescStringValueSpec::DescStringValueSpec(int descId, RelationalOperator op)
{
    SetValueType(STRING);
    SetDescId(descId);
    SetRelationalOperator(op);
}

DescStringValueSpec::DescStringValueSpec(int descId, RelationalOperator op, char* s)
{
    SetValueType(STRING);
    TraceTyped("DescStringValueSpec", this);
    SetDescId(descId);
    // The text is kept by pointer and later released with free by the destructor, so the caller
    // gives it up and it must come from malloc or an equivalent.
    mDomain.push_back(s);
    if (op > 1)
        BadRelationalOperator(descId, op);
    SetRelationalOperator(op);
}

DescStringValueSpec::DescStringValueSpec(DescStringValueSpec const& source)
    : DescValueSpec(source), mDomain(source.mDomain.size())
{
    SetDescId(source.GetDescId());
    SetRelationalOperator(source.GetRelationalOperator());
    SetValueType(source.GetValueType());
    // Each text is duplicated, because source and copy both free their own domain.
    for (int i = 0; i < source.mDomain.size(); ++i)
        mDomain.push_back(CopyText(source.mDomain[i]));
    if (g_ZK_TraceNewDelMode) {
        printf("\n++copy construction d'une DescStringValueSpec %d ", GetDescId());
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
}

DescStringValueSpec::~DescStringValueSpec()
{
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n-Destruction de la DescStringValueSpec ", this);
    for (int i = 0; i < mDomain.size(); ++i)
        free(mDomain[i]);
}

void DescStringValueSpec::AddSubDomain(char* s)
{
    // Takes over s as the constructor does: it is not copied, and the destructor frees it.
    mDomain.push_back(s);
}

int DescStringValueSpec::IsFound(char const* v) const
{
    // A null text matches nothing, not even a null entry of the domain, so under an operator that
    // excludes the domain a descriptor without text counts as in domain.
    if (v == nullptr)
        return 0;
    for (int i = 0; i < mDomain.size(); ++i)
        if (mDomain[i] != nullptr && strcmp(v, mDomain[i]) == 0)
            return 1;
    return 0;
}

int DescStringValueSpec::IsInDomain(DescriptedEntity* e)
{
    // The stored text, without the when-get hook.
    Descriptor* d = e->GetDescriptor(GetDescId());
    char* v = d->Subclass() == CONSTANT ? static_cast<StringConstantDescriptor*>(d)->GetStringValue()
                                        : static_cast<StringVariableDescriptor*>(d)->GetStringValue(0);
    int found = IsFound(v);
    return WantsInside() ? found : 1 - found;
}

char* DescStringValueSpec::GetValueInDomain()
{
    // No text is made up for the complement: the caller gets null. Otherwise the result points to
    // the domain's own text, which the caller must not free and which lasts as long as this
    // specification keeps it.
    if (!WantsInside())
        return nullptr;
    if (mDomain.empty())
        EmptyValueDomain(this);
    return mDomain[static_cast<int>(DrawBelow(mDomain.size()))];
}

// ===========================================================================
// Entity form
// ===========================================================================

DescEntityValueSpec::DescEntityValueSpec() : mIsDomainAClass(0)
{
    SetValueType(P_ENTITY);
    TraceTyped("DescEntityValueSpec", this);
}

DescEntityValueSpec::DescEntityValueSpec(RelationalOperator op) : mIsDomainAClass(0)
{
    SetValueType(P_ENTITY);
    TraceTyped("DescEntityValueSpec", this);
    SetRelationalOperator(op);
}

DescEntityValueSpec::DescEntityValueSpec(int descId, RelationalOperator op) : mIsDomainAClass(0)
{
    SetValueType(P_ENTITY);
    SetDescId(descId);
    SetRelationalOperator(op);
}

DescEntityValueSpec::DescEntityValueSpec(int descId, RelationalOperator op, BasicEntity* e)
    : mIsDomainAClass(0)
{
    SetValueType(P_ENTITY);
    TraceTyped("DescEntityValueSpec", this);
    SetDescId(descId);
    // The entity is borrowed: the destructor leaves it alone, so it must outlive its use here.
    mEntityDomain.push_back(e);
    if (op > 1)
        BadRelationalOperator(descId, op);
    SetRelationalOperator(op);
}

DescEntityValueSpec::DescEntityValueSpec(int descId, RelationalOperator op, int classId)
    : mIsDomainAClass(1)
{
    SetValueType(P_ENTITY);
    TraceTyped("DescEntityValueSpec", this);
    SetDescId(descId);
    // With a negative class id the domain remains a class domain but an empty one, in which no
    // entity is found until AddSubDomain supplies a class.
    if (classId >= 0) {
        mClassIdDomain.erase();
        mClassIdDomain.push_back(classId);
    }
    if (op > 1)
        BadRelationalOperator(descId, op);
    SetRelationalOperator(op);
}

// Copies the two lists but not the entities, which source and copy then share; neither owns them.
DescEntityValueSpec::DescEntityValueSpec(DescEntityValueSpec const& source)
    : DescValueSpec(source), mIsDomainAClass(source.mIsDomainAClass),
      mEntityDomain(source.mEntityDomain), mClassIdDomain(source.mClassIdDomain)
{
    SetDescId(source.GetDescId());
    SetRelationalOperator(source.GetRelationalOperator());
    SetValueType(source.GetValueType());
    if (g_ZK_TraceNewDelMode) {
        printf("\n++copy construction d'une DescEntityValueSpec %d ", GetDescId());
        ReportAddress(this);
        fputs(" <- ", stdout);
        ReportAddress(&source);
    }
}

DescEntityValueSpec::~DescEntityValueSpec()
{
    if (g_ZK_TraceNewDelMode)
        TraceLine("\n-Destruction de la DescEntityValueSpec sans destruction des entités", this);
}

void DescEntityValueSpec::AddSubDomain(BasicEntity* e)
{
    // A domain is either a list of entities or a list of classes, fixed at construction. Adding
    // the other kind is reported, because IsFound consults only the list that mIsDomainAClass
    // selects.
    if (mIsDomainAClass)
        UnAuthorizedEntitySubDomain(this, e);
    mEntityDomain.push_back(e);
}

void DescEntityValueSpec::AddSubDomain(int classId)
{
    if (!mIsDomainAClass)
        UnAuthorizedEntitySubDomain(this, classId);
    mClassIdDomain.push_back(classId);
}

void DescEntityValueSpec::AddSubDomain(const char* name)
{
    BasicEntity* e = GetNamedEntity(name);
    if (e == nullptr)
        UnfoundEntityBasedOnInstanceName("addSubDomain", name);
    // Passes through the entity overload, so a name given to a class domain is reported there too.
    AddSubDomain(e);
}

int DescEntityValueSpec::IsFound(BasicEntity* v) const
{
    if (mIsDomainAClass) {
        // Null belongs to no class and must be caught before the call on v. In an entity list, by
        // contrast, null is found if it was added.
        if (v == nullptr)
            return 0;
        for (int i = 0; i < mClassIdDomain.size(); ++i)
            if (v->IsInstanceOf(mClassIdDomain[i]))
                return 1;
        return 0;
    }
    return mEntityDomain.position(v) >= 0 ? 1 : 0;
}

int DescEntityValueSpec::IsOutOfDomain(BasicEntity* v) const
{
    // Looks at the domain alone and ignores the operator, so it is not the opposite of IsInDomain.
    // Null counts as outside even when the entity list contains it.
    if (v == nullptr)
        return 1;
    return IsFound(v) ? 0 : 1;
}

int DescEntityValueSpec::IsInDomain(DescriptedEntity* e)
{
    // The stored entity, without the when-get hook.
    Descriptor* d = e->GetDescriptor(GetDescId());
    BasicEntity* v = d->Subclass() == CONSTANT ? static_cast<EntityConstantDescriptor*>(d)->GetEntityValue()
                                               : static_cast<EntityVariableDescriptor*>(d)->GetEntityValue(0);
    int found = IsFound(v);
    return WantsInside() ? found : 1 - found;
}

BasicEntity* DescEntityValueSpec::GetValueInDomain()
{
    // Gives null where there is no list to draw from: the complement of the domain, or a domain
    // described by classes.
    if (!WantsInside() || mIsDomainAClass)
        return nullptr;
    if (mEntityDomain.empty())
        EmptyValueDomain(this);
    return mEntityDomain[static_cast<int>(DrawBelow(mEntityDomain.size()))];
}

// ===========================================================================
// Copy and deletion by value type
// ===========================================================================

namespace {

template <class Typed>
DescValueSpec* CopyValueSpecAs(DescValueSpec const* s)
{
    // Runs the typed copy constructor, so that the domain is copied along with the base part.
    return new Typed(*static_cast<Typed const*>(s));
}

} // namespace

// Returns a new specification that the caller has to delete, or null when the value type has no
// typed class here. s must not be null.
DescValueSpec* CopyDescValueSpec(DescValueSpec const* s)
{
    switch (s->GetValueType()) {
    case INT:
        return CopyValueSpecAs<DescIntValueSpec>(s);
    case FLOAT:
        return CopyValueSpecAs<DescFloatValueSpec>(s);
    case DOUBLE:
        return CopyValueSpecAs<DescDoubleValueSpec>(s);
    case STRING:
        return CopyValueSpecAs<DescStringValueSpec>(s);
    case P_ENTITY:
        return CopyValueSpecAs<DescEntityValueSpec>(s);
    default:
        return nullptr;
    }
}

// Deletes s as its typed class, so that the domain is released too. When the value type is none of
// the five, s is left untouched and false tells the caller that it still exists.
bool DeleteDescValueSpec(DescValueSpec* s)
{
    switch (s->GetValueType()) {
    case INT:
        delete static_cast<DescIntValueSpec*>(s);
        return true;
    case FLOAT:
        delete static_cast<DescFloatValueSpec*>(s);
        return true;
    case DOUBLE:
        delete static_cast<DescDoubleValueSpec*>(s);
        return true;
    case STRING:
        delete static_cast<DescStringValueSpec*>(s);
        return true;
    case P_ENTITY:
        delete static_cast<DescEntityValueSpec*>(s);
        return true;
    default:
        return false;
    }
}
