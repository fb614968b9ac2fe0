#include "indicators/momentum/rsi.hpp"

#include <algorithm>
#include <cstring>

#include "indicators/internal/generated_series.hpp"
#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"

namespace velmoric::indicators::momentum {

namespace {

constexpr std::uint32_t kDefaultPeriod = 14;

// 100 - 100 / (100 + 1): the value of a strength ratio of 100, used when
// nothing was lost.
constexpr double kNoLossValue = 99.00990099009901;

double strength_index(double gain, double loss) {
  return loss == 0.0 ? kNoLossValue : 100.0 - 100.0 / (gain / loss + 1.0);
}

}  // namespace

void rsi(In values, std::optional<std::uint32_t> period, std::span<double> out) {
  const std::size_t n = values.size();
  const std::size_t p = period.value_or(kDefaultPeriod);
  double* o = out.data();
  if (p < 2 || n <= p) {
    for (std::size_t i = 0; i < n; ++i) o[i] = kNaN;
    return;
  }
  const double* v = values.data();
  for (std::size_t i = 0; i < p; ++i) o[i] = kNaN;
  // A comparison with NaN fails both ways, so a NaN change is neither.
  double gain = 0.0, loss = 0.0;
  for (std::size_t i = 1; i <= p; ++i) {
    const double d = v[i] - v[i - 1];
    gain += d > 0.0 ? d : 0.0;
    loss += d < 0.0 ? -d : 0.0;
  }
  const double pd = static_cast<double>(p);
  gain /= pd;
  loss /= pd;
  o[p] = strength_index(gain, loss);
  const double weight = 1.0 / pd;
  const double keep = 1.0 - weight;
  // The averages' chain runs over a stretch first and the divisions after it,
  // two bars to a division: mixed in one loop they hold up the chain.
  using Pair = double __attribute__((vector_size(16)));
  const Pair hundred = {100.0, 100.0}, one = {1.0, 1.0}, no_loss = {kNoLossValue, kNoLossValue}, zero = {0.0, 0.0};
  constexpr std::size_t kStretch = 512;
  alignas(16) double gains[kStretch], losses[kStretch];
  for (std::size_t i = p + 1; i < n;) {
    const std::size_t len = std::min(kStretch, n - i);
    double g = gain, l = loss;
    for (std::size_t j = 0; j < len; ++j) {
      const double d = v[i + j] - v[i + j - 1];
      g = g * keep + indicators::detail::larger_of(d, 0.0) * weight;
      l = l * keep + indicators::detail::larger_of(-d, 0.0) * weight;
      gains[j] = g;
      losses[j] = l;
    }
    gain = g;
    loss = l;
    std::size_t j = 0;
    for (; j + 2 <= len; j += 2) {
      Pair gp, lp;
      std::memcpy(&gp, gains + j, sizeof gp);
      std::memcpy(&lp, losses + j, sizeof lp);
      const Pair r = lp == zero ? no_loss : hundred - hundred / (gp / lp + one);
      std::memcpy(o + i + j, &r, sizeof r);
    }
    for (; j < len; ++j) o[i + j] = strength_index(gains[j], losses[j]);
    i += len;
  }
}

Series rsi(In values, std::optional<std::uint32_t> period) {
  Series out(values.size());
  rsi(values, period, out);
  return out;
}

}  // namespace velmoric::indicators::momentum
