#include "indicators/patterns/helpers.hpp"

#include <cmath>

#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns::helpers {

namespace {

template <class Beyond>
Pivots find_pivots(In values, std::size_t lookaround, Beyond beyond) {
  const std::size_t n = values.size(), k = lookaround;
  Pivots out;
  if (k >= n || n - k <= k) return out;
  // Two pivots of one kind lie more than k bars apart.
  out.reserve((n - k) / (k + 1));
  for (std::size_t j = k; j < n - k;) {
    const double x = values[j];
    bool pivot = !std::isnan(x);
    for (std::size_t d = 1; pivot && d <= k; ++d)
      pivot = beyond(x, values[j - d]) && beyond(x, values[j + d]);
    if (pivot) {
      out.push_back(j);
      j += k + 1;
    } else {
      ++j;
    }
  }
  return out;
}

}  // namespace

Pivots find_peaks(In values, std::size_t lookaround) {
  return find_pivots(values, lookaround, [](double x, double neighbour) { return x > neighbour; });
}

Pivots find_troughs(In values, std::size_t lookaround) {
  return find_pivots(values, lookaround, [](double x, double neighbour) { return x < neighbour; });
}

std::array<double, 2> linear_regression(In points) {
  if (points.size() < 4 || points.size() % 2 != 0) return {0.0, 0.0};
  support::LineSums sums;
  for (std::size_t k = 0; k < points.size(); k += 2) sums.add(points[k], points[k + 1]);
  return sums.coefficients();
}

LineFit fit_line(std::span<const std::size_t> indices, In values) {
  support::LineSums sums;
  for (std::size_t index : indices) sums.add(static_cast<double>(index), values[index]);
  return sums.fit();
}

Series zig_zag_filter(In values, double deviation) {
  Series out(values.size());
  if (values.empty()) return out;
  out[0] = values[0];
  std::size_t pivot = 0;
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double change = std::fabs((values[i] - values[pivot]) / values[pivot]);
    if (change >= deviation) pivot = i;
    out[i] = values[pivot];
  }
  return out;
}

std::array<double, 3> fit_quadratic(In points) {
  support::QuadSums sums;
  for (std::size_t k = 0; k + 1 < points.size(); k += 2) sums.add(points[k], points[k + 1]);
  return sums.coefficients();
}

}  // namespace velmoric::indicators::patterns::helpers
