/*
 * Turns the closes into buy and sell signals from the slope of a Kaufman adaptive average. run
 * reads the config, rejects given values out of range and requires enough closes. It then builds
 * the KAMA line and walks it once, counting the current run of rising or falling steps. It marks
 * the bar where that count reaches consecutive_bars.
 */
#include "strategies/trend/kama_slope.hpp"

#include "indicators/trend/averages.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend::kama_slope {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<KamaSlopeConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period, bars = *c->values.consecutive_bars;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 200), "KAMA period must be between 2 and 200"},
                                          {outside(bars, 1, 50), "consecutive_bars must be between 1 and 50"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // The closes must cover the KAMA period plus the run and one step: period 10 with 3 bars needs
  // 14 closes.
  if (auto ok = require_bars(closes.size(), std::size_t{period} + bars + 1, "Insufficient data for KAMA Slope strategy");
      !ok)
    return std::unexpected(std::move(ok.error()));
  auto line = indicators::trend::kama(closes, indicators::trend::KAMAConfig{period, {}, {}});
  if (!line) return std::unexpected(StrategyError(line.error()));

  // Lengths of the current run of rising or falling steps; at most one is
  // non-zero. Firing on equality makes a long run signal only once.
  const auto& k = *line;
  std::uint64_t rising = 0, falling = 0;
  Signals out(closes.size(), 0);
  // With bars 3 and steps +, +, +, +, -, rising reaches 3 at the third step, which is marked 1.
  // The fourth step raises it to 4 and marks nothing, and the fall resets it.
  for (std::size_t t = 1; t < k.size(); ++t) {
    const double step = k[t] - k[t - 1];
    if (step > 0.0) {
      ++rising;
      falling = 0;
      if (rising == bars) out[t] = 1;
    } else if (step < 0.0) {
      ++falling;
      rising = 0;
      if (falling == bars) out[t] = -1;
    } else {
      rising = falling = 0;
    }
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "consecutive_bars", "min": 2.0, "max": 8.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "kama_slope", "KAMA Slope State Machine", "trend", timeframes::kIntraday,
    "Generates buy signals once the Kaufman adaptive moving average has risen for N consecutive bars and sell "
    "signals after N consecutive falling bars, using slope persistence as a noise filter",
    kBounds};
const Registrar kRegistrar{registration<KamaSlopeConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::kama_slope
