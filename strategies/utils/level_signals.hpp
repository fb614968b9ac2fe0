// Signal vectors built from crossings (a line against two levels, or a line
// against two other lines) or from a line's bar-to-bar change. Bars before
// `warmup` and bars beyond the line give 0; a bar that meets both tests buys.
#pragma once

#include <cstddef>

#include "strategies/registry/registration.hpp"
#include "strategies/utils/signals.hpp"

namespace velmoric::strategies::signals {

// 1 where `line` rises through `buy_level`, else -1 where it falls through
// `sell_level`.
Signals rising_buy_falling_sell(Line line, std::size_t bars, double buy_level, double sell_level,
                                std::size_t warmup = 0);

// The contrarian reading: 1 where `line` falls through `buy_level`, else -1
// where it rises through `sell_level`.
Signals falling_buy_rising_sell(Line line, std::size_t bars, double buy_level, double sell_level,
                                std::size_t warmup = 0);

// 1 where `line` crosses over `buy_line`, else -1 where it crosses under
// `sell_line`.
Signals line_crossings(Line line, Line buy_line, Line sell_line, std::size_t bars, std::size_t warmup = 0);

// 1 where `line` rose from the previous bar by more than `threshold`, else
// -1 where it fell by more than `threshold`.
Signals slope_signals(Line line, std::size_t bars, double threshold, std::size_t warmup = 0);

}  // namespace velmoric::strategies::signals
