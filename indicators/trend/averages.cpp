#include "indicators/trend/averages.hpp"

#include <cmath>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/trend/running_sums.hpp"

namespace velmoric::indicators::trend {

Series wma(In values, std::size_t period) {
  const std::size_t n = values.size();
  Series out(n, kNaN);
  if (period == 0 || period > n) return out;
  const double divisor = static_cast<double>(detail::Wide{period} * (period + 1) / 2);
  const double p = static_cast<double>(period);
  // Moving one bar on lowers every weight by one (dropping the leaving value)
  // and brings the entering value in at weight p: W' = W - S + p x.
  detail::CompensatedSum sum, weighted;
  detail::NonFiniteTally tally;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = tally.enter(values[i]);
    detail::add_sum(weighted, sum, -1.0);
    detail::add_product(weighted, p, x);
    sum.add(x);
    if (i >= period) sum.add(-tally.leave(values[i - period]));
    if (i + 1 >= period) out[i] = tally.resolve(weighted.value()) / divisor;
  }
  return out;
}

Result<Series> hma(In values, std::optional<std::uint32_t> period) {
  const std::size_t p = period.value_or(16);
  // A period of 1 has no half period; both are reported as a zero period.
  if (p <= 1) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(p)));
  Series raw = wma(values, p / 2);
  const Series full = wma(values, p);
  for (std::size_t i = 0; i < raw.size(); ++i)
    raw[i] = std::isnan(raw[i]) || std::isnan(full[i]) ? kNaN : 2.0 * raw[i] - full[i];
  return wma(raw, root);
}

Result<Series> alma(In values, const std::optional<ALMAConfig>& config) {
  const std::size_t period = config::get(config, &ALMAConfig::period);
  const double offset = config::get(config, &ALMAConfig::offset);
  const double sigma = config::get(config, &ALMAConfig::sigma);
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size();
  Series out(n, kNaN);
  if (n < period) return out;

  const double peak = offset * static_cast<double>(period - 1);
  const double width = static_cast<double>(period) / sigma;
  std::vector<double> weights(period);
  double total = 0.0;
  for (std::size_t k = 0; k < period; ++k) {
    const double d = static_cast<double>(k) - peak;
    weights[k] = std::exp(-(d * d) / (2.0 * width * width));
    total += weights[k];
  }
  for (double& w : weights) w /= total;
  for (std::size_t i = period - 1; i < n; ++i) {
    const double* window = values.data() + (i + 1 - period);
    double acc = 0.0;
    for (std::size_t k = 0; k < period; ++k) acc += weights[k] * window[k];
    out[i] = acc;
  }
  return out;
}

Series kaufman_efficiency_ratio(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period == 0) return Series(n, 0.0);
  Series out(n, kNaN);
  if (n <= period) return out;
  // The path is a running sum of the window's one-step moves. Counting the
  // moves that are not 0 tells exactly when the path is 0, and lets the sum
  // restart clean there.
  const auto move = [&](std::size_t j) { return std::fabs(values[j] - values[j - 1]); };
  detail::CompensatedSum path;
  detail::NonFiniteTally tally;
  std::size_t moving = 0;
  for (std::size_t j = 1; j < n; ++j) {
    const double entering = move(j);
    path.add(tally.enter(entering));
    if (entering != 0.0) ++moving;
    if (j > period) {
      const double leaving = move(j - period);
      path.add(-tally.leave(leaving));
      if (leaving != 0.0) --moving;
    }
    if (j < period) continue;
    if (moving == 0) {
      path = {};
      out[j] = 0.0;
    } else {
      out[j] = std::fabs(values[j] - values[j - period]) / tally.resolve(path.value());
    }
  }
  return out;
}

Result<Series> kama(In values, const std::optional<KAMAConfig>& config) {
  const std::size_t period = config::get(config, &KAMAConfig::period);
  const std::uint32_t fast = config::get(config, &KAMAConfig::fast);
  const std::uint32_t slow = config::get(config, &KAMAConfig::slow);
  if (period == 0 || fast == 0 || slow == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size();
  Series out(n, kNaN);
  if (period >= n) return out;

  const Series er = kaufman_efficiency_ratio(values, period);
  double seed = 0.0;
  for (std::size_t j = 1; j <= period; ++j) seed += values[j];
  out[period] = seed / static_cast<double>(period);
  const double fast_sc = 2.0 / (static_cast<double>(fast) + 1.0);
  const double slow_sc = 2.0 / (static_cast<double>(slow) + 1.0);
  for (std::size_t i = period + 1; i < n; ++i) {
    double sc = er[i] * (fast_sc - slow_sc) + slow_sc;
    sc *= sc;
    out[i] = out[i - 1] + sc * (values[i] - out[i - 1]);
  }
  return out;
}

Result<Series> vwma(In closes, In volumes, std::optional<std::uint32_t> period) {
  if (auto ok = check_lengths({closes.size(), volumes.size()}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_finite(closes); !ok) return std::unexpected(ok.error());
  if (auto ok = check_finite(volumes); !ok) return std::unexpected(ok.error());
  if (closes.empty()) return std::unexpected(IndicatorError::invalid_input("Arrays cannot be empty"));
  const std::size_t p = period.value_or(20);
  const std::size_t n = closes.size();
  Series pv(n);
  for (std::size_t i = 0; i < n; ++i) pv[i] = closes[i] * volumes[i];
  const Series num = internal::moving_sum(pv, p);
  Series out = internal::moving_sum(volumes, p);
  for (std::size_t i = 0; i < n; ++i) out[i] = out[i] != 0.0 ? num[i] / out[i] : 0.0;
  return out;
}

}  // namespace velmoric::indicators::trend
