/*
 * Validates periods and price arrays, computes the true range with its Wilder average, computes a
 * true range with a built-in finiteness check, and builds symmetric bands around a middle line.
 * The range average streams bars through RangeTerms, which a WilderChain drives: it gives each
 * bar's range, optionally stores it, and records in an InfWatch whether an infinity went out. That
 * record lets a sink that asks for it have infinities replaced by NaN after the pass. Lengths the
 * fast path cannot read go to internal::true_range and trend::rma instead.
 */
#include "indicators/volatility/common.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/trend/rma.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::volatility::detail {

Result<std::size_t> checked_period(std::uint32_t period) {
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  return static_cast<std::size_t>(period);
}

Check check_price_lengths(In highs, In lows, In closes) {
  return check_lengths({highs.size(), lows.size(), closes.size()});
}

Check check_prices_present(In highs, In lows, In closes) {
  // The length check runs first, so its error wins over the empty-input error.
  if (auto r = check_price_lengths(highs, lows, closes); !r) return r;
  if (highs.empty()) return std::unexpected(IndicatorError::invalid_input("Highs, lows, and closings arrays cannot be empty"));
  return {};
}

Check check_prices_finite(In highs, In lows, In closes) {
  for (In s : {highs, lows, closes})
    if (auto r = check_finite(s); !r) return r;
  return {};
}

namespace {

using utils::detail::D2;

using utils::detail::bar_range;

// The true ranges, computed on the way; each range is written only where
// there is storage for it.
struct RangeTerms {
  static constexpr double kStretchCost = 0.55;  // three reads and four comparisons a term
  const double *highs, *lows, *closes;
  double* range;
  utils::detail::InfWatch watch{};

  // Bar i reads the close of bar i - 1, so i must be at least 1; bar 0 is handled apart in
  // range_average.
  double at(std::size_t i) const { return bar_range(highs[i], lows[i], closes[i - 1]); }
  [[gnu::always_inline]] void prefetch_ahead(std::size_t i) const {
    internal::prefetch_ahead<3>(i, highs, lows, closes, range);
  }
  D2 at(std::size_t i0, std::size_t i1) const {
    using utils::detail::d2_gather;
    return bar_range(d2_gather(highs + i0, highs + i1), d2_gather(lows + i0, lows + i1),
                     d2_gather(closes + i0 - 1, closes + i1 - 1));
  }
  const double* block(std::size_t i, std::size_t m, double* buf) {
    using namespace utils::detail;
    // Without range storage, as for the average alone, the ranges go into the caller's scratch
    // buffer `buf`.
    double* const t = range ? range + i : buf;
    InfWatch w = watch;  // in registers: the ranges written could be the watch
    std::size_t k = 0;
    for (; k + 2 <= m; k += 2) {
      const D2 r = bar_range(d2_load(highs + i + k), d2_load(lows + i + k), d2_load(closes + i + k - 1));
      d2_store(t + k, r);
      w.see(r);
    }
    // An odd last term is done on its own, outside the two-lane loop.
    if (k < m) w.see(t[k] = bar_range(highs[i + k], lows[i + k], closes[i + k - 1]));
    watch = w;
    return t;
  }
  void averaged(const double* y, std::size_t m) {
    using namespace utils::detail;
    InfWatch w = watch;
    std::size_t k = 0;
    for (; k + 2 <= m; k += 2) w.see(d2_load(y + k));
    if (k < m) w.see(y[k]);
    watch = w;
  }
  void wrote(std::size_t i, double t, double y) {
    if (range) range[i] = t;
    // Both the range and the average are watched, so an infinity in either is reported.
    watch.see(utils::detail::d2(t, y));
  }
  void wrote(std::size_t i0, std::size_t i1, D2 t, D2 y) {
    if (range) utils::detail::d2_scatter(range + i0, range + i1, t);
    watch.see(t, y);
  }
};

// n = highs.size() > 0, lows and closes long enough, period > 0. True when
// an infinity was written.
bool range_average(In highs, In lows, In closes, std::size_t period, double* range, double* average) {
  const std::size_t n = highs.size();
  trend::detail::WilderChain<RangeTerms> chain{{highs.data(), lows.data(), closes.data(), range}, average,
                                               trend::detail::WilderWeights(period)};
  // The warm-up holds the running mean so far.
  const std::size_t head = period < n ? period : n;
  double sum = 0.0, y = 0.0;
  for (std::size_t i = 0; i < head; ++i) {
    const double r = i == 0 ? highs[0] - lows[0] : chain.terms.at(i);
    sum += r;
    y = sum / static_cast<double>(i + 1);
    average[i] = y;
    chain.terms.wrote(i, r, y);
  }
  // Series no longer than the period end with the warm-up.
  if (head < n) internal::run_side_by_side<8>(chain, y, head, n, internal::forgetting_steps(chain.w.share));
  return chain.terms.watch.seen();
}

// internal::true_range gives nothing for these lengths.
bool no_range(In highs, In lows, In closes) {
  const std::size_t n = highs.size();
  // Bar i reads closes[i - 1], so n - 1 closes are enough.
  return n == 0 || lows.size() < n || closes.size() + 1 < n;
}

}  // namespace

