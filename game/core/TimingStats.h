// Early and late errors of taps, in seconds (late positive): their mean, their median and how
// far they spread. A run collects its taps for the result screen; the calibration its clicks.
#pragma once

#include <vector>

namespace melodrift {

class TimingStats {
public:
    void clear() { m_errors.clear(); }
    void add(double error) { m_errors.push_back(error); }
    int count() const { return static_cast<int>(m_errors.size()); }
    // 0 without errors.
    double mean() const;
    double median() const;
    // The spread as a standard deviation would give it for a steady hand, but measured from the
    // median absolute deviation, so a few stray taps cannot make it: 1.4826 × MAD.
    double spread() const;

private:
    std::vector<double> m_errors;
};

} // namespace melodrift
