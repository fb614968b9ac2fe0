#include "indicators/trend/trailing_stops.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/generated_series.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::trend {

namespace {

// fmax(x, y) and fmin(x, y) spelt out, operand order included: of equal
// operands (+0 and -0) the second is the result; of a quiet NaN and a number
// the number; a signalling NaN, or two NaNs, give x + y. The trail's rules
// below name the order they take their operands in.
bool quiet_nan(double x) { return (std::bit_cast<std::uint64_t>(x) & (std::uint64_t{1} << 51)) != 0; }
double unordered_pick(double x, double y) {
  const bool x_nan = std::isnan(x), y_nan = std::isnan(y);
  if (x_nan && !y_nan && quiet_nan(x)) return y;
  if (y_nan && !x_nan && quiet_nan(y)) return x;
  // The NaN of the sum is x's where both are NaN: the addition keeps its
  // operands in this order.
#if defined(__x86_64__) && defined(__SSE2__)
  asm("addsd %1, %0" : "+x"(x) : "x"(y));
  return x;
#else
  return x + y;
#endif
}
inline double fmax_of(double x, double y) {
  if (x > y) return x;
  if (x <= y) return y;
  return unordered_pick(x, y);
}
inline double fmin_of(double x, double y) {
  if (x < y) return x;
  if (x >= y) return y;
  return unordered_pick(x, y);
}

// The trail by its rules, bar after bar: the stop moves by the acceleration
// towards the extreme point, never inside the two previous bars' range, and
// a bar that reaches it puts it on the extreme point; the side follows the
// close against the stop.
template <class Trend>
void sar_reference(In highs, In lows, In closes, double step, double max, Trend* trends, double* stops) {
  const std::size_t n = highs.size();
  const auto capped = [max](double af) { return af > max ? max : af; };

  trends[0] = -1;
  stops[0] = highs[0];
  double ep = lows[0], af = capped(step);
  // fmax and fmin pass over a NaN operand.
  for (std::size_t i = 1; i < n; ++i) {
    const double prev_stop = stops[i - 1];
    const std::int32_t prev_trend = static_cast<std::int32_t>(trends[i - 1]);
    double stop = prev_stop - (prev_stop - ep) * af;
    if (prev_trend < 0) {
      stop = fmax_of(highs[i - 1], stop);
      if (i >= 2) stop = fmax_of(highs[i - 2], stop);
      if (highs[i] >= stop) stop = ep;
    } else {
      stop = fmin_of(lows[i - 1], stop);
      if (i >= 2) stop = fmin_of(lows[i - 2], stop);
      if (lows[i] <= stop) stop = ep;
    }
    stops[i] = stop;
    const std::int32_t trend = stop > closes[i] ? -1 : 1;
    trends[i] = trend;
    const double next_ep = trend < 0 ? fmin_of(lows[i], ep) : fmax_of(highs[i], ep);
    if (trend != prev_trend) af = capped(step);
    else if (!(next_ep == ep) && max > af) af = capped(af + step);
    ep = next_ep;
  }
}

// The acceleration depends only on how many times it has been raised since
// the last reversal, so it is read from a table of its values: entry k is the
// acceleration after k raises, up to the first that no longer grows (`max`
// no longer above it). Configurations whose acceleration keeps changing for
// longer take the reference road.
constexpr std::size_t kMaxRaises = 1024;

struct Trail {
  double stop, ep;
  std::size_t raises;
  std::int32_t trend;
};

// One bar by the rules, with fmax and fmin: for bars near a NaN or a zero.
void trail_bar(Trail& t, const double* af, std::size_t last, const double* h, const double* l, const double* c,
               std::size_t i) {
  const std::int32_t prev = t.trend;
  double stop = t.stop - (t.stop - t.ep) * af[t.raises];
  if (prev < 0) {
    stop = fmax_of(h[i - 1], stop);
    if (i >= 2) stop = fmax_of(h[i - 2], stop);
    if (h[i] >= stop) stop = t.ep;
  } else {
    stop = fmin_of(l[i - 1], stop);
    if (i >= 2) stop = fmin_of(l[i - 2], stop);
    if (l[i] <= stop) stop = t.ep;
  }
  t.stop = stop;
  t.trend = stop > c[i] ? -1 : 1;
  const double next_ep = t.trend < 0 ? fmin_of(l[i], t.ep) : fmax_of(h[i], t.ep);
  if (t.trend != prev) t.raises = 0;
  else if (!(next_ep == t.ep) && t.raises < last) ++t.raises;
  t.ep = next_ep;
}

// Every high and low of positions begin..end-1 a number, not zero, and of a
// magnitude below 2^1020. Then with a high or low and a stop that is a
// number or a quiet NaN (the only NaN arithmetic makes), fmax and fmin are
// the larger and the smaller of numbers or the number, and the maximum of a
// stop and two highs does not depend on the order it is taken in: equal
// operands are equal in every bit. And with accelerations of at most 1 each
// stop lies between the previous one and the extreme point (within
// roundings), so no stop of the block can be infinite.
constexpr double kModerate = 0x1p1020;
bool moderate(double x) { return std::fabs(x) <= kModerate; }

#if defined(VELMORIC_FOUR_LANES)
[[VELMORIC_FOUR_LANES_TARGET, gnu::always_inline]] inline void see_four(const double* h, const double* l, __m256d sign,
                                                                      __m256d& nan, __m256d& least, __m256d& most) {
  const __m256d x = _mm256_loadu_pd(h), y = _mm256_loadu_pd(l);
  nan = _mm256_or_pd(nan, _mm256_cmp_pd(x, y, _CMP_UNORD_Q));
  const __m256d a = _mm256_andnot_pd(sign, x), b = _mm256_andnot_pd(sign, y);
  least = _mm256_min_pd(least, _mm256_min_pd(a, b));
  most = _mm256_max_pd(most, _mm256_max_pd(a, b));
}

// The same check four values to a register: whether a NaN was met, and the
// smallest and largest magnitudes; j moves past the values checked.
[[VELMORIC_FOUR_LANES_TARGET]] bool ordinary_four(const double* h, const double* l, std::size_t& j, std::size_t end) {
  const __m256d sign = _mm256_set1_pd(-0.0);
  __m256d nan = _mm256_setzero_pd(), least = _mm256_set1_pd(kModerate), most = _mm256_setzero_pd();
  // Two sets of bounds, eight bars a turn: a minimum takes four cycles, so
  // one set would hold the loop to its chain.
  __m256d nan2 = nan, least2 = least, most2 = most;
  for (; j + 8 <= end; j += 8) {
    see_four(h + j, l + j, sign, nan, least, most);
    see_four(h + j + 4, l + j + 4, sign, nan2, least2, most2);
  }
  if (j + 4 <= end) {
    see_four(h + j, l + j, sign, nan, least, most);
    j += 4;
  }
  nan = _mm256_or_pd(nan, nan2);
  least = _mm256_min_pd(least, least2);
  most = _mm256_max_pd(most, most2);
  const __m256d bad = _mm256_or_pd(nan, _mm256_or_pd(_mm256_cmp_pd(least, _mm256_setzero_pd(), _CMP_NGT_UQ),
                                                     _mm256_cmp_pd(most, _mm256_set1_pd(kModerate), _CMP_NLE_UQ)));
  return _mm256_movemask_pd(bad) == 0;
}
#endif

bool ordinary(const double* h, const double* l, std::size_t begin, std::size_t end) {
  std::size_t j = begin;
  bool ok = true;
#if defined(VELMORIC_FOUR_LANES)
  if (internal::four_lanes()) ok = ordinary_four(h, l, j, end);
#endif
#if defined(__SSE2__)
  // Kept in registers to the end, so that the check is one read of the
  // block: whether a NaN was met, and the smallest and largest magnitudes.
  const __m128d sign = _mm_set1_pd(-0.0);
  __m128d nan = _mm_setzero_pd(), least = _mm_set1_pd(kModerate), most = _mm_setzero_pd();
  for (; j + 4 <= end; j += 4) {
    const __m128d h0 = _mm_loadu_pd(h + j), l0 = _mm_loadu_pd(l + j);
    const __m128d h1 = _mm_loadu_pd(h + j + 2), l1 = _mm_loadu_pd(l + j + 2);
    nan = _mm_or_pd(nan, _mm_or_pd(_mm_cmpunord_pd(h0, l0), _mm_cmpunord_pd(h1, l1)));
    const __m128d a0 = _mm_andnot_pd(sign, h0), b0 = _mm_andnot_pd(sign, l0);
    const __m128d a1 = _mm_andnot_pd(sign, h1), b1 = _mm_andnot_pd(sign, l1);
    least = _mm_min_pd(least, _mm_min_pd(_mm_min_pd(a0, b0), _mm_min_pd(a1, b1)));
    most = _mm_max_pd(most, _mm_max_pd(_mm_max_pd(a0, b0), _mm_max_pd(a1, b1)));
  }
  const __m128d bad = _mm_or_pd(nan, _mm_or_pd(_mm_cmpngt_pd(least, _mm_setzero_pd()),
                                               _mm_cmpnle_pd(most, _mm_set1_pd(kModerate))));
  ok &= _mm_movemask_pd(bad) == 0;
#endif
  for (; j < end; ++j) {
    const double x = std::fabs(h[j]), y = std::fabs(l[j]);
    ok &= (x > 0.0) & (x <= kModerate) & (y > 0.0) & (y <= kModerate);
  }
  return ok;
}

inline double larger(double x, double y) { return x > y ? x : y; }
inline double smaller(double x, double y) { return x < y ? x : y; }

// The trail into `trends` and `stops`, for series of n > 0 bars; true when
// a stop written may be infinite.
template <class Trend>
bool sar_fill(In highs, In lows, In closes, double step, double max, Trend* trends, double* stops) {
  const std::size_t n = highs.size();

  double af[kMaxRaises + 1];
  std::size_t last = 0;
  af[0] = step > max ? max : step;
  while (max > af[last]) {
    if (last == kMaxRaises) {
      sar_reference(highs, lows, closes, step, max, trends, stops);
      return true;
    }
    const double raised = af[last] + step;
    af[last + 1] = raised > max ? max : raised;
    ++last;
  }
  // An acceleration above 1 throws the stop past the extreme point, further
  // each bar: such trails may overflow anywhere.
  if (!(af[last] <= 1.0)) {
    sar_reference(highs, lows, closes, step, max, trends, stops);
    return true;
  }

  const double *h = highs.data(), *l = lows.data(), *c = closes.data();
  // The largest stop magnitude of the bars done by the rules (the others'
  // stops are finite), kept off the stop's dependency chain.
  double top = 0.0;
  const auto saw = [&top](double x) { top = utils::detail::max_gt(std::fabs(x), top); };
  Trail t{h[0], l[0], 0, -1};
  trends[0] = -1;
  stops[0] = t.stop;
  saw(t.stop);
  if (n > 1) {
    trail_bar(t, af, last, h, l, c, 1);
    trends[1] = t.trend;
    stops[1] = t.stop;
    saw(t.stop);
  }
  constexpr std::size_t kBlock = 1024;
  for (std::size_t begin = 2; begin < n; begin += kBlock) {
    const std::size_t end = std::min(n, begin + kBlock);
    const auto by_the_rules = [&] {
      for (std::size_t i = begin; i < end; ++i) {
        trail_bar(t, af, last, h, l, c, i);
        trends[i] = t.trend;
        stops[i] = t.stop;
        saw(t.stop);
      }
    };
    if (!(moderate(t.ep) && moderate(t.stop))) {
      by_the_rules();
      continue;
    }
    const Trail at_start = t;
    // Bars that keep the side run through a loop of their own per side; a
    // bar that reaches the stop or closes across it takes the full rules.
    double stop = t.stop, ep = t.ep;
    std::size_t raises = t.raises;
    std::int32_t trend = t.trend;
    std::size_t i = begin;
    while (i < end) {
      // The stop the rules give bar i before they look at its high or low:
      // at a break it is the one the side's loop computed.
      double next = stop;
      const std::int32_t prev = trend;
      if (trend < 0) {
        for (; i < end; ++i) {
          const double moved = stop - (stop - ep) * af[raises];
          const double floor = larger(h[i - 1], h[i - 2]);
          // Seldom taken: a branch the processor predicts keeps the
          // comparison off the stop's dependency chain.
          next = moved;
          if (!(moved > floor)) [[unlikely]] {
            next = floor;
            asm("" : "+x"(next));
          }
          // One comparison for both ways out: a bar leaves the loop unless
          // the stop stays above its high and its close. Leaving on a tie
          // or a NaN close is safe, as the rules then take the bar.
          if (!(next > larger(h[i], c[i]))) [[unlikely]] break;
          stop = next;
          stops[i] = next;
          trends[i] = -1;
          // The extreme point moves exactly when the low is below it (the
          // block's lows are numbers, or the block is done again): the raise
          // is read off the comparison, not off the new point, which comes a
          // minimum later.
          raises += (l[i] < ep) & (raises < last);
          ep = smaller(l[i], ep);
        }
        if (i == end) break;
        stop = h[i] >= next ? ep : next;
      } else {
        for (; i < end; ++i) {
          const double moved = stop - (stop - ep) * af[raises];
          const double ceiling = smaller(l[i - 1], l[i - 2]);
          next = moved;
          if (!(moved < ceiling)) [[unlikely]] {
            next = ceiling;
            asm("" : "+x"(next));
          }
          if (!(next < smaller(l[i], c[i]))) [[unlikely]] break;
          stop = next;
          stops[i] = next;
          trends[i] = 1;
          raises += (h[i] > ep) & (raises < last);
          ep = larger(h[i], ep);
        }
        if (i == end) break;
        stop = l[i] <= next ? ep : next;
      }
      trend = stop > c[i] ? -1 : 1;
      const double next_ep = trend < 0 ? smaller(l[i], ep) : larger(h[i], ep);
      if (trend != prev) raises = 0;
      else if (next_ep != ep && raises < last) ++raises;
      ep = next_ep;
      stops[i] = stop;
      trends[i] = trend;
      ++i;
    }
    // The block's highs and lows are checked once its bars are read, from
    // the cache: read first, they would be the one pass that waits on
    // memory. A block that holds a NaN, a zero or a huge value is done again
    // by the rules, which watch for infinite stops.
    if (ordinary(h, l, begin - 2, end)) [[likely]] {
      t = Trail{stop, ep, raises, trend};
    } else {
      t = at_start;
      by_the_rules();
    }
  }
  return top > std::numeric_limits<double>::max();
}

}  // namespace

