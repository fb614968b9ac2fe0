#include "indicators/volatility/drawdown.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/volatility/common.hpp"

namespace velmoric::indicators::volatility {

namespace {

// The fall from peak to low as a share of the peak; 0 where there is none,
// and where it is undefined (a peak and a low of 0).
double fall(double peak, double low) {
  const double d = (peak - low) / peak;
  return d > 0.0 ? d : 0.0;
}

}  // namespace

Result<Series> max_drawdown(In values, std::uint32_t period) {
  auto checked = detail::checked_period(period);
  if (!checked) return std::unexpected(checked.error());
  if (auto r = check_finite(values); !r) return std::unexpected(r.error());
  const std::size_t n = values.size(), p = *checked;
  Series out(n, 0.0);
  if (p > n) return out;

  // Over a stretch with one peak, the largest fall is the one to the stretch's
  // least value. A window starting at offset o of a block of p values holds
  // the block's tail from o and the next block's first o values (its head).
  // The tails' falls come from one right-to-left pass over the block, through
  // its chain of ever higher peaks. Along the head, the window's peak is the
  // tail's maximum up to the first head value above it, and from there on
  // the head's own running maximum.
  struct Peak {
    std::size_t offset;
    double low;  // the least value from this peak up to the next higher one
  };
  std::vector<Peak> peaks;
  peaks.reserve(p);
  std::vector<double> tail_fall(p), tail_max(p), head_max(p), head_min(p), head_fall(p);
  for (std::size_t b = 0; b + p <= n; b += p) {
    const In block = values.subspan(b, p);
    peaks.clear();
    for (std::size_t o = p; o-- > 0;) {
      double low = block[o];
      while (!peaks.empty() && block[peaks.back().offset] <= block[o]) {
        low = std::min(low, peaks.back().low);
        peaks.pop_back();
      }
      const double later = peaks.empty() ? 0.0 : tail_fall[peaks.back().offset];
      tail_fall[o] = std::max(fall(block[o], low), later);
      tail_max[o] = o + 1 < p ? std::max(block[o], tail_max[o + 1]) : block[o];
      peaks.push_back({o, low});
    }
    out[b + p - 1] = tail_fall[0] * 100.0;

    const In head = values.subspan(b + p, std::min(p - 1, n - b - p));
    // rise: the first head position above the tail's maximum, or the number
    // of head values seen when there is none; after: the largest head fall
    // from rise on. As the window moves, the tail's maximum can only fall.
    std::size_t rise = 0;
    double after = 0.0;
    for (std::size_t o = 1; o <= head.size(); ++o) {
      const double peak = tail_max[o];
      while (rise > 0 && head_max[rise - 1] > peak) after = std::max(after, head_fall[--rise]);
      const std::size_t k = o - 1;
      head_max[k] = k > 0 ? std::max(head_max[k - 1], head[k]) : head[k];
      head_min[k] = k > 0 ? std::min(head_min[k - 1], head[k]) : head[k];
      head_fall[k] = fall(head_max[k], head[k]);
      if (head_max[k] > peak) after = std::max(after, head_fall[k]);
      else rise = o;
      const double before = rise > 0 ? fall(peak, head_min[rise - 1]) : 0.0;
      out[b + p - 1 + o] = std::max({tail_fall[o], before, after}) * 100.0;
    }
  }
  return out;
}

Result<Series> ulcer_index(In values, std::optional<std::uint32_t> period) {
  if (values.empty()) return std::unexpected(IndicatorError::invalid_input("Closings array cannot be empty"));
  auto checked = detail::checked_period(period.value_or(14));
  if (!checked) return std::unexpected(checked.error());
  if (auto r = check_finite(values); !r) return std::unexpected(r.error());
  const std::size_t n = values.size(), p = *checked;
  Series out(n, kNaN);
  if (p > n) return out;
  const Series high = utils::rolling_max(values, p);
  auto square = [&](std::size_t i) {
    if (std::isnan(high[i]) || high[i] == 0.0) return kNaN;
    const double pct = (values[i] - high[i]) / high[i] * 100.0;
    return pct * pct;
  };
  // Compensated, so that a deep fall leaving the window leaves no residue in
  // the sum of the small squares after it.
  internal::CompensatedSum sum;
  std::size_t missing = 0;
  const double count = static_cast<double>(p);
  for (std::size_t i = 0; i < n; ++i) {
    const double entering = square(i);
    if (std::isnan(entering)) ++missing;
    else sum.add(entering);
    if (i >= p) {
      const double leaving = square(i - p);
      if (std::isnan(leaving)) --missing;
      else sum.add(-leaving);
    }
    if (i + 1 >= p && missing == 0) out[i] = std::sqrt(std::max(0.0, sum.value()) / count);
  }
  return out;
}

}  // namespace velmoric::indicators::volatility
