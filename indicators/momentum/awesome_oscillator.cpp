#include "indicators/momentum/awesome_oscillator.hpp"

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/generated_series.hpp"

namespace velmoric::indicators::momentum {

Result<Series> awesome_oscillator(In highs, In lows, const std::optional<AwesomeOscillatorConfig>& config) {
  const std::size_t fast = config::get(config, &AwesomeOscillatorConfig::fast_period);
  const std::size_t slow = config::get(config, &AwesomeOscillatorConfig::slow_period);
  if (fast == 0 || slow == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_lengths({highs.size(), lows.size()}); !ok) return std::unexpected(ok.error());
  // The two simple averages of internal::sma side by side over the median
  // price, (high + low) * 0.5, in one pass; a bar leaving a window is priced
  // again where it stood. An average over more bars than there are is NaN
  // throughout, as is the difference.
  using detail::Pair;
  const std::size_t n = highs.size();
  const std::size_t f = fast > n ? 0 : fast, s = slow > n ? 0 : slow;
  const Pair divisor = {static_cast<double>(f), static_cast<double>(s)};
  detail::RunningMeans means;
  return detail::generate_series(n, [&](std::size_t i) {
    if (f == 0 || s == 0) return kNaN;
    const double median = (highs[i] + lows[i]) * 0.5;
    means.enter(Pair{median, median});
    // A lane with no bar to give back yet gives back +0, which leaves its sum
    // as it is.
    means.leave(Pair{i >= f ? (highs[i - f] + lows[i - f]) * 0.5 : 0.0, i >= s ? (highs[i - s] + lows[i - s]) * 0.5 : 0.0});
    if (i + 1 < f || i + 1 < s) return kNaN;
    const Pair m = means.means(divisor);
    return m[0] - m[1];
  });
}

}  // namespace velmoric::indicators::momentum
