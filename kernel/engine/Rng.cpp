#include "kernel/engine/Rng.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

const uint64_t kMask32 = 0xffffffffULL;

// Set-up of the last Poisson mean below 10 (Ahrens and Dieter's case B): the
// cumulative probabilities pp[0..l-1] of the values 1 to l, built on demand.
struct PoissonTableSetUp {
    double mu = -1.0; // mean of the table; -1 while none was built
    long l = 0;       // number of cumulative probabilities built
    long m = 0;       // max(1, (long)mu): where a large uniform starts its search
    double p = 0.0;   // probability of the value l
    double q = 0.0;   // cumulative probability up to l
    double p0 = 0.0;  // probability of 0
    double pp[35] = {};
};

// Set-up of the last Poisson mean of 10 or more (algorithm PD). The first part
// serves every draw, the second only the draws that reach step P; each keeps
// the mean it was computed for. The two regimes keep apart the values they
// share in the published program (its l, and its last mean), so that
// alternating means never read a table built for another mean.
struct PoissonPDSetUp {
    double mu = -1.0; // mean of s, d and l
    double s = 0.0;   // sqrt(mu)
    double d = 0.0;   // 6 mu^2
    long l = 0;       // (long)(mu - 1.1484): immediate acceptance from there
    double muHat = -1.0; // mean of the hat-function coefficients below
    double omega = 0.0, b1 = 0.0, b2 = 0.0, c = 0.0, c0 = 0.0, c1 = 0.0, c2 = 0.0, c3 = 0.0;
};

// Set-up of the last binomial parameters; the probability -1 and the number
// -1 mean no set-up.
struct BinomialSetUp {
    double psave = -1.0;
    int nsave = -1;
    double p = 0.0, q = 0.0, xnp = 0.0, qn = 0.0, r = 0.0, g = 0.0;
    double ffm = 0.0, fm = 0.0, xnpq = 0.0, p1 = 0.0, xm = 0.0, xl = 0.0, xr = 0.0, c = 0.0;
    double xll = 0.0, xlr = 0.0, p2 = 0.0, p3 = 0.0, p4 = 0.0;
    long m = 0;
};

PoissonTableSetUp gPoissonTable;
PoissonPDSetUp gPoissonPD;
BinomialSetUp gBinomial;
bool gZigTablesBuilt = false;

const double kFactorial[10] = {1.0, 1.0, 2.0, 6.0, 24.0, 120.0, 720.0, 5040.0, 40320.0, 362880.0};

} // namespace

long RNG::tm = 1234567;
uint32_t RNG::kn[128];
double RNG::wn[128];
double RNG::fn[128];
uint32_t RNG::ke[256];
double RNG::we[256];
double RNG::fe[256];

unsigned long ULONG32(long x)
{
    return static_cast<unsigned long>(x) & kMask32;
}

unsigned long ULONG32(double x)
{
    // A negative value goes through a signed integer: converting it straight
    // to an unsigned one has no defined result.
    uint64_t bits = x < 0.0 ? static_cast<uint64_t>(static_cast<int64_t>(x)) : static_cast<uint64_t>(x);
    return static_cast<unsigned long>(bits & kMask32);
}

long UL32toSL32(unsigned long x)
{
    return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(x & kMask32)));
}

RNG::RNG()
{
    init();
    zigset();
}

void RNG::init()
{
    uint64_t seed = ULONG32(static_cast<long>(time(nullptr)) + RNG::tm);
    z = seed;
    w = seed;
    jsr = seed;
    jcong = seed;
    RNG::tm += 123457;
}

// --- KISS ------------------------------------------------------------------------

uint64_t RNG::znew()
{
    z = (36969 * (z & 65535) + (z >> 16)) & kMask32;
    return z;
}

uint64_t RNG::wnew()
{
    w = (18000 * (w & 65535) + (w >> 16)) & kMask32;
    return w;
}

uint64_t RNG::MWC()
{
    uint64_t hi = znew();
    uint64_t lo = wnew();
    return ((hi << 16) + lo) & kMask32;
}

uint64_t RNG::SHR3()
{
    jsr ^= (jsr << 17) & kMask32;
    jsr ^= jsr >> 13;
    jsr ^= (jsr << 5) & kMask32;
    return jsr;
}

