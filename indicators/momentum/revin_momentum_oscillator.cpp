/*
 * Scores each bar four ways from the closes, their averages, the smoothed true range and the RSI,
 * clamps each score to -100..100, and averages the scores present. One forward pass carries the
 * last baseline crossing and its direction, so bars are visited in order.
 */
#include "indicators/momentum/revin_momentum_oscillator.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/momentum/period_check.hpp"
#include "indicators/momentum/rsi.hpp"

namespace velmoric::indicators::momentum {

namespace {

double clamp100(double x) { return std::clamp(x, -100.0, 100.0); }

}  // namespace

Result<RevinMomentumOscillatorResult> revin_momentum_oscillator(
    In highs, In lows, In closes, const std::optional<RevinMomentumOscillatorConfig>& config) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  for (In side : {highs, lows, closes})
    if (auto ok = check_finite(side); !ok) return std::unexpected(ok.error());
  const RevinMomentumOscillatorConfig c = config::resolve(config);
  if (auto ok = check_periods({*c.period, *c.fast_period, *c.slow_period, *c.rsi_period}); !ok)
    return std::unexpected(ok.error());

  const std::size_t n = closes.size();
  const Series baseline = internal::ema(closes, *c.period);
  const Series fast = internal::ema(closes, *c.fast_period);
  const Series slow = internal::ema(closes, *c.slow_period);
  const Series atr = trend::rma(internal::true_range(highs, lows, closes), *c.period);
  const Series strength = rsi(closes, *c.rsi_period);

  RevinMomentumOscillatorResult out;
  for (Series* s : {&out.duration, &out.price_move, &out.separation, &out.level, &out.combined})
    *s = internal::nan_vec(n);
  // With period 20, a bar 10 bars past the last crossing scores 100 * 10 / 40 = 25, signed by its
  // side.
  const double scale = 2.0 * static_cast<double>(*c.period);
  bool crossed = false;
  std::size_t last_cross = 0;
  double direction = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double close = closes[i], base = baseline[i];
    // Bars still in the baseline's warm-up keep every output NaN, and crossing checks need the
    // previous baseline as well.
    if (std::isnan(base)) continue;
    if (i > 0 && !std::isnan(baseline[i - 1])) {
      const double pc = closes[i - 1], pb = baseline[i - 1];
      double cross = 0.0;
      if (pc > pb && close < base) cross = -1.0;
      else if (pc < pb && close > base) cross = 1.0;
      else if (pc == pb && close != base) cross = close > base ? 1.0 : -1.0;
      if (cross != 0.0) {
        crossed = true;
        last_cross = i;
        direction = cross;
      }
    }
    double sum = 0.0, terms = 0.0;
    const auto put = [&](Series& s, double v) {
      s[i] = v;
      if (!std::isnan(v)) {
        sum += v;
        terms += 1.0;
      }
    };
    double duration = 0.0;
    if (crossed) {
      // A close sitting on the baseline keeps the direction of the last crossing.
      const double side = close > base ? 1.0 : close < base ? -1.0 : direction;
      duration = side * std::min(100.0, 100.0 * static_cast<double>(i - last_cross) / scale);
    }
    put(out.duration, duration);
    put(out.price_move, atr[i] == 0.0 ? 0.0 : clamp100(10.0 * (close - base) / atr[i]));
    const double gap = fast[i] - slow[i];
    // With a zero range, the raw gap is clamped instead of divided.
    put(out.separation, std::isnan(gap) ? kNaN : atr[i] == 0.0 ? clamp100(gap) : clamp100(10.0 * gap / atr[i]));
    put(out.level, std::isnan(strength[i]) ? kNaN : clamp100(2.0 * (strength[i] - 50.0)));
    // Duration is always a number, so terms is at least 1.
    out.combined[i] = sum / terms;
  }
  return out;
}

}  // namespace velmoric::indicators::momentum
