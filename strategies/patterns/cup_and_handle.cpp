/*
 * Runs the cup-and-handle strategy. It reads cup depth, handle retracement and minimum duration,
 * stops early when the bars number fewer than the minimum duration, and otherwise runs the
 * cup-and-handle detector on the bar count and series. signals_of converts the result into
 * signals. The namespace-scope Registrar links run, CupAndHandleConfig, the info and the bounds.
 */
#include "strategies/patterns/cup_and_handle.hpp"

#include "indicators/patterns/curved.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::cup_and_handle {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<CupAndHandleConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // The bar requirement is the minimum duration itself, with no extra margin as in the channel and
  // broadening strategies.
  if (auto end = short_input(b, *c->min_duration)) return std::move(*end);
  // The three settings go to the detector as optional members, not dereferenced. Unlike the other
  // pattern strategies here, signals_of also gets an explicit false as its second argument.
  return signals_of(indicators::patterns::cup_and_handle(b.opens.size(), b.highs, b.lows, b.closes, c->cup_depth,
                                                         c->handle_retracement, c->min_duration),
                    false);
}

namespace {
// minDuration is searched from 10 to 50 bars in steps of 5, so the early-exit threshold above
// varies with it.
constexpr std::string_view kBounds = R"([
	{"param_name": "cupDepth", "min": 0.05, "max": 0.3, "step": 0.01},
	{"param_name": "handleRetracement", "min": 0.1, "max": 0.5, "step": 0.05},
	{"param_name": "minDuration", "min": 10, "max": 50, "step": 5}
])";
constexpr StrategyInfo kInfo{
    "cup_and_handle_breakout", "Cup and Handle Breakout Strategy", "patterns", timeframes::kIntraday,
    "Detects bullish continuation cup and handle pattern",
    kBounds};
const Registrar kRegistrar{registration<CupAndHandleConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::cup_and_handle
