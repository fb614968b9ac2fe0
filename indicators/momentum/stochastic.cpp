#include "indicators/momentum/stochastic.hpp"

#include <cmath>

#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::momentum {

namespace {

std::size_t period_or_default(const std::optional<StochConfig>& config, std::optional<std::uint32_t> StochConfig::* field) {
  const std::uint32_t given = config::get(config, field);
  return given != 0 ? given : config::get(StochConfig{}, field);
}

// %D as the running-sum average of %K that skips its NaN values (its
// warm-up among them) without touching the sum. %K is written raw and made
// Python's form only once %D has taken it out of its sum again.
template <bool kNanForInf>
void fill(In highs, In lows, In closes, std::size_t kp, std::size_t dp, double* k, double* d) {
  using namespace utils::detail;
  const std::size_t n = highs.size();
  const double dd = static_cast<double>(dp);
  double sum = 0.0;
  std::size_t nans = 0;
  auto at = [&](std::size_t i) __attribute__((always_inline)) { return high_negated_low(highs[i], lows[i]); };
  auto put = [&](std::size_t i, D2 e) __attribute__((always_inline)) {
    double ki = kNaN;
    if (i + 1 >= kp) {
      // Over a full window neither extreme is NaN (a window of NaN gives the
      // opposite infinities).
      const double hh = d2_lo(e), ll = -d2_hi(e);
      const double range = hh - ll;
      const double v = (closes[i] - ll) / range * 100.0;
      ki = range > 1e-10 ? v : kNaN;
    }
    k[i] = ki;
    if (std::isnan(ki)) ++nans;
    else sum += ki;
    if (i >= dp) {
      const double leaving = k[i - dp];
      if (std::isnan(leaving)) --nans;
      else sum -= leaving;
      if constexpr (kNanForInf) k[i - dp] = nan_for_inf(leaving);
    }
    const double di = i + 1 >= dp && nans == 0 ? sum / dd : kNaN;
    d[i] = kNanForInf ? nan_for_inf(di) : di;
  };
  window_max<PairMax>(n, kp, at, put);
  if constexpr (kNanForInf)
    for (std::size_t i = n > dp ? n - dp : 0; i < n; ++i) k[i] = nan_for_inf(k[i]);
}

}  // namespace

void stochastic_oscillator_into(In highs, In lows, In closes, const std::optional<StochConfig>& config,
                                const SeriesSink& sink) {
  const std::size_t kp = period_or_default(config, &StochConfig::k_period);
  const std::size_t dp = period_or_default(config, &StochConfig::d_period);
  const std::size_t n = highs.size();
  if (lows.size() != n || closes.size() != n) {
    sink.make(0);
    sink.make(0);
    return;
  }
  double* k = sink.make(n);
  double* d = sink.make(n);
  if (sink.nan_for_inf) fill<true>(highs, lows, closes, kp, dp, k, d);
  else fill<false>(highs, lows, closes, kp, dp, k, d);
}

StochResult stochastic_oscillator(In highs, In lows, In closes, const std::optional<StochConfig>& config) {
  StochResult out;
  stochastic_oscillator_into(highs, lows, closes, config, vector_sink({&out.k, &out.d}));
  return out;
}

}  // namespace velmoric::indicators::momentum
