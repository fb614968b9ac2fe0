/*
 * Runs the OBV and RSI confirmation with the RSI strategy's own config type and optimisation
 * bounds. Volumes are required and must match the closes in length, and at least period + 1 closes
 * are needed. Each bar is tested for the RSI at or beyond a threshold while OBV moves the matching
 * way from the bar before. Highs and lows are never checked or read.
 */
#include "strategies/composite/obv_rsi.hpp"

#include "indicators/momentum/rsi.hpp"
#include "indicators/volume/flow.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::obv_rsi {

namespace {
constexpr std::string_view kLabel = "OBV + RSI";
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  using momentum::RSIConfig;
  auto c = read_config_with_defaults<RSIConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double oversold = *c->oversold, overbought = *c->overbought;

  auto bars = volume_series(input, kLabel, Lengths::Volumes);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // For example, a period of 14 needs 15 closes.
  const std::uint64_t required = std::uint64_t{period} + 1;
  if (n < required) return std::unexpected(too_few(kLabel, required, n));

  const auto rsi = indicators::momentum::rsi(closes, period);
  const auto obv = indicators::volume::obv(closes, bars->volumes);
  // An OBV equal to the bar before gives neither signal; the read of obv[i - 1] is why the start
  // is 1.
  return signals::buy_first(
      n, 1, [&](std::size_t i) { return obv[i] > obv[i - 1] && rsi[i] <= oversold; },
      [&](std::size_t i) { return obv[i] < obv[i - 1] && rsi[i] >= overbought; });
}

namespace {
constexpr StrategyInfo kInfo{"obv_rsi_volume_confirmation", "OBV + RSI Volume Confirmation", "composite",
                             timeframes::kIntraday, "Combine OBV + RSI confirmation",
                             momentum::kRsiOptimizationBounds};
const Registrar kRegistrar{registration<momentum::RSIConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::obv_rsi
