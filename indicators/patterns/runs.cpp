#include "indicators/patterns/runs.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns {

Result<Series> island_reversal(std::size_t opens_len, In highs, In lows, std::size_t closes_len,
                               std::uint32_t min_bars, std::uint32_t max_bars) {
  if (auto ok = check_lengths({opens_len, highs.size(), lows.size(), closes_len}); !ok)
    return std::unexpected(ok.error());
  const std::size_t n = opens_len;
  Series out(n, 0.0);
  // The latest gap of each kind and the extreme of the bar before it; a gap
  // stays the reference until the next one of its kind, signal or not.
  bool up_seen = false, down_seen = false;
  std::size_t up_bar = 0, down_bar = 0;
  double low_before_up = 0.0, high_before_down = 0.0;
  const auto island = [&](std::size_t i, std::size_t gap) {
    const std::size_t bars = i - gap - 1;
    return bars >= min_bars && bars <= max_bars;
  };
  for (std::size_t i = 1; i < n; ++i) {
    if (lows[i - 1] > highs[i]) {
      if (up_seen && island(i, up_bar) && highs[i] < low_before_up) out[i] = -1.0;
      down_seen = true;
      down_bar = i;
      high_before_down = highs[i - 1];
    } else if (lows[i] > highs[i - 1]) {
      if (down_seen && island(i, down_bar) && lows[i] > high_before_down) out[i] = 1.0;
      up_seen = true;
      up_bar = i;
      low_before_up = lows[i - 1];
    }
  }
  return out;
}

Result<Series> bump_and_run(std::size_t opens_len, std::size_t highs_len, std::size_t lows_len, In closes,
                            std::uint32_t lead_in, double min_slope, double bump_threshold, std::uint32_t lookback) {
  if (auto ok = check_lengths({opens_len, highs_len, lows_len, closes.size()}); !ok)
    return std::unexpected(ok.error());
  const std::size_t n = opens_len, span = lookback, lead = lead_in;
  Series out(n, 0.0);
  // The lead-in must end before the bar under test.
  if (lead >= span) return out;
  // The lead-ins of consecutive bars are fitted together.
  for (std::size_t block = span; block < n; block += support::kLanes) {
    const std::size_t lanes = std::min(support::kLanes, n - block);
    const auto lines = support::fit_bar_runs(closes, block - span, lead, lanes);
    for (std::size_t j = 0; j < lanes; ++j) {
      const std::size_t i = block + j, start = i - span;
      const helpers::LineFit& line = lines[j];
      const double slope = line.slope() / std::fabs(line.mean);
      if (!(std::fabs(slope) >= min_slope)) continue;
      const double x = static_cast<double>(i), before = line.at(x - 1), now = line.at(x);
      double mark = 0.0;
      if (slope > 0) mark = closes[i - 1] > before && closes[i] < now ? -1.0 : 0.0;
      else if (slope < 0) mark = closes[i - 1] < before && closes[i] > now ? 1.0 : 0.0;
      if (mark == 0.0) continue;
      // The bump is measured only where the run back through the line happens.
      double height = 0.0;
      for (std::size_t b = start + lead; b < i; ++b) {
        const double gap = std::fabs(closes[b] - line.at(static_cast<double>(b)));
        if (gap > height) height = gap;
      }
      if (height / std::fabs(line.mean) >= bump_threshold) out[i] = mark;
    }
  }
  return out;
}

}  // namespace velmoric::indicators::patterns
