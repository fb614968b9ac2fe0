/*
 * Compares each close with its bar's typical price from the first bar on, with no warm-up and no
 * parameters. The config is read only so that non-empty settings are rejected, and empty closes
 * are refused up front. The indicator checks lengths and finiteness before sides makes the
 * signals.
 */
#include "strategies/trend/typical_price.hpp"

#include "indicators/trend/typical_price.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/trend/levels.hpp"

namespace velmoric::strategies::trend::typical_price {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  // The parsed record is discarded; only the failure path matters here.
  if (auto c = read_config<TypicalPriceConfig>(config); !c) return std::unexpected(std::move(c.error()));
  const auto& closes = input.closes;
  if (closes.empty()) return std::unexpected(StrategyError::validation("Input arrays cannot be empty"));
  // The indicator compares the lengths and refuses non-finite prices.
  auto level = indicators::trend::typical_price(or_closes(input.highs, input), or_closes(input.lows, input), closes);
  if (!level) return std::unexpected(StrategyError(level.error()));
  // A warm-up of 0 lets bar 0 signal too.
  return sides(closes, 0, [&](std::size_t i) { return (*level)[i]; });
}

namespace {
constexpr StrategyInfo kInfo{"typical_price", "Typical Price Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when close is above typical price and sell signals when close is "
                             "below typical price"};
const Registrar kRegistrar{registration<TypicalPriceConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::typical_price
