/*
 * Produces the buy-and-hold signals, checking the config and that there are closes: 1 on the first
 * bar and 0 on each later bar.
 */
#include "strategies/buy_and_hold.hpp"

#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::buy_and_hold {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  if (auto c = read_config<BuyAndHoldConfig>(config); !c) return std::unexpected(std::move(c.error()));
  if (input.closes.empty()) return std::unexpected(StrategyError::validation("Input arrays cannot be empty"));
  // The empty check above is what makes writing `out[0]` valid.
  Signals out(input.closes.size(), 0);
  out[0] = 1;
  return out;
}

namespace {
constexpr StrategyInfo kInfo{"buy_and_hold", "Buy and Hold", "special", timeframes::kDailyToMonthly,
                             "Buy on first bar and hold position forever"};
const Registrar kRegistrar{registration<BuyAndHoldConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::buy_and_hold
