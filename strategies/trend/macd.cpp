/*
 * Signals crossings of the MACD line over its signal line. run_lines holds the work for any config
 * type with fast, slow and signal periods: it reads and checks them, requires slow + signal
 * closes, computes the MACD lines and passes them to the shared crossing helper. run calls it with
 * MACDConfig, and an explicit instantiation also emits it for MacdCrossoverConfig.
 */
#include "strategies/trend/macd.hpp"

#include "indicators/momentum/macd.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::macd {

template <class Config>
StrategyResult<Signals> run_lines(const StrategyInput& input, const std::optional<json::Value>& config,
                                  std::string_view short_message) {
  auto c = read_trend_config<Config>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t fast = *c->values.fast_period, slow = *c->values.slow_period;
  const std::uint32_t signal = *c->values.signal_period;
  if (auto ok = validate_given(c->given, {{outside(fast, 2, 100), "MACD fast period must be between 2 and 100"},
                                          {outside(slow, 2, 200), "MACD slow period must be between 2 and 200"},
                                          {outside(signal, 2, 50), "MACD signal period must be between 2 and 50"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // The indicator scans the closes itself, after this length test.
  const auto& closes = input.closes;
  // The closes must cover slow + signal bars, 26 + 9 = 35 with those periods, and the same value
  // is the helper's warmup.
  const std::size_t warmup = std::size_t{slow} + signal;
  if (auto ok = require_bars(closes.size(), warmup, short_message); !ok) return std::unexpected(std::move(ok.error()));
  auto lines = indicators::momentum::macd(closes, indicators::momentum::MACDConfig{fast, slow, signal});
  if (!lines) return std::unexpected(StrategyError(lines.error()));
  return signals::line_crossings(lines->macd, lines->signal, lines->signal, closes.size(), warmup);
}

// This explicit instantiation compiles run_lines for MacdCrossoverConfig in this file, so other
// files can call it with that config through a declaration alone.
template StrategyResult<Signals> run_lines<MacdCrossoverConfig>(const StrategyInput&, const std::optional<json::Value>&,
                                                                std::string_view);

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  // The shortage message is a parameter so each caller of run_lines reports its own strategy.
  return run_lines<MACDConfig>(input, config, "Insufficient data for MACD strategy");
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "fastPeriod", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "slowPeriod", "min": 20.0, "max": 50.0, "step": 1.0},
	{"param_name": "signalPeriod", "min": 5.0, "max": 20.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"macd", "MACD Trend", "trend", timeframes::kIntraday,
                             "Generates buy signals when MACD line crosses above signal line and sell signals when "
                             "MACD line crosses below signal line",
                             kBounds};
const Registrar kRegistrar{registration<MACDConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::macd
