// Volume flow indicators. None reports an error: arrays of different lengths,
// and the inputs each function names below, give an empty vector.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::volume {

struct FIConfig {
  std::optional<std::uint32_t> period;
  static constexpr auto spec() { return config::record<FIConfig>("FIConfig", "", config::field("period", &FIConfig::period, 13u)); }
};

// `priceSource` is accepted and kept; the typical price is always used.
struct MFIConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::string> price_source;
  static constexpr auto spec() {
    return config::record<MFIConfig>("MFIConfig", "", config::field("period", &MFIConfig::period, 14u),
                                     config::field("priceSource", &MFIConfig::price_source, "typical"));
  }
};

struct VolumeSurgeConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> multiplier;
  static constexpr auto spec() {
    return config::record<VolumeSurgeConfig>("VolumeSurgeConfig", "",
                                             config::field("period", &VolumeSurgeConfig::period, 20u),
                                             config::field("multiplier", &VolumeSurgeConfig::multiplier, 2.0));
  }
};

// Where the close lies in its bar's range, -1 to 1; 0 for a range within
// 1e-10 of zero (or NaN).
inline double money_flow_multiplier(double high, double low, double close) {
  const double range = high - low;
  return std::fabs(range) > 1e-10 ? ((close - low) - (high - close)) / range : 0.0;
}
// The same of two bars, in the lanes of a register.
inline utils::detail::D2 money_flow_multiplier(utils::detail::D2 high, utils::detail::D2 low, utils::detail::D2 close) {
  using namespace utils::detail;
  const D2 range = high - low;
  return d2_and(d2_gt(d2_abs(range), d2_splat(1e-10)), ((close - low) - (high - close)) / range);
}

// Volume-weighted close location over the last min(i + 1, period) bars; 0
// where their volume sums to 0. Period 0 gives an empty vector.
Series chaikin_money_flow(In highs, In lows, In closes, In volumes, std::uint32_t period);

// Simple average over `period` bars of the midpoint move per unit of volume
// (in hundred millions) and range; the first bar has no move. Period 0 gives
// an empty vector.
Series ease_of_movement(In highs, In lows, In volumes, std::uint32_t period);

// Exponential average over `period` bars (13) of the close change times the
// volume; the first bar has no change. Period 0 gives an empty vector.
Series force_index(In closes, In volumes, std::optional<std::uint32_t> period = std::nullopt);

// 100 - 100 / (1 + positive / negative money flow) over the last
// min(i + 1, period) bars (14).
Series mfi(In highs, In lows, In closes, In volumes, std::optional<MFIConfig> config = std::nullopt);
// The same written into `out`, for series of one length (that of `out`).
void mfi_into(In highs, In lows, In closes, In volumes, const std::optional<MFIConfig>& config, std::span<double> out);

// Starts at `start` (1000) and follows the relative close change on bars
// whose volume does not exceed the previous bar's. Empty input gives an
// empty vector.
Series negative_volume_index(In closes, In volumes, std::optional<double> start = std::nullopt);

// Running total of volume, added on rising and taken on falling closes.
Series obv(In closes, In volumes);
// The same written into `out`, for series of one length (that of `out`).
void obv_into(In closes, In volumes, std::span<double> out);

// Running total of volume times the relative close change.
Series volume_price_trend(In closes, In volumes);

// Bars whose volume exceeds `multiplier` (2.0) times its simple average over
// `period` bars (20). Fewer volumes than the period give an empty vector.
std::vector<bool> volume_surge(In volumes, const std::optional<VolumeSurgeConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::volume
