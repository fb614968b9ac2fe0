#include "strategies/momentum/ichimoku.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::momentum::ichimoku {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A high and a negated low side by side: the lowest low is the negated
// largest of the negated lows, so both window extremes come from one maximum.
using Pair = double __attribute__((vector_size(16)));

// NaN passed over: it becomes -infinity, which no value loses to, and a
// window of NaN alone gives the starting points -inf and +inf.
inline Pair number_or_none(Pair x) {
  const Pair none = {-kInf, -kInf};
  return x == x ? x : none;
}
inline Pair larger(Pair a, Pair b) { return a > b ? a : b; }

// The highest high and the lowest low of the last `window` bars: van Herk's
// and Gil-Werman's blocks of `window` bars, where a window is the tail of
// one block and the head of the next. The heads run forward while the tails
// of the same block run backward beside them, ready for the next block: two
// independent chains of one comparison per bar, no branch on the data. Only
// values reach the signals, so which of two equal extremes (+0 and -0) is
// taken does not matter here.
class WindowRange {
 public:
  WindowRange(std::span<const double> highs, std::span<const double> lows, std::size_t window)
      : highs_(highs), lows_(lows), window_(window), tails_(window + 1, none()), next_tails_(window + 1, none()) {}

  // {highest high, -lowest low} of the window ending at bar i; meaningful
  // once `window` bars have been given. Bars come one by one from bar 0.
  Pair add(std::size_t i) {
    const Pair x = bar(i);
    head_ = k_ == 0 ? x : larger(x, head_);
    const Pair extreme = larger(tails_[k_ + 1], head_);
    const std::size_t j = window_ - 1 - k_, back = start_ + j;
    const Pair y = back < highs_.size() ? bar(back) : none();
    tail_ = k_ == 0 ? y : larger(y, tail_);
    next_tails_[j] = tail_;
    if (++k_ == window_) {
      tails_.swap(next_tails_);
      k_ = 0;
      start_ += window_;
    }
    return extreme;
  }

 private:
  static Pair none() { return Pair{-kInf, -kInf}; }
  Pair bar(std::size_t i) const { return number_or_none(Pair{highs_[i], -lows_[i]}); }

  std::span<const double> highs_, lows_;
  std::size_t window_, k_ = 0, start_ = 0;
  std::vector<Pair> tails_, next_tails_;
  Pair head_ = none(), tail_ = none();
};

// The middle of the highest high and the lowest low of the last `period`
// bars, as ichimoku_cloud's lines have it: 0.0 before the first full window
// and throughout for period 0 or a period beyond the bars.
class Midpoint {
 public:
  Midpoint(std::span<const double> highs, std::span<const double> lows, std::size_t period)
      : period_(period > highs.size() ? 0 : period), range_(highs, lows, std::max<std::size_t>(period_, 1)) {}
  double add(std::size_t j) {
    if (period_ == 0) return 0.0;
    const Pair r = range_.add(j);
    // hh + ll, ll being -r[1].
    return j + 1 >= period_ ? (r[0] - r[1]) * 0.5 : 0.0;
  }

 private:
  std::size_t period_;
  WindowRange range_;
};

// std::fmax / std::fmin as far as a comparison can tell: a NaN gives way to
// the other operand.
double cloud_top(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : a > b ? a : b; }
double cloud_bottom(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : a < b ? a : b; }

}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<IchimokuCloudConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  if ((input.highs && input.highs->size() != n) || (input.lows && input.lows->size() != n))
    return std::unexpected(StrategyError::validation("All input arrays must have equal length"));
  const std::size_t longest = std::max({*c->short_period, *c->medium_period, *c->long_period, *c->close_shift});
  if (n <= longest)
    return std::unexpected(StrategyError::validation("Insufficient data for Ichimoku strategy: requires at least " +
                                                     std::to_string(longest + 1) + " points, got " +
                                                     std::to_string(n)));

  // The cloud of ichimoku_cloud, bar by bar: the leading spans at bar i come
  // from the lines at bar i - medium (0.0 before), span A only where the base
  // line is not 0.0, span B NaN throughout for a long period of 0. The close
  // buys crossing over the cloud's top and sells crossing under its bottom.
  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  const std::size_t medium = *c->medium_period, long_period = *c->long_period;
  Midpoint conversion(highs, lows, *c->short_period), base(highs, lows, medium), span(highs, lows, long_period);
  Signals out(n, 0);
  double prev_top = 0.0, prev_bottom = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    double a = 0.0, b = 0.0;
    if (i >= medium) {
      const std::size_t j = i - medium;
      const double tenkan = conversion.add(j), kijun = base.add(j), spanned = span.add(j);
      if (kijun != 0.0) a = (kijun + tenkan) * 0.5;
      b = long_period == 0 ? indicators::kNaN : spanned;
    }
    const double top = cloud_top(a, b), bottom = cloud_bottom(a, b);
    if (i >= longest && i > 0) {
      if (closes[i - 1] <= prev_top && closes[i] > top) out[i] = 1;
      else if (closes[i - 1] >= prev_bottom && closes[i] < bottom) out[i] = -1;
    }
    prev_top = top;
    prev_bottom = bottom;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "short", "min": 5.0, "max": 15.0, "step": 1.0},
	{"param_name": "medium", "min": 20.0, "max": 35.0, "step": 1.0},
	{"param_name": "long", "min": 40.0, "max": 70.0, "step": 2.0},
	{"param_name": "close", "min": 20.0, "max": 35.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{
    "ichimoku", "Ichimoku Cloud Trend", "momentum", timeframes::kHourlyToDaily,
    "Generates buy signals when price crosses above cloud top and sell signals when price crosses below cloud "
    "bottom",
    kBounds};
const Registrar kRegistrar{registration<IchimokuCloudConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::momentum::ichimoku
