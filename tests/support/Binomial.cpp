// Sums of binomial terms in log space: exact enough for the tails the odds checks need.
#include "tests/support/Binomial.h"

#include <cmath>

namespace tests {

namespace {

double term(int n, double p, int k)
{
    // At 0 or 1 one of the logarithms below is minus infinity, and zero times that is NaN, so the
    // certain outcomes are answered directly.
    if (p <= 0.0) return k == 0 ? 1.0 : 0.0;
    if (p >= 1.0) return k == n ? 1.0 : 0.0;
    // lgamma(n + 1) is ln n!, so large factorials never overflow: n = 4, k = 2 gives ln 24 - 2 ln
    // 2 = ln 6.
    const double logChoose = std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
    return std::exp(logChoose + k * std::log(p) + (n - k) * std::log1p(-p));
}

} // namespace

double binomialAtMost(int n, double p, int k)
{
    double sum = 0.0;
    for (int i = 0; i <= k && i <= n; ++i) sum += term(n, p, i);
    return sum;
}

double binomialAtLeast(int n, double p, int k)
{
    double sum = 0.0;
    for (int i = k < 0 ? 0 : k; i <= n; ++i) sum += term(n, p, i);
    return sum;
}

bool countsFitChances(const std::vector<int>& counts, const std::vector<double>& chances, double falseAlarm)
{
    if (counts.size() != chances.size()) return false;
    int n = 0;
    for (int count : counts) n += count;
    // Two tails for each count share the allowance: 0.01 over 5 counts leaves 0.001 a tail.
    const double perTail = falseAlarm / (2.0 * static_cast<double>(counts.size()));
    for (size_t i = 0; i < counts.size(); ++i) {
        if (binomialAtMost(n, chances[i], counts[i]) <= perTail) return false;
        if (binomialAtLeast(n, chances[i], counts[i]) <= perTail) return false;
    }
    return true;
}

} // namespace tests
