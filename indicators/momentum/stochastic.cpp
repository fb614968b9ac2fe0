#include "indicators/momentum/stochastic.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

namespace {

std::size_t period_or_default(const std::optional<StochConfig>& config, std::optional<std::uint32_t> StochConfig::* field) {
  const std::uint32_t given = config::get(config, field);
  return given != 0 ? given : config::get(StochConfig{}, field);
}

}  // namespace

StochResult stochastic_oscillator(In highs, In lows, In closes, const std::optional<StochConfig>& config) {
  const std::size_t k = period_or_default(config, &StochConfig::k_period);
  const std::size_t d = period_or_default(config, &StochConfig::d_period);
  const std::size_t n = highs.size();
  if (lows.size() != n || closes.size() != n) return {};
  const Series hh = utils::rolling_max(highs, k);
  const Series ll = utils::rolling_min(lows, k);
  StochResult out{Series(n, kNaN), {}};
  for (std::size_t i = 0; i < n; ++i) {
    const double range = hh[i] - ll[i];
    if (!std::isnan(hh[i]) && !std::isnan(ll[i]) && range > 1e-10) out.k[i] = (closes[i] - ll[i]) / range * 100.0;
  }
  // %K is NaN throughout its warm-up, which the running-sum average skips
  // without touching its sum: averaging the whole line equals averaging the
  // line from position k - 1 on.
  out.d = internal::sma(out.k, d);
  return out;
}

}  // namespace velmoric::indicators::momentum
