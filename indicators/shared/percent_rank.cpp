#include "indicators/shared/percent_rank.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::shared {

namespace {

// Counts of values by rank, with prefix counts in logarithmic time.
class RankCounts {
 public:
  explicit RankCounts(std::size_t ranks) : tree_(ranks + 1, 0) {}
  void add(std::size_t rank, std::int64_t delta) {
    for (std::size_t i = rank + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
  }
  // How many values have a rank of at most `rank`.
  std::int64_t up_to(std::size_t rank) const {
    std::int64_t total = 0;
    for (std::size_t i = rank + 1; i > 0; i -= i & (~i + 1)) total += tree_[i];
    return total;
  }

 private:
  std::vector<std::int64_t> tree_;
};

}  // namespace

namespace {

// Up to this many values per window a count over the window is cheaper than
// ranking the whole series.
constexpr std::size_t kCountedWindow = 256;

// How many of the values of w[0..p-1] are less than or equal to x (NaN ones
// never are), two lanes at a time.
std::int64_t at_most(const double* w, std::size_t p, double x) {
  using Lanes = double __attribute__((vector_size(16)));
  using Counts = long long __attribute__((vector_size(16)));
  const Lanes xs = {x, x};
  Counts a = {0, 0}, b = {0, 0};
  std::size_t j = 0;
  for (; j + 4 <= p; j += 4) {
    Lanes u, v;
    std::memcpy(&u, w + j, sizeof u);
    std::memcpy(&v, w + j + 2, sizeof v);
    a -= u <= xs;
    b -= v <= xs;
  }
  std::int64_t count = (a[0] + a[1]) + (b[0] + b[1]);
  for (; j < p; ++j) count += w[j] <= x;
  return count;
}

Series counted_percent_rank(In values, std::size_t p) {
  const std::size_t n = values.size();
  Series out(n, kNaN);
  std::int64_t in_window = 0;  // numbers among the p values before i
  for (std::size_t i = 0; i < p; ++i) in_window += !std::isnan(values[i]);
  for (std::size_t i = p; i < n; ++i) {
    if (!std::isnan(values[i]) && in_window > 0)
      out[i] = static_cast<double>(at_most(&values[i - p], p, values[i])) / static_cast<double>(in_window) * 100.0;
    in_window += !std::isnan(values[i]);
    in_window -= !std::isnan(values[i - p]);
  }
  return out;
}

}  // namespace

Result<Series> percent_rank(In values, std::optional<std::uint32_t> period) {
  const std::size_t p = period.value_or(14);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = values.size();
  if (n <= p) return internal::nan_vec(n);
  if (p <= kCountedWindow) return counted_percent_rank(values, p);

  // Ranks of the numbers in value order, equal values sharing one; NaN has none.
  std::vector<std::size_t> order;
  order.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isnan(values[i])) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return values[x] < values[y]; });
  std::vector<std::size_t> rank(n, 0);
  std::size_t distinct = 0;
  for (std::size_t j = 0; j < order.size(); ++j) {
    if (j > 0 && values[order[j]] != values[order[j - 1]]) ++distinct;
    rank[order[j]] = distinct;
  }

  Series out(n, kNaN);
  RankCounts counts(order.empty() ? 0 : distinct + 1);
  std::int64_t in_window = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= p && !std::isnan(values[i]) && in_window > 0)
      out[i] = static_cast<double>(counts.up_to(rank[i])) / static_cast<double>(in_window) * 100.0;
    if (!std::isnan(values[i])) {
      counts.add(rank[i], 1);
      ++in_window;
    }
    if (i >= p && !std::isnan(values[i - p])) {
      counts.add(rank[i - p], -1);
      --in_window;
    }
  }
  return out;
}

}  // namespace velmoric::indicators::shared
