// Support and resistance levels of one period from its high, low and close.
#pragma once

#include <tuple>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::trend {

struct PivotPointsResult {
  double pivot, r1, r2, r3, s1, s2, s3;
  static constexpr auto fields() {
    using R = PivotPointsResult;
    return std::tuple{result_field("pivot", &R::pivot), result_field("r1", &R::r1), result_field("r2", &R::r2),
                      result_field("r3", &R::r3),       result_field("s1", &R::s1), result_field("s2", &R::s2),
                      result_field("s3", &R::s3)};
  }
};

struct FibonacciPivotPointsResult {
  double pivot, r1, r2, r3, r4, r5, s1, s2, s3, s4, s5;
  static constexpr auto fields() {
    using R = FibonacciPivotPointsResult;
    return std::tuple{result_field("pivot", &R::pivot), result_field("r1", &R::r1), result_field("r2", &R::r2),
                      result_field("r3", &R::r3),       result_field("r4", &R::r4), result_field("r5", &R::r5),
                      result_field("s1", &R::s1),       result_field("s2", &R::s2), result_field("s3", &R::s3),
                      result_field("s4", &R::s4),       result_field("s5", &R::s5)};
  }
};

// Nothing is checked: a high below the low mirrors the levels.
PivotPointsResult pivot_points(double high, double low, double close);
FibonacciPivotPointsResult fibonacci_pivot_points(double high, double low, double close);
// Levels around the close itself, at 0.0916, 0.183 and 0.275 of the range.
PivotPointsResult camarilla_pivot_points(double high, double low, double close);

}  // namespace velmoric::indicators::trend
