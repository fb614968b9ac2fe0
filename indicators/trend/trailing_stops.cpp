#include "indicators/trend/trailing_stops.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::trend {

Result<PSARResult> parabolic_sar(In highs, In lows, In closes, const std::optional<PSARConfig>& config) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const double step = config::get(config, &PSARConfig::step);
  const double max = config::get(config, &PSARConfig::max);
  const std::size_t n = highs.size();
  PSARResult r{std::vector<std::int32_t>(n), Series(n)};
  if (n == 0) return r;
  const auto capped = [max](double af) { return af > max ? max : af; };

  r.trends[0] = -1;
  r.psar_result[0] = highs[0];
  double ep = lows[0], af = capped(step);
  // fmax and fmin pass over a NaN operand.
  for (std::size_t i = 1; i < n; ++i) {
    const double prev_stop = r.psar_result[i - 1];
    const std::int32_t prev_trend = r.trends[i - 1];
    double stop = prev_stop - (prev_stop - ep) * af;
    if (prev_trend < 0) {
      stop = std::fmax(stop, highs[i - 1]);
      if (i >= 2) stop = std::fmax(stop, highs[i - 2]);
      if (highs[i] >= stop) stop = ep;
    } else {
      stop = std::fmin(stop, lows[i - 1]);
      if (i >= 2) stop = std::fmin(stop, lows[i - 2]);
      if (lows[i] <= stop) stop = ep;
    }
    r.psar_result[i] = stop;
    const std::int32_t trend = stop > closes[i] ? -1 : 1;
    r.trends[i] = trend;
    const double next_ep = trend < 0 ? std::fmin(lows[i], ep) : std::fmax(highs[i], ep);
    if (trend != prev_trend) af = capped(step);
    else if (!(next_ep == ep) && max > af) af = capped(af + step);
    ep = next_ep;
  }
  return r;
}

Result<SuperTrendResult> super_trend(In highs, In lows, In closes, std::optional<std::uint32_t> period,
                                     std::optional<double> multiplier) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(14);
  const double mult = multiplier.value_or(3.0);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = highs.size();
  SuperTrendResult r{Series(n, 0.0), std::vector<std::int32_t>(n, 0)};
  if (n < p) return r;

  const Series atr = rma(internal::true_range(highs, lows, closes), p);
  double upper = 0.0, lower = 0.0;
  for (std::size_t i = p - 1; i < n; ++i) {
    const double mid = (highs[i] + lows[i]) * 0.5;
    const double band = atr[i] * mult;
    const double basic_upper = mid + band, basic_lower = mid - band;
    double line = basic_upper;
    if (i == p - 1) {
      upper = basic_upper;
      lower = basic_lower;
    } else {
      const double pc = closes[i - 1];
      const double prev_upper = upper, prev_lower = lower;
      if (prev_upper > basic_upper || pc > prev_upper) upper = basic_upper;
      if (prev_lower < basic_lower || pc < prev_lower) lower = basic_lower;
      line = prev_upper >= pc ? upper : lower;
    }
    r.super_trend[i] = line;
    r.direction[i] = closes[i] > line ? 1 : -1;
  }
  return r;
}

}  // namespace velmoric::indicators::trend
