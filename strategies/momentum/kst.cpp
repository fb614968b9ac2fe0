/*
 * Trades crossings of the KST line over its signal line. After reading and range-checking the five
 * periods, it streams the indicator through for_each_kst. The callback keeps the previous bar's
 * line and signal in two locals, so the cross test relies on the calls arriving in bar order. The
 * output is filled in place and returned whole.
 */
#include "strategies/momentum/kst.hpp"

#include "indicators/momentum/kst.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::kst {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<KSTConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t r1 = *c->roc1_period, r2 = *c->roc2_period, r3 = *c->roc3_period, r4 = *c->roc4_period;
  const std::uint32_t signal = *c->signal_period;
  // All five periods share one message, so the error does not say which period is out of range.
  if (auto ok = validate({{outside(r1, 2, 100) || outside(r2, 2, 100) || outside(r3, 2, 100) ||
                               outside(r4, 2, 100) || outside(signal, 2, 100),
                           "KST periods must be between 2 and 100"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // The warm-up is roc4 plus the signal period, 30 + 9 = 39 with the defaults, and no signal is
  // written before index 39.
  const std::size_t warmup = std::size_t{r4} + signal;
  // With exactly `warmup` closes every index lies below `warmup`, so the result is all zeros.
  if (closes.size() < warmup)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for KST strategy"));
  // The line crossing over its signal buys, crossing under it sells.
  const std::size_t n = closes.size();
  Signals out(n, 0);
  double prev_line = 0.0, prev_signal = 0.0;
  // Besides the four rate periods and the signal period, the indicator gets four fixed smoothing
  // lengths: 10, 10, 10 and 15.
  indicators::momentum::for_each_kst(
      closes, indicators::momentum::KSTIndicatorConfig{r1, r2, r3, r4, 10u, 10u, 10u, 15u, signal},
      [&](std::size_t i, double line, double signal) {
        if (i >= warmup && i > 0) {
          // A buy needs the line at or below the signal on the previous bar and strictly above it
          // now. Previous 1.0 against 1.0 and now 1.2 against 1.1 buys; equal values now give
          // neither signal.
          if (prev_line <= prev_signal && line > signal) out[i] = 1;
          else if (prev_line >= prev_signal && line < signal) out[i] = -1;
        }
        // These are updated on every call, warm-up bars included, so the first bar that is checked
        // compares against the bar just before it.
        prev_line = line;
        prev_signal = signal;
      });
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "roc1Period", "min": 5.0, "max": 15.0, "step": 1.0},
	{"param_name": "roc2Period", "min": 10.0, "max": 20.0, "step": 1.0},
	{"param_name": "roc3Period", "min": 15.0, "max": 25.0, "step": 1.0},
	{"param_name": "roc4Period", "min": 20.0, "max": 40.0, "step": 1.0},
	{"param_name": "signalPeriod", "min": 5.0, "max": 15.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "kst", "KST Trend", "momentum", timeframes::kHourlyToDaily,
    "Generates buy signals when KST crosses above signal line and sell signals when KST crosses below signal line",
    kBounds};
const Registrar kRegistrar{registration<KSTConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::kst
