// Range and dispersion: average true range, true range, annualized
// volatility, mean absolute deviation, moving standard deviation, variance
// and z-score.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/config.hpp"
#include "indicators/internal/error.hpp"
#include "indicators/utils/series_sink.hpp"

namespace velmoric::indicators::volatility {

struct ATRResult {
  Series tr_line, atr_line;
  static constexpr auto fields() {
    return std::tuple{result_field("tr_line", &ATRResult::tr_line), result_field("atr_line", &ATRResult::atr_line)};
  }
};

struct TrueRangeResult {
  Series tr_line;
  static constexpr auto fields() { return std::tuple{result_field("tr_line", &TrueRangeResult::tr_line)}; }
};

using config::PeriodConfig;
using ATRConfig = PeriodConfig<"ATRConfig", 14>;
using MeanAbsoluteDeviationConfig = PeriodConfig<"MeanAbsoluteDeviationConfig", 14>;
using MSTDConfig = PeriodConfig<"MSTDConfig", 4>;
using VarianceConfig = PeriodConfig<"VarianceConfig", 14>;
// Named "ZScoreConfig" towards its reader, apart from the strategy's record.
using ZScoreIndicatorConfig = PeriodConfig<"ZScoreConfig", 20>;

// The true range and its Wilder average over `period` bars (14).
Result<ATRResult> atr(In highs, In lows, In closes, const std::optional<ATRConfig>& config = std::nullopt);
// The same into two pieces of `sink`, tr_line then atr_line.
Result<void> atr_into(In highs, In lows, In closes, const std::optional<ATRConfig>& config, const SeriesSink& sink);

// The true range of each bar; non-finite prices are refused.
Result<Series> true_range(In highs, In lows, In closes);
// The same into one piece of `sink`.
Result<void> true_range_into(In highs, In lows, In closes, const SeriesSink& sink);

// Sample deviation of all log returns up to each bar, times the square root
// of `periods` per year (252). NaN where it is undefined: the first two bars,
// and from a return that is not a number (a price of 0 or below) on.
Series annualized_volatility(In values, std::optional<std::uint32_t> periods = std::nullopt);

// Mean absolute deviation from the window mean over `period` values (14);
// NaN for windows holding a non-finite value.
Result<Series> dev(In values, const std::optional<MeanAbsoluteDeviationConfig>& config = std::nullopt);

// Population standard deviation over `period` values (4). Non-finite values
// are refused.
Result<Series> moving_standard_deviation(In values, const std::optional<MSTDConfig>& config = std::nullopt);

// Population variance over `period` values (14). Non-finite values are
// refused.
Result<Series> variance(In values, const std::optional<VarianceConfig>& config = std::nullopt);

// Distance from the window mean in population deviations over `period` values
// (20); 0 before the first full window and where the deviation is 0. Fewer
// values than the period are refused, before a period of 0 is.
Result<Series> z_score(In values, const std::optional<ZScoreIndicatorConfig>& config = std::nullopt);

}  // namespace velmoric::indicators::volatility
