/*
 * Accumulates volume weighted by the money flow multiplier into one running total. Each bar's
 * output is written by either a one-bar step or a two-bar step that computes both flows in one
 * vector register. The wrapper checks the lengths and allocates.
 */
#include "indicators/volume/accumulation_distribution.hpp"

#include "indicators/internal/generated_series.hpp"
#include "indicators/volume/flow.hpp"

namespace velmoric::indicators::volume {

void accumulation_distribution_into(In highs, In lows, In closes, In volumes, std::span<double> out) {
  using namespace utils::detail;
  const double *h = highs.data(), *l = lows.data(), *c = closes.data(), *v = volumes.data();
  double total = 0.0;
  // Both steps advance this one total, so the sum runs unbroken whichever step writes a bar.
  const auto one = [&](std::size_t i) { return total = total + money_flow_multiplier(h[i], l[i], c[i]) * v[i]; };
  // The flows of two bars at once; only the sums stay one after another.
  indicators::detail::write_in_order(out.data(), 0, highs.size(), one, [&](std::size_t i) {
    const D2 flow = money_flow_multiplier(d2_load(h + i), d2_load(l + i), d2_load(c + i)) * d2_load(v + i);
    // The low lane is added before the high lane, so the bars enter the sum in the same order as
    // the one-bar step.
    const double first = total = total + d2_lo(flow);
    return indicators::detail::Pair{first, total = total + d2_hi(flow)};
  });
}

Series accumulation_distribution(In highs, In lows, In closes, In volumes) {
  const std::size_t n = highs.size();
  // Only the wrapper checks lengths; the _into form reads as many bars as highs holds.
  if (lows.size() != n || closes.size() != n || volumes.size() != n) return {};
  Series out(n);
  accumulation_distribution_into(highs, lows, closes, volumes, out);
  return out;
}

}  // namespace velmoric::indicators::volume