uint64_t RNG::CONG()
{
    jcong = (69069 * jcong + 1234567) & kMask32;
    return jcong;
}

uint32_t RNG::rand_int32()
{
    uint64_t mwc = MWC();
    uint64_t cong = CONG();
    uint64_t shr3 = SHR3();
    return static_cast<uint32_t>(((mwc ^ cong) + shr3) & kMask32);
}

uint64_t RNG::rand_int()
{
    uint64_t low = rand_int32();
    uint64_t high = rand_int32();
    return low | (high << 32);
}

double RNG::rand_open01()
{
    double u;
    do
        u = OpenUnitOf(rand_int());
    while (u >= 1.0);
    return u;
}

// --- ziggurat --------------------------------------------------------------------

void RNG::zigset()
{
    if (gZigTablesBuilt)
        return;
    gZigTablesBuilt = true;

    const double m1 = 2147483648.0, m2 = 4294967296.0;
    double dn = 3.442619855899, tn = dn, vn = 9.91256303526217e-3;
    double de = 7.697117470131487, te = de, ve = 3.949659822581572e-3;

    // Normal: 128 strips of equal area vn.
    double q = vn / exp(-0.5 * dn * dn);
    kn[0] = static_cast<uint32_t>((dn / q) * m1);
    kn[1] = 0;
    wn[0] = q / m1;
    wn[127] = dn / m1;
    fn[0] = 1.0;
    fn[127] = exp(-0.5 * dn * dn);
    for (int i = 126; i >= 1; i--) {
        dn = sqrt(-2.0 * log(vn / dn + exp(-0.5 * dn * dn)));
        kn[i + 1] = static_cast<uint32_t>((dn / tn) * m1);
        tn = dn;
        fn[i] = exp(-0.5 * dn * dn);
        wn[i] = dn / m1;
    }

    // Exponential: 256 strips of equal area ve.
    q = ve / exp(-de);
    ke[0] = static_cast<uint32_t>((de / q) * m2);
    ke[1] = 0;
    we[0] = q / m2;
    we[255] = de / m2;
    fe[0] = 1.0;
    fe[255] = exp(-de);
    for (int i = 254; i >= 1; i--) {
        de = -log(ve / de + exp(-de));
        ke[i + 1] = static_cast<uint32_t>((de / te) * m2);
        te = de;
        fe[i] = exp(-de);
        we[i] = de / m2;
    }
}

double RNG::RNOR()
{
    // Fast path: one draw, one comparison, one multiplication.
    int32_t hz = static_cast<int32_t>(rand_int32());
    uint32_t iz = static_cast<uint32_t>(hz) & 127;
    if (std::fabs(static_cast<double>(hz)) < kn[iz])
        return hz * wn[iz];
    return nfix(hz, iz);
}

double RNG::nfix(int32_t hz, uint32_t iz)
{
    const double r = 3.44262; // start of the right tail
    for (;;) {
        double x = hz * wn[iz];
        if (iz == 0) { // the base strip: sample the tail
            double y;
            do {
                x = -log(rand_open01()) * 0.2904764; // 0.2904764 is 1/r
                y = -log(rand_open01());
            } while (y + y < x * x);
            return hz > 0 ? r + x : -r - x;
        }
        // The wedge of strip iz.
        if (fn[iz] + rand_open01() * (fn[iz - 1] - fn[iz]) < exp(-0.5 * x * x))
            return x;
        hz = static_cast<int32_t>(rand_int32());
        iz = static_cast<uint32_t>(hz) & 127;
        if (std::fabs(static_cast<double>(hz)) < kn[iz])
            return hz * wn[iz];
    }
}

double RNG::REXP()
{
    uint32_t jz = rand_int32();
    uint32_t iz = jz & 255;
    if (jz < ke[iz])
        return jz * we[iz];
    return efix(jz, iz);
}

double RNG::efix(uint32_t jz, uint32_t iz)
{
    for (;;) {
        if (iz == 0)
            return 7.69711 - log(rand_open01());
        double x = jz * we[iz];
        if (fe[iz] + rand_open01() * (fe[iz - 1] - fe[iz]) < exp(-x))
            return x;
        jz = rand_int32();
        iz = jz & 255;
        if (jz < ke[iz])
            return jz * we[iz];
    }
}

