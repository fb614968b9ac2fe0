/*
 * Trades Bollinger band breakouts. bollinger_bands_of reads, checks and builds the bands with this
 * strategy's messages, and line_crossings buys when the close crosses over the upper band and
 * sells when it crosses under the lower one.
 */
#include "strategies/volatility/bollinger_bands_breakout.hpp"

#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/volatility/bollinger_bands_signals.hpp"
#include "strategies/volatility/bounds.hpp"

namespace velmoric::strategies::volatility::bollinger_bands_breakout {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto bands = bollinger_bands_of(input, config,
                                  {"Bollinger Bands Breaknout period must be between 2 and 100",
                                   "Bollinger Bands Breaknout std_dev must be between 0.1 and 5.0"});
  if (!bands) return std::unexpected(std::move(bands.error()));
  // bands->period comes back with the bands, so the warm-up always matches the period that was
  // actually validated.
  return signals::line_crossings(input.closes, bands->upper, bands->lower, input.closes.size(), bands->period);
}

namespace {
// stdDev tunes from 1 to 3, inside the 0.1 to 5.0 that validation accepts.
constexpr StrategyInfo kInfo{
    "bollinger_bands", "Bollinger Bands Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when price crosses above upper band and sell signals when price crosses below lower band",
    kPeriodStdDevBounds};
const Registrar kRegistrar{registration<BollingerBandsConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::bollinger_bands_breakout
