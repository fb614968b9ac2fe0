/*
 * Finds double, triple and head-and-shoulders reversals among consecutive pivots and writes a
 * signal on the bar where each one breaks its neckline, leaving zero elsewhere. Side holds the
 * state for one direction: the pivots, the series they come from, the opposite series that forms
 * the neckline, ranges over closes, and the sign to write. double_pattern and triple_top_bottom
 * each build one Side per call. head_and_shoulders builds its own ranges and writes tops and
 * bottoms into one output.
 */
#include "indicators/patterns/tops_bottoms.hpp"

#include <cmath>

#include "indicators/patterns/helpers.hpp"
#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns {

namespace {

using support::RangeExtremes;

// Bottoms stand on troughs of lows and break out above a neckline of highs;
// tops are the mirror image.
struct Side {
  // Every member follows from `bottom`. When it is set, pivots are troughs of lows, necklines come
  // from highs and the mark is +1; otherwise they are peaks of highs, necklines come from lows and
  // the mark is -1.
  Side(bool bottom, In highs, In lows, In closes, std::size_t lookaround)
      : bottom(bottom),
        pivots(bottom ? helpers::find_troughs(lows, lookaround) : helpers::find_peaks(highs, lookaround)),
        price(bottom ? lows : highs),
        neckline(bottom ? highs : lows),
        breaks(closes, bottom),
        mark(bottom ? 1.0 : -1.0) {}

  // The neckline over [first, last): the highest high for bottoms, the
  // lowest low for tops. Consecutive pivots' ranges barely overlap, so a
  // scan of each is cheaper than a tree over the whole series.
  double neckline_over(std::size_t first, std::size_t last) const {
    return support::scan_extreme(neckline, first, last, bottom);
  }
  // x reaches at least as far as y: at or below for bottoms, at or above for tops.
  bool as_far(double x, double y) const { return bottom ? x <= y : x >= y; }

  bool bottom;
  helpers::Pivots pivots;
  In price;
  In neckline;
  RangeExtremes breaks;
  double mark;
};

Result<Series> double_pattern(bool bottom, std::size_t opens_len, In highs, In lows, In closes,
                              std::optional<double> tolerance, std::optional<std::uint32_t> min_separation,
                              std::optional<std::uint32_t> lookaround) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  const double tol = tolerance.value_or(0.03);
  const std::size_t sep = min_separation.value_or(10);
  Series out(opens_len, 0.0);
  const Side side(bottom, highs, lows, closes, lookaround.value_or(2));
  const auto& p = side.pivots;
  for (std::size_t k = 1; k < p.size(); ++k) {
    const std::size_t a = p[k - 1], b = p[k];
    // The indices are unsigned; pivots fewer than sep bars apart (10 by default) form no pattern.
    if (b - a < sep) continue;
    // The test is negated so that a NaN gap also skips the pair, because every comparison with NaN
    // is false. With the defaults, troughs at 100 and 102 differ by 0.02 of the first, which is
    // within 0.03.
    if (!(support::relative_gap(side.price[a], side.price[b], side.price[a]) <= tol)) continue;
    // The neckline spans [a, b) and leaves out the second pivot's bar. The triple pattern below
    // includes its last pivot.
    support::mark_first_break(side.breaks, b, side.neckline_over(a, b), side.mark, out);
  }
  return out;
}

}  // namespace

Result<Series> double_bottom(std::size_t opens_len, In highs, In lows, In closes, std::optional<double> tolerance,
                             std::optional<std::uint32_t> min_separation, std::optional<std::uint32_t> lookaround) {
  return double_pattern(true, opens_len, highs, lows, closes, tolerance, min_separation, lookaround);
}

Result<Series> double_top(std::size_t opens_len, In highs, In lows, In closes, std::optional<double> tolerance,
                          std::optional<std::uint32_t> min_separation, std::optional<std::uint32_t> lookaround) {
  return double_pattern(false, opens_len, highs, lows, closes, tolerance, min_separation, lookaround);
}

