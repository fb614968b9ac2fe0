#include "indicators/volatility/dispersion.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/volatility/common.hpp"

namespace velmoric::indicators::volatility {

namespace {

// The finite values of a sliding window, counted and summed per value rank in
// Fenwick trees, so that the part of the window at or below a threshold is
// found in logarithmic time. Sums are of differences from an anchor near the
// window: prices far from zero keep the small differences between them.
class RankedWindow {
 public:
  explicit RankedWindow(In values) : values_(values), ranks_(values.size(), 0) {
    for (double x : values)
      if (std::isfinite(x)) levels_.push_back(x);
    std::sort(levels_.begin(), levels_.end());
    levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
    for (std::size_t j = 0; j < values.size(); ++j)
      if (std::isfinite(values[j]))
        ranks_[j] = static_cast<std::size_t>(std::lower_bound(levels_.begin(), levels_.end(), values[j]) -
                                              levels_.begin()) + 1;
    counts_.assign(levels_.size() + 1, 0);
    sums_.assign(levels_.size() + 1, {});
  }

  // Finite values only; the caller accounts for the others.
  void add(std::size_t j) { update(j, +1); }
  void remove(std::size_t j) { update(j, -1); }

  // Moves the anchor and rebuilds the sums from the values first .. last - 1,
  // which must be all the window holds; returns their sum from the anchor.
  // Clearing the paths of every value added since the last rebuild leaves no
  // rounding behind from values that have left.
  double reanchor(double anchor, std::size_t first, std::size_t last) {
    for (std::size_t j = touched_; j < last; ++j)
      for (std::size_t k = ranks_[j]; k != 0 && k < counts_.size(); k += k & (~k + 1)) {
        counts_[k] = 0;
        sums_[k] = {};
      }
    touched_ = first;
    anchor_ = anchor;
    internal::CompensatedSum total;
    for (std::size_t j = first; j < last; ++j)
      if (ranks_[j] != 0) {
        add(j);
        total.add(values_[j] - anchor_);
      }
    return total.value();
  }

  double anchor() const { return anchor_; }

  // Count and sum from the anchor of the values whose difference from the
  // anchor is at most t.
  std::pair<std::int64_t, double> at_most(double t) const {
    const auto end = std::partition_point(levels_.begin(), levels_.end(),
                                          [&](double x) { return x - anchor_ <= t; });
    std::int64_t count = 0;
    double sum = 0.0;
    for (auto k = static_cast<std::size_t>(end - levels_.begin()); k != 0; k &= k - 1) {
      count += counts_[k];
      sum += sums_[k].value();
    }
    return {count, sum};
  }

 private:
  void update(std::size_t j, int sign) {
    const double d = sign * (values_[j] - anchor_);
    for (std::size_t k = ranks_[j]; k != 0 && k < counts_.size(); k += k & (~k + 1)) {
      counts_[k] += sign;
      sums_[k].add(d);
    }
  }

