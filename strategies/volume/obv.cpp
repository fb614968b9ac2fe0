/*
 * Looks for divergence between the closes and on-balance volume by comparing rolling minima and
 * maxima over two adjacent windows of `lookback` bars. After the volumes and the lookback are
 * checked, the OBV series and four rolling extremes are built once. The loop compares each bar's
 * windows with those `lookback` bars back.
 */
#include "strategies/volume/obv.hpp"

#include "indicators/internal/primitives.hpp"
#include "indicators/volume/flow.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::obv {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<OBVConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  // The lookback is widened to size_t for the index arithmetic below; validation still reads the
  // config value.
  const std::size_t lookback = *c->lookback_period;
  auto volumes = volumes_of_closes(input, "OBV");
  if (!volumes) return std::unexpected(std::move(volumes.error()));
  if (auto ok = validate({{outside(*c->lookback_period, 10, 50), "Lookback period must be between 10 and 50"}}); !ok)
    return std::unexpected(std::move(ok.error()));
  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // Comparing two windows needs 2 * lookback bars before any signal. With a lookback of 20, at
  // least 41 bars are required.
  if (n <= 2 * lookback) return std::unexpected(StrategyError::insufficient_data("Insufficient data for OBV strategy"));

  namespace utils = indicators::utils;
  const auto obv = indicators::volume::obv(closes, *volumes);
  // The extremes of the window ending at i are those of the recent window;
  // the same series read `lookback` bars earlier give the previous window's.
  const auto low = utils::rolling_min(closes, lookback), high = utils::rolling_max(closes, lookback);
  const auto obv_low = utils::rolling_min(obv, lookback), obv_high = utils::rolling_max(obv, lookback);
  Signals out(n, 0);
  // With a lookback of 20, the first bar compared is 40, and its previous window ends at bar 20.
  for (std::size_t i = 2 * lookback; i < n; ++i) {
    const std::size_t p = i - lookback;
    // The buy test runs first, so a bar that meets both divergences is marked as a buy.
    if (low[i] < low[p] && obv_low[i] > obv_low[p]) out[i] = 1;
    else if (high[i] > high[p] && obv_high[i] < obv_high[p]) out[i] = -1;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "lookbackPeriod", "min": 10.0, "max": 50.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "obv", "OBV Divergence", "volume", timeframes::kIntraday,
    "Generates buy signals on bullish divergence (price lower low, OBV higher low) and sell signals on bearish "
    "divergence (price higher high, OBV lower high)",
    kBounds};
const Registrar kRegistrar{registration<OBVConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::obv
