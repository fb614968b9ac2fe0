/*
 * Holds the helpers each pattern strategy uses in turn: pattern_bars assembles the series,
 * short_input checks the lengths and the bar floor, and signals_of maps detector output to
 * signals.
 */
#include "strategies/patterns/pattern_frame.hpp"

#include <utility>

#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::patterns {

PatternBars pattern_bars(const StrategyInput& input) {
  return {or_closes(input.opens, input), or_closes(input.highs, input), or_closes(input.lows, input), input.closes};
}

std::optional<StrategyResult<Signals>> short_input(const PatternBars& bars, std::uint64_t min_bars) {
  if (auto ok = indicators::check_lengths(
          {bars.opens.size(), bars.highs.size(), bars.lows.size(), bars.closes.size()});
      !ok)
    return StrategyResult<Signals>(std::unexpected(StrategyError(std::move(ok.error()))));
  // A short input is not an error: it yields one zero signal for each bar of the highs, for
  // example 40 zeros for 40 bars under a floor of 160.
  if (bars.size() < min_bars) return StrategyResult<Signals>(Signals(bars.size(), 0));
  return std::nullopt;
}

namespace {
std::int8_t signal_of(double v, bool sells) { return v > 0.5 ? 1 : (sells && v < -0.5 ? -1 : 0); }
}  // namespace

// The output has one signal for each detector value.
StrategyResult<Signals> signals_of(indicators::Result<indicators::Series> values, bool sells) {
  if (!values) return std::unexpected(StrategyError(std::move(values.error())));
  Signals out;
  out.reserve(values->size());
  for (double v : *values) out.push_back(signal_of(v, sells));
  return out;
}

StrategyResult<Signals> signals_of(indicators::Result<indicators::Series> bullish,
                                   indicators::Result<indicators::Series> bearish) {
  if (!bullish) return std::unexpected(StrategyError(std::move(bullish.error())));
  if (!bearish) return std::unexpected(StrategyError(std::move(bearish.error())));
  Signals out;
  out.reserve(bullish->size());
  // The output follows the length of the bullish series; a shorter bearish series just stops
  // giving sells past its end.
  for (std::size_t i = 0; i < bullish->size(); ++i)
    out.push_back((*bullish)[i] > 0.5 ? 1 : (i < bearish->size() && (*bearish)[i] < -0.5 ? -1 : 0));
  return out;
}

}  // namespace velmoric::strategies::patterns