// --- gamma -----------------------------------------------------------------------

double RNG::gamma(double alpha, double beta)
{
    // The shape-raising step below would recurse without end for a large
    // negative shape; a shape of 0 or less is degenerate at 0.
    if (!(alpha > 0.0))
        return 0.0;
    if (alpha < 1.0) {
        double u = rand_open01();
        return gamma(1.0 + alpha, beta) * pow(u, 1.0 / alpha);
    }
    double d = alpha - 1.0 / 3.0;
    double c = 1.0 / sqrt(9.0 * d);
    for (;;) {
        double x, v;
        do {
            x = RNOR();
            v = 1.0 + c * x;
        } while (v <= 0.0);
        v = v * v * v;
        double u = rand_open01();
        if (u < 1.0 - 0.0331 * x * x * x * x)
            return d * v / beta;
        if (log(u) < 0.5 * x * x + d * (1.0 - v + log(v)))
            return d * v / beta;
    }
}

// --- Poisson ---------------------------------------------------------------------

int RNG::poisson(double mu)
{
    if (!(mu > 0.0))
        return 0;

    if (mu < 10.0) {
        // Case B: inversion by table look-up.
        PoissonTableSetUp& t = gPoissonTable;
        if (mu != t.mu) {
            t.mu = mu;
            t.m = std::max(1L, static_cast<long>(mu));
            t.l = 0;
            t.p = exp(-mu);
            t.q = t.p0 = t.p;
        }
        for (;;) {
            double u = rand_open01(); // step U
            if (u <= t.p0)
                return 0;
            // Step T: compare with the table built so far (0.458 is pp(9) for mu = 10).
            if (t.l > 0) {
                long j = 1;
                if (u > 0.458)
                    j = std::min(t.l, t.m);
                for (long k = j; k <= t.l; k++)
                    if (u <= t.pp[k - 1])
                        return static_cast<int>(k);
                if (t.l == 35)
                    continue;
            }
            // Step C: new probabilities and their cumulatives.
            for (long k = t.l + 1; k <= 35; k++) {
                t.p = t.p * mu / static_cast<double>(k);
                t.q += t.p;
                t.pp[k - 1] = t.q;
                if (u <= t.q) {
                    t.l = k;
                    return static_cast<int>(k);
                }
            }
            t.l = 35;
        }
    }

    // Case A: algorithm PD.
    PoissonPDSetUp& a = gPoissonPD;
    const double a0 = -0.5, a1 = 0.3333333, a2 = -0.2500068, a3 = 0.2000118, a4 = -0.1661269,
                 a5 = 0.1421878, a6 = -0.1384794, a7 = 0.1250060;
    if (mu != a.mu) {
        a.mu = mu;
        a.s = sqrt(mu);
        a.d = 6.0 * mu * mu;
        // The Poisson probabilities exceed the discrete normal ones from
        // m(mu) on; l bounds m(mu) for every mu >= 10.
        a.l = static_cast<long>(mu - 1.1484);
    }
    const double s = a.s;

    // Step N: normal sample.
    double g = mu + s * RNOR();
    long k = 0;
    double u = 0.0;
    if (g >= 0.0) {
        k = static_cast<long>(g);
        // Step I: immediate acceptance when k is large enough.
        if (k >= a.l)
            return static_cast<int>(k);
        // Step S: squeeze acceptance.
        double difmuk = mu - static_cast<double>(k);
        u = rand_open01();
        if (a.d * u >= difmuk * difmuk * difmuk)
            return static_cast<int>(k);
    }

    // Step P: coefficients of the Hermite approximations to the discrete
    // normal probabilities; c = 0.1069/mu makes the hat function majorise.
    if (mu != a.muHat) {
        a.muHat = mu;
        a.omega = 0.3989423 / s;
        a.b1 = 4.166667e-2 / mu;
        a.b2 = 0.3 * a.b1 * a.b1;
        a.c3 = 0.1428571 * a.b1 * a.b2;
        a.c2 = a.b2 - 15.0 * a.c3;
        a.c1 = a.b1 - 6.0 * a.b2 + 45.0 * a.c3;
        a.c0 = 1.0 - a.b1 + 3.0 * a.b2 - 15.0 * a.c3;
        a.c = 0.1069 / mu;
    }

    // Step F: px, py, fx, fy for the value k.
    double px = 0.0, py = 0.0, fx = 0.0, fy = 0.0;
    auto stepF = [&](long value) {
        double fk = static_cast<double>(value);
        double difmuk = mu - fk;
        if (value < 10) {
            px = -mu;
            py = pow(mu, fk) / kFactorial[value];
        } else {
            double del = 8.333333e-2 / fk;
            del -= 4.8 * del * del * del;
            double v = difmuk / fk;
            if (std::fabs(v) <= 0.25)
                px = fk * v * v * (((((((a7 * v + a6) * v + a5) * v + a4) * v + a3) * v + a2) * v + a1) * v + a0) - del;
            else
                px = fk * log(1.0 + v) - difmuk - del;
            py = 0.3989423 / sqrt(fk);
        }
        double x = (0.5 - difmuk) / s;
        double xx = x * x;
        fx = -0.5 * xx;
        fy = a.omega * (((a.c3 * xx + a.c2) * xx + a.c1) * xx + a.c0);
    };

    if (g >= 0.0) {
        // Step Q: quotient acceptance.
        stepF(k);
        if (fy - u * fy <= py * exp(px - fx))
            return static_cast<int>(k);
    }

    for (;;) {
        // Step E: double exponential sample t from the Laplace hat; below
        // -0.6744 the Poisson probability is under the normal one.
        double e = REXP();
        u = rand_open01();
        u += u - 1.0;
        double t = 1.8 + (u < 0.0 ? -e : e);
        if (t <= -0.6744)
            continue;
        k = static_cast<long>(mu + s * t);
        stepF(k);
        // Step H: hat acceptance.
        if (a.c * std::fabs(u) <= py * exp(px + e) - fy * exp(fx + e))
            return static_cast<int>(k);
    }
}

