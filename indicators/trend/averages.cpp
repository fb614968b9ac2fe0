#include "indicators/trend/averages.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/trend/running_sums.hpp"

namespace velmoric::indicators::trend {

namespace {

using Pair = double __attribute__((vector_size(16)));

// Window sums of finite values by exact arithmetic: every value splits into a
// multiple of a power of two `grid`, coarse enough that each sum of those
// multiples the window needs is exact, and a remainder below grid / 2, whose
// sums are plain but carry errors far below the ulp of any window sum. So no
// rounding error survives a value's stay in the window, as with compensated
// sums, at the cost of plain ones.
struct GridSplit {
  double grid = 0.0, shift = 0.0;
  // A grid for sums of up to `terms` magnitudes of at most `magnitude`; false
  // when the values are too large or too small for one.
  bool fit(double magnitude, double terms) {
    const double bound = 2.0 * (magnitude + 1e-300) * terms;
    if (!(bound < 0x1p1000) || !(bound > 0x1p-900)) return false;
    int e = 0;
    std::frexp(bound, &e);
    grid = std::ldexp(1.0, e - 51);
    shift = 1.5 * 0x1p52 * grid;
    return true;
  }
  // {the multiple of grid nearest x, the remainder}
  Pair operator()(double x) const {
    const double high = (x + shift) - shift;
    return Pair{high, x - high};
  }
};

void wma_compensated(In values, std::size_t period, double* o) {
  const std::size_t n = values.size();
  const double divisor = static_cast<double>(detail::Wide{period} * (period + 1) / 2);
  const double p = static_cast<double>(period);
  // Moving one bar on lowers every weight by one (dropping the leaving value)
  // and brings the entering value in at weight p: W' = W - S + p x.
  detail::CompensatedSum sum, weighted;
  detail::NonFiniteTally tally;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = tally.enter(values[i]);
    detail::add_sum(weighted, sum, -1.0);
    detail::add_product(weighted, p, x);
    sum.add(x);
    if (i >= period) sum.add(-tally.leave(values[i - period]));
    o[i] = i + 1 >= period ? tally.resolve(weighted.value()) / divisor : kNaN;
  }
}

// The weighted average's steady steps over [i, end), every window full.
[[gnu::noinline]] Pair* wma_steady(const double* v, std::size_t i, std::size_t end, double shift, double pd,
                                   double divisor, Pair& w, Pair& s, Pair* first, Pair* last, Pair* slot, double* o) {
  const Pair p = {pd, pd};
  Pair ws = w, ss = s;
  for (; i < end; ++i) {
    const double high = (v[i] + shift) - shift;
    const Pair x = {high, v[i] - high};
    ws += p * x - ss;
    ss += x - *slot;
    *slot = x;
    if (++slot == last) slot = first;
    o[i] = (ws[0] + ws[1]) / divisor;
  }
  w = ws;
  s = ss;
  return slot;
}

// The weighted average of finite values on a grid that coarsens as larger
// values come: each stretch's largest magnitude is read first (while the
// stretch is fetched), and a stretch beyond the grid's reach moves the window
// to a coarser grid, summed afresh. False, with out unspecified, when a
// value is not finite or too large for any grid.
bool wma_split(In values, std::size_t period, double* o) {
  const std::size_t n = values.size();
  const double* v = values.data();
  const double divisor = static_cast<double>(period * (period + 1) / 2);
  const double pd = static_cast<double>(period);
  const double terms = pd * (pd + 1.0) / 2.0 + 2.0 * pd;
  const Pair p = {pd, pd};
  // W' = W + (p x - S), S' = S + x - leaving, on both parts at once; the
  // window's parts wait in a ring for their turn to leave.
  std::vector<Pair> ring(period);
  Pair* const first = ring.data();
  Pair* const last = first + period;
  Pair* slot = first;
  Pair w = {0.0, 0.0}, s = {0.0, 0.0};
  GridSplit split;
  double reach = -1.0;  // the largest magnitude the grid holds
  constexpr std::size_t kStretch = 2048;
  for (std::size_t i = 0; i < n;) {
    const std::size_t end = std::min(n, i + kStretch);
    const double magnitude = internal::finite_magnitude(values.subspan(i, end - i));
    if (std::isnan(magnitude)) return false;
    if (magnitude > reach) {
      reach = std::max(2.0 * magnitude, 2.0 * reach);
      if (!split.fit(reach, terms)) return false;
      // The window before i, summed afresh on the new grid: the newest value
      // weighs period, and the ring's slot order is kept.
      w = s = Pair{0.0, 0.0};
      const std::size_t from = i > period ? i - period : 0;
      for (std::size_t j = from; j < i; ++j) {
        const Pair x = split(v[j]);
        const double weight = pd - static_cast<double>(i - 1 - j);
        w += Pair{weight, weight} * x;
        s += x;
        first[j % period] = x;
      }
    }
    for (; i < end && i < period; ++i) {
      const Pair x = split(v[i]);
      w += p * x - s;
      s += x;
      *slot = x;
      if (++slot == last) slot = first;
      o[i] = i + 1 == period ? (w[0] + w[1]) / divisor : kNaN;
    }
    slot = wma_steady(v, i, end, split.shift, pd, divisor, w, s, first, last, slot, o);
    i = end;
  }
  return true;
}

}  // namespace