Series average_true_range(In highs, In lows, In closes, std::size_t period) {
  // A period of 0 and unusable lengths are left to the general path, whatever it gives for them.
  if (period == 0 || no_range(highs, lows, closes)) return trend::rma(internal::true_range(highs, lows, closes), period);
  Series average(highs.size());
  range_average(highs, lows, closes, period, nullptr, average.data());
  return average;
}

void true_range_and_average(In highs, In lows, In closes, std::size_t period, const SeriesSink& sink) {
  // Unusable lengths still make both pieces, empty, so the sink always receives two outputs.
  const std::size_t n = no_range(highs, lows, closes) ? 0 : highs.size();
  double* range = sink.make(n);
  double* average = sink.make(n);
  if (n == 0) return;
  if (range_average(highs, lows, closes, period, range, average) && sink.nan_for_inf) {
    utils::detail::nan_for_inf(range, n);
    utils::detail::nan_for_inf(average, n);
  }
}

Check checked_true_range(In highs, In lows, In closes, const SeriesSink& sink) {
  using namespace utils::detail;
  const std::size_t n = highs.size();
  double* range = sink.make(n);
  if (n == 0) return {};
  const double *h = highs.data(), *l = lows.data(), *c = closes.data();
  // x - x is 0 for a finite x and NaN otherwise, and a NaN stays in a sum.
  D2 odd = d2_splat((c[n - 1] - c[n - 1]) + (h[0] - h[0]) + (l[0] - l[0]));
  InfWatch watch{};
  range[0] = h[0] - l[0];
  watch.see(range[0]);
  bar_ranges(h, l, c, n, range, [&](D2 hi, D2 lo, D2 pc, D2 t) {
    watch.see(t);
    odd = odd + ((hi - hi) + (lo - lo) + (pc - pc));
  });
  // The error comes only after the whole pass, so `range` has already been written by then.
  if (d2_bits(d2_nan(odd)) != 0) return std::unexpected(IndicatorError::non_finite());
  if (sink.nan_for_inf && watch.seen()) nan_for_inf(range, n);
  return {};
}

void envelope(In middle, In offset, double k, Series& upper, Series& lower) {
  const std::size_t n = middle.size();
  // Positions skipped below keep this NaN.
  upper.assign(n, kNaN);
  lower.assign(n, kNaN);
  for (std::size_t i = 0; i < n; ++i) {
    // Only NaN is skipped; an infinite input gives infinite bands. With middle 10, offset 2 and k
    // 1.5 the bands are 13 and 7.
    if (std::isnan(middle[i]) || std::isnan(offset[i])) continue;
    upper[i] = middle[i] + k * offset[i];
    lower[i] = middle[i] - k * offset[i];
  }
}

}  // namespace velmoric::indicators::volatility::detail
