// Medians over a sorted copy: the lists are a few hundred taps at most.
#include "game/core/TimingStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace melodrift {

namespace {

// Takes its list by value, so sorting leaves the caller's errors in the order they were added.
double medianOf(std::vector<double> values)
{
    // Without this, half - 1 would wrap around below zero and read outside the list.
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 != 0 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

} // namespace

double TimingStats::mean() const
{
    if (m_errors.empty()) return 0.0;
    return std::accumulate(m_errors.begin(), m_errors.end(), 0.0) / static_cast<double>(m_errors.size());
}

double TimingStats::median() const { return medianOf(m_errors); }

double TimingStats::spread() const
{
    const double middle = median();
    std::vector<double> deviations;
    deviations.reserve(m_errors.size());
    for (const double error : m_errors) deviations.push_back(std::fabs(error - middle));
    // Errors 0.01, 0.02, 0.03 and 0.50 have the median 0.025; their deviations have the median
    // 0.01, so the spread is about 0.015 despite the stray tap.
    return 1.4826 * medianOf(std::move(deviations));
}

} // namespace melodrift
