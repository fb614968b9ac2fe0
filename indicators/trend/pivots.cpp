/*
 * Computes support and resistance levels from one period's high, low and close. The classic and
 * Fibonacci sets start from the mean of the three prices, the Camarilla set from the close, and
 * each adds multiples of the range.
 */
#include "indicators/trend/pivots.hpp"

namespace velmoric::indicators::trend {

namespace {
double classic_pivot(double high, double low, double close) { return (high + low + close) / 3.0; }
}  // namespace

PivotPointsResult pivot_points(double high, double low, double close) {
  const double p = classic_pivot(high, low, close);
  const double range = high - low;
  // For example high 12, low 8, close 10 give pivot 10, resistances 12, 14, 16 and supports 8, 6,
  // 4.
  return {p, 2.0 * p - low, p + range, high + 2.0 * (p - low), 2.0 * p - high, p - range, low - 2.0 * (high - p)};
}

FibonacciPivotPointsResult fibonacci_pivot_points(double high, double low, double close) {
  const double p = classic_pivot(high, low, close);
  const double r = high - low;
  return {p,           p + 0.382 * r, p + 0.618 * r, p + r,         p + 1.618 * r, p + 2.618 * r,
          p - 0.382 * r, p - 0.618 * r, p - r,         p - 1.618 * r, p - 2.618 * r};
}

PivotPointsResult camarilla_pivot_points(double high, double low, double close) {
  const double r = high - low;
  return {close, close + 0.0916 * r, close + 0.183 * r, close + 0.275 * r,
          close - 0.0916 * r, close - 0.183 * r, close - 0.275 * r};
}

}  // namespace velmoric::indicators::trend
