/*
 * Reads the shared Bollinger configuration with defaults and validates period 2 to 100 and std_dev
 * 0.1 to 5.0, using the caller's messages. It then builds the bands from the closes alone, with no
 * highs or lows.
 */
#include "strategies/volatility/bollinger_bands_signals.hpp"

#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volatility/bollinger_bands_breakout.hpp"

namespace velmoric::strategies::volatility {

StrategyResult<BollingerBands> bollinger_bands_of(const StrategyInput& input, const std::optional<json::Value>& config,
                                                  BollingerMessages messages) {
  auto c = read_config_with_defaults<BollingerBandsConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  const double std_dev = *c->std_dev;
  if (auto ok = validate({{outside(period, 2, 100), messages.period}, {outside(std_dev, 0.1, 5.0), messages.std_dev}});
      !ok)
    return std::unexpected(std::move(ok.error()));
  auto bands = indicators::volatility::bollinger_bands(input.closes, indicators::volatility::BBConfig{period, std_dev});
  if (!bands) return std::unexpected(StrategyError(std::move(bands.error())));
  // Only upper and lower are taken from the library's result. The period goes back too, so callers
  // use the validated value as their warm-up without reading the config again.
  return BollingerBands{std::move(bands->upper), std::move(bands->lower), period};
}

}  // namespace velmoric::strategies::volatility
