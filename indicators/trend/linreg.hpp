// Rolling least-squares line value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::indicators::trend {

struct LinRegConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::int32_t> offset;  // bars back from the newest bar of the window; negative: ahead of it
  static constexpr auto spec() {
    using R = LinRegConfig;
    return config::record<R>("LinRegConfig", "", config::field("period", &R::period, 14u),
                             config::field("offset", &R::offset, 0));
  }
};

// The value, `offset` bars before the newest bar of each window, of the line
// fitted by least squares to that window (an offset beyond the window extends
// the line). NaN before period - 1, throughout for period 1 and for input
// shorter than the period. Non-finite input is refused.
Result<Series> linreg(In values, const std::optional<LinRegConfig>& config = std::nullopt);
// The same into out, as long as values; out is left alone on a failure.
Result<void> linreg(In values, const std::optional<LinRegConfig>& config, std::span<double> out);

}  // namespace velmoric::indicators::trend
