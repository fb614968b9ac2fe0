// Signal vectors built from crossings: a line against two levels, or a line
// against two other lines. Bars before `warmup` and bars beyond the line
// give 0; a bar that meets both tests buys.
#pragma once

#include <algorithm>
#include <cstddef>

#include "strategies/registry/registration.hpp"
#include "strategies/utils/signals.hpp"

namespace velmoric::strategies::signals {

// One byte per bar: 0 before `warmup`, else 1 where buy(i) holds, else -1
// where sell(i) holds.
template <class Buy, class Sell>
Signals by_bar(std::size_t bars, std::size_t warmup, Buy buy, Sell sell) {
  Signals out(bars, 0);
  for (std::size_t i = std::min(warmup, bars); i < bars; ++i) {
    if (buy(i)) out[i] = 1;
    else if (sell(i)) out[i] = -1;
  }
  return out;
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

}  // namespace velmoric::strategies::signals
