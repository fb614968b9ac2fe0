// Pivot, line-fit and swing-filter building blocks of the chart-pattern
// detectors. None of them fails.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns::helpers {

using Pivots = std::vector<std::size_t>;

// A bar is a pivot when it is strictly beyond each of the `lookaround` bars on
// either side. A NaN bar is never a pivot and a NaN neighbour never confirms
// one; equal neighbours disqualify. Lookaround 0 lists every non-NaN bar.
Pivots find_peaks(In values, std::size_t lookaround);
Pivots find_troughs(In values, std::size_t lookaround);

// Least squares over points given flat as x0, y0, x1, y1, ...: {slope,
// intercept}. Fewer than two points, or an odd count of numbers, give {0, 0}.
std::array<double, 2> linear_regression(In points);

struct LineFit {
  std::array<double, 2> coefficients{0.0, 0.0};  // slope, intercept
  double mean = kNaN;                             // mean of the fitted values

  double slope() const { return coefficients[0]; }
  double at(double x) const { return coefficients[0] * x + coefficients[1]; }
};

// Line through (index, values[index]) for every index, in the order given.
// Every index must be below values.size().
LineFit fit_line(std::span<const std::size_t> indices, In values);

// Holds the last swing value until a bar moves at least `deviation` (a
// fraction) away from it.
Series zig_zag_filter(In values, double deviation);

// y = a x^2 + b x + c by least squares over flat (x, y) points: {a, b, c};
// fewer than three points or a singular system give {0, 0, 0}.
std::array<double, 3> fit_quadratic(In points);

}  // namespace velmoric::indicators::patterns::helpers
