#include "indicators/patterns/support.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmoric::indicators::patterns::support {

namespace {
// std::fmax without the library call: the larger value, NaN only when both are.
inline double larger(double a, double b) { return b > a || a != a ? b : a; }

// The line of `sums`, none (every term NaN) when their points hold a value
// that is not finite. Such a value makes the mean so, as does only a sum of
// finite values too large to hold, so `any_not_finite` looks at the values
// one by one only then.
template <class AnyNotFinite>
helpers::LineFit line_of(const LineSums& sums, AnyNotFinite any_not_finite) {
  const helpers::LineFit fit = sums.fit();
  return std::isfinite(fit.mean) || !any_not_finite() ? fit : helpers::LineFit{{kNaN, kNaN}, kNaN};
}
helpers::LineFit line_of(const LineSums& sums, In values) {
  return line_of(sums, [&] {
    return std::any_of(values.begin(), values.end(), [](double v) { return !std::isfinite(v); });
  });
}
}  // namespace

std::array<double, 3> QuadSums::coefficients() const {
  if (count_ < 3) return {0.0, 0.0, 0.0};
  // Normal equations for the unknowns c, b, a.
  double m[3][4] = {{static_cast<double>(count_), sx_, sx2_, sy_}, {sx_, sx2_, sx3_, sxy_}, {sx2_, sx3_, sx4_, sx2y_}};
  for (int col = 0; col < 3; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 3; ++r)
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    if (pivot != col) std::swap(m[pivot], m[col]);
    if (std::fabs(m[col][col]) < 1e-12) return {0.0, 0.0, 0.0};
    for (int r = col + 1; r < 3; ++r) {
      const double f = m[r][col] / m[col][col];
      for (int j = col; j < 4; ++j) m[r][j] -= f * m[col][j];
    }
  }
  const double a = m[2][3] / m[2][2];
  const double b = (m[1][3] - m[1][2] * a) / m[1][1];
  const double c = (m[0][3] - m[0][1] * b - m[0][2] * a) / m[0][0];
  return {a, b, c};
}

helpers::LineFit fit_bars(In values, std::size_t first, std::size_t last) {
  LineSums sums;
  for (std::size_t b = first; b < last; ++b) sums.add(static_cast<double>(b), values[b]);
  return sums.fit();
}

NanCounts::NanCounts(In values) {
  if (std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) return;
  before_.resize(values.size() + 1);
  for (std::size_t i = 0; i < values.size(); ++i) before_[i + 1] = before_[i] + (std::isnan(values[i]) ? 1 : 0);
}

RangeExtremes::RangeExtremes(In values, bool highest)
    : sign_(highest ? 1.0 : -1.0), n_(values.size()), leaves_(1), nans_(values) {
  while (leaves_ < n_) leaves_ <<= 1;
  tree_ = std::make_unique_for_overwrite<double[]>(2 * leaves_);
  double* const leaf = tree_.get() + leaves_;
  for (std::size_t i = 0; i < n_; ++i) leaf[i] = sign_ * values[i];
  std::fill(leaf + n_, leaf + leaves_, kNaN);
  // A node is NaN only when its whole subtree is, so no search enters it.
  tree_[0] = kNaN;
  if (nans_.none()) {
    // Only the padding is NaN and it fills the tail, so a NaN left child has a
    // NaN right sibling: the plain maximum, which keeps its left operand
    // against a NaN, gives what `larger` gives.
    for (std::size_t k = leaves_ - 1; k >= 1; --k) tree_[k] = std::max(tree_[2 * k], tree_[2 * k + 1]);
  } else {
    for (std::size_t k = leaves_ - 1; k >= 1; --k) tree_[k] = larger(tree_[2 * k], tree_[2 * k + 1]);
  }
}