void wma_into(In values, std::size_t period, std::span<double> out) {
  const std::size_t n = values.size();
  if (period == 0 || period > n) {
    std::fill(out.begin(), out.end(), kNaN);
    return;
  }
  if (period >= (std::size_t{1} << 20) || !wma_split(values, period, out.data()))
    wma_compensated(values, period, out.data());
}

Series wma(In values, std::size_t period) {
  Series out(values.size());
  wma_into(values, period, out);
  return out;
}

Result<void> wma(In values, std::size_t period, std::span<double> out) {
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = values.size();
  if (period > n || period >= (std::size_t{1} << 20) || !wma_split(values, period, out.data())) {
    if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
    wma_into(values, period, out);
  }
  return {};
}

Result<Series> hma(In values, std::optional<std::uint32_t> period) {
  const std::size_t p = period.value_or(16);
  // A period of 1 has no half period; both are reported as a zero period.
  if (p <= 1) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(p)));
  Series raw = wma(values, p / 2);
  const Series full = wma(values, p);
  for (std::size_t i = 0; i < raw.size(); ++i)
    raw[i] = std::isnan(raw[i]) || std::isnan(full[i]) ? kNaN : 2.0 * raw[i] - full[i];
  return wma(raw, root);
}

Result<Series> alma(In values, const std::optional<ALMAConfig>& config) {
  const std::size_t period = config::get(config, &ALMAConfig::period);
  const double offset = config::get(config, &ALMAConfig::offset);
  const double sigma = config::get(config, &ALMAConfig::sigma);
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size();
  Series out(n, kNaN);
  if (n < period) return out;

  const double peak = offset * static_cast<double>(period - 1);
  const double width = static_cast<double>(period) / sigma;
  std::vector<double> weights(period);
  double total = 0.0;
  for (std::size_t k = 0; k < period; ++k) {
    const double d = static_cast<double>(k) - peak;
    weights[k] = std::exp(-(d * d) / (2.0 * width * width));
    total += weights[k];
  }
  for (double& w : weights) w /= total;
  for (std::size_t i = period - 1; i < n; ++i) {
    const double* window = values.data() + (i + 1 - period);
    double acc = 0.0;
    for (std::size_t k = 0; k < period; ++k) acc += weights[k] * window[k];
    out[i] = acc;
  }
  return out;
}

Series kaufman_efficiency_ratio(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period == 0) return Series(n, 0.0);
  Series out(n, kNaN);
  if (n <= period) return out;
  // The path is a running sum of the window's one-step moves. Counting the
  // moves that are not 0 tells exactly when the path is 0, and lets the sum
  // restart clean there.
  const auto move = [&](std::size_t j) { return std::fabs(values[j] - values[j - 1]); };
  detail::CompensatedSum path;
  detail::NonFiniteTally tally;
  std::size_t moving = 0;
  for (std::size_t j = 1; j < n; ++j) {
    const double entering = move(j);
    path.add(tally.enter(entering));
    if (entering != 0.0) ++moving;
    if (j > period) {
      const double leaving = move(j - period);
      path.add(-tally.leave(leaving));
      if (leaving != 0.0) --moving;
    }
    if (j < period) continue;
    if (moving == 0) {
      path = {};
      out[j] = 0.0;
    } else {
      out[j] = std::fabs(values[j] - values[j - period]) / tally.resolve(path.value());
    }
  }
  return out;
}

