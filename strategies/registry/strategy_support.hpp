// What every technical strategy shares besides its own rule: reading its
// configuration record with the "Invalid config for <Type>: " prefix, the
// defaults object, the schema text built once, and the registration record.
//
// A strategy file holds its configuration record (a config::record table),
// one StrategyInfo, its run function and one line of registration:
//
//     constexpr StrategyInfo kInfo{"rsi", "RSI Momentum Strategy", "momentum",
//                                  timeframes::kIntraday, "Generates ...", kBounds};
//     const Registrar kRegistrar{registration<RSIConfig, kInfo, &run>};
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/config.hpp"
#include "core/json.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {

namespace timeframes {
inline constexpr std::string_view kIntraday[] = {"15m", "1h", "4h"};
inline constexpr std::string_view kHourlyToDaily[] = {"1h", "4h", "1d"};
inline constexpr std::string_view kFourHourToDaily[] = {"4h", "1d"};
inline constexpr std::string_view kDailyToMonthly[] = {"1d", "1w", "1M"};
}  // namespace timeframes

struct StrategyInfo {
  std::string_view id;
  std::string_view name;
  std::string_view category;
  std::span<const std::string_view> default_timeframes;
  std::string_view description;
  // A JSON array of {"param_name", "min", "max", "step"} objects; empty
  // when the strategy has no tunable parameter.
  std::string_view optimization_bounds = {};
};

// A Config error whose payload is "Invalid config for <record>: <message>".
StrategyError config_error(std::string_view record, std::string_view message);

// The record as given (fields absent where not given); no configuration
// gives no record.
template <class R>
StrategyResult<std::optional<R>> read_config(const std::optional<json::Value>& config) {
  auto r = config::parse<R>(config ? &*config : nullptr);
  if (!r) return std::unexpected(config_error(config::spec_of<R>().name, r.error()));
  return std::move(*r);
}

// The record with every absent field at its default.
template <class R>
StrategyResult<R> read_config_with_defaults(const std::optional<json::Value>& config) {
  auto r = read_config<R>(config);
  if (!r) return std::unexpected(std::move(r.error()));
  return config::resolve<R>(*r);
}

// {"optimization_bounds": <bounds_text read as JSON>, "params": params}.
json::Value defaults_object(json::Value params, std::string_view bounds_text);

template <class Config, const StrategyInfo& Info>
json::Value strategy_defaults() {
  return defaults_object(config::defaults_json<Config>(), Info.optimization_bounds);
}

// Built on first request and kept for the life of the process; the
// initialisation of a function-local static is the one-time guard.
template <class Config>
const std::string& strategy_schema() {
  static const std::string text = config::schema_text<Config>();
  return text;
}

template <class Config, const StrategyInfo& Info, RunFn Run>
inline constexpr StrategyRegistration registration{
    Info.id,  Info.name, Info.category, Info.default_timeframes, Info.description,
    Run,      &strategy_defaults<Config, Info>, &strategy_schema<Config>, "signal"};

}  // namespace velmoric::strategies
