#include "indicators/momentum/rsi.hpp"

#include "indicators/internal/primitives.hpp"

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

Series rsi(In values, std::optional<std::uint32_t> period) {
  const std::size_t n = values.size();
  const std::size_t p = period.value_or(kDefaultPeriod);
  if (p < 2 || n <= p) return internal::nan_vec(n);
  Series out(n, kNaN);
  // A comparison with NaN fails both ways, so a NaN change is neither.
  const auto change = [&](std::size_t i, double& gain, double& loss) {
    const double d = values[i] - values[i - 1];
    gain = d > 0.0 ? d : 0.0;
    loss = d < 0.0 ? -d : 0.0;
  };
  double gain = 0.0, loss = 0.0, g = 0.0, l = 0.0;
  for (std::size_t i = 1; i <= p; ++i) {
    change(i, g, l);
    gain += g;
    loss += l;
  }
  const double pd = static_cast<double>(p);
  gain /= pd;
  loss /= pd;
  out[p] = strength_index(gain, loss);
  const double weight = 1.0 / pd;
  const double keep = 1.0 - weight;
  for (std::size_t i = p + 1; i < n; ++i) {
    change(i, g, l);
    gain = gain * keep + g * weight;
    loss = loss * keep + l * weight;
    out[i] = strength_index(gain, loss);
  }
  return out;
}

}  // namespace velmoric::indicators::momentum
