// Candlestick detectors: each marks the bar that completes its pattern with
// +1 (bullish) or -1 (bearish), 0.0 elsewhere. The only error is a length
// mismatch of highs (1), lows (2) or closes (3) against the opens. Absent
// parameters take their defaults; none is range-checked.
#pragma once

#include <cstdint>
#include <optional>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::patterns::candlesticks {

using OptF64 = std::optional<double>;

// Hammer (bullish, lower shadow), inverted hammer (bullish, upper), hanging
// man (bearish, lower), shooting star (bearish, upper). Defaults: body ratio
// 0.3, shadow multiplier 2.0, trend bars 5; bars up to trend_bars are never marked.
Result<Series> hammer_like(In opens, In highs, In lows, In closes, OptF64 body_ratio, OptF64 shadow_multiplier,
                           std::optional<std::uint32_t> trend_bars, bool bullish, bool lower_shadow);

// Body ratio default 0.5 (second body against the first). Reads opens and closes.
Result<Series> harami(In opens, In highs, In lows, In closes, OptF64 body_ratio, bool bullish);

// Piercing line (bullish) or dark cloud cover.
Result<Series> piercing_dark_cloud(In opens, In highs, In lows, In closes, bool bullish);

// Tweezer bottom (on lows) or top (on highs); shadow tolerance default 0.001.
// Bars 0 to 3 are never marked.
Result<Series> tweezer(In opens, In highs, In lows, In closes, OptF64 shadow_tolerance, bool bottom);

// Three white soldiers or three black crows; min body ratio default 0.5.
Result<Series> three_soldiers_crows(In opens, In highs, In lows, In closes, OptF64 min_body_ratio, bool bullish);

// Three inside up or down; min body ratio default 0.3 (third bar).
Result<Series> three_inside(In opens, In highs, In lows, In closes, OptF64 min_body_ratio, bool bullish);

// Three outside up or down; min body ratio default 0.5 (second bar).
Result<Series> three_outside(In opens, In highs, In lows, In closes, OptF64 min_body_ratio, bool bullish);

// Both forms in one series. Body ratio default 0.1 (the doji), min body
// ratio default 0.3 (the outer bars).
Result<Series> abandoned_baby(In opens, In highs, In lows, In closes, OptF64 body_ratio, OptF64 min_body_ratio);

// Small-bodied candles after a trend of trend_bars bars (bars up to
// trend_bars are never marked): a spinning top (both shadows at least the
// body; body ratio default 0.3) and a long-legged doji (both shadows at least
// shadow_multiplier bodies) mark +1 after a fall and -1 after a rise; a
// dragonfly doji (long lower shadow) marks +1 after a fall, a gravestone doji
// (long upper shadow) -1 after a rise. Doji defaults: body ratio 0.1, shadow
// multiplier 2.0; trend bars 5.
enum class Doji { SpinningTop, LongLegged, Dragonfly, Gravestone };
Result<Series> doji(In opens, In highs, In lows, In closes, OptF64 body_ratio, OptF64 shadow_multiplier,
                    std::optional<std::uint32_t> trend_bars, Doji kind);

}  // namespace velmoric::indicators::patterns::candlesticks
