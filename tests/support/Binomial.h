// Exact binomial tails, for odds checked over many draws with a bound on failing by chance.
#pragma once

#include <vector>

namespace tests {

// P(X <= k) and P(X >= k) for X ~ Binomial(n, p).
double binomialAtMost(int n, double p, int k);
double binomialAtLeast(int n, double p, int k);

// Whether counts (of n draws) fit the chances: no count lies in a tail of its binomial whose
// probability is at most falseAlarm / (2 x kinds). By the union bound over both tails of every
// kind, counts drawn with these chances fail at most falseAlarm of the time.
bool countsFitChances(const std::vector<int>& counts, const std::vector<double>& chances, double falseAlarm);

} // namespace tests
