// Signal vectors built from crossings or levels: a line against two levels,
// or a line against two other lines. Bars before `warmup` and bars beyond the
// line give 0; a bar that meets both tests buys.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "strategies/registry/registration.hpp"
#include "strategies/utils/signals.hpp"

namespace velmoric::strategies::signals {

// The signal `rule(i)` gives each bar from `warmup` on; earlier bars give 0.
template <class Rule>
Signals per_bar(std::size_t bars, std::size_t warmup, Rule rule) {
  Signals out(bars, 0);
  for (std::size_t i = std::min(warmup, bars); i < bars; ++i) out[i] = rule(i);
  return out;
}

// 1 where `buy(i)` holds, else -1 where `sell(i)` holds.
template <class Buy, class Sell>
Signals buy_first(std::size_t bars, std::size_t warmup, Buy buy, Sell sell) {
  return per_bar(bars, warmup, [&](std::size_t i) -> std::int8_t { return buy(i) ? 1 : sell(i) ? -1 : 0; });
}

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

// Levels rather than crossings: 1 on every bar where `line` lies below
// `buy_level`, else -1 where it lies above `sell_level`.
Signals below_buy_above_sell(Line line, std::size_t bars, double buy_level, double sell_level,
                             std::size_t warmup = 0);

}  // namespace velmoric::strategies::signals
