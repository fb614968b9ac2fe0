#include "indicators/volatility/projection_oscillator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/volatility/common.hpp"

namespace velmoric::indicators::volatility {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The largest of v[j] + slope * (i - j) over the window of position i, for a
// slope that changes from one position to the next. The window's points are
// kept as upper hulls, split at a block boundary: a prefix of the current
// block, grown to the right, and a suffix of the previous block, built from
// its right end leftwards and shrunk by undoing those insertions in reverse.
// Non-finite values are left out; windows of two or more positions are
// queried only with slopes fitted to finite values.
class ProjectedExtreme {
 public:
  // sign -1 turns the largest projection into the smallest of the values.
  ProjectedExtreme(In values, double sign, std::size_t period)
      : values_(values), sign_(sign), period_(period), block_(period < values.size() ? period : values.size()) {}

  // Positions 0, 1, 2, ... in order; slope already carries the sign.
  double next(double slope) {
    const std::size_t i = next_++;
    if (i > 0 && i % block_ == 0) start_block(i);
    const std::size_t first = i + 1 > period_ ? i + 1 - period_ : 0;
    while (!undo_.empty() && suffix_first_ < first) {
      undo();
      ++suffix_first_;
    }
    if (std::isfinite(values_[i])) append(i);
    if (first == i) {
      const double v = value(i) + slope * 0.0;
      return std::isnan(v) ? -kInf : v;
    }
    if (std::isnan(slope)) return -kInf;
    if (std::isinf(slope)) return slope;
    return std::max(best(prefix_, i, slope), best(suffix_, i, slope));
  }

 private:
  struct Insertion {
    std::size_t log_size;
    bool inserted;
  };

  double value(std::size_t j) const { return sign_ * values_[j]; }

  // Whether b lies on or below the line through a and c (a left of b left of c).
  bool hidden(std::size_t a, std::size_t b, std::size_t c) const {
    const double xa = static_cast<double>(a), xb = static_cast<double>(b), xc = static_cast<double>(c);
    return (xb - xa) * (value(c) - value(a)) - (value(b) - value(a)) * (xc - xa) >= 0.0;
  }

  void append(std::size_t j) {
    while (prefix_.size() >= 2 && hidden(prefix_[prefix_.size() - 2], prefix_.back(), j)) prefix_.pop_back();
    prefix_.push_back(j);
  }

  void start_block(std::size_t start) {
    suffix_.clear();
    log_.clear();
    undo_.clear();
    for (std::size_t j = start; j-- > start - block_;) {
      undo_.push_back({log_.size(), std::isfinite(values_[j])});
      if (!undo_.back().inserted) continue;
      while (suffix_.size() >= 2 && hidden(j, suffix_.back(), suffix_[suffix_.size() - 2])) {
        log_.push_back(suffix_.back());
        suffix_.pop_back();
      }
      suffix_.push_back(j);
    }
    suffix_first_ = start - block_;
    prefix_.clear();
  }

  void undo() {
    const Insertion last = undo_.back();
    undo_.pop_back();
    if (!last.inserted) return;
    suffix_.pop_back();
    while (log_.size() > last.log_size) {
      suffix_.push_back(log_.back());
      log_.pop_back();
    }
  }

  // The projections along a hull rise and then fall.
  double best(const std::vector<std::size_t>& hull, std::size_t i, double slope) const {
    if (hull.empty()) return -kInf;
    auto at = [&](std::size_t k) { return value(hull[k]) + slope * static_cast<double>(i - hull[k]); };
    std::size_t lo = 0, hi = hull.size() - 1;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (at(mid) < at(mid + 1)) lo = mid + 1;
      else hi = mid;
    }
    return at(lo);
  }

  In values_;
  double sign_;
  std::size_t period_, block_;
  std::size_t next_ = 0;
  std::vector<std::size_t> prefix_, suffix_, log_;
  std::vector<Insertion> undo_;  // one per position of the suffix still held, leftmost last
  std::size_t suffix_first_ = 0;
};

}  // namespace

