/*
 * Marks bars where the close crosses the last confirmed swing high or low, as a horizontal level,
 * along a line fitted through recent pivots, or either. Peaks and troughs are found once. The scan
 * then advances two counts of pivots confirmed before bar i - k, so each bar sees only pivots
 * already closed. A bullish break is +2 when the last two highs and the last two lows both fell,
 * and a bearish one is -2 when both rose; otherwise the mark is +1 or -1.
 */
#include "indicators/patterns/break_of_structure.hpp"

#include <string>

#include "indicators/patterns/helpers.hpp"
#include "indicators/patterns/support.hpp"

namespace velmoric::indicators::patterns {

namespace {

enum class Mode { Horizontal, Trendline, Either };

Mode parse_mode(std::string_view text) {
  // No code point outside ASCII lower-cases to a plain ASCII letter except the
  // Kelvin sign (to "k"), so ASCII folding decides these names exactly as full
  // Unicode lower-casing would.
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (folded == "trendline") return Mode::Trendline;
  if (folded == "either") return Mode::Either;
  // Any other text falls back to horizontal.
  return Mode::Horizontal;
}

}  // namespace

Result<Series> break_of_structure(In highs, In lows, In closes, std::optional<std::uint32_t> lookaround,
                                  std::optional<std::string_view> mode, std::optional<std::uint32_t> trendline_points) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t k = lookaround.value_or(2), points = trendline_points.value_or(3);
  const Mode m = parse_mode(mode.value_or("horizontal"));
  const std::size_t n = highs.size();
  Series out(n, 0.0);
  // A line needs at least two points. Series shorter than 2k + 5 bars, e.g. under 9 with the
  // default k of 2, give all zeros, and the 64-bit product keeps 2k + 5 from wrapping.
  if (points < 2 || n < 2 * static_cast<std::uint64_t>(k) + 5) return out;

  const helpers::Pivots peaks = helpers::find_peaks(highs, k), troughs = helpers::find_troughs(lows, k);
  const bool use_lines = m != Mode::Horizontal, use_levels = m != Mode::Trendline;
  support::PivotFit upper(true), lower(true);  // through the newest `points` confirmed pivots
  std::size_t np = 0, nt = 0;  // confirmed pivots, those before bar i - k
  // Starting at k + 1 leaves a previous close. Both counts only grow with i, so each call resumes
  // from the last count.
  for (std::size_t i = k + 1; i < n; ++i) {
    np = support::count_below(peaks, np, i - k);
    nt = support::count_below(troughs, nt, i - k);
    const double c = closes[i], prev = closes[i - 1];
    bool bull = false, bear = false;
    if (use_levels) {
      if (np > 0) {
        const double level = highs[peaks[np - 1]];
        // A cross needs the previous close at or below the level and the current one above it, so
        // closes that stay above mark nothing more.
        bull = c > level && prev <= level;
      }
      if (nt > 0) {
        const double level = lows[troughs[nt - 1]];
        bear = c < level && prev >= level;
      }
    }
    if (use_lines) {
      const double x = static_cast<double>(i);
      if (np >= points) {
        // The line through the newest `points` confirmed peaks, read at the current bar.
        const double level = upper.over(peaks, np - points, np, highs).at(x);
        bull = bull || (c > level && prev <= level);
      }
      if (nt >= points) {
        const double level = lower.over(troughs, nt - points, nt, lows).at(x);
        bear = bear || (c < level && prev >= level);
      }
    }
    // No break or breaks both ways leave the bar at 0.
    if (bull == bear) continue;
    // With fewer than two confirmed peaks or troughs a break is always the plain +1 or -1.
    const bool structure = np >= 2 && nt >= 2;
    if (bull) {
      const bool falling = structure && highs[peaks[np - 2]] > highs[peaks[np - 1]] &&
                           lows[troughs[nt - 2]] > lows[troughs[nt - 1]];
      out[i] = falling ? 2.0 : 1.0;
    } else {
      const bool rising = structure && highs[peaks[np - 1]] > highs[peaks[np - 2]] &&
                          lows[troughs[nt - 1]] > lows[troughs[nt - 2]];
      out[i] = rising ? -2.0 : -1.0;
    }
  }
  return out;
}

}  // namespace velmoric::indicators::patterns
