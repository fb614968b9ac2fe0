// What the trend strategies on levels, stops and directional movement share:
// the record of a period between two levels, the side of a line a value
// stands on, the direction of an ADX that rises through its threshold, and
// the length test of highs, lows and closes read by one index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"
#include "indicators/trend/direction.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/utils/signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::trend {

template <config::RecordName Name, config::RecordName Description>
struct PeriodLevelsConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> overbought;
  std::optional<double> oversold;

  static constexpr auto spec() {
    using R = PeriodLevelsConfig;
    return config::record<R>(Name.view(), Description.view(), config::field("period", &R::period, 14u),
                             config::field("overbought", &R::overbought, 70.0),
                             config::field("oversold", &R::oversold, 30.0));
  }
};

// A state, not a crossing: from `warmup` on, 1 while values[i] is above
// level(i), -1 while below, 0 when equal or either is NaN.
template <class Level>
Signals sides(signals::Line values, std::size_t warmup, Level level) {
  Signals out(values.size(), 0);
  for (std::size_t i = std::min(warmup, values.size()); i < values.size(); ++i) {
    const double v = values[i], at = level(i);
    out[i] = v > at ? 1 : v < at ? -1 : 0;
  }
  return out;
}

// Where the ADX rises through `threshold`: 1 when +DI leads, -1 when -DI
// leads, 0 when they are level; 0 on every other bar.
inline std::int8_t adx_rise_direction(const indicators::trend::ADXResult& r, std::size_t i, double threshold) {
  if (!signals::crossed_above(r.adx, i, threshold) || i >= r.plus_di.size() || i >= r.minus_di.size()) return 0;
  const double plus = r.plus_di[i], minus = r.minus_di[i];
  return plus > minus ? 1 : minus > plus ? -1 : 0;
}

// Highs, lows and closes of other lengths than the highs' fail with the
// indicators' length error, lows first.
inline std::expected<void, StrategyError> require_same_lengths(const PriceBars& b) {
  if (auto ok = indicators::check_lengths({b.highs.size(), b.lows.size(), b.closes.size()}); !ok)
    return std::unexpected(StrategyError(ok.error()));
  return {};
}

}  // namespace velmoric::strategies::trend
