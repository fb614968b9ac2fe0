#include "indicators/momentum/macd.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::momentum {

namespace {

struct MacdState {
  double fast, slow, signal;
};

// The three averages as one recurrence over the closes, each written as the
// separate averages and differences compute it.
struct MacdChain {
  using State = MacdState;
  static constexpr double kStretchCost = 0.75;
  const double* closes;
  double *line, *signal, *histogram;
  double kf, keepf, ks, keeps, kg, keepg;
  // The largest magnitude of the closes stepped through, as bits: the order
  // of non-negative doubles' bits is their order, and an infinity or NaN
  // lies above every number. Kept on the way, so that the closes are read
  // once instead of in a check of their own first.
  std::uint64_t top = 0;

  State guess(std::size_t i) const { return {closes[i - 1], closes[i - 1], 0.0}; }
  [[gnu::always_inline]] void advance(State& s, std::uint64_t& t, std::size_t i) const {
    if ((i & 7) == 0) internal::prefetch_ahead<1>(i, closes, line, signal, histogram);
    const double x = closes[i];
    t = std::max(t, std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63));
    s.fast = s.fast * keepf + x * kf;
    s.slow = s.slow * keeps + x * ks;
    const double m = s.fast - s.slow;
    s.signal = s.signal * keepg + m * kg;
    const double h = m - s.signal;
    line[i] = m;
    signal[i] = s.signal;
    histogram[i] = h;
  }
  void step(State& s, std::size_t i) { advance(s, top, i); }
  // The serial chain with its state in registers: the series written could
  // otherwise be s or the magnitude.
  void steps(State& s, std::size_t from, std::size_t to) {
    State y = s;
    std::uint64_t t = top;
    for (std::size_t i = from; i < to; ++i) advance(y, t, i);
    s = y;
    top = t;
  }
};

struct Periods {
  std::size_t fast, slow, signal;
};

// The seed of an exponential average: the running sum of its first window,
// NaN when a member is NaN.
double seed(const double* v, std::size_t period) {
  double sum = 0.0;
  bool nan = false;
  for (std::size_t i = 0; i < period; ++i) {
    if (std::isnan(v[i])) nan = true;
    else sum += v[i];
  }
  return nan ? kNaN : sum / static_cast<double>(period);
}

// The separate averages and differences, for a line whose first value is not
// a number, where the signal starts later.
bool composed(In closes, Periods p, const MACDSpans& out) {
  const Series line = internal::difference(internal::ema(closes, p.fast), internal::ema(closes, p.slow));
  const Series signal = internal::ema_from_first_value(line, p.signal);
  const Series histogram = internal::difference(line, signal);
  std::copy(line.begin(), line.end(), out.macd.begin());
  std::copy(signal.begin(), signal.end(), out.signal.begin());
  std::copy(histogram.begin(), histogram.end(), out.histogram.begin());
  return true;
}

// Averages of the closes stay within their magnitude, and differences and
// seed sums within a few times the longest period of it: below this bound
// nothing written can be an infinity.
bool may_overflow(Periods p, double magnitude) {
  const double bound = magnitude * 4.0 * static_cast<double>(std::max({p.fast, p.slow, p.signal}));
  return !(bound < std::numeric_limits<double>::max());
}

// Also gives the largest magnitude of the closes, NaN when one is not finite
// (then what was written is no result). True when an infinity may have been
// written.
bool fused(In closes, Periods p, const MACDSpans& out, double& magnitude) {
  const std::size_t n = closes.size();
  const double* c = closes.data();
  double *line = out.macd.data(), *signal = out.signal.data(), *histogram = out.histogram.data();
  const std::size_t first = std::max(p.fast, p.slow) - 1;  // the line's first value
  if (first >= n) {
    magnitude = internal::finite_magnitude(closes);
    std::fill(line, line + n, kNaN);
    std::fill(signal, signal + n, kNaN);
    std::fill(histogram, histogram + n, kNaN);
    return false;
  }
  const double kf = 2.0 / (static_cast<double>(p.fast) + 1.0), ks = 2.0 / (static_cast<double>(p.slow) + 1.0);
  const double kg = 2.0 / (static_cast<double>(p.signal) + 1.0);
  double f = seed(c, p.fast), s = seed(c, p.slow);
  for (std::size_t i = p.fast; i <= first; ++i) f = f * (1.0 - kf) + c[i] * kf;
  for (std::size_t i = p.slow; i <= first; ++i) s = s * (1.0 - ks) + c[i] * ks;
  if (std::isnan(f - s)) {
    magnitude = internal::finite_magnitude(closes);
    return std::isnan(magnitude) || composed(closes, p, out);
  }
  std::fill(line, line + first, kNaN);
  std::fill(signal, signal + first, kNaN);
  std::fill(histogram, histogram + first, kNaN);
  // The signal's seed window: the line's first `signal` values.
  const std::size_t seeded = p.signal - 1 < n - first ? first + p.signal - 1 : n;
  double sum = 0.0;
  bool nan = false;
  for (std::size_t i = first; i <= seeded && i < n; ++i) {
    if (i > first) {
      f = f * (1.0 - kf) + c[i] * kf;
      s = s * (1.0 - ks) + c[i] * ks;
    }
    const double m = f - s;
    line[i] = m;
    if (std::isnan(m)) nan = true;
    else sum += m;
    signal[i] = kNaN;
    histogram[i] = kNaN;
  }
  if (seeded >= n) {
    magnitude = internal::finite_magnitude(closes);
    return may_overflow(p, magnitude);
  }
  const double g = nan ? kNaN : sum / static_cast<double>(p.signal);
  signal[seeded] = g;
  histogram[seeded] = line[seeded] - g;
  MacdChain chain{c, line, signal, histogram, kf, 1.0 - kf, ks, 1.0 - ks, kg, 1.0 - kg};
  const std::size_t warm = internal::forgetting_steps(std::min(kf, ks)) + internal::forgetting_steps(kg);
  internal::run_side_by_side<3>(chain, MacdState{f, s, g}, seeded + 1, n, warm);
  const double head = internal::finite_magnitude(closes.first(seeded + 1));
  const double tail = std::bit_cast<double>(chain.top);
  magnitude = std::isnan(head) || !std::isfinite(tail) ? kNaN : std::max(head, tail);
  return may_overflow(p, magnitude);
}

Result<Periods> periods(In closes, const std::optional<MACDConfig>& config) {
  const MACDConfig c = config::resolve(config);
  for (std::uint32_t period : {*c.fast_period, *c.slow_period, *c.signal_period})
    if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  return Periods{*c.fast_period, *c.slow_period, *c.signal_period};
}

// The outputs, or the error of closes that are not all finite.
Result<bool> computed(In closes, const std::optional<MACDConfig>& config, const MACDSpans& out) {
  auto p = periods(closes, config);
  if (!p) return std::unexpected(p.error());
  double magnitude = 0.0;
  const bool infinite = fused(closes, *p, out, magnitude);
  if (std::isnan(magnitude)) return std::unexpected(IndicatorError::non_finite());
  return infinite;
}

}  // namespace

Result<bool> macd(In closes, const std::optional<MACDConfig>& config, const MACDSpans& out) {
  return computed(closes, config, out);
}

Result<MACDResult> macd(In closes, const std::optional<MACDConfig>& config) {
  const std::size_t n = closes.size();
  MACDResult out{Series(n), Series(n), Series(n)};
  auto r = computed(closes, config, MACDSpans{out.macd, out.signal, out.histogram});
  if (!r) return std::unexpected(r.error());
  return out;
}

}  // namespace velmoric::indicators::momentum
