/*
 * Keltner volatility breakout strategy. run reads and checks the period and builds the Keltner
 * channel. It then uses per_bar to score each bar, selling a close above the upper band and buying
 * a close below the lower band. The Registrar binds the config type, kInfo and run together during
 * static initialisation.
 */
#include "strategies/volatility/keltner_volatility_breakout.hpp"

#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/volatility/bounds.hpp"
#include "strategies/volatility/channel_period.hpp"
#include "strategies/volatility/keltner_channel.hpp"

namespace velmoric::strategies::volatility::keltner_volatility_breakout {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto period = channel_period<KeltnerVolatilityBreakoutConfig>(
      config, "Keltner Volatility Breakout period must be between 2 and 100");
  if (!period) return std::unexpected(std::move(period.error()));
  auto channel = keltner_channel_of(input, *period);
  if (!channel) return std::unexpected(std::move(channel.error()));
  const auto closes = input.closes;
  const auto& upper = channel->upper;
  const auto& lower = channel->lower;
  // The sell test comes first: a channel turned inside out (highs below lows)
  // meets both.
  return signals::per_bar(closes.size(), *period, [&](std::size_t i) -> std::int8_t {
    if (closes[i] > upper[i]) return -1;
    // Example: with an upper band of 105 and a lower band of 95, a close of 106 gives -1, a close
    // of 94 gives 1, and a close of 100 gives 0.
    return closes[i] < lower[i] ? 1 : 0;
  });
}

namespace {
constexpr StrategyInfo kInfo{
    "keltner_volatility_breakout", "Keltner Volatility Breakout Strategy", "volatility", timeframes::kIntraday,
    "Generates sell signals when close exceeds upper channel and buy signals when close falls below lower channel",
    kPeriodBounds};
const Registrar kRegistrar{registration<KeltnerVolatilityBreakoutConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::keltner_volatility_breakout
