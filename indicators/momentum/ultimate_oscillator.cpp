#include "indicators/momentum/ultimate_oscillator.hpp"

#include <cmath>

#include <algorithm>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/generated_series.hpp"

namespace velmoric::indicators::momentum {

Series ultimate_oscillator(In highs, In lows, In closes, const std::optional<UltimateOscillatorIndicatorConfig>& config) {
  using R = UltimateOscillatorIndicatorConfig;
  using detail::Pair;
  const std::size_t n = highs.size();
  if (n == 0 || lows.size() != n || closes.size() != n) return {};
  // Buying pressure and true range side by side. The first bar's own close
  // stands in for the missing previous close of the pressure; its range is
  // high - low.
  // The comparisons are selections without branches, the data deciding them
  // unpredictably.
  const auto bar = [&](std::size_t i) {
    using detail::larger_of;
    const double prev = closes[i == 0 ? 0 : i - 1], low = lows[i];
    // isnan(low) || prev < low ? prev : low
    const double lower = detail::smaller_of(prev, low);
    const double true_low = std::isnan(low) ? prev : lower;
    const double pressure = closes[i] - true_low;
    if (i == 0) return Pair{pressure, highs[0] - lows[0]};
    // Strict comparisons only, so a NaN difference is never chosen.
    const double h = highs[i], pc = closes[i - 1];
    const double up = larger_of(h - pc, 0.0);
    const double range = larger_of(h - low, up);
    const double down = larger_of(pc - low, 0.0);
    return Pair{pressure, larger_of(range, down)};
  };
  // The three averages of pressure over range, each from the two simple
  // averages of its period (a period of 0 or beyond the bars has none: NaN).
  // Three named locals rather than an array, so that the sums stay in
  // registers.
  struct Average {
    std::size_t period;
    Pair divisor;
    detail::RunningMeans means;
  };
  const auto average = [n](std::uint32_t period) {
    const std::size_t p = period > n ? 0 : period;
    return Average{p, Pair{static_cast<double>(p), static_cast<double>(p)}, {}};
  };
  Average first = average(config::get(config, &R::period1)), second = average(config::get(config, &R::period2)),
          third = average(config::get(config, &R::period3));
  // The bars still to leave a window, the last `ring` of them.
  const std::size_t ring = std::max({std::size_t{1}, first.period, second.period, third.period});
  std::vector<Pair> recent(ring);
  std::size_t at = 0;
  const auto ratio = [&](Average& a, std::size_t i, Pair x) {
    if (a.period == 0) return kNaN;
    a.means.enter(x);
    if (i >= a.period) a.means.leave(recent[at >= a.period ? at - a.period : at + ring - a.period]);
    if (i + 1 < a.period) return kNaN;
    const Pair m = a.means.means(a.divisor);
    return m[1] == 0.0 ? 0.0 : m[0] / m[1];
  };
  return detail::generate_series(n, [&](std::size_t i) {
    const Pair x = bar(i);
    const double r1 = ratio(first, i, x), r2 = ratio(second, i, x), r3 = ratio(third, i, x);
    recent[at] = x;
    at = at + 1 == ring ? 0 : at + 1;
    return ((r1 * 4.0 + r2 * 2.0) + r3) * 100.0 / 7.0;
  });
}

}  // namespace velmoric::indicators::momentum
