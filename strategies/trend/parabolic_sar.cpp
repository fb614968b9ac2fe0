/*
 * Turns the parabolic SAR into side-change signals. The config is read, the high and low series
 * come from or_closes, the indicator computes one stop per bar, and a single pass marks each bar
 * where the close moves to the other side of the stop. Bar 0 only seeds the side and never
 * signals.
 */
#include "strategies/trend/parabolic_sar.hpp"

#include "indicators/trend/trailing_stops.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend::parabolic_sar {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<ParabolicSarConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));

  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  const auto& closes = input.closes;
  // Two bars is the least that can show a change of side, because the loop compares each bar with
  // the one before it.
  if (auto ok = require_bars(highs.size(), 2, "Insufficient data for Parabolic SAR strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  // The indicator compares the lengths; step and maximum go to it unchecked.
  auto r = indicators::trend::parabolic_sar(highs, lows, closes,
                                            indicators::trend::PSARConfig{*c->values.step, *c->values.max_step});
  if (!r) return std::unexpected(StrategyError(r.error()));

  const auto& sar = r->psar_result;
  Signals out(closes.size(), 0);
  // A close equal to the stop counts as below. Example: closes 10 and 11 against stops 10.5 and
  // 10.5 give sides false then true, so bar 1 gets 1.
  bool above = closes[0] > sar[0];
  for (std::size_t i = 1; i < closes.size(); ++i) {
    const bool now = closes[i] > sar[i];
    if (now != above) out[i] = now ? 1 : -1;
    above = now;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "step", "min": 0.01, "max": 0.05, "step": 0.005},
	{"param_name": "maxStep", "min": 0.01, "max": 0.1, "step": 0.01}
])";
constexpr StrategyInfo kInfo{"parabolic_sar", "Parabolic SAR Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when price is above SAR and sell signals when price is below SAR",
                             kBounds};
const Registrar kRegistrar{registration<ParabolicSarConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::parabolic_sar
