// Traded volume distributed over equal price bins.
#pragma once

#include <cstdint>
#include <expected>
#include <new>
#include <tuple>

#include "indicators/internal/error.hpp"

namespace velmoric::indicators::volume {

struct VolumeProfileResult {
  Series price_levels;  // lower edge of each bin, lowest first
  Series volumes;
  double point_of_control = 0.0;  // first bin of the largest volume above 0, else bin 0
  double high_volume_node = 0.0;  // first bin of the largest volume
  double low_volume_node = 0.0;   // first bin of the smallest volume
  static constexpr auto fields() {
    using R = VolumeProfileResult;
    return std::tuple{result_field("price_levels", &R::price_levels), result_field("volumes", &R::volumes),
                      result_field("point_of_control", &R::point_of_control),
                      result_field("high_volume_node", &R::high_volume_node),
                      result_field("low_volume_node", &R::low_volume_node)};
  }
};

// `bins` equal bins from the lowest low to the highest high (one bin when
// they are equal); each bar spreads its whole volume evenly over the bins
// from its low's to its high's, so the bins hold the total volume. A bar with
// a NaN bound, or a low above its high, adds nothing. Arrays of different
// lengths, empty arrays and 0 bins over a range give the empty profile. The
// error: bins too many for this machine to hold.
std::expected<VolumeProfileResult, std::bad_alloc> volume_profile(In highs, In lows, In volumes, std::uint32_t bins);

}  // namespace velmoric::indicators::volume