double RangeExtremes::over(std::size_t first, std::size_t last) const {
  last = std::min(last, n_);
  if (first >= last) return -sign_ * kInf;
  if (nans_.any(first, last)) return kNaN;
  double best = -kInf;
  // A short range is read straight off the leaves, which lie side by side;
  // it holds no NaN, so the plain maximum serves.
  if (last - first <= 32) {
    // Four running maxima keep the comparisons from waiting on each other.
    const double* leaf = tree_.get() + leaves_;
    double m0 = -kInf, m1 = -kInf, m2 = -kInf, m3 = -kInf;
    std::size_t k = first;
    for (; k + 4 <= last; k += 4) {
      m0 = std::max(m0, leaf[k]);
      m1 = std::max(m1, leaf[k + 1]);
      m2 = std::max(m2, leaf[k + 2]);
      m3 = std::max(m3, leaf[k + 3]);
    }
    for (; k < last; ++k) m0 = std::max(m0, leaf[k]);
    return sign_ * std::max(std::max(m0, m1), std::max(m2, m3));
  }
  for (std::size_t l = first + leaves_, r = last + leaves_; l < r; l >>= 1, r >>= 1) {
    if (l & 1) best = larger(best, tree_[l++]);
    if (r & 1) best = larger(best, tree_[--r]);
  }
  return sign_ * best;
}

template <class Pred>
std::size_t RangeExtremes::first_where(std::size_t node, std::size_t lo, std::size_t hi, std::size_t from,
                                       Pred pred) const {
  if (hi <= from || lo >= n_ || !pred(tree_[node])) return npos;
  if (hi - lo == 1) return lo;
  const std::size_t mid = lo + (hi - lo) / 2;
  const std::size_t left = first_where(2 * node, lo, mid, from, pred);
  return left != npos ? left : first_where(2 * node + 1, mid, hi, from, pred);
}

template <class Pred>
std::size_t RangeExtremes::last_where(std::size_t node, std::size_t lo, std::size_t hi, std::size_t before,
                                      Pred pred) const {
  if (lo >= before || lo >= n_ || !pred(tree_[node])) return npos;
  if (hi - lo == 1) return lo;
  const std::size_t mid = lo + (hi - lo) / 2;
  const std::size_t right = last_where(2 * node + 1, mid, hi, before, pred);
  return right != npos ? right : last_where(2 * node, lo, mid, before, pred);
}

std::size_t RangeExtremes::first_beyond(std::size_t from, double level) const {
  const double l = sign_ * level;
  return first_where(1, 0, leaves_, from, [l](double t) { return t > l; });
}

std::size_t RangeExtremes::first_reaching(std::size_t from, double level) const {
  const double l = sign_ * level;
  return first_where(1, 0, leaves_, from, [l](double t) { return t >= l; });
}

std::size_t RangeExtremes::last_reaching(std::size_t before, double level) const {
  const double l = sign_ * level;
  return last_where(1, 0, leaves_, before, [l](double t) { return t >= l; });
}

double scan_extreme(In values, std::size_t first, std::size_t last, bool highest) {
  last = std::min(last, values.size());
  double best = highest ? -kInf : kInf;
  for (std::size_t i = first; i < last; ++i) {
    const double v = values[i];
    if (std::isnan(v)) return kNaN;
    if (highest ? v > best : v < best) best = v;
  }
  return best;
}

void mark_first_break(const RangeExtremes& series, std::size_t after, double level, double mark, Series& out) {
  const std::size_t bar = series.first_beyond(after + 1, level);
  if (bar != npos) out[bar] = mark;
}

bool exact_integer_sums(std::size_t count, std::size_t bound) {
  constexpr std::uint64_t limit = std::uint64_t{1} << 53;
  // A bound below 2^26 keeps its square, and so every term, below 2^52.
  if (bound >= (std::size_t{1} << 26)) return false;
  const std::uint64_t square = std::uint64_t{bound} * bound;
  return square == 0 || count <= limit / square;
}

