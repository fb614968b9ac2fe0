/*
 * Registers a Keltner channel mean reversion strategy. run reads and checks the period, builds the
 * channel from the input, and hands the closes and both bands to the shared line-crossing helper.
 * The namespace-scope Registrar ties the config type, kInfo and run together during static
 * initialisation, before main runs.
 */
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/volatility/bounds.hpp"
#include "strategies/volatility/channel_period.hpp"
#include "strategies/volatility/keltner_channel.hpp"
#include "strategies/volatility/keltner_channel_breakout.hpp"

namespace velmoric::strategies::volatility::keltner_channel_reversion {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto period = channel_period<KeltnerChannelConfig>(config, "Keltner Channel period must be between 2 and 100");
  if (!period) return std::unexpected(std::move(period.error()));
  auto channel = keltner_channel_of(input, *period);
  if (!channel) return std::unexpected(std::move(channel.error()));
  // The lower band is passed before the upper one, which matches kInfo: crossing over the lower
  // band buys and crossing under the upper band sells.
  return signals::line_crossings(input.closes, channel->lower, channel->upper, input.closes.size(), *period);
}

namespace {
constexpr StrategyInfo kInfo{
    "keltner_channel_reversion", "Keltner Channel Mean Reversion Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals when price crosses over lower Keltner channel and sell signals when price crosses under "
    "upper channel",
    kPeriodBounds};
const Registrar kRegistrar{registration<KeltnerChannelConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::keltner_channel_reversion
