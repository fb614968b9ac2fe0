// The second price series of the pair strategies, carried in their
// configuration under "secondCloses" and matched bar for bar to the closes.
#pragma once

#include <expected>
#include <span>
#include <vector>

#include "core/config.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies::statistics {

// Absent reads as an empty series; the defaults show it as [].
template <class R>
constexpr auto second_closes_field(std::optional<std::vector<double>> R::* member) {
  return config::field("secondCloses", member, std::span<const double>{});
}

// The second series: the one the caller read for the configuration, else the
// configuration's own.
inline std::span<const double> second_closes(const std::optional<std::vector<double>>& configured,
                                             const StrategyInput& input) {
  if (input.second_closes) return *input.second_closes;
  return configured ? std::span<const double>(*configured) : std::span<const double>();
}

inline std::expected<void, StrategyError> check_second_closes(std::span<const double> second,
                                                              const StrategyInput& input) {
  if (second.size() != input.closes.size())
    return std::unexpected(StrategyError::validation("secondCloses must have the same length as closes"));
  return {};
}

}  // namespace velmoric::strategies::statistics