std::array<LineSums, kLanes> shared_end_sums(std::span<const std::size_t> pivots, std::size_t first,
                                             std::size_t last, In values) {
  std::array<double, kLanes> sy{}, sxy{};
  std::array<std::uint64_t, kLanes> sx{}, sxx{};
  // Lane j joins at pivot first + j; from the last lane's first pivot on,
  // every lane adds every point, and the x sums they share are kept once.
  const std::size_t shared = std::min(last, first + kLanes - 1);
  std::uint64_t shared_x = 0, shared_xx = 0;
  std::size_t k = first;
  for (; k < shared; ++k) {
    const std::size_t x = pivots[k];
    const double y = values[x], xy = static_cast<double>(x) * y;
    for (std::size_t j = 0; j <= k - first; ++j) {
      sx[j] += x;
      sxx[j] += std::uint64_t{x} * x;
      sy[j] += y;
      sxy[j] += xy;
    }
  }
  for (; k < last; ++k) {
    const std::size_t x = pivots[k];
    const double y = values[x], xy = static_cast<double>(x) * y;
    shared_x += x;
    shared_xx += std::uint64_t{x} * x;
    for (std::size_t j = 0; j < kLanes; ++j) {
      sy[j] += y;
      sxy[j] += xy;
    }
  }
  std::array<LineSums, kLanes> lanes;
  for (std::size_t j = 0; j < kLanes && first + j < last; ++j)
    lanes[j] = LineSums(last - first - j, static_cast<double>(sx[j] + shared_x), sy[j], sxy[j],
                        static_cast<double>(sxx[j] + shared_xx));
  return lanes;
}

std::array<helpers::LineFit, kLanes> fit_bar_runs(In values, std::size_t first, std::size_t count,
                                                  std::size_t lanes) {
  std::array<LineSums, kLanes> sums;
  if (exact_integer_sums(count, first + lanes + count)) {
    std::array<double, kLanes> sy{}, sxy{};
    std::uint64_t sx = 0, sxx = 0;  // of the first lane
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t b = first + k;
      sx += b;
      sxx += std::uint64_t{b} * b;
      for (std::size_t j = 0; j < kLanes; ++j) {
        // Lanes past `lanes` read no bar and are left out below.
        const double y = j < lanes ? values[b + j] : 0.0;
        sy[j] += y;
        sxy[j] += static_cast<double>(b + j) * y;
      }
    }
    // Lane j holds the first lane's bars moved on by j.
    for (std::uint64_t j = 0; j < lanes; ++j)
      sums[j] = LineSums(count, static_cast<double>(sx + j * count), sy[j], sxy[j],
                         static_cast<double>(sxx + 2 * j * sx + j * j * count));
  } else {
    for (std::size_t j = 0; j < lanes; ++j)
      for (std::size_t b = first + j; b < first + j + count; ++b) sums[j].add(static_cast<double>(b), values[b]);
  }
  std::array<helpers::LineFit, kLanes> lines;
  for (std::size_t j = 0; j < lanes; ++j)
    lines[j] = line_of(sums[j], values.subspan(first + j, count));
  return lines;
}

const helpers::LineFit& PivotFit::over(std::span<const std::size_t> pivots, std::size_t first, std::size_t last,
                                       In values) {
  if (first == first_ && last == last_) return fit_;
  // Points joining the end of a range are added to its sums just as a fresh
  // pass would add them, after the same points in the same order.
  LineSums sums;
  std::size_t next = first;
  if (newest_first_) {
    for (std::size_t k = last; k-- > first;) sums.add(static_cast<double>(pivots[k]), values[pivots[k]]);
    next = last;
  } else if (first == first_ && last > last_) {
    sums = sums_;
    next = last_;
  } else if (lanes_first_ <= first && first < lanes_first_ + kLanes && first <= lanes_last_ && lanes_last_ <= last) {
    // The points joining the end go into every lane at once, so that a later
    // range starting at another lane does not add them again.
    for (std::size_t k = lanes_last_; k < last; ++k) {
      const double x = static_cast<double>(pivots[k]), y = values[pivots[k]];
      for (LineSums& lane : lanes_) lane.add(x, y);
    }
    lanes_last_ = last;
    sums = lanes_[first - lanes_first_];
    next = last;
  } else if (last - first >= 2 * kLanes && exact_integer_sums(last - first, values.size())) {
    lanes_ = shared_end_sums(pivots, first, last, values);
    lanes_first_ = first;
    lanes_last_ = last;
    sums = lanes_[0];
    next = last;
  }
  for (std::size_t k = next; k < last; ++k) sums.add(static_cast<double>(pivots[k]), values[pivots[k]]);
  sums_ = sums;
  fit_ = line_of(sums, [&] {
    return std::any_of(pivots.begin() + first, pivots.begin() + last,
                       [&](std::size_t p) { return !std::isfinite(values[p]); });
  });
  first_ = first;
  last_ = last;
  return fit_;
}

}  // namespace velmoric::indicators::patterns::support