RegressionLines rolling_regression(std::size_t period, std::span<const std::size_t> xs, In ys) {
  const std::size_t n = ys.size(), p = std::max<std::size_t>(period, 1);
  RegressionLines out(n, {0.0, 0.0});
  // Deviations from shifts near the window means, so that neither bar
  // numbers nor price levels far from zero cancel the slope away. The
  // positions are summed over every point, the pairs over the finite ones.
  internal::ShiftedSums positions;
  internal::ShiftedPairSums pairs;
  std::size_t non_finite = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = [&](std::size_t j) { return static_cast<double>(xs[j]); };
    positions.add(x(i));
    if (std::isfinite(ys[i])) pairs.add(x(i), ys[i]);
    else ++non_finite;
    if (i >= p) {
      const std::size_t j = i - p;
      positions.remove(x(j));
      if (std::isfinite(ys[j])) pairs.remove(x(j), ys[j]);
      else --non_finite;
    }
    const std::size_t first = i + 1 - std::min(i + 1, p);
    const double count = static_cast<double>(i + 1 - first);
    // Drifted sums start again from the window's plain mean.
    if (!positions.accurate(count)) {
      double sx = 0.0;
      for (std::size_t j = first; j <= i; ++j) sx += x(j);
      positions.recentre(sx / count);
      for (std::size_t j = first; j <= i; ++j) positions.add(x(j));
    }
    if (!(std::fabs(count * positions.squared_deviations(count)) > 1e-10)) continue;
    if (non_finite > 0) {
      out[i] = {kNaN, kNaN};
      continue;
    }
    // The prices start again from the window's price nearest its mean: one
    // lies within a deviation of it, and a flat window then sums exact zeros
    // instead of asking for another start at every bar.
    if (!pairs.accurate(count)) {
      double sx = 0.0, sy = 0.0;
      for (std::size_t j = first; j <= i; ++j) {
        sx += x(j);
        sy += ys[j];
      }
      const double mean = sy / count;
      double nearest = ys[first];
      for (std::size_t j = first; j <= i; ++j)
        if (std::fabs(ys[j] - mean) < std::fabs(nearest - mean)) nearest = ys[j];
      pairs.recentre(sx / count, nearest);
      for (std::size_t j = first; j <= i; ++j) pairs.add(x(j), ys[j]);
    }
    const double slope = pairs.co_deviations(count) / pairs.x.squared_deviations(count);
    out[i] = {slope, pairs.y.mean(count) - pairs.x.mean(count) * slope};
  }
  return out;
}

Result<ProjectionOscillatorResult> projection_oscillator(In highs, In lows, In closes,
                                                         std::optional<std::uint32_t> period,
                                                         std::optional<std::uint32_t> smooth) {
  if (auto r = detail::check_prices_present(highs, lows, closes); !r) return std::unexpected(r.error());
  auto p = detail::checked_period(period.value_or(14));
  if (!p) return std::unexpected(p.error());
  auto s = detail::checked_period(smooth.value_or(3));
  if (!s) return std::unexpected(s.error());
  const std::size_t n = highs.size();
  std::vector<std::size_t> xs(n);
  std::iota(xs.begin(), xs.end(), std::size_t{0});
  const RegressionLines high_lines = rolling_regression(*p, xs, highs);
  const RegressionLines low_lines = rolling_regression(*p, xs, lows);
  ProjectedExtreme upper(highs, 1.0, *p), lower(lows, -1.0, *p);
  ProjectionOscillatorResult out;
  out.po_result.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double up = upper.next(high_lines[i].first);
    const double down = -lower.next(-low_lines[i].first);
    if (std::isnan(up) || std::isnan(down)) continue;
    const double range = up - down;
    if (std::fabs(range) > 1e-10) out.po_result[i] = (closes[i] - down) * 100.0 / range;
  }
  out.spo_result = internal::ema(out.po_result, *s);
  return out;
}

}  // namespace velmoric::indicators::volatility
