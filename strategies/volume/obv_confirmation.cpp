/*
 * Buys where on-balance volume crosses over its own simple average and sells where it crosses
 * under. The OBV is built from closes and volumes of equal length, checked for finite values, and
 * averaged over obv_period. The crossing scan starts after the longer of the two periods, which is
 * the only effect price_period has.
 */
#include "strategies/volume/obv_confirmation.hpp"

#include <algorithm>

#include "indicators/internal/primitives.hpp"
#include "indicators/volume/flow.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::obv_confirmation {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<ObvConfirmationConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t obv_period = *c->obv_period, price_period = *c->price_period;
  auto volumes = volumes_of_closes(input, "OBV Confirmation");
  if (!volumes) return std::unexpected(std::move(volumes.error()));
  // Both periods must lie in 5–50, even though price_period only affects the warm-up.
  if (auto ok = validate({{outside(obv_period, 5, 50), "OBV period must be between 5 and 50"},
                          {outside(price_period, 5, 50), "Price period must be between 5 and 50"}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  const auto& closes = input.closes;
  // With obvPeriod 10 and pricePeriod 30, the warm-up is 30, so signals start at index 30.
  const std::size_t n = closes.size(), warmup = std::max(obv_period, price_period);
  if (n <= warmup)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for OBV Confirmation strategy"));
  const auto obv = indicators::volume::obv(closes, *volumes);
  // A running total beyond the double range would be averaged into NaN.
  if (auto finite = indicators::check_finite(obv); !finite) return std::unexpected(StrategyError(finite.error()));
  const auto average = indicators::internal::sma(obv, obv_period);
  // The average is passed as both the buy line and the sell line, so OBV crossing it upward buys
  // and crossing it downward sells.
  return signals::line_crossings(obv, average, average, n, warmup);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "obvPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "pricePeriod", "min": 5.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "obv_confirmation", "OBV Confirmation", "volume", timeframes::kIntraday,
    "Generates buy signals when OBV crosses above its SMA, sell signals when OBV crosses below its SMA", kBounds};
const Registrar kRegistrar{registration<ObvConfirmationConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::obv_confirmation