// --- binomial ----------------------------------------------------------------------

int RNG::binomial(double pp, int n)
{
    if (n < 1)
        return 0;
    if (!(pp > 0.0))
        return 0;
    if (pp >= 1.0)
        return n;

    BinomialSetUp& b = gBinomial;
    if (pp != b.psave || n != b.nsave) {
        b.psave = pp;
        b.nsave = n;
        b.p = std::min(pp, 1.0 - pp);
        b.q = 1.0 - b.p;
        b.xnp = n * b.p;
        if (b.xnp < 30.0) {
            b.qn = pow(b.q, static_cast<double>(n));
            b.r = b.p / b.q;
            b.g = b.r * (n + 1);
        } else {
            b.ffm = b.xnp + b.p;
            b.m = static_cast<long>(b.ffm);
            b.fm = static_cast<double>(b.m);
            b.xnpq = b.xnp * b.q;
            b.p1 = static_cast<double>(static_cast<long>(2.195 * sqrt(b.xnpq) - 4.6 * b.q)) + 0.5;
            b.xm = b.fm + 0.5;
            b.xl = b.xm - b.p1;
            b.xr = b.xm + b.p1;
            b.c = 0.134 + 20.5 / (15.3 + b.fm);
            double al = (b.ffm - b.xl) / (b.ffm - b.xl * b.p);
            b.xll = al * (1.0 + 0.5 * al);
            al = (b.xr - b.ffm) / (b.xr * b.q);
            b.xlr = al * (1.0 + 0.5 * al);
            b.p2 = b.p1 * (1.0 + b.c + b.c);
            b.p3 = b.p2 + b.c / b.xll;
            b.p4 = b.p3 + b.c / b.xlr;
        }
    }

    long ix;
    if (b.xnp < 30.0) {
        // Inversion from (1 - p)^n, starting over past 110.
        bool accepted = false;
        do {
            ix = 0;
            double f = b.qn;
            double u = rand_open01();
            for (;;) {
                if (u < f) {
                    accepted = true;
                    break;
                }
                if (ix > 110)
                    break; // start over with a new uniform
                u -= f;
                ix += 1;
                f *= b.g / ix - b.r;
            }
        } while (!accepted);
    } else {
        // BTPE.
        const double p = b.p, q = b.q, xnpq = b.xnpq, fm = b.fm, xm = b.xm;
        const long m = b.m;
        for (;;) {
            double u = rand_open01() * b.p4;
            double v = rand_open01();
            if (u <= b.p1) { // triangular region: immediate acceptance
                ix = static_cast<long>(xm - b.p1 * v + u);
                break;
            }
            if (u <= b.p2) { // parallelogram region
                double x = b.xl + (u - b.p1) / b.c;
                v = v * b.c + 1.0 - std::fabs(xm - x) / b.p1;
                if (v > 1.0 || v <= 0.0)
                    continue;
                ix = static_cast<long>(x);
            } else if (u <= b.p3) { // left tail
                ix = static_cast<long>(b.xl + log(v) / b.xll);
                if (ix < 0)
                    continue;
                v *= (u - b.p2) * b.xll;
            } else { // right tail
                ix = static_cast<long>(b.xr - log(v) / b.xlr);
                if (ix > n)
                    continue;
                v *= (u - b.p3) * b.xlr;
            }

            long k = ix > m ? ix - m : m - ix;
            if (k <= 20 || k >= xnpq / 2 - 1) {
                // Explicit evaluation of f(ix) / f(m).
                double f = 1.0;
                double r = p / q;
                double g = (n + 1) * r;
                if (m < ix) {
                    for (long i = m + 1; i <= ix; i++)
                        f *= g / i - r;
                } else if (m > ix) {
                    for (long i = ix + 1; i <= m; i++)
                        f /= g / i - r;
                }
                if (v <= f)
                    break;
                continue;
            }

            // Squeeze with bounds on log f(ix), then Stirling's formula.
            double amaxp = k / xnpq * ((k * (k / 3.0 + 0.625) + 0.1666666666666) / xnpq + 0.5);
            double ynorm = -(static_cast<double>(k) * k / (2.0 * xnpq));
            double alv = log(v);
            if (alv < ynorm - amaxp)
                break;
            if (alv > ynorm + amaxp)
                continue;
            double x1 = ix + 1.0;
            double f1 = fm + 1.0;
            double z = n + 1.0 - fm;
            double w = n - ix + 1.0;
            double z2 = z * z, x2 = x1 * x1, f2 = f1 * f1, w2 = w * w;
            auto stirling = [](double a, double a2) {
                return (13860.0 - (462.0 - (132.0 - (99.0 - 140.0 / a2) / a2) / a2) / a2) / a / 166320.0;
            };
            double bound = xm * log(f1 / x1) + (n - m + 0.5) * log(z / w) + (ix - m) * log(w * p / (x1 * q)) +
                           stirling(f1, f2) + stirling(z, z2) + stirling(x1, x2) + stirling(w, w2);
            if (alv <= bound)
                break;
        }
    }
    if (b.psave > 0.5)
        ix = n - ix;
    return static_cast<int>(ix);
}

