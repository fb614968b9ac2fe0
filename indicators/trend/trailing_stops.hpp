// Stop-and-reverse trails: parabolic SAR and SuperTrend.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"
#include "indicators/utils/series_sink.hpp"

namespace velmoric::indicators::trend {

struct PSARConfig {
  std::optional<double> step;  // starting acceleration and its increment
  std::optional<double> max;   // the acceleration never exceeds it
  static constexpr auto spec() {
    using R = PSARConfig;
    return config::record<R>("PSARConfig", "", config::field("step", &R::step, 0.02),
                             config::field("max", &R::max, 0.2));
  }
};

struct PSARResult {
  std::vector<std::int32_t> trends;  // -1 short, +1 long
  Series psar_result;                // the stop
  static constexpr auto fields() {
    return std::tuple{result_field("trends", &PSARResult::trends), result_field("psar_result", &PSARResult::psar_result)};
  }
};

struct SuperTrendResult {
  Series super_trend;                   // the active band
  std::vector<std::int32_t> direction;  // +1 up, -1 down, 0 in the warm-up
  static constexpr auto fields() {
    return std::tuple{result_field("super_trend", &SuperTrendResult::super_trend),
                      result_field("direction", &SuperTrendResult::direction)};
  }
};

// Starts short at bar 0 with the stop at the first high. NaN and infinite
// prices are not refused.
Result<PSARResult> parabolic_sar(In highs, In lows, In closes, const std::optional<PSARConfig>& config = std::nullopt);
// The same into the series `sink` makes, in field order (trends as ±1.0,
// then the stops).
Result<void> parabolic_sar_into(In highs, In lows, In closes, const std::optional<PSARConfig>& config,
                                const SeriesSink& sink);

// ATR bands around (high + low) / 2; zeros before bar period - 1 and
// throughout when there are fewer bars than the period. Period defaults to
// 14, the multiplier to 3.0.
Result<SuperTrendResult> super_trend(In highs, In lows, In closes, std::optional<std::uint32_t> period = std::nullopt,
                                     std::optional<double> multiplier = std::nullopt);

}  // namespace velmoric::indicators::trend
