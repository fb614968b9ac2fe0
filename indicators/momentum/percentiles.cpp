#include "indicators/momentum/percentiles.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/momentum/period_check.hpp"

namespace velmoric::indicators::momentum {

namespace {

constexpr std::uint32_t kDefaultPeriod = 14;
constexpr double kDefaultPercentage = 50.0;

// The total order of finite doubles, in which -0.0 comes before +0.0.
bool before(double a, double b) { return a < b || (a == b && std::signbit(a) && !std::signbit(b)); }

// Order statistics of a sliding window without sorting each window: every
// value is ranked once within the whole series, and a Fenwick tree counts
// the ranks the window holds, so a step and a selection cost O(log n).
class RollingOrder {
 public:
  explicit RollingOrder(In values) : n_(values.size()), rank_(n_), sorted_(n_), tree_(n_ + 1, 0) {
    std::vector<std::size_t> order(n_);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return before(values[a], values[b]); });
    for (std::size_t r = 0; r < n_; ++r) {
      rank_[order[r]] = r;
      sorted_[r] = values[order[r]];
    }
    top_ = 1;
    while (top_ * 2 <= n_) top_ *= 2;
  }

  void add(std::size_t i) { update(rank_[i], 1); }
  void remove(std::size_t i) { update(rank_[i], -1); }

  // The k-th smallest value of the window, from 0.
  double kth(std::size_t k) const {
    std::size_t pos = 0, need = k + 1;
    for (std::size_t step = top_; step > 0; step /= 2) {
      if (pos + step <= n_ && tree_[pos + step] < need) {
        pos += step;
        need -= tree_[pos];
      }
    }
    return sorted_[pos];
  }

 private:
  void update(std::size_t rank, std::ptrdiff_t delta) {
    for (std::size_t i = rank + 1; i <= n_; i += i & (~i + 1)) tree_[i] += static_cast<std::size_t>(delta);
  }

  std::size_t n_;
  std::vector<std::size_t> rank_;
  std::vector<double> sorted_;
  std::vector<std::size_t> tree_;
  std::size_t top_ = 1;
};

// Runs the checks and the window, taking each full window's value from
// pick(window order statistics).
template <class Pick>
Result<Series> rolling_percentile(In values, std::uint32_t period, Pick pick) {
  if (auto ok = check_periods({period}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size(), p = period;
  if (n < p) return internal::nan_vec(n);
  Series out(n, kNaN);
  RollingOrder window(values);
  for (std::size_t i = 0; i < n; ++i) {
    window.add(i);
    if (i >= p) window.remove(i - p);
    if (i + 1 >= p) out[i] = pick(window);
  }
  return out;
}

}  // namespace

Result<Series> percentile_linear_interpolation(In values, std::optional<std::uint32_t> period,
                                               std::optional<double> percentage) {
  const std::uint32_t p = period.value_or(kDefaultPeriod);
  const double last = static_cast<double>(p) - 1.0;
  const double pos = std::clamp(static_cast<double>(p) * (percentage.value_or(kDefaultPercentage) / 100.0) - 0.5,
                                0.0, std::max(last, 0.0));
  const std::size_t lo = static_cast<std::size_t>(std::floor(pos)), hi = static_cast<std::size_t>(std::ceil(pos));
  const double frac = pos - std::floor(pos);
  return rolling_percentile(values, p, [&](const RollingOrder& w) {
    if (lo == hi) return w.kth(lo);
    const double a = w.kth(lo);
    return a + (w.kth(hi) - a) * frac;
  });
}

Result<Series> percentile_nearest_rank(In values, std::optional<std::uint32_t> period,
                                       std::optional<double> percentage) {
  const std::uint32_t p = period.value_or(kDefaultPeriod);
  const double rank = std::ceil(static_cast<double>(p) * (percentage.value_or(kDefaultPercentage) / 100.0));
  const std::size_t index = !(rank > 1.0) ? 0 : rank > static_cast<double>(p) ? p - 1 : static_cast<std::size_t>(rank) - 1;
  return rolling_percentile(values, p, [&](const RollingOrder& w) { return w.kth(index); });
}

}  // namespace velmoric::indicators::momentum
