/*
 * Computes Williams %R for each bar from the highest high and lowest low of the window ending at
 * it, writing into one piece of a series sink. The returning form runs the sink version into a
 * vector.
 */
#include "indicators/momentum/williams_r.hpp"

#include <cmath>

#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::momentum {

Result<void> williams_r_into(In highs, In lows, In closes, std::optional<std::uint32_t> period,
                             const SeriesSink& sink) {
  const std::size_t p = period.value_or(14);
  // A period of 0 is rejected before the lengths are checked, so it wins over a length mismatch.
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t n = highs.size();
  double* const out = sink.make(n);
  const double *const h = highs.data(), *const l = lows.data(), *const c = closes.data();
  const bool nan_for_inf = sink.nan_for_inf;
  // Turns a window's extremes into %R: a close at the high gives 0 and one at the low gives -100.
  // E.g. high 10, low 0 and close 7 give -30. Infinities become NaN only when the sink asks for
  // it.
  auto put = [=](std::size_t i, double hh, double ll) __attribute__((always_inline)) {
    const double range = hh - ll;
    const double r = (hh - c[i]) / range * -100.0;
    const double v = std::fabs(range) > 1e-10 ? r : 0.0;
    out[i] = nan_for_inf ? utils::detail::nan_for_inf(v) : v;
  };
  // A one-bar window is the bar itself, so the sliding maximum is not needed.
  if (p == 1) {
    for (std::size_t i = 0; i < n; ++i) put(i, h[i], l[i]);
    return {};
  }
  // The highest high and the lowest low of the window so far, taken as the
  // bar's own value where it equals them, and NaN where the bar's is.
  using namespace utils::detail;
  auto at = [=](std::size_t i) __attribute__((always_inline)) { return high_negated_low(h[i], l[i]); };
  window_max<PairMax>(n, p, at, [=](std::size_t i, D2 best) __attribute__((always_inline)) {
    const D2 e = d2_max(best, at(i));
    put(i, d2_lo(e), -d2_hi(e));
  });
  return {};
}

Result<Series> williams_r(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  Series out;
  // An error passes through unchanged; on success `out` holds the sink's only piece.
  if (auto r = williams_r_into(highs, lows, closes, period, vector_sink({&out})); !r) return std::unexpected(r.error());
  return out;
}

}  // namespace velmoric::indicators::momentum