// --- multinomial ---------------------------------------------------------------------

void RNG::multinom(unsigned n, const double* weights, unsigned k, unsigned* counts)
{
    for (unsigned j = 0; j < k; j++)
        counts[j] = 0;
    if (k == 0 || n == 0)
        return;

    auto weight = [&](unsigned j) { return weights[j] > 0.0 ? weights[j] : 0.0; }; // NaN fails the test
    double s = 0.0;
    for (unsigned j = 0; j < k; j++)
        s += weight(j);
    if (s == 0.0)
        return;

    unsigned remaining = n;
    for (unsigned j = 0; j + 1 < k; j++) {
        double wj = weight(j);
        if (wj > 0.0) {
            // The conditional probability of category j among those left; the
            // last categories' share may round it slightly above 1.
            int drawn = binomial(wj / s, static_cast<int>(remaining));
            counts[j] = static_cast<unsigned>(drawn);
            remaining -= counts[j];
        }
        if (remaining == 0)
            return;
        s -= wj;
    }
    counts[k - 1] = remaining;
}

void RNG::multinom(unsigned n, const std::vector<double>& weights, std::vector<unsigned>& counts)
{
    counts.resize(weights.size());
    multinom(n, weights.data(), static_cast<unsigned>(weights.size()), counts.data());
}
