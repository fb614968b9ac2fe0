#include "indicators/momentum/macd.hpp"

#include <algorithm>
#include <cmath>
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
  const double* closes;
  double *line, *signal, *histogram;
  double kf, keepf, ks, keeps, kg, keepg;

  State guess(std::size_t i) const { return {closes[i - 1], closes[i - 1], 0.0}; }
  void step(State& s, std::size_t i) const {
    const double x = closes[i];
    s.fast = s.fast * keepf + x * kf;
    s.slow = s.slow * keeps + x * ks;
    const double m = s.fast - s.slow;
    s.signal = s.signal * keepg + m * kg;
    const double h = m - s.signal;
    line[i] = m;
    signal[i] = s.signal;
    histogram[i] = h;
  }
};

struct Periods {
  std::size_t fast, slow, signal;
  double magnitude;  // of the largest close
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

bool fused(In closes, Periods p, const MACDSpans& out) {
  const std::size_t n = closes.size();
  const double* c = closes.data();
  double *line = out.macd.data(), *signal = out.signal.data(), *histogram = out.histogram.data();
  const std::size_t first = std::max(p.fast, p.slow) - 1;  // the line's first value
  if (first >= n) {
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
  if (std::isnan(f - s)) return composed(closes, p, out);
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
  // Averages of the closes stay within their magnitude, and differences and
  // seed sums within a few times the longest period of it: below this bound
  // nothing written can be an infinity.
  const double bound = p.magnitude * 4.0 * static_cast<double>(std::max({p.fast, p.slow, p.signal}));
  const bool may_overflow = !(bound < std::numeric_limits<double>::max());
  if (seeded >= n) return may_overflow;
  const double g = nan ? kNaN : sum / static_cast<double>(p.signal);
  signal[seeded] = g;
  histogram[seeded] = line[seeded] - g;
  MacdChain chain{c, line, signal, histogram, kf, 1.0 - kf, ks, 1.0 - ks, kg, 1.0 - kg};
  const std::size_t warm = internal::forgetting_steps(std::max(p.fast, p.slow)) + internal::forgetting_steps(p.signal);
  internal::run_side_by_side<3>(chain, MacdState{f, s, g}, seeded + 1, n, warm);
  return may_overflow;
}

Result<Periods> periods(In closes, const std::optional<MACDConfig>& config) {
  const MACDConfig c = config::resolve(config);
  for (std::uint32_t period : {*c.fast_period, *c.slow_period, *c.signal_period})
    if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const double magnitude = internal::finite_magnitude(closes);
  if (std::isnan(magnitude)) return std::unexpected(IndicatorError::non_finite());
  return Periods{*c.fast_period, *c.slow_period, *c.signal_period, magnitude};
}

}  // namespace

Result<bool> macd(In closes, const std::optional<MACDConfig>& config, const MACDSpans& out) {
  auto p = periods(closes, config);
  if (!p) return std::unexpected(p.error());
  return fused(closes, *p, out);
}

Result<MACDResult> macd(In closes, const std::optional<MACDConfig>& config) {
  auto p = periods(closes, config);
  if (!p) return std::unexpected(p.error());
  const std::size_t n = closes.size();
  MACDResult out{Series(n), Series(n), Series(n)};
  fused(closes, *p, MACDSpans{out.macd, out.signal, out.histogram});
  return out;
}

}  // namespace velmoric::indicators::momentum
