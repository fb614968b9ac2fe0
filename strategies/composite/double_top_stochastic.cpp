/*
 * Runs the double-top/bottom stochastic reversal strategy. Highs and lows come from `or_closes`.
 * Both pattern detectors get the same series, tolerance, minimum distance and a fixed lookaround.
 * A bottom value of 1 with %K above %D is a buy, and a top value of -1 with %K below %D is a sell.
 * Signals begin at `kPeriod + dPeriod`, and the strategy registers itself through a static
 * `Registrar`.
 */
#include "strategies/composite/double_top_stochastic.hpp"

#include "indicators/momentum/stochastic.hpp"
#include "indicators/patterns/tops_bottoms.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::double_top_stochastic {

namespace {
// A fixed lookaround shared by both detectors; the config does not set it.
constexpr std::uint32_t kLookaround = 2;
}  // namespace

// The detectors compare the lengths themselves, so a wrong one is their
// error; short series simply give no pattern.
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<DoubleTopStochasticConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t k_period = *c->k_period, d_period = *c->d_period;

  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  namespace patterns = indicators::patterns;
  // Each detector returns an expected value; a failure in either ends the run with that error
  // wrapped in `StrategyError`.
  auto bottom = patterns::double_bottom(n, highs, lows, closes, *c->tolerance, *c->min_distance, kLookaround);
  if (!bottom) return std::unexpected(StrategyError(bottom.error()));
  auto top = patterns::double_top(n, highs, lows, closes, *c->tolerance, *c->min_distance, kLookaround);
  if (!top) return std::unexpected(StrategyError(top.error()));
  const auto stoch = indicators::momentum::stochastic_oscillator(highs, lows, closes,
                                                                 indicators::momentum::StochConfig{k_period, d_period});
  const auto &k = stoch.k, &d = stoch.d;
  // The start bar is widened to 64 bits before the periods are added. The defaults 14 and 3 make
  // it bar 17. Unlike the other composites, there is no minimum-length check before it.
  return signals::buy_first(
      n, std::uint64_t{k_period} + d_period, [&](std::size_t i) { return (*bottom)[i] == 1.0 && k[i] > d[i]; },
      [&](std::size_t i) { return (*top)[i] == -1.0 && k[i] < d[i]; });
}

namespace {
// Tuning ranges, by JSON name, for all six config parameters.
constexpr std::string_view kBounds = R"([
	{"param_name": "minDistance", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "tolerance", "min": 0.01, "max": 0.1, "step": 0.01},
	{"param_name": "kPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "dPeriod", "min": 2.0, "max": 10.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 30.0, "step": 5.0},
	{"param_name": "overbought", "min": 70.0, "max": 90.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"double_top_stochastic_reversal", "Double Top/Bottom + Stochastic Reversal", "composite",
                             timeframes::kIntraday, "Double Top/Bottom pattern + Stochastic confirmation", kBounds};
const Registrar kRegistrar{registration<DoubleTopStochasticConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::double_top_stochastic