  In values_;
  std::vector<double> levels_;
  std::vector<std::size_t> ranks_;  // 1-based rank of each finite value, 0 for the others
  std::vector<std::int64_t> counts_;
  // Compensated, so that values which have left leave no rounding behind.
  std::vector<internal::CompensatedSum> sums_;
  double anchor_ = 0.0;
  std::size_t touched_ = 0;  // the first value added since the last rebuild
};

}  // namespace

Result<void> atr_into(In highs, In lows, In closes, const std::optional<ATRConfig>& config, const SeriesSink& sink) {
  if (auto r = detail::check_price_lengths(highs, lows, closes); !r) return std::unexpected(r.error());
  auto period = detail::checked_period(config::get(config, &ATRConfig::period));
  if (!period) return std::unexpected(period.error());
  detail::true_range_and_average(highs, lows, closes, *period, sink);
  return {};
}

Result<ATRResult> atr(In highs, In lows, In closes, const std::optional<ATRConfig>& config) {
  ATRResult out;
  if (auto r = atr_into(highs, lows, closes, config, vector_sink({&out.tr_line, &out.atr_line})); !r)
    return std::unexpected(r.error());
  return out;
}

Result<void> true_range_into(In highs, In lows, In closes, const SeriesSink& sink) {
  if (auto r = detail::check_price_lengths(highs, lows, closes); !r) return std::unexpected(r.error());
  if (auto r = detail::checked_true_range(highs, lows, closes, sink); !r) return std::unexpected(r.error());
  return {};
}

Result<Series> true_range(In highs, In lows, In closes) {
  Series out;
  if (auto r = true_range_into(highs, lows, closes, vector_sink({&out})); !r) return std::unexpected(r.error());
  return out;
}

Series annualized_volatility(In values, std::optional<std::uint32_t> periods) {
  const std::size_t n = values.size();
  Series out(n, kNaN);
  const double factor = periods ? std::sqrt(static_cast<double>(*periods)) : 15.874507866387544;
  // Welford's running mean and squared deviations of the returns: the window
  // only grows, and returns lie close to zero.
  double mean = 0.0, squares = 0.0;
  for (std::size_t i = 1; i < n; ++i) {
    const double r = std::log(values[i] / values[i - 1]);
    if (!std::isfinite(r)) break;
    const double count = static_cast<double>(i);
    const double d = r - mean;
    mean += d / count;
    squares += (r - mean) * d;
    if (i >= 2) out[i] = std::sqrt(squares / (count - 1.0)) * factor;
  }
  return out;
}

Result<Series> dev(In values, const std::optional<MeanAbsoluteDeviationConfig>& config) {
  auto period = detail::checked_period(config::get(config, &MeanAbsoluteDeviationConfig::period));
  if (!period) return std::unexpected(period.error());
  const std::size_t n = values.size(), p = *period;
  Series out(n, kNaN);
  if (p > n) return out;
  // The absolute deviations sum to twice those of the values below the mean,
  // which the ranked window finds without visiting the window.
  RankedWindow window(values);
  internal::CompensatedSum total;
  std::size_t non_finite = 0;
  const double count = static_cast<double>(p);
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= p) {
      const std::size_t j = i - p;
      if (!std::isfinite(values[j])) --non_finite;
      else {
        window.remove(j);
        total.add(-(values[j] - window.anchor()));
      }
    }
    // A fresh anchor every period keeps it near the window and the tree's
    // sums free of what earlier windows left behind.
    if (i % p == 0) {
      double anchor = window.anchor();
      for (std::size_t j = i; j < n && j < i + p; ++j)
        if (std::isfinite(values[j])) {
          anchor = values[j];
          break;
        }
      total = {};
      total.add(window.reanchor(anchor, i >= p ? i + 1 - p : 0, i));
    }
    if (!std::isfinite(values[i])) ++non_finite;
    else {
      window.add(i);
      total.add(values[i] - window.anchor());
    }
    if (i + 1 < p || non_finite > 0) continue;
    const double mean = total.value() / count;
    const auto [below, below_sum] = window.at_most(mean);
    out[i] = std::max(0.0, 2.0 * (mean * static_cast<double>(below) - below_sum) / count);
  }
  return out;
}

Result<Series> moving_standard_deviation(In values, const std::optional<MSTDConfig>& config) {
  auto period = detail::checked_period(config::get(config, &MSTDConfig::period));
  if (!period) return std::unexpected(period.error());
  if (auto r = check_finite(values); !r) return std::unexpected(r.error());
  return internal::moving_std(values, *period);
}

Result<Series> variance(In values, const std::optional<VarianceConfig>& config) {
  auto period = detail::checked_period(config::get(config, &VarianceConfig::period));
  if (!period) return std::unexpected(period.error());
  if (auto r = check_finite(values); !r) return std::unexpected(r.error());
  // The deviation's sums are shifted near the window mean, so levels far from
  // zero do not cancel the variance away as a mean of squares would.
  Series out = internal::moving_std(values, *period);
  for (double& v : out) v *= v;
  return out;
}

Result<Series> z_score(In values, const std::optional<ZScoreIndicatorConfig>& config) {
  const std::uint32_t period = config::get(config, &ZScoreIndicatorConfig::period);
  if (values.size() < period)
    return std::unexpected(IndicatorError::invalid_input("Not enough data points. Need at least " +
                                                         std::to_string(period) + ", got " +
                                                         std::to_string(values.size())));
  auto p = detail::checked_period(period);
  if (!p) return std::unexpected(p.error());
  if (auto r = check_finite(values); !r) return std::unexpected(r.error());
  const Series mean = internal::sma(values, *p), sd = internal::moving_std(values, *p);
  Series out(values.size(), 0.0);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!std::isnan(mean[i]) && !std::isnan(sd[i]) && sd[i] > 0.0) out[i] = (values[i] - mean[i]) / sd[i];
  return out;
}

}  // namespace velmoric::indicators::volatility
