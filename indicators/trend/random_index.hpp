// Random index (KDJ): the stochastic position of the close within its recent
// range, smoothed twice, and the line that exaggerates their difference.
#pragma once

#include <cstddef>
#include <tuple>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::trend {

struct RandomIndexResult {
  Series k, d, j;
  static constexpr auto fields() {
    return std::tuple{result_field("k", &RandomIndexResult::k), result_field("d", &RandomIndexResult::d),
                      result_field("j", &RandomIndexResult::j)};
  }
};

// The range window is partial at the start (r_period 0: the bar alone);
// K = sma(raw, k_period), D = sma(K, d_period), J = 3 K - 2 D. Lows and closes
// at least as long as the highs.
RandomIndexResult random_index(In highs, In lows, In closes, std::size_t r_period, std::size_t k_period,
                               std::size_t d_period);

}  // namespace velmoric::indicators::trend
