/*
 * A turtle-style breakout on the closes. channel_period reads and checks the period, and the
 * library builds a Donchian channel of the closes. Each bar's close is then compared with the
 * previous bar's channel, so the close being tested never sits inside its own window.
 */
#include "strategies/volatility/donchian_breakout.hpp"

#include "indicators/volatility/bands.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/volatility/bounds.hpp"
#include "strategies/volatility/channel_period.hpp"

namespace velmoric::strategies::volatility::donchian_breakout {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  // The message names this strategy even though the config record is shared with the reversion.
  auto period = channel_period<DonchianTurtleConfig>(config, "Donchian Breakout period must be between 2 and 100");
  if (!period) return std::unexpected(std::move(period.error()));
  const auto closes = input.closes;
  auto channel = indicators::volatility::donchian_channel(closes, *period);
  if (!channel) return std::unexpected(StrategyError(std::move(channel.error())));
  // Against the channel of the bar before, which holds `period` earlier
  // closes only from bar period + 1 on.
  const auto& upper = channel->upper;
  const auto& lower = channel->lower;
  // Example with period 20: testing starts at bar 21, whose close is compared with the channel of
  // bar 20, built from closes 1 to 20.
  return signals::buy_first(
      closes.size(), std::size_t{*period} + 1, [&](std::size_t i) { return closes[i] > upper[i - 1]; },
      [&](std::size_t i) { return closes[i] < lower[i - 1]; });
}

namespace {
constexpr StrategyInfo kInfo{
    "donchian_breakout", "Donchian Breakout Strategy", "volatility", timeframes::kIntraday,
    "True Turtle Trading strategy: generates buy signals when price crosses over upper channel and sell signals "
    "when price crosses under lower channel",
    kPeriodBounds};
const Registrar kRegistrar{registration<DonchianTurtleConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::donchian_breakout
