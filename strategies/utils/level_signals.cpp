#include "strategies/utils/level_signals.hpp"

#include <limits>

namespace velmoric::strategies::signals {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

Signals rising_buy_falling_sell(Line line, std::size_t bars, double buy_level, double sell_level,
                                std::size_t warmup) {
  return buy_first(
      bars, warmup, [&](std::size_t i) { return crossed_above(line, i, buy_level); },
      [&](std::size_t i) { return crossed_below(line, i, sell_level); });
}

Signals falling_buy_rising_sell(Line line, std::size_t bars, double buy_level, double sell_level,
                                std::size_t warmup) {
  return buy_first(
      bars, warmup, [&](std::size_t i) { return crossed_below(line, i, buy_level); },
      [&](std::size_t i) { return crossed_above(line, i, sell_level); });
}

Signals line_crossings(Line line, Line buy_line, Line sell_line, std::size_t bars, std::size_t warmup) {
  return buy_first(
      bars, warmup, [&](std::size_t i) { return crossover(line, buy_line, i); },
      [&](std::size_t i) { return crossunder(line, sell_line, i); });
}

Signals slope_signals(Line line, std::size_t bars, double threshold, std::size_t warmup) {
  const auto change = [&](std::size_t i) { return i != 0 && i < line.size() ? line[i] - line[i - 1] : kNaN; };
  return buy_first(
      bars, warmup, [&](std::size_t i) { return change(i) > threshold; },
      [&](std::size_t i) { return change(i) < -threshold; });
}

Signals below_buy_above_sell(Line line, std::size_t bars, double buy_level, double sell_level,
                             std::size_t warmup) {
  return buy_first(
      bars, warmup, [&](std::size_t i) { return i < line.size() && line[i] < buy_level; },
      [&](std::size_t i) { return i < line.size() && line[i] > sell_level; });
}

}  // namespace velmoric::strategies::signals
