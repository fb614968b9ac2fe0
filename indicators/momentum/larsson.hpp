#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::momentum {

// v1 and v2: the 15- and 29-bar smoothed averages of the median price.
// signal compares those with the 19- and 25-bar ones: 2 when the 15-bar
// average lies below the 19- and the 29-bar one and the 25-bar below the
// 29-bar one, 0 when none of the three holds, 1 for a mixture, and 0 where
// an average has no value yet.
struct LarssonResult {
  Series v1, v2;
  std::vector<std::uint8_t> signal;
  static constexpr auto fields() {
    return std::tuple{result_field("v1", &LarssonResult::v1), result_field("v2", &LarssonResult::v2),
                      result_field("signal", &LarssonResult::signal)};
  }
};

// Over the highs' length; lows shorter than the highs give an empty result.
LarssonResult larsson(In highs, In lows);

}  // namespace velmoric::indicators::momentum
