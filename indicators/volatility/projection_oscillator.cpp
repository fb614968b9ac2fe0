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

// Windows of at most this many bars are worked without running structures:
// their extremes are scanned afresh at every bar and, over bars numbered one
// after another, their lines slid in constant time.
constexpr std::size_t kDirectWindow = 32;

// The least-squares line through the points first..last of ys, at positions
// numbered one after another from `x_first`, whose mean and spread are
// known: one pass over the ys, taken from the window's first y so that the
// price level does not cancel the slope away. (0, 0) for a single point,
// NaN where a y is not finite.
std::pair<double, double> fit_consecutive(double x_first, In ys, std::size_t first, std::size_t last) {
  const std::size_t k = last + 1 - first;
  if (k < 2) return {0.0, 0.0};
  const double count = static_cast<double>(k), centre = (count - 1.0) / 2.0;
  const double sxx = count * (count * count - 1.0) / 12.0;
  const double y0 = ys[first];
  // Two partial sums each, so that consecutive additions do not wait on
  // one another. A y that is not finite leaves the sums not finite.
  const double* y = ys.data() + first;
  double sy0 = 0.0, sy1 = 0.0, sxy0 = 0.0, sxy1 = 0.0, offset = -centre;
  std::size_t t = 0;
  for (; t + 1 < k; t += 2, offset += 2.0) {
    const double a = y[t] - y0, b = y[t + 1] - y0;
    sy0 += a;
    sy1 += b;
    sxy0 += offset * a;
    sxy1 += (offset + 1.0) * b;
  }
  if (t < k) {
    const double a = y[t] - y0;
    sy0 += a;
    sxy0 += offset * a;
  }
  const double sy = sy0 + sy1, sxy = sxy0 + sxy1;
  if (!std::isfinite(sy + sxy)) return {kNaN, kNaN};
  const double slope = sxy / sxx;
  return {slope, y0 + sy / count - (x_first + centre) * slope};
}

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
      : values_(values), sign_(sign), period_(period), block_(period < values.size() ? period : values.size()) {
    if (!direct()) return;
    signed_.resize(values.size());
    for (std::size_t j = 0; j < values.size(); ++j) signed_[j] = std::isfinite(values[j]) ? value(j) : -kInf;
  }

  // Positions 0, 1, 2, ... in order; slope already carries the sign.
  double next(double slope) {
    const std::size_t i = next_++;
    const std::size_t first = i + 1 > period_ ? i + 1 - period_ : 0;
    if (!direct()) advance(i, first);
    if (first == i) {
      const double v = value(i) + slope * 0.0;
      return std::isnan(v) ? -kInf : v;
    }
    if (std::isnan(slope)) return -kInf;
    if (std::isinf(slope)) return slope;
    if (direct()) return scan(first, i, slope);
    return std::max(best(prefix_, i, slope), best(suffix_, i, slope));
  }

 private:
  struct Insertion {
    std::size_t log_size;
    bool inserted;
  };

  double value(std::size_t j) const { return sign_ * values_[j]; }

  // A short window is scanned whole: a handful of products costs less than
  // keeping its hulls.
  bool direct() const { return period_ <= kDirectWindow; }

  // Non-finite values stand as -infinity, which no finite slope lifts.
  double scan(std::size_t first, std::size_t i, double slope) const {
    double out = -kInf, distance = static_cast<double>(i - first);
    for (std::size_t j = first; j <= i; ++j, distance -= 1.0) {
      const double v = signed_[j] + slope * distance;
      out = v > out ? v : out;
    }
    return out;
  }

  // The hulls of the window ending at i, which starts at `first`.
  void advance(std::size_t i, std::size_t first) {
    if (i > 0 && i % block_ == 0) start_block(i);
    while (!undo_.empty() && suffix_first_ < first) {
      undo();
      ++suffix_first_;
    }
    if (std::isfinite(values_[i])) append(i);
  }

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
  std::vector<double> signed_;  // the scanned values, in direct mode
  std::vector<std::size_t> prefix_, suffix_, log_;
  std::vector<Insertion> undo_;  // one per position of the suffix still held, leftmost last
  std::size_t suffix_first_ = 0;
};

// rolling_regression for positions numbered one after another. The windows
// still filling are fitted afresh; a full window slides in constant time on
// two sums of the ys' deviations from an anchor, plain and weighted by the
// centred position, refitted from a new anchor once every window so that
// rounding cannot build up.
RegressionLines consecutive_regression(std::size_t p, std::span<const std::size_t> xs, In ys) {
  const std::size_t n = ys.size();
  RegressionLines out(n, {0.0, 0.0});
  if (p < 2) return out;
  const double count = static_cast<double>(p), centre = (count - 1.0) / 2.0;
  const double sxx = count * (count * count - 1.0) / 12.0;
  double anchor = 0.0, sum = 0.0, weighted = 0.0;
  std::size_t fitted_at = 0, non_finite = 0;
  bool fitted = false;
  for (std::size_t i = 0; i < n; ++i) {
    non_finite += !std::isfinite(ys[i]);
    if (i >= p) non_finite -= !std::isfinite(ys[i - p]);
    const std::size_t first = i + 1 - std::min(i + 1, p);
    if (i + 1 < p) {
      out[i] = fit_consecutive(static_cast<double>(xs[first]), ys, first, i);
      continue;
    }
    if (non_finite > 0) {
      out[i] = {kNaN, kNaN};
      fitted = false;
      continue;
    }
    if (!fitted || i - fitted_at >= p) {
      anchor = ys[first];
      sum = weighted = 0.0;
      for (std::size_t t = 0; t < p; ++t) {
        const double d = ys[first + t] - anchor;
        sum += d;
        weighted += (static_cast<double>(t) - centre) * d;
      }
      fitted_at = i;
      fitted = true;
    } else {
      // Every position but the entering one moves one step towards the start.
      const double leaving = ys[first - 1] - anchor, entering = ys[i] - anchor;
      weighted += centre * leaving - (sum - leaving) + centre * entering;
      sum += entering - leaving;
    }
    const double slope = weighted / sxx;
    out[i] = {slope, anchor + sum / count - (static_cast<double>(xs[first]) + centre) * slope};
  }
  return out;
}

}  // namespace

RegressionLines rolling_regression(std::size_t period, std::span<const std::size_t> xs, In ys) {
  const std::size_t n = ys.size(), p = std::max<std::size_t>(period, 1);
  if (p <= kDirectWindow) {
    bool consecutive = true;
    for (std::size_t i = 1; i < n && consecutive; ++i) consecutive = xs[i] == xs[i - 1] + 1;
    if (consecutive) return consecutive_regression(p, xs, ys);
  }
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
