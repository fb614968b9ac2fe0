#include "indicators/volume/accumulation_distribution.hpp"

#include "indicators/internal/generated_series.hpp"
#include "indicators/utils/rolling.hpp"
#include "indicators/volume/flow.hpp"

namespace velmoric::indicators::volume {

void accumulation_distribution_into(In highs, In lows, In closes, In volumes, std::span<double> out) {
  using namespace utils::detail;
  const double *h = highs.data(), *l = lows.data(), *c = closes.data(), *v = volumes.data();
  double total = 0.0;
  const auto one = [&](std::size_t i) { return total = total + money_flow_multiplier(h[i], l[i], c[i]) * v[i]; };
  // The flows of two bars at once, as money_flow_multiplier gives them; only
  // the sums stay one after another.
  const D2 tiny = d2_splat(1e-10);
  indicators::detail::write_in_order(out.data(), 0, highs.size(), one, [&](std::size_t i) {
    const D2 hi = d2_load(h + i), lo = d2_load(l + i), cl = d2_load(c + i);
    const D2 range = hi - lo;
    const D2 flow = d2_and(d2_gt(d2_abs(range), tiny), ((cl - lo) - (hi - cl)) / range) * d2_load(v + i);
    const double first = total = total + d2_lo(flow);
    return indicators::detail::Pair{first, total = total + d2_hi(flow)};
  });
}

Series accumulation_distribution(In highs, In lows, In closes, In volumes) {
  const std::size_t n = highs.size();
  if (lows.size() != n || closes.size() != n || volumes.size() != n) return {};
  Series out(n);
  accumulation_distribution_into(highs, lows, closes, volumes, out);
  return out;
}

}  // namespace velmoric::indicators::volume
