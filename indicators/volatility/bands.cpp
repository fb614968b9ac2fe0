#include "indicators/volatility/bands.hpp"

#include <cmath>
#include <functional>
#include <limits>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/volatility/common.hpp"

namespace velmoric::indicators::volatility {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Extreme of the last min(i + 1, period) values, NaN skipped; `none` where
// the window holds nothing else.
template <class Better>
Series window_extreme(In values, std::size_t period, double none) {
  const std::size_t n = values.size();
  Series out(n);
  internal::ExtremeQueue<Better> queue(values, period);
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= period) queue.expire_before(i + 1 - period);
    if (!std::isnan(values[i])) queue.push(i);
    out[i] = queue.empty() ? none : queue.front();
  }
  return out;
}

Series window_max(In values, std::size_t period) { return window_extreme<std::greater<double>>(values, period, -kInf); }
Series window_min(In values, std::size_t period) { return window_extreme<std::less<double>>(values, period, kInf); }

}  // namespace

Result<BBResult> bollinger_bands(In values, const std::optional<BBConfig>& config) {
  auto period = detail::checked_period(config::get(config, &BBConfig::period));
  if (!period) return std::unexpected(period.error());
  if (auto r = check_finite(values); !r) return std::unexpected(r.error());
  BBResult out;
  const Series sd = internal::moving_std(values, *period);
  out.middle = internal::sma(values, *period);
  detail::envelope(out.middle, sd, config::get(config, &BBConfig::std_dev), out.upper, out.lower);
  return out;
}

Result<BollingerBandsWidthResult> bollinger_bands_width(BBResult bands, std::optional<std::uint32_t> period) {
  const std::size_t n = bands.upper.size();
  if (n == 0) return std::unexpected(IndicatorError::invalid_input("Bollinger bands result cannot be empty"));
  if (bands.middle.size() != n || bands.lower.size() != n)
    return std::unexpected(IndicatorError::invalid_input("Bollinger bands arrays must have the same length"));
  auto p = detail::checked_period(period.value_or(90));
  if (!p) return std::unexpected(p.error());
  BollingerBandsWidthResult out;
  out.width.assign(n, kNaN);
  for (std::size_t i = 0; i < n; ++i) {
    const double u = bands.upper[i], m = bands.middle[i], l = bands.lower[i];
    if (std::isnan(u) || std::isnan(m) || std::isnan(l)) continue;
    out.width[i] = m == 0.0 ? 0.0 : (u - l) / m;
  }
  // Bands with a warm-up would otherwise leave the whole average NaN.
  out.width_ema = internal::ema_from_first_value(out.width, *p);
  return out;
}

Result<BBResult> acceleration_bands(In highs, In lows, In closes, std::optional<std::uint32_t> period,
                                    std::optional<double> multiplier) {
  if (auto r = detail::check_prices_present(highs, lows, closes); !r) return std::unexpected(r.error());
  auto p = detail::checked_period(period.value_or(20));
  if (!p) return std::unexpected(p.error());
  const double m = multiplier.value_or(4.0);
  const std::size_t n = highs.size();
  Series raw_upper(n), raw_lower(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double sum = highs[i] + lows[i];
    const double r = std::fabs(sum) > 1e-10 ? (highs[i] - lows[i]) / sum : 0.0;
    raw_upper[i] = highs[i] * (1.0 + m * r);
    raw_lower[i] = lows[i] * (1.0 - m * r);
  }
  return BBResult{internal::sma(raw_upper, *p), internal::sma(closes, *p), internal::sma(raw_lower, *p)};
}

Result<BBResult> keltner_channel(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  if (auto r = detail::check_price_lengths(highs, lows, closes); !r) return std::unexpected(r.error());
  auto p = detail::checked_period(period.value_or(20));
  if (!p) return std::unexpected(p.error());
  BBResult out;
  const Series atr = detail::average_true_range(highs, lows, closes, *p);
  out.middle = internal::ema(closes, *p);
  detail::envelope(out.middle, atr, 2.0, out.upper, out.lower);
  return out;
}

Result<BBResult> donchian_channel(In values, std::optional<std::uint32_t> period) {
  if (values.empty()) return std::unexpected(IndicatorError::invalid_input("Closings array cannot be empty"));
  auto p = detail::checked_period(period.value_or(4));
  if (!p) return std::unexpected(p.error());
  if (auto r = check_finite(values); !r) return std::unexpected(r.error());
  BBResult out{window_max(values, *p), Series(values.size()), window_min(values, *p)};
  for (std::size_t i = 0; i < values.size(); ++i) out.middle[i] = (out.upper[i] + out.lower[i]) * 0.5;
  return out;
}

Result<ChandelierExitResult> chandelier_exit(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  if (auto r = detail::check_prices_present(highs, lows, closes); !r) return std::unexpected(r.error());
  auto p = detail::checked_period(period.value_or(22));
  if (!p) return std::unexpected(p.error());
  const std::size_t n = highs.size();
  const Series atr = detail::average_true_range(highs, lows, closes, *p);
  const Series hh = window_max(highs, *p), ll = window_min(lows, *p);
  ChandelierExitResult out{Series(n, kNaN), Series(n, kNaN)};
  for (std::size_t i = 0; i < n; ++i) {
    const double offset = 3.0 * atr[i];
    if (std::isnan(offset)) continue;
    if (!std::isnan(hh[i])) out.long_[i] = hh[i] - offset;
    if (!std::isnan(ll[i])) out.short_[i] = ll[i] + offset;
  }
  return out;
}

}  // namespace velmoric::indicators::volatility
