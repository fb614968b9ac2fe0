// The Donchian and Keltner strategies are configured by one period, from 2
// to 100, each with its own record and message.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/json.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility {

template <class Config>
StrategyResult<std::uint32_t> channel_period(const std::optional<json::Value>& config, std::string_view out_of_range) {
  auto c = read_config_with_defaults<Config>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  if (auto ok = validate({{outside(*c->period, 2, 100), out_of_range}}); !ok) return std::unexpected(std::move(ok.error()));
  return *c->period;
}

}  // namespace velmoric::strategies::volatility
