#include "indicators/volume/volume_profile.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/volume/window_sum.hpp"

namespace velmoric::indicators::volume {

namespace {

bool counts(double high, double low) { return low <= high; }  // false for a NaN bound

// One bar's share entering or leaving the running total of the bins.
struct Change {
  double weight;
  bool enters;
};

// The first bin whose volume beats every earlier one under Better, NaN
// volumes never beating anything; `start` is the bar to beat first.
template <class Better>
std::size_t first_best(const Series& volumes, double start, std::size_t none) {
  std::size_t at = none;
  double best = start;
  for (std::size_t k = 0; k < volumes.size(); ++k)
    if (!std::isnan(volumes[k]) && (std::isnan(best) || Better{}(volumes[k], best))) {
      best = volumes[k];
      at = k;
    }
  return at;
}

}  // namespace

std::expected<VolumeProfileResult, std::bad_alloc> volume_profile(In highs, In lows, In volumes, std::uint32_t bins) {
  const std::size_t n = highs.size();
  VolumeProfileResult out;
  if (n == 0 || !check_lengths({n, lows.size(), volumes.size()})) return out;
  constexpr double inf = std::numeric_limits<double>::infinity();
  double lo = inf, hi = -inf;
  for (std::size_t i = 0; i < n; ++i) {
    if (lows[i] < lo) lo = lows[i];
    if (highs[i] > hi) hi = highs[i];
  }
  if (hi - lo == 0.0) {
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      if (counts(highs[i], lows[i])) total += volumes[i];
    out.price_levels = {lo};
    out.volumes = {total};
    out.point_of_control = out.high_volume_node = out.low_volume_node = lo;
    return out;
  }
  if (bins == 0) return out;
  // Where each bin's changes begin among all the changes, bins + 1 entries.
  std::vector<std::size_t> starts;
  try {
    internal::require_allocatable(3 * static_cast<std::size_t>(bins) + 1);
    out.price_levels.resize(bins);
    out.volumes.resize(bins);
    starts.assign(static_cast<std::size_t>(bins) + 1, 0);
  } catch (const std::bad_alloc& e) {
    return std::unexpected(e);
  }
  const double step = (hi - lo) / bins;
  for (std::size_t k = 0; k < bins; ++k) out.price_levels[k] = static_cast<double>(k) * step + lo;

  // Saturating: below the range and NaN give the first bin, above it the last.
  const std::size_t last = bins - 1;
  const auto bin_of = [&](double x) -> std::size_t {
    const double q = std::floor((x - lo) / step);
    if (!(q > 0.0)) return 0;
    return q >= static_cast<double>(last) ? last : static_cast<std::size_t>(q);
  };
  // A bar's share enters at its low's bin and leaves after its high's, so
  // one sweep over the bins totals every bin without visiting a bar's span.
  // The changes are grouped by bin in bar order (a counting sort), the order
  // in which the running total meets them.
  const auto changes_of = [&](std::size_t i, auto&& f) {
    if (!counts(highs[i], lows[i])) return;
    const std::size_t a = bin_of(lows[i]), b = bin_of(highs[i]);
    const double weight = volumes[i] / static_cast<double>(b - a + 1);
    f(a, Change{weight, true});
    if (b < last) f(b + 1, Change{weight, false});
  };
  // starts[k] first counts and then ends bin k's changes; placing the bars
  // from the last back leaves it at the bin's beginning.
  for (std::size_t i = 0; i < n; ++i) changes_of(i, [&](std::size_t bin, const Change&) { ++starts[bin]; });
  for (std::size_t k = 1; k < bins; ++k) starts[k] += starts[k - 1];
  starts[bins] = starts[bins - 1];
  std::vector<Change> changes(starts[bins]);
  for (std::size_t i = n; i-- > 0;) changes_of(i, [&](std::size_t bin, const Change& c) { changes[--starts[bin]] = c; });
  detail::WindowSum active;
  for (std::size_t k = 0; k < bins; ++k) {
    for (std::size_t j = starts[k]; j < starts[k + 1]; ++j)
      changes[j].enters ? active.enter(changes[j].weight) : active.leave(changes[j].weight);
    out.volumes[k] = active.value();
  }

  const auto level = [&](std::size_t k) { return out.price_levels[k]; };
  out.high_volume_node = level(first_best<std::greater<double>>(out.volumes, kNaN, 0));
  out.low_volume_node = level(first_best<std::less<double>>(out.volumes, kNaN, 0));
  out.point_of_control = level(first_best<std::greater<double>>(out.volumes, 0.0, 0));
  return out;
}

}  // namespace velmoric::indicators::volume
