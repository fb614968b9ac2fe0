// What the trend strategies share beyond the runner's frame: the record of a
// fast and a slow period, reading a configuration while remembering whether
// one was given (parameter checks run only then: the defaults are trusted as
// they stand), the minimum-length test and the scan of the closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::trend {

template <config::RecordName Name, config::RecordName Description, std::uint32_t Fast, std::uint32_t Slow>
struct FastSlowConfig {
  std::optional<std::uint32_t> fast_period;
  std::optional<std::uint32_t> slow_period;

  static constexpr auto spec() {
    using R = FastSlowConfig;
    return config::record<R>(Name.view(), Description.view(), config::field("fastPeriod", &R::fast_period, Fast),
                             config::field("slowPeriod", &R::slow_period, Slow));
  }
};

template <class R>
struct Configured {
  R values;    // every field present: given, else its default
  bool given;  // a configuration was passed at all
};

template <class R>
StrategyResult<Configured<R>> read_trend_config(const std::optional<json::Value>& config) {
  auto r = read_config<R>(config);
  if (!r) return std::unexpected(std::move(r.error()));
  return Configured<R>{config::resolve<R>(*r), r->has_value()};
}

// The first failing check, in the order given, of a configuration the
// caller gave.
inline std::expected<void, StrategyError> validate_given(bool given, std::initializer_list<Check> checks) {
  if (!given) return {};
  return validate(checks);
}

inline std::expected<void, StrategyError> require_bars(std::size_t bars, std::size_t min_bars,
                                                       std::string_view message) {
  if (bars < min_bars) return std::unexpected(StrategyError::insufficient_data(std::string(message)));
  return {};
}

inline std::expected<void, StrategyError> require_finite(std::span<const double> closes) {
  if (auto ok = indicators::check_finite(closes); !ok) return std::unexpected(StrategyError(ok.error()));
  return {};
}

}  // namespace velmoric::strategies::trend
