// Screens over a factor series: each record's value against one threshold,
// and the cross-sectional quartile of the positive values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/config.hpp"
#include "core/records.hpp"

namespace velmoric::strategies::fundamentals {

struct ValueConfig {
  std::optional<double> pe_threshold;
  // Accepted and type-checked for the callers that pass them; a screen has no
  // holding period to end.
  std::optional<bool> enable_time_based_exit;
  std::optional<std::uint32_t> max_hold_bars;
  static constexpr auto spec() {
    using R = ValueConfig;
    return config::record<R>("ValueConfig", "", config::field("peThreshold", &R::pe_threshold, 15.0),
                             config::field("enableTimeBasedExit", &R::enable_time_based_exit),
                             config::field("maxHoldBars", &R::max_hold_bars));
  }
};

struct QualityConfig {
  std::optional<double> roe_threshold;
  std::optional<std::uint32_t> periods;  // accepted, not read
  static constexpr auto spec() {
    using R = QualityConfig;
    return config::record<R>("QualityConfig", "", config::field("roeThreshold", &R::roe_threshold, 0.15),
                             config::field("periods", &R::periods));
  }
};

struct PegConfig {
  std::optional<double> max_peg_ratio;
  static constexpr auto spec() {
    return config::record<PegConfig>("PegConfig", "", config::field("maxPegRatio", &PegConfig::max_peg_ratio, 1.5));
  }
};

struct AltmanZScoreConfig {
  std::optional<double> z_score_threshold;
  static constexpr auto spec() {
    using R = AltmanZScoreConfig;
    return config::record<R>("AltmanZScoreConfig", "", config::field("zScoreThreshold", &R::z_score_threshold, 3.0));
  }
};

struct PiotroskiConfig {
  std::optional<std::uint32_t> f_score_threshold;
  static constexpr auto spec() {
    using R = PiotroskiConfig;
    return config::record<R>("PiotroskiConfig", "", config::field("fScoreThreshold", &R::f_score_threshold, 7u));
  }
};

struct ClassicValueConfig {
  std::optional<std::uint32_t> quartile;
  static constexpr auto spec() {
    using R = ClassicValueConfig;
    return config::record<R>("ClassicValueConfig", "", config::field("quartile", &R::quartile, 1u));
  }
};

// How a value must stand to its threshold t. A NaN value (a factor written
// back as null) fails every one of them.
enum class Bound {
  PositiveBelow,  // 0 < v < t: a multiple that is cheap, never a negative one
  Above,          // v > t
  AtLeast,        // v >= t
};

template <class C, auto Threshold, Bound B>
struct ThresholdScreen {
  using Record = records::FactorPoint;
  using Config = C;
  static constexpr std::string_view argument = "factors";
  static bool pass(const Record& r, const Config& c) {
    const double t = static_cast<double>(*(c.*Threshold));
    const double v = r.value;
    if constexpr (B == Bound::PositiveBelow) return v > 0.0 && v < t;
    else if constexpr (B == Bound::Above) return v > t;
    else return v >= t;
  }
};

using ValueStrategy = ThresholdScreen<ValueConfig, &ValueConfig::pe_threshold, Bound::PositiveBelow>;
using QualityStrategy = ThresholdScreen<QualityConfig, &QualityConfig::roe_threshold, Bound::Above>;
using PegStrategy = ThresholdScreen<PegConfig, &PegConfig::max_peg_ratio, Bound::PositiveBelow>;
using AltmanZScoreStrategy = ThresholdScreen<AltmanZScoreConfig, &AltmanZScoreConfig::z_score_threshold, Bound::Above>;
using PiotroskiStrategy = ThresholdScreen<PiotroskiConfig, &PiotroskiConfig::f_score_threshold, Bound::AtLeast>;

// The cheapest quarters of a valuation ratio across the whole list: quartile
// q admits the lowest ceil(q * n / 4) of the n positive values (0 counts as
// 1, 4 and more admit every one), and every record tied with the last value
// admitted.
struct ClassicValueStrategy {
  using Record = records::FactorPoint;
  using Config = ClassicValueConfig;
  static constexpr std::string_view argument = "factors";
  static void mark(std::span<const Record> records, const Config& c, std::span<std::int8_t> flags);
};

}  // namespace velmoric::strategies::fundamentals
