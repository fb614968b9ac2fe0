/*
 * Finds triple tops and triple bottoms in the input bars and turns both sets of matches into
 * strategy signals. The anonymous-namespace constants describe the strategy and the tuning range
 * of each setting. kRegistrar ties run, the config type and kInfo together at static
 * initialization.
 */
#include "strategies/patterns/triple_top_bottom.hpp"

#include "indicators/patterns/tops_bottoms.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::triple_top_bottom {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<TripleTopBottomConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // Both passes use the same bars and settings and differ only in the bottom flag. Every setting
  // is dereferenced, so none may be left empty after the defaults are read.
  const auto pass = [&](bool bottom) {
    return indicators::patterns::triple_top_bottom(b.opens.size(), b.highs, b.lows, b.closes, bottom,
                                                   *c->tolerance, *c->min_separation, *c->lookaround);
  };
  auto tops = pass(false);
  // The tops error is returned before the bottoms pass runs. The bottoms result is handed to
  // signals_of as it is.
  if (!tops) return std::unexpected(StrategyError(std::move(tops.error())));
  return signals_of(pass(true), std::move(tops));
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "tolerance", "min": 0.0, "max": 0.1, "step": 0.005},
	{"param_name": "minSeparation", "min": 3, "max": 20, "step": 1},
	{"param_name": "lookaround", "min": 1, "max": 5, "step": 1}
])";
constexpr StrategyInfo kInfo{
    "triple_top_bottom_reversal", "Triple Top/Bottom Reversal Strategy", "patterns", timeframes::kIntraday,
    "Detects triple top and triple bottom reversal patterns",
    kBounds};
const Registrar kRegistrar{registration<TripleTopBottomConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::triple_top_bottom
