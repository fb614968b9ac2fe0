// TTM squeeze: bars at which the Bollinger bands of the closes lie inside the
// Keltner channel, and the bars at which such a squeeze ends.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volatility {

enum class SqueezeBreakout : std::int8_t { None = 0, Up = 1, Down = -1 };

struct TtmSqueezeResult {
  std::vector<std::uint8_t> in_squeeze;  // 1 in a squeeze
  // Which band left the channel as the squeeze ended (the upper one when
  // both did): it names the band, not the direction of the price move.
  std::vector<SqueezeBreakout> breakout;
};

// Bollinger bands over `bb_period` closes (20), `bb_std_dev` population
// deviations wide (2.0, used as given); Keltner channel over `kc_period`
// bars (20), two average true ranges wide. Bars without all four bands are
// never in a squeeze. Prices are not checked for NaN.
Result<TtmSqueezeResult> ttm_squeeze(In highs, In lows, In closes, std::optional<std::uint32_t> bb_period = std::nullopt,
                                     std::optional<double> bb_std_dev = std::nullopt,
                                     std::optional<std::uint32_t> kc_period = std::nullopt);

}  // namespace velmoric::indicators::volatility
