/*
 * Runs the MFI and OBV volume-flow rule. It reads MfiObvConfig with defaults, requires volumes,
 * and requires highs, lows and volumes to match the closes in length. It refuses fewer than
 * mfiPeriod + 1 closes, then computes the Money Flow Index and On-Balance Volume. Each bar is
 * tested for the MFI crossing a threshold while OBV moves the same way from the bar before.
 */
#include "strategies/composite/mfi_obv.hpp"

#include "indicators/volume/flow.hpp"
#include "strategies/composite/frame.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::composite::mfi_obv {

namespace {
// Names the strategy in both the missing-volumes and the too-few-closes errors.
constexpr std::string_view kLabel = "MFI + OBV";
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<MfiObvConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->mfi_period;
  const double overbought = *c->overbought, oversold = *c->oversold;

  auto bars = volume_series(input, kLabel, Lengths::All);
  if (!bars) return std::unexpected(std::move(bars.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // With the default period 14, 15 closes are needed.
  const std::uint64_t required = std::uint64_t{period} + 1;
  if (n < required) return std::unexpected(too_few(kLabel, required, n));

  namespace volume = indicators::volume;
  const auto mfi = volume::mfi(bars->highs, bars->lows, closes, bars->volumes, volume::MFIConfig{period, {}});
  const auto obv = volume::obv(closes, bars->volumes);
  // Both tests read obv[i - 1], which is why 1 is passed as the start; a strict OBV rise or fall
  // is needed, so an unchanged OBV gives neither signal.
  return signals::buy_first(
      n, 1, [&](std::size_t i) { return obv[i] > obv[i - 1] && signals::crossed_above(mfi, i, oversold); },
      [&](std::size_t i) { return obv[i] < obv[i - 1] && signals::crossed_below(mfi, i, overbought); });
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "mfiPeriod", "min": 5.0, "max": 30.0, "step": 1.0},
	{"param_name": "oversold", "min": 10.0, "max": 30.0, "step": 5.0},
	{"param_name": "overbought", "min": 70.0, "max": 90.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{"mfi_obv_volume_flow", "MFI + OBV Volume Flow", "composite", timeframes::kIntraday,
                             "Combines MFI (Money Flow Index) + OBV volume confirmation", kBounds};
const Registrar kRegistrar{registration<MfiObvConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::composite::mfi_obv
