/*
 * Builds the level and line crossing signal vectors. Each function hands by_bar a buy test and a
 * sell test per bar, drawn from crossed_above, crossed_below, crossover and crossunder.
 */
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::signals {

Signals rising_buy_falling_sell(Line line, std::size_t bars, double buy_level, double sell_level,
                                std::size_t warmup) {
  return by_bar(
      bars, warmup, [&](std::size_t i) { return crossed_above(line, i, buy_level); },
      [&](std::size_t i) { return crossed_below(line, i, sell_level); });
}

// Same levels and walk as rising_buy_falling_sell, with the two crossing tests swapped between buy
// and sell.
Signals falling_buy_rising_sell(Line line, std::size_t bars, double buy_level, double sell_level,
                                std::size_t warmup) {
  return by_bar(
      bars, warmup, [&](std::size_t i) { return crossed_below(line, i, buy_level); },
      [&](std::size_t i) { return crossed_above(line, i, sell_level); });
}

// The trend callers shown all pass the same line as buy_line and sell_line. The buy test runs
// first, so a bar that passes both tests buys.
Signals line_crossings(Line line, Line buy_line, Line sell_line, std::size_t bars, std::size_t warmup) {
  return by_bar(
      bars, warmup, [&](std::size_t i) { return crossover(line, buy_line, i); },
      [&](std::size_t i) { return crossunder(line, sell_line, i); });
}

}  // namespace velmoric::strategies::signals
