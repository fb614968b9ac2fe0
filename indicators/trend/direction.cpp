#include "indicators/trend/direction.hpp"

#include <cmath>
#include <deque>
#include <functional>
#include <string>

#include "indicators/internal/primitives.hpp"
#include "indicators/trend/typical_price.hpp"

namespace velmoric::indicators::trend {

namespace {

// True range of bar i >= 1; fmax passes over a NaN term in favour of the others.
double bar_range(In highs, In lows, In closes, std::size_t i) {
  const double pc = closes[i - 1];
  return std::fmax(std::fmax(highs[i] - lows[i], std::fabs(highs[i] - pc)), std::fabs(lows[i] - pc));
}

// 100 (period - bars since the window's extreme) / period over the last
// period + 1 bars. Of equal extremes the latest counts; NaN values are passed
// over, and a window of NaN only gives NaN.
template <class AtLeastAsExtreme>
Series aroon_line(In values, std::size_t period) {
  const std::size_t n = values.size();
  const double p = static_cast<double>(period);
  Series out(n, kNaN);
  std::deque<std::size_t> candidates;  // indices whose values fall away from the front
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isnan(values[i])) {
      while (!candidates.empty() && AtLeastAsExtreme{}(values[i], values[candidates.back()])) candidates.pop_back();
      candidates.push_back(i);
    }
    if (i >= period)
      while (!candidates.empty() && candidates.front() < i - period) candidates.pop_front();
    if (!candidates.empty()) out[i] = (p - static_cast<double>(i - candidates.front())) / p * 100.0;
  }
  return out;
}

}  // namespace

Result<Series> absolute_price_oscillator(In values, std::optional<std::uint32_t> fast, std::optional<std::uint32_t> slow) {
  const std::size_t f = fast.value_or(14), s = slow.value_or(30);
  if (f == 0 || s == 0) return std::unexpected(IndicatorError::invalid_period(0));
  Series out = internal::ema(values, f);
  const Series slow_line = internal::ema(values, s);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::isnan(slow_line[i]) ? kNaN : out[i] - slow_line[i];
  return out;
}

Result<ADXResult> adx(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(14);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = highs.size();
  if (n <= p)
    return std::unexpected(IndicatorError::invalid_input("Not enough data points. Need at least " + std::to_string(p + 1) +
                                                         ", got " + std::to_string(n)));
  Series tr(n), plus_dm(n, 0.0), minus_dm(n, 0.0);
  tr[0] = highs[0] - lows[0];
  for (std::size_t i = 1; i < n; ++i) {
    tr[i] = bar_range(highs, lows, closes, i);
    const double up = highs[i] - highs[i - 1], down = lows[i - 1] - lows[i];
    if (up > 0.0 && up > down) plus_dm[i] = up;
    if (down > up && down > 0.0) minus_dm[i] = down;
  }
  const Series tr_s = rma(tr, p), plus_s = rma(plus_dm, p), minus_s = rma(minus_dm, p);

  ADXResult r{Series(n, 0.0), Series(n, 0.0), {}};
  Series& dx = tr;  // the true range is no longer needed
  for (std::size_t i = 0; i < n; ++i) {
    if (tr_s[i] > 0.0) {
      r.plus_di[i] = plus_s[i] / tr_s[i] * 100.0;
      r.minus_di[i] = minus_s[i] / tr_s[i] * 100.0;
    }
    const double total = r.plus_di[i] + r.minus_di[i];
    dx[i] = total > 0.0 ? std::fabs(r.plus_di[i] - r.minus_di[i]) / total * 100.0 : 0.0;
  }
  r.adx = rma(dx, p);
  return r;
}

Series since(In values) {
  Series out(values.size());
  for (std::size_t i = 1; i < out.size(); ++i) out[i] = values[i] == values[i - 1] ? out[i - 1] + 1.0 : 0.0;
  return out;
}

Result<AroonResult> aroon(In highs, In lows, std::optional<std::uint32_t> period) {
  if (auto ok = check_lengths({highs.size(), lows.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(25);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  return AroonResult{aroon_line<std::greater_equal<double>>(highs, p), aroon_line<std::less_equal<double>>(lows, p)};
}

Result<Series> balance_of_power(In opens, In highs, In lows, In closes) {
  if (auto ok = check_lengths({opens.size(), highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  Series out(opens.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double range = highs[i] - lows[i];
    out[i] = std::fabs(range) > 1e-10 ? (closes[i] - opens[i]) / range : 0.0;
  }
  return out;
}

Result<Series> cci(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(20);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = highs.size();
  const Series tp = typical_price::unchecked(highs, lows, closes);
  const Series mean = internal::sma(tp, p);
  Series out(n, kNaN);
  // The mean deviation is taken from each window's own mean, so it is
  // summed afresh per window.
  for (std::size_t i = p - 1; i < n; ++i) {
    if (std::isnan(mean[i])) continue;
    double deviation = 0.0;
    for (std::size_t j = 0; j < p; ++j) deviation += std::fabs(tp[i - j] - mean[i]);
    deviation /= static_cast<double>(p);
    out[i] = deviation == 0.0 ? 0.0 : (tp[i] - mean[i]) / (deviation * 0.015);
  }
  return out;
}

Result<VortexResult> vortex(In highs, In lows, In closes, std::optional<std::uint32_t> period) {
  if (highs.empty() || lows.empty() || closes.empty())
    return std::unexpected(IndicatorError::invalid_input("Arrays cannot be empty"));
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(14);
  const std::size_t n = highs.size();
  // The first bar has no previous bar to move from: no movement, and its
  // range alone as its true range.
  Series up(n, 0.0), down(n, 0.0), tr(n);
  tr[0] = highs[0] - lows[0];
  for (std::size_t i = 1; i < n; ++i) {
    up[i] = std::fabs(highs[i] - lows[i - 1]);
    down[i] = std::fabs(lows[i] - highs[i - 1]);
    tr[i] = bar_range(highs, lows, closes, i);
  }
  VortexResult r{internal::moving_sum(up, p), internal::moving_sum(down, p)};
  const Series range_sum = internal::moving_sum(tr, p);
  for (std::size_t i = 0; i < n; ++i) {
    const double st = range_sum[i];
    r.plus[i] = st != 0.0 ? r.plus[i] / st : 0.0;
    r.minus[i] = st != 0.0 ? r.minus[i] / st : 0.0;
  }
  return r;
}

}  // namespace velmoric::indicators::trend
