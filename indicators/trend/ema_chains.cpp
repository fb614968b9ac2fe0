/*
 * Builds DEMA, TEMA, TRIX, the triangular average and the mass index by chaining moving averages
 * of one series. The first EMA stage runs on the input through internal::ema, and each later stage
 * smooths the stage before it with ema_from_first_value. The public averages and oscillators check
 * the period and the values through check_period_and_finite before any stage runs. mass_index
 * instead checks that the lengths match and that the EMA period is not zero.
 */
#include "indicators/trend/ema_chains.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::trend {

namespace {

using internal::ema_from_first_value;

// The third stage is what trix differences, so its NaN warm-up carries into trix's output.
Series triple_ema(In values, std::size_t period) {
  const Series e1 = internal::ema(values, period);
  const Series e2 = ema_from_first_value(e1, period);
  return ema_from_first_value(e2, period);
}

}  // namespace

// The period is checked before the values, so a zero period with non-finite values reports the
// period.
std::expected<void, IndicatorError> check_period_and_finite(In values, std::size_t period) {
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  return check_finite(values);
}

Result<Series> dema(In values, std::size_t period) {
  if (auto ok = check_period_and_finite(values, period); !ok) return std::unexpected(ok.error());
  Series e1 = internal::ema(values, period);
  const Series e2 = ema_from_first_value(e1, period);
  // 2 e1 - e2, written over e1 in place; for example e1 10 and e2 8 give 12.
  for (std::size_t i = 0; i < e1.size(); ++i) e1[i] = e1[i] * 2.0 - e2[i];
  return e1;
}

Result<Series> tema(In values, std::size_t period) {
  if (auto ok = check_period_and_finite(values, period); !ok) return std::unexpected(ok.error());
  const Series e1 = internal::ema(values, period);
  const Series e2 = ema_from_first_value(e1, period);
  Series e3 = ema_from_first_value(e2, period);
  // 3 e1 - 3 e2 + e3; for example e1 10, e2 9 and e3 8 give 30 - 27 + 8 = 11.
  for (std::size_t i = 0; i < e3.size(); ++i) e3[i] = (e1[i] * 3.0 - e2[i] * 3.0) + e3[i];
  return e3;
}

Result<Series> trix(In values, std::size_t period) {
  if (auto ok = check_period_and_finite(values, period); !ok) return std::unexpected(ok.error());
  const Series e3 = triple_ema(values, period);
  Series out(e3.size(), kNaN);
  // Each output needs the previous triple EMA, so out[0] stays NaN.
  for (std::size_t i = 1; i < e3.size(); ++i) {
    const double prev = e3[i - 1], cur = e3[i];
    if (std::isnan(prev) || std::isnan(cur)) continue;
    // For example prev 50 and cur 51 give 0.02.
    out[i] = prev == 0.0 ? 0.0 : (cur - prev) / prev;
  }
  return out;
}

Result<Series> tma(In values, std::size_t period) {
  if (auto ok = check_period_and_finite(values, period); !ok) return std::unexpected(ok.error());
  // The two lengths sum to period + 1: period 5 gives 3 and 3, period 4 gives 3 and 2.
  const std::size_t half = period / 2;
  return internal::sma(internal::sma(values, half + 1), period - half);
}

Result<Series> mass_index(In highs, In lows, std::size_t ema_period, std::size_t mi_period) {
  if (auto ok = check_lengths({highs.size(), lows.size()}); !ok) return std::unexpected(ok.error());
  if (ema_period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = highs.size();
  Series ratio(n);
  for (std::size_t i = 0; i < n; ++i) ratio[i] = highs[i] - lows[i];
  const Series e1 = internal::ema(ratio, ema_period);
  const Series e2 = ema_from_first_value(e1, ema_period);
  std::size_t first = n;
  for (std::size_t i = 0; i < n; ++i) {
    // ratio now holds e1 / e2 in place of the range; a zero e2 gives 0.0, and a NaN in either
    // stage stays NaN.
    ratio[i] = e2[i] == 0.0 ? 0.0 : e1[i] / e2[i];
    if (first == n && !std::isnan(ratio[i])) first = i;
  }
  Series out(n, kNaN);
  if (first == n) return out;
  // Starting at the first defined ratio keeps the leading NaNs out of every window; the sums are
  // copied back at their own offsets.
  const Series sums = internal::moving_sum(In(ratio).subspan(first), mi_period);
  std::copy(sums.begin(), sums.end(), out.begin() + static_cast<std::ptrdiff_t>(first));
  return out;
}

}  // namespace velmoric::indicators::trend
