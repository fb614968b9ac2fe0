// Price envelopes: Bollinger, acceleration, Keltner and Donchian bands, the
// Bollinger band width and the chandelier exit.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"
#include "indicators/utils/series_sink.hpp"

namespace velmoric::indicators::volatility {

struct BBResult {
  Series upper, middle, lower;
  static constexpr auto fields() {
    return std::tuple{result_field("upper", &BBResult::upper), result_field("middle", &BBResult::middle),
                      result_field("lower", &BBResult::lower)};
  }
};

struct BBConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> std_dev;
  static constexpr auto spec() {
    return config::record<BBConfig>("BBConfig", "", config::field("period", &BBConfig::period, 20u),
                                    config::field("stdDev", &BBConfig::std_dev, 2.0));
  }
};

struct BollingerBandsWidthResult {
  Series width, width_ema;
  static constexpr auto fields() {
    return std::tuple{result_field("width", &BollingerBandsWidthResult::width),
                      result_field("width_ema", &BollingerBandsWidthResult::width_ema)};
  }
};

struct ChandelierExitResult {
  Series long_, short_;
  static constexpr auto fields() {
    return std::tuple{result_field("long", &ChandelierExitResult::long_),
                      result_field("short", &ChandelierExitResult::short_)};
  }
};

// Simple average of `period` values (20) with bands `stdDev` (2.0) population
// deviations away. Non-finite values are refused.
Result<BBResult> bollinger_bands(In values, const std::optional<BBConfig>& config = std::nullopt);
// The same into three pieces of `sink`, upper, middle, lower.
Result<void> bollinger_bands_into(In values, const std::optional<BBConfig>& config, const SeriesSink& sink);

// (upper - lower) / middle (0 where middle is 0) and its exponential average
// over `period` bars (90), started at the first finite width. Bands of
// different lengths are refused.
Result<BollingerBandsWidthResult> bollinger_bands_width(BBResult bands,
                                                        std::optional<std::uint32_t> period = std::nullopt);

// Averages of highs and lows widened by `multiplier` (4.0) times each bar's
// relative range, over `period` bars (20), around the average close.
Result<BBResult> acceleration_bands(In highs, In lows, In closes, std::optional<std::uint32_t> period = std::nullopt,
                                    std::optional<double> multiplier = std::nullopt);

// Exponential average of the closes over `period` bars (20), two average true
// ranges either side.
Result<BBResult> keltner_channel(In highs, In lows, In closes, std::optional<std::uint32_t> period = std::nullopt);

// Highest and lowest value of the last `period` values (4; fewer at the
// start) and their midpoint. Non-finite values are refused.
Result<BBResult> donchian_channel(In values, std::optional<std::uint32_t> period = std::nullopt);

// Highest high less, and lowest low plus, three average true ranges, over
// `period` bars (22; fewer at the start). NaN prices are skipped in the
// extremes.
Result<ChandelierExitResult> chandelier_exit(In highs, In lows, In closes,
                                             std::optional<std::uint32_t> period = std::nullopt);

}  // namespace velmoric::indicators::volatility
