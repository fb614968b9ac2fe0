/*
 * Runs the island reversal detector on the highs and lows and reads its series as signals, listed
 * as island_reversal; the closes enter only as a count.
 */
#include "strategies/patterns/island_reversal.hpp"

#include "indicators/patterns/runs.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::island_reversal {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<IslandReversalConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // Three bars is a fixed floor, not taken from the config; an input of equal series with fewer
  // bars gives all zeros.
  if (auto end = short_input(b, 3)) return std::move(*end);
  // The island bar counts are dereferenced, so this relies on the config read having filled them.
  return signals_of(indicators::patterns::island_reversal(b.opens.size(), b.highs, b.lows, b.closes.size(),
                                                          *c->min_island_bars, *c->max_island_bars));
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "minIslandBars", "min": 1, "max": 5, "step": 1},
	{"param_name": "maxIslandBars", "min": 5, "max": 30, "step": 5}
])";
constexpr StrategyInfo kInfo{
    "island_reversal", "Island Reversal Strategy", "patterns", timeframes::kIntraday,
    "Detects island reversals and generates signals on the covering gap",
    kBounds};
const Registrar kRegistrar{registration<IslandReversalConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::island_reversal