Result<Series> triple_top_bottom(std::size_t opens_len, In highs, In lows, In closes, bool bottom, double tolerance,
                                 std::uint32_t min_separation, std::uint32_t lookaround) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes.size()}); !ok)
    return std::unexpected(ok.error());
  Series out(opens_len, 0.0);
  const Side side(bottom, highs, lows, closes, lookaround);
  const auto& p = side.pivots;
  for (std::size_t k = 2; k < p.size(); ++k) {
    const std::size_t p0 = p[k - 2], p1 = p[k - 1], p2 = p[k];
    if (p1 - p0 < min_separation || p2 - p1 < min_separation) continue;
    const double a = side.price[p0], b = side.price[p1], c = side.price[p2];
    const double m = (a + b + c) / 3;
    // Each pivot is measured against the mean of all three. For example, lows of 100, 99 and 101
    // have a mean of 100 and gaps of 0, 0.01 and 0.01, all within a tolerance of 0.02.
    const auto near = [&](double x) { return support::relative_gap(x, m, m) <= tolerance; };
    if (!(near(a) && near(b) && near(c))) continue;
    // The middle pivot must reach at least as far as both outer ones, and ties are allowed. In the
    // example, 99 is at or below both 100 and 101, so the bottom stands.
    if (!(side.as_far(b, a) && side.as_far(b, c))) continue;
    support::mark_first_break(side.breaks, p2, side.neckline_over(p0, p2 + 1), side.mark, out);
  }
  return out;
}

Result<Series> head_and_shoulders(std::size_t opens_len, In highs, In lows, std::size_t closes_len,
                                  std::optional<std::uint32_t> min_distance, std::optional<double> tolerance,
                                  std::optional<double> deviation) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes_len}); !ok)
    return std::unexpected(ok.error());
  const std::size_t gap = min_distance.value_or(5);
  const double tol = tolerance.value_or(0.02), dev = deviation.value_or(0.0);
  const std::size_t n = opens_len;
  Series out(n, 0.0);
  // Series shorter than 15 bars give all zeros, with no pivot search.
  if (n < 15) return out;
  // These are declared outside the branch so that highs and lows, once rebound to them, keep
  // viewing storage that lives until both scans finish.
  Series filtered_highs, filtered_lows;
  if (dev > 0) {
    filtered_highs = helpers::zig_zag_filter(highs, dev);
    filtered_lows = helpers::zig_zag_filter(lows, dev);
    highs = filtered_highs;
    lows = filtered_lows;
  }
  // The ranges are built after any filtering, so the necklines come from the same values as the
  // pivots.
  const RangeExtremes high_range(highs, true), low_range(lows, false);

  // Head beyond both shoulders, shoulders level within the tolerance; the
  // neckline spans the whole figure, shoulders included.
  const auto scan = [&](const helpers::Pivots& p, In price, bool top) {
    const RangeExtremes& neckline = top ? low_range : high_range;
    for (std::size_t k = 2; k < p.size(); ++k) {
      const std::size_t ls = p[k - 2], hd = p[k - 1], rs = p[k];
      if (hd - ls < gap || rs - hd < gap) continue;
      const double l = price[ls], h = price[hd], r = price[rs];
      const bool head = top ? (h > l && h > r) : (h < l && h < r);
      // The head must be strictly beyond both shoulders. The shoulders may differ by at most tol
      // of their mean magnitude: with tol 0.02, shoulders at 100 and 101.5 differ by 1.5, which is
      // within 0.02 × 100.75 = 2.015.
      if (!head || !(std::fabs(l - r) <= tol * std::fabs((l + r) / 2))) continue;
      support::mark_first_break(neckline, rs, neckline.over(ls, rs + 1), top ? -1.0 : 1.0, out);
    }
  };
  // Pivots here use a fixed lookaround of 2. Tops are scanned first, then bottoms, into the same
  // output.
  scan(helpers::find_peaks(highs, 2), highs, true);
  scan(helpers::find_troughs(lows, 2), lows, false);
  return out;
}

}  // namespace velmoric::indicators::patterns
