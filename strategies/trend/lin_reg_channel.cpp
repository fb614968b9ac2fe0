/*
 * Signals crossings of the close over a rolling linear-regression line of the closes. run checks
 * the period and requires period closes. It turns the configured offset into whole bars with
 * whole_bars and passes the line to the shared crossing helper in both line positions.
 */
#include "strategies/trend/lin_reg_channel.hpp"

#include <cmath>
#include <limits>

#include "indicators/trend/linreg.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::lin_reg_channel {

namespace {
// Toward zero, saturating at the ends of the range; NaN reads as 0.
std::int32_t whole_bars(double offset) {
  using L = std::numeric_limits<std::int32_t>;
  if (std::isnan(offset)) return 0;
  if (offset <= static_cast<double>(L::min())) return L::min();
  if (offset >= static_cast<double>(L::max())) return L::max();
  // Here 1.7 becomes 1, -1.7 becomes -1 and 1e10 stops at the int32 maximum. The bounds are tested
  // before the cast because converting an out-of-range double to an integer is undefined
  // behaviour.
  return static_cast<std::int32_t>(offset);
}
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<LinRegChannelConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->values.period;
  if (auto ok = validate_given(c->given, {{outside(period, 2, 200),
                                           "Linear Regression Channel period must be between 2 and 200"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  if (auto ok = require_bars(closes.size(), period, "Insufficient data for Linear Regression Channel strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  auto line = indicators::trend::linreg(
      closes, indicators::trend::LinRegConfig{period, whole_bars(*c->values.offset)});
  if (!line) return std::unexpected(StrategyError(line.error()));
  // Bar period - 1 is the last bar of the first full window, 19 for the default 20, and it is
  // passed as the helper's warmup.
  return signals::line_crossings(closes, *line, *line, closes.size(), period - 1);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "period", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "offset", "min": -2.0, "max": 2.0, "step": 0.1}
])";
constexpr StrategyInfo kInfo{"lin_reg_channel", "Linear Regression Channel", "trend", timeframes::kHourlyToDaily,
                             "Generates buy signals when price crosses above the linear regression line and sell "
                             "signals when price crosses below",
                             kBounds};
const Registrar kRegistrar{registration<LinRegChannelConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::lin_reg_channel
