#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"
#include "indicators/utils/series_sink.hpp"

namespace velmoric::indicators::momentum {

struct StochConfig {
  std::optional<std::uint32_t> k_period, d_period;
  static constexpr auto spec() {
    using R = StochConfig;
    return config::record<R>("StochConfig", "", config::field("kPeriod", &R::k_period, 14u),
                             config::field("dPeriod", &R::d_period, 3u));
  }
};

struct StochResult {
  Series k, d;
  static constexpr auto fields() {
    return std::tuple{result_field("k", &StochResult::k), result_field("d", &StochResult::d)};
  }
};

// %K over full windows of kPeriod bars and its dPeriod average %D; a period
// that is absent or 0 takes its default. Lows or closes of another length
// than the highs give two empty series. A window whose range is not above
// 1e-10 has no %K.
StochResult stochastic_oscillator(In highs, In lows, In closes, const std::optional<StochConfig>& config = std::nullopt);
// The same into two pieces of `sink`, k then d.
void stochastic_oscillator_into(In highs, In lows, In closes, const std::optional<StochConfig>& config,
                                const SeriesSink& sink);

}  // namespace velmoric::indicators::momentum