namespace {

// The efficiency ratio and the average in one pass over finite values, the
// path's window sum on a grid as the weighted average's: no rounding error
// of a large move outlives its stay in the window.
void kama_split(In values, std::size_t period, double fast_sc, double slow_sc, const GridSplit& split, double* o) {
  const std::size_t n = values.size();
  const double* v = values.data();
  const auto move = [&](std::size_t j) { return std::fabs(v[j] - v[j - 1]); };
  // The window's moves on the grid wait in a ring for their turn to leave.
  std::vector<Pair> ring(period);
  Pair path = {0.0, 0.0};
  std::size_t moving = 0;
  for (std::size_t j = 1; j <= period; ++j) {
    const double m = move(j);
    ring[j - 1] = split(m);
    path += ring[j - 1];
    moving += m != 0.0;
  }
  double seed = 0.0;
  for (std::size_t j = 1; j <= period; ++j) seed += v[j];
  for (std::size_t i = 0; i < period; ++i) o[i] = kNaN;
  double y = seed / static_cast<double>(period);
  o[period] = y;
  const double span = fast_sc - slow_sc;
  const double shift = split.shift;
  Pair* slot = ring.data();
  Pair* const last = ring.data() + period;
  for (std::size_t i = period + 1; i < n; ++i) {
    const double entering = std::fabs(v[i] - v[i - 1]);
    const double high = (entering + shift) - shift;
    const Pair x = {high, entering - high};
    const Pair leaving = *slot;
    path += x - leaving;
    *slot = x;
    if (++slot == last) slot = ring.data();
    moving += (entering != 0.0) - (leaving[0] + leaving[1] != 0.0);
    // A path of no move is exactly 0, and starts again clean.
    double er = 0.0;
    if (moving == 0) path = Pair{0.0, 0.0};
    else er = std::fabs(v[i] - v[i - period]) / (path[0] + path[1]);
    double sc = er * span + slow_sc;
    sc *= sc;
    y = y + sc * (v[i] - y);
    o[i] = y;
  }
}

struct KamaParameters {
  std::size_t period;
  double fast_sc, slow_sc;
  double magnitude;
};

Result<KamaParameters> kama_parameters(In values, const std::optional<KAMAConfig>& config) {
  const std::size_t period = config::get(config, &KAMAConfig::period);
  const std::uint32_t fast = config::get(config, &KAMAConfig::fast);
  const std::uint32_t slow = config::get(config, &KAMAConfig::slow);
  if (period == 0 || fast == 0 || slow == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const double magnitude = internal::finite_magnitude(values);
  if (std::isnan(magnitude)) return std::unexpected(IndicatorError::non_finite());
  return KamaParameters{period, 2.0 / (static_cast<double>(fast) + 1.0), 2.0 / (static_cast<double>(slow) + 1.0),
                        magnitude};
}

void kama_run(In values, const KamaParameters& k, double* o) {
  const std::size_t n = values.size();
  if (k.period >= n) {
    std::fill(o, o + n, kNaN);
    return;
  }
  GridSplit split;
  // Moves are at most twice the largest magnitude; a window holds period + 1.
  if (k.period < (std::size_t{1} << 20) && split.fit(2.0 * k.magnitude, static_cast<double>(k.period) + 2.0)) {
    kama_split(values, k.period, k.fast_sc, k.slow_sc, split, o);
    return;
  }
  const Series er = kaufman_efficiency_ratio(values, k.period);
  double seed = 0.0;
  for (std::size_t j = 1; j <= k.period; ++j) seed += values[j];
  for (std::size_t i = 0; i < k.period; ++i) o[i] = kNaN;
  o[k.period] = seed / static_cast<double>(k.period);
  for (std::size_t i = k.period + 1; i < n; ++i) {
    double sc = er[i] * (k.fast_sc - k.slow_sc) + k.slow_sc;
    sc *= sc;
    o[i] = o[i - 1] + sc * (values[i] - o[i - 1]);
  }
}

}  // namespace

Result<void> kama(In values, const std::optional<KAMAConfig>& config, std::span<double> out) {
  auto k = kama_parameters(values, config);
  if (!k) return std::unexpected(k.error());
  kama_run(values, *k, out.data());
  return {};
}

Result<Series> kama(In values, const std::optional<KAMAConfig>& config) {
  auto k = kama_parameters(values, config);
  if (!k) return std::unexpected(k.error());
  Series out(values.size());
  kama_run(values, *k, out.data());
  return out;
}

Result<Series> vwma(In closes, In volumes, std::optional<std::uint32_t> period) {
  if (auto ok = check_lengths({closes.size(), volumes.size()}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_finite(closes); !ok) return std::unexpected(ok.error());
  if (auto ok = check_finite(volumes); !ok) return std::unexpected(ok.error());
  if (closes.empty()) return std::unexpected(IndicatorError::invalid_input("Arrays cannot be empty"));
  const std::size_t p = period.value_or(20);
  const std::size_t n = closes.size();
  Series pv(n);
  for (std::size_t i = 0; i < n; ++i) pv[i] = closes[i] * volumes[i];
  const Series num = internal::moving_sum(pv, p);
  Series out = internal::moving_sum(volumes, p);
  for (std::size_t i = 0; i < n; ++i) out[i] = out[i] != 0.0 ? num[i] / out[i] : 0.0;
  return out;
}

}  // namespace velmoric::indicators::trend
