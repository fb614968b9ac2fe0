/*
 * Runs the triangle breakout rule with an RSI filter. It reads TriangleRsiConfig with defaults,
 * takes highs, lows and closes through price_series, and asks the triangle detector for one mark
 * per bar. It buys where the mark is 1 with the RSI at or below oversold, and sells where it is -1
 * with the RSI at or above overbought.
 */
#include "strategies/composite/triangle_rsi.hpp"

#include "indicators/momentum/rsi.hpp"
#include "indicators/patterns/converging.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::triangle_rsi {

namespace {
// Passed to the detector as its convergence tolerance; unlike minPoints and slopeTolerance, it is
// not a setting.
constexpr double kConvergenceTolerance = 0.001;
}  // namespace

// No minimum length: the detector marks nothing on a short series.
StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<TriangleRsiConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t rsi_period = *c->rsi_period;
  const double oversold = *c->oversold, overbought = *c->overbought;

  auto bars = price_series(input);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  auto pattern = indicators::patterns::triangles(n, bars->highs, bars->lows, closes, *c->min_points,
                                                 *c->slope_tolerance, kConvergenceTolerance);
  // Any error from the detector ends the run, converted to a strategy error.
  if (!pattern) return std::unexpected(StrategyError(pattern.error()));
  const auto rsi = indicators::momentum::rsi(closes, rsi_period);
  // rsiPeriod is passed as the start, and the marks are compared exactly with 1.0 and -1.0, so any
  // other mark gives no signal.
  return signals::buy_first(
      n, rsi_period, [&](std::size_t i) { return (*pattern)[i] == 1.0 && rsi[i] <= oversold; },
      [&](std::size_t i) { return (*pattern)[i] == -1.0 && rsi[i] >= overbought; });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "minPoints", "min": 3.0, "max": 8.0, "step": 1.0},
	{"param_name": "slopeTolerance", "min": 0.005, "max": 0.05, "step": 0.005},
	{"param_name": "rsiPeriod", "min": 7.0, "max": 21.0, "step": 1.0},
	{"param_name": "oversold", "min": 20.0, "max": 40.0, "step": 1.0},
	{"param_name": "overbought", "min": 60.0, "max": 80.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"triangle_rsi_breakout", "Triangle + RSI Breakout", "composite", timeframes::kIntraday,
                             "Triangle pattern + RSI breakout", kBounds};
const Registrar kRegistrar{registration<TriangleRsiConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::triangle_rsi
