// Trend direction indicators.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "indicators/internal/error.hpp"
#include "indicators/utils/series_sink.hpp"

namespace velmoric::indicators::trend {

struct ADXResult {
  Series plus_di, minus_di, adx;
  static constexpr auto fields() {
    return std::tuple{result_field("plus_di", &ADXResult::plus_di), result_field("minus_di", &ADXResult::minus_di),
                      result_field("adx", &ADXResult::adx)};
  }
};

struct AroonResult {
  Series up, down;
  static constexpr auto fields() {
    return std::tuple{result_field("up", &AroonResult::up), result_field("down", &AroonResult::down)};
  }
};

struct VortexResult {
  Series plus, minus;
  static constexpr auto fields() {
    return std::tuple{result_field("plus", &VortexResult::plus), result_field("minus", &VortexResult::minus)};
  }
};

// ema(fast) - ema(slow); fast defaults to 14, slow to 30.
Result<Series> absolute_price_oscillator(In values, std::optional<std::uint32_t> fast = std::nullopt,
                                         std::optional<std::uint32_t> slow = std::nullopt);

// Wilder's directional indicators and their average, from position 0.
// Period defaults to 14; at least period + 1 bars are required.
Result<ADXResult> adx(In highs, In lows, In closes, std::optional<std::uint32_t> period = std::nullopt);
// The same into three pieces of `sink`, plus_di, minus_di, adx.
Result<void> adx_into(In highs, In lows, In closes, std::optional<std::uint32_t> period, const SeriesSink& sink);

// Count of bars over which the value has stayed exactly equal.
Series since(In values);

// 100 (period - bars since the highest high) / period over the last
// period + 1 bars, likewise for the lowest low; values lie in 0..100.
// Period defaults to 25.
Result<AroonResult> aroon(In highs, In lows, std::optional<std::uint32_t> period = std::nullopt);
// The same into two pieces of `sink`, up then down.
Result<void> aroon_into(In highs, In lows, std::optional<std::uint32_t> period, const SeriesSink& sink);

Result<Series> balance_of_power(In opens, In highs, In lows, In closes);

// Commodity channel index; period defaults to 20.
Result<Series> cci(In highs, In lows, In closes, std::optional<std::uint32_t> period = std::nullopt);
// The same into one piece of `sink`.
Result<void> cci_into(In highs, In lows, In closes, std::optional<std::uint32_t> period, const SeriesSink& sink);

// Vortex lines over partial windows from position 0; period defaults to 14.
Result<VortexResult> vortex(In highs, In lows, In closes, std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::trend