Result<PSARResult> parabolic_sar(In highs, In lows, In closes, const std::optional<PSARConfig>& config) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t n = highs.size();
  PSARResult r{std::vector<std::int32_t>(n), Series(n)};
  if (n > 0)
    sar_fill(highs, lows, closes, config::get(config, &PSARConfig::step), config::get(config, &PSARConfig::max),
             r.trends.data(), r.psar_result.data());
  return r;
}

Result<void> parabolic_sar_into(In highs, In lows, In closes, const std::optional<PSARConfig>& config,
                                const SeriesSink& sink) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t n = highs.size();
  double* trends = sink.make(n);
  double* stops = sink.make(n);
  if (n == 0) return {};
  const bool infinite = sar_fill(highs, lows, closes, config::get(config, &PSARConfig::step),
                                 config::get(config, &PSARConfig::max), trends, stops);
  if (sink.nan_for_inf && infinite) utils::detail::nan_for_inf(stops, n);
  return {};
}

Result<SuperTrendResult> super_trend(In highs, In lows, In closes, std::optional<std::uint32_t> period,
                                     std::optional<double> multiplier) {
  if (auto ok = check_lengths({highs.size(), lows.size(), closes.size()}); !ok) return std::unexpected(ok.error());
  const std::size_t p = period.value_or(14);
  const double mult = multiplier.value_or(3.0);
  if (p == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = highs.size();
  SuperTrendResult r{Series(n, 0.0), std::vector<std::int32_t>(n, 0)};
  if (n < p) return r;

  const Series atr = rma(internal::true_range(highs, lows, closes), p);
  double upper = 0.0, lower = 0.0;
  for (std::size_t i = p - 1; i < n; ++i) {
    const double mid = (highs[i] + lows[i]) * 0.5;
    const double band = atr[i] * mult;
    const double basic_upper = mid + band, basic_lower = mid - band;
    double line = basic_upper;
    if (i == p - 1) {
      upper = basic_upper;
      lower = basic_lower;
    } else {
      const double pc = closes[i - 1];
      const double prev_upper = upper, prev_lower = lower;
      if (prev_upper > basic_upper || pc > prev_upper) upper = basic_upper;
      if (prev_lower < basic_lower || pc < prev_lower) lower = basic_lower;
      line = prev_upper >= pc ? upper : lower;
    }
    r.super_trend[i] = line;
    r.direction[i] = closes[i] > line ? 1 : -1;
  }
  return r;
}

}  // namespace velmoric::indicators::trend
