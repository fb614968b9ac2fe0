#include "indicators/patterns/helpers.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns::helpers {

namespace {

template <class Beyond>
Pivots find_pivots(In values, std::size_t lookaround, Beyond beyond) {
  const std::size_t n = values.size(), k = lookaround;
  Pivots out;
  if (k >= n || n - k <= k) return out;
  // Two pivots of one kind lie more than k bars apart, as each would have to
  // be beyond the other.
  out.reserve((n - k) / (k + 1));
  // Which bars are pivots follows no pattern a branch could learn, so each
  // block's bars are first tested side by side against their nearest
  // neighbours with no branch on the values; only the few bars left are
  // tested one by one against the farther ones. A NaN bar or neighbour fails
  // every comparison, so only lookaround 0 needs a test of its own.
  constexpr std::size_t kBlock = 256, kSideBySide = 2;
  const double* const v = values.data();
  const auto beyond_at = [&](std::size_t j, std::size_t d) { return beyond(v[j], v[j - d]) & beyond(v[j], v[j + d]); };
  for (std::size_t first = k; first < n - k; first += kBlock) {
    const std::size_t len = std::min(kBlock, n - k - first);
    bool pivot[kBlock];
    for (std::size_t t = 0; t < len; ++t) pivot[t] = !std::isnan(v[first + t]);
    for (std::size_t d = 1; d <= std::min(k, kSideBySide); ++d)
      for (std::size_t t = 0; t < len; ++t) pivot[t] = pivot[t] & beyond_at(first + t, d);
    // Every bar is written; the next one overwrites a bar that is not kept.
    std::size_t found[kBlock], count = 0;
    for (std::size_t t = 0; t < len; ++t) {
      found[count] = first + t;
      count += pivot[t];
    }
    std::size_t* const end = std::remove_if(found, found + count, [&](std::size_t j) {
      for (std::size_t d = kSideBySide + 1; d <= k; ++d)
        if (!beyond_at(j, d)) return true;
      return false;
    });
    out.insert(out.end(), found, end);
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
