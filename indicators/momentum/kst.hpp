#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"
#include "indicators/internal/generated_series.hpp"

namespace velmoric::indicators::momentum {

struct KSTIndicatorConfig {
  std::optional<std::uint32_t> roc1_period, roc2_period, roc3_period, roc4_period;
  std::optional<std::uint32_t> sma1_period, sma2_period, sma3_period, sma4_period, signal_period;
  static constexpr auto spec() {
    using R = KSTIndicatorConfig;
    return config::record<R>(
        "KSTConfig", "", config::field("roc1Period", &R::roc1_period, 10u),
        config::field("roc2Period", &R::roc2_period, 15u), config::field("roc3Period", &R::roc3_period, 20u),
        config::field("roc4Period", &R::roc4_period, 30u), config::field("sma1Period", &R::sma1_period, 10u),
        config::field("sma2Period", &R::sma2_period, 10u), config::field("sma3Period", &R::sma3_period, 10u),
        config::field("sma4Period", &R::sma4_period, 15u), config::field("signalPeriod", &R::signal_period, 9u));
  }
};

struct KSTResult {
  Series kst, signal;
  static constexpr auto fields() {
    return std::tuple{result_field("kst", &KSTResult::kst), result_field("signal", &KSTResult::signal)};
  }
};

// Rate of change in percent of the value `period` positions earlier, divided
// by that value's magnitude; NaN where the earlier value is 0 or NaN.
Series roc(In values, std::size_t period);

// Know sure thing: the sum, with equal weights, of four smoothed rates of
// change, and its simple-average signal line. Periods are not validated.
KSTResult kst(In closes, const std::optional<KSTIndicatorConfig>& config = std::nullopt);

namespace detail {

// The rate of change of `roc`'s definition at one position.
inline double roc_at(In values, std::size_t i, std::size_t period) {
  if (i < period) return kNaN;
  const double base = values[i - period];
  return base != 0.0 && !std::isnan(base) ? (values[i] - base) / std::fabs(base) * 100.0 : kNaN;
}

// The same for two periods at once, the divisions side by side.
inline indicators::detail::Pair roc_pair(In values, std::size_t i, std::size_t a, std::size_t b) {
  using indicators::detail::Pair;
  const double x = values[i];
  const double base_a = i >= a ? values[i - a] : kNaN, base_b = i >= b ? values[i - b] : kNaN;
  const Pair hundred = {100.0, 100.0};
  Pair r = Pair{x - base_a, x - base_b} / Pair{std::fabs(base_a), std::fabs(base_b)} * hundred;
  if (!(base_a != 0.0 && !std::isnan(base_a))) r[0] = kNaN;
  if (!(base_b != 0.0 && !std::isnan(base_b))) r[1] = kNaN;
  return r;
}

}  // namespace detail

// The same two lines a bar at a time, with no series held: sink(i, kst,
// signal) receives the values of kst() at each bar, from bar 0 on. The state
// stays in locals of one loop, the averages being those of internal::sma.
template <class Sink>
void for_each_kst(In closes, const std::optional<KSTIndicatorConfig>& config, Sink&& sink) {
  using indicators::detail::Pair;
  const KSTIndicatorConfig c = config::resolve(config);
  const std::size_t n = closes.size();
  const std::size_t roc[4] = {*c.roc1_period, *c.roc2_period, *c.roc3_period, *c.roc4_period};
  // A simple average of no bars or of more bars than there are is NaN
  // throughout.
  const auto length = [n](std::uint32_t p) { return p > n ? std::size_t{0} : std::size_t{p}; };
  const std::size_t sma[4] = {length(*c.sma1_period), length(*c.sma2_period), length(*c.sma3_period),
                              length(*c.sma4_period)};
  const std::size_t ring = std::max({std::size_t{1}, sma[0], sma[1], sma[2], sma[3]});
  const Pair divisor[2] = {Pair{static_cast<double>(sma[0]), static_cast<double>(sma[1])},
                           Pair{static_cast<double>(sma[2]), static_cast<double>(sma[3])}};
  const std::size_t signal_period = length(*c.signal_period);
  const double signal_divisor = static_cast<double>(signal_period);
  // The rates of change and the lines of the last bars, for the averages to
  // give back.
  std::vector<std::array<double, 4>> rocs(ring);
  std::vector<double> lines(std::max<std::size_t>(signal_period, 1));
  indicators::detail::RunningMeans low, high;  // rates 1 and 2, rates 3 and 4
  double signal_sum = 0.0;
  std::size_t signal_nans = 0, at = 0, line_at = 0;
  // A lane whose average has no bar to give back yet gives back +0, which
  // leaves its sum as it is.
  const auto leaving = [&](std::size_t i, int k) {
    return sma[k] > 0 && i >= sma[k] ? rocs[at >= sma[k] ? at - sma[k] : at + ring - sma[k]][k] : 0.0;
  };
  const auto mean = [&](std::size_t i, int k, double value) {
    return sma[k] == 0 || i + 1 < sma[k] ? kNaN : value;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Pair r01 = detail::roc_pair(closes, i, roc[0], roc[1]), r23 = detail::roc_pair(closes, i, roc[2], roc[3]);
    const std::array<double, 4> r = {r01[0], r01[1], r23[0], r23[1]};
    low.enter(Pair{r[0], r[1]});
    low.leave(Pair{leaving(i, 0), leaving(i, 1)});
    high.enter(Pair{r[2], r[3]});
    high.leave(Pair{leaving(i, 2), leaving(i, 3)});
    const Pair a = low.means(divisor[0]), b = high.means(divisor[1]);
    rocs[at] = r;
    at = at + 1 == ring ? 0 : at + 1;
    const double line = ((mean(i, 0, a[0]) + mean(i, 1, a[1])) + mean(i, 2, b[0])) + mean(i, 3, b[1]);
    double signal = kNaN;
    if (signal_period > 0) {
      if (std::isnan(line)) ++signal_nans;
      else signal_sum += line;
      if (i >= signal_period) {
        const double gone = lines[line_at];
        if (std::isnan(gone)) --signal_nans;
        else signal_sum -= gone;
      }
      lines[line_at] = line;
      line_at = line_at + 1 == signal_period ? 0 : line_at + 1;
      if (i + 1 >= signal_period && signal_nans == 0) signal = signal_sum / signal_divisor;
    }
    sink(i, line, signal);
  }
}

}  // namespace velmoric::indicators::momentum
