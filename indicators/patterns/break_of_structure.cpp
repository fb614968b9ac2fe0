#include "indicators/patterns/break_of_structure.hpp"

#include <ranges>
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
  return Mode::Horizontal;
}

// Trend line through the `count` newest confirmed pivots, fitted newest first;
// refitted only when another pivot is confirmed.
class TrendLine {
 public:
  TrendLine(const helpers::Pivots& pivots, In values, std::size_t count) : pivots_(pivots), values_(values), count_(count) {}

  const helpers::LineFit* at(std::size_t confirmed) {
    if (confirmed < count_) return nullptr;
    if (confirmed != confirmed_) {
      support::LineSums sums;
      for (std::size_t p : std::views::reverse(std::span(pivots_).subspan(confirmed - count_, count_)))
        sums.add(static_cast<double>(p), values_[p]);
      fit_ = sums.fit();
      confirmed_ = confirmed;
    }
    return &fit_;
  }

 private:
  const helpers::Pivots& pivots_;
  In values_;
  std::size_t count_, confirmed_ = support::npos;
  helpers::LineFit fit_;
};

}  // namespace

Result<Series> break_of_structure(In highs, In lows, In closes, std::optional<std::uint32_t> lookaround,
                                  std::optional<std::string_view> mode, std::optional<std::uint32_t> trendline_points) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t k = lookaround.value_or(2), points = trendline_points.value_or(3);
  const Mode m = parse_mode(mode.value_or("horizontal"));
  const std::size_t n = highs.size();
  Series out(n, 0.0);
  if (points < 2 || n < 2 * static_cast<std::uint64_t>(k) + 5) return out;

  const helpers::Pivots peaks = helpers::find_peaks(highs, k), troughs = helpers::find_troughs(lows, k);
  const bool use_lines = m != Mode::Horizontal, use_levels = m != Mode::Trendline;
  TrendLine upper(peaks, highs, points), lower(troughs, lows, points);
  std::size_t np = 0, nt = 0;  // confirmed pivots, those before bar i - k
  for (std::size_t i = k + 1; i < n; ++i) {
    np = support::count_below(peaks, np, i - k);
    nt = support::count_below(troughs, nt, i - k);
    const double c = closes[i], prev = closes[i - 1];
    bool bull = false, bear = false;
    if (use_levels) {
      if (np > 0) {
        const double level = highs[peaks[np - 1]];
        bull = c > level && prev <= level;
      }
      if (nt > 0) {
        const double level = lows[troughs[nt - 1]];
        bear = c < level && prev >= level;
      }
    }
    if (use_lines) {
      const double x = static_cast<double>(i);
      if (const auto* line = upper.at(np)) {
        const double level = line->at(x);
        bull = bull || (c > level && prev <= level);
      }
      if (const auto* line = lower.at(nt)) {
        const double level = line->at(x);
        bear = bear || (c < level && prev >= level);
      }
    }
    if (bull == bear) continue;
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
