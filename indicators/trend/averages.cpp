#include "indicators/trend/averages.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/trend/running_sums.hpp"
#include "indicators/utils/rolling.hpp"

namespace velmoric::indicators::trend {

namespace {

using detail::Pair;

void wma_compensated(In values, std::size_t period, double* o) {
  const std::size_t n = values.size();
  const double divisor = static_cast<double>(detail::Wide{period} * (period + 1) / 2);
  const double p = static_cast<double>(period);
  // Moving one bar on lowers every weight by one (dropping the leaving value)
  // and brings the entering value in at weight p: W' = W - S + p x.
  detail::CompensatedSum sum, weighted;
  detail::NonFiniteTally tally;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = tally.enter(values[i]);
    detail::add_sum(weighted, sum, -1.0);
    detail::add_product(weighted, p, x);
    sum.add(x);
    if (i >= period) sum.add(-tally.leave(values[i - period]));
    o[i] = i + 1 >= period ? tally.resolve(weighted.value()) / divisor : kNaN;
  }
}

// The weighted average of finite values from exact window sums; false, with
// out unspecified, when a value is not finite or too large for them.
bool wma_split(In values, std::size_t period, double* o) {
  const double divisor = static_cast<double>(period * (period + 1) / 2);
  for (std::size_t i = 0; i + 1 < period && i < values.size(); ++i) o[i] = kNaN;
  return detail::weighted_window_sums(values, period, {2, 32, 4.0}, o,
                                      [=](auto, auto w) { return w / divisor; });
}

}  // namespace

void wma_into(In values, std::size_t period, std::span<double> out) {
  const std::size_t n = values.size();
  if (period == 0 || period > n) {
    std::fill(out.begin(), out.end(), kNaN);
    return;
  }
  if (period >= (std::size_t{1} << 20) || !wma_split(values, period, out.data()))
    wma_compensated(values, period, out.data());
}

Series wma(In values, std::size_t period) {
  Series out(values.size());
  wma_into(values, period, out);
  return out;
}

Result<void> wma(In values, std::size_t period, std::span<double> out) {
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  const std::size_t n = values.size();
  if (period > n || period >= (std::size_t{1} << 20) || !wma_split(values, period, out.data())) {
    if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
    wma_into(values, period, out);
  }
  return {};
}

Result<Series> hma(In values, std::optional<std::uint32_t> period) {
  const std::size_t p = period.value_or(16);
  // A period of 1 has no half period; both are reported as a zero period.
  if (p <= 1) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(p)));
  Series raw = wma(values, p / 2);
  const Series full = wma(values, p);
  for (std::size_t i = 0; i < raw.size(); ++i)
    raw[i] = std::isnan(raw[i]) || std::isnan(full[i]) ? kNaN : 2.0 * raw[i] - full[i];
  return wma(raw, root);
}

Result<Series> alma(In values, const std::optional<ALMAConfig>& config) {
  const std::size_t period = config::get(config, &ALMAConfig::period);
  const double offset = config::get(config, &ALMAConfig::offset);
  const double sigma = config::get(config, &ALMAConfig::sigma);
  if (period == 0) return std::unexpected(IndicatorError::invalid_period(0));
  if (auto ok = check_finite(values); !ok) return std::unexpected(ok.error());
  const std::size_t n = values.size();
  Series out(n, kNaN);
  if (n < period) return out;

  const double peak = offset * static_cast<double>(period - 1);
  const double width = static_cast<double>(period) / sigma;
  std::vector<double> weights(period);
  double total = 0.0;
  for (std::size_t k = 0; k < period; ++k) {
    const double d = static_cast<double>(k) - peak;
    weights[k] = std::exp(-(d * d) / (2.0 * width * width));
    total += weights[k];
  }
  for (double& w : weights) w /= total;
  for (std::size_t i = period - 1; i < n; ++i) {
    const double* window = values.data() + (i + 1 - period);
    double acc = 0.0;
    for (std::size_t k = 0; k < period; ++k) acc += weights[k] * window[k];
    out[i] = acc;
  }
  return out;
}

Series kaufman_efficiency_ratio(In values, std::size_t period) {
  const std::size_t n = values.size();
  if (period == 0) return Series(n, 0.0);
  Series out(n, kNaN);
  if (n <= period) return out;
  // The path is a running sum of the window's one-step moves. Counting the
  // moves that are not 0 tells exactly when the path is 0, and lets the sum
  // restart clean there.
  const auto move = [&](std::size_t j) { return std::fabs(values[j] - values[j - 1]); };
  detail::CompensatedSum path;
  detail::NonFiniteTally tally;
  std::size_t moving = 0;
  for (std::size_t j = 1; j < n; ++j) {
    const double entering = move(j);
    path.add(tally.enter(entering));
    if (entering != 0.0) ++moving;
    if (j > period) {
      const double leaving = move(j - period);
      path.add(-tally.leave(leaving));
      if (leaving != 0.0) --moving;
    }
    if (j < period) continue;
    if (moving == 0) {
      path = {};
      out[j] = 0.0;
    } else {
      out[j] = std::fabs(values[j] - values[j - period]) / tally.resolve(path.value());
    }
  }
  return out;
}

namespace {

// The sum of the one-bar moves of the window of `period` bars ending at i.
double window_path(const double* v, std::size_t period, std::size_t i) {
  double path = 0.0;
  for (std::size_t j = i + 1 - period; j <= i; ++j) path += std::fabs(v[j] - v[j - 1]);
  return path;
}

// The lanes the constants' blocks run in: the register pair of every build,
// and where the compiler has vector types, four blocks at once (in one
// register where the processor has four lanes, in two pairs elsewhere).
// Every operation is the lane-wise IEEE operation.
struct TwoLanes {
  using V = utils::detail::D2;
  static constexpr std::size_t size = 2;
  static V splat(double x) { return utils::detail::d2_splat(x); }
  static V gather(const double* v, const std::size_t* at, std::ptrdiff_t d) {
    return utils::detail::d2_gather(v + at[0] + d, v + at[1] + d);
  }
  static void scatter(double* out, const std::size_t* at, std::size_t t, V x) {
    utils::detail::d2_scatter(out + at[0] + t, out + at[1] + t, x);
  }
  static V abs(V a) { return utils::detail::d2_abs(a); }
  static V max(V a, V b) { return utils::detail::d2_max(a, b); }
  static V gt(V a, V b) { return utils::detail::d2_gt(a, b); }
  static V select(V m, V a, V b) { return utils::detail::d2_select(m, a, b); }
  static unsigned bits(V m) { return static_cast<unsigned>(utils::detail::d2_bits(m)); }
  static bool any_nan(V a) { return utils::detail::d2_bits(utils::detail::d2_nan(a)) != 0; }
  static double lane(V a, std::size_t k) { return k == 0 ? utils::detail::d2_lo(a) : utils::detail::d2_hi(a); }
  static V of(const double* x) { return utils::detail::d2(x[0], x[1]); }
};

#if defined(VELMORIC_FOUR_LANES)
struct FourLanes {
  using V = double __attribute__((vector_size(32)));
  using M = long long __attribute__((vector_size(32)));
  static constexpr std::size_t size = 4;
  static V splat(double x) { return V{x, x, x, x}; }
  static V gather(const double* v, const std::size_t* at, std::ptrdiff_t d) {
    return V{v[at[0] + d], v[at[1] + d], v[at[2] + d], v[at[3] + d]};
  }
  static void scatter(double* out, const std::size_t* at, std::size_t t, V x) {
    for (std::size_t k = 0; k < 4; ++k) out[at[k] + t] = x[k];
  }
  static V abs(V a) { return reinterpret_cast<V>(reinterpret_cast<M>(a) & (M{} + 0x7fffffffffffffffLL)); }
  static V select(V m, V a, V b) {
    const M mask = reinterpret_cast<M>(m);
    return reinterpret_cast<V>((reinterpret_cast<M>(a) & mask) | (reinterpret_cast<M>(b) & ~mask));
  }
  static V gt(V a, V b) { return reinterpret_cast<V>(a > b); }
  // a > b ? a : b, as the register pair's maximum takes it: a NaN in
  // either, or equal values, give b.
  static V max(V a, V b) { return select(gt(a, b), a, b); }
  static V either(V m, V n) { return reinterpret_cast<V>(reinterpret_cast<M>(m) | reinterpret_cast<M>(n)); }
  static unsigned bits(V m) {
    const M mask = reinterpret_cast<M>(m);
    return (mask[0] != 0 ? 1u : 0u) | (mask[1] != 0 ? 2u : 0u) | (mask[2] != 0 ? 4u : 0u) | (mask[3] != 0 ? 8u : 0u);
  }
  static bool any_nan(V a) { return bits(reinterpret_cast<V>(a != a)) != 0; }
  static double lane(V a, std::size_t k) { return a[k]; }
  static V of(const double* x) { return V{x[0], x[1], x[2], x[3]}; }
};
#endif

// The blocks beginning at at[0..L::size) run side by side for len bars
// each: the smoothing constants into sc, the largest magnitude into top and
// a sum of x - x (0 while every x is finite, NaN from the first that is not)
// into odd. A large move leaving a window's path would leave its rounding
// errors behind: `Resum` sums that path afresh on the spot; otherwise the
// blocks only report whether one did (their constants then wanting that).
//
// `follow` (see KamaFollower) takes each bar of the first block as its
// constant comes, so that a serial average runs beside the constants.
template <class L, bool Resum, class PathTo, class Follow>
[[gnu::always_inline]] inline bool constants_blocks(const double* v, std::size_t period, const std::size_t* at,
                                                    std::size_t len, double fast_sc, double slow_sc, double* sc,
                                                    typename L::V& top, typename L::V& odd, const PathTo& path_to,
                                                    Follow& follow) {
  using V = typename L::V;
  Follow f = follow;  // in registers: the constants written could be follow
  const V span = L::splat(fast_sc - slow_sc), slow = L::splat(slow_sc), zero = L::splat(0.0),
          sixty_four = L::splat(64.0);
  const auto back = static_cast<std::ptrdiff_t>(period);
  double start[L::size];
  for (std::size_t k = 0; k < L::size; ++k) start[k] = path_to(at[k] - 1);
  V path = L::of(start), large_seen = zero;
  // Each bar's value and the one a period back are the next bar's
  // `before` and `farther`.
  V before = L::gather(v, at, -1), farther = L::gather(v, at, -1 - back);
  for (std::size_t t = 0; t < len; ++t) {
    const auto d = static_cast<std::ptrdiff_t>(t);
    const V x = L::gather(v, at, d);
    top = L::max(top, L::abs(x));
    odd = odd + (x - x);
    const V far = L::gather(v, at, d - back);
    const V leaving = L::abs(far - farther);
    path = path + (L::abs(x - before) - leaving);
    const V large = L::gt(leaving, sixty_four * path);
    if constexpr (Resum) {
      if (const unsigned lanes = L::bits(large); lanes != 0) [[unlikely]] {
        double resummed[L::size];
        for (std::size_t k = 0; k < L::size; ++k)
          resummed[k] = (lanes >> k & 1) ? path_to(at[k] + t) : L::lane(path, k);
        path = L::of(resummed);
      }
    } else {
      large_seen = L::either(large_seen, large);
    }
    const V er = L::select(L::gt(path, zero), L::abs(x - far) / path, zero);
    const V c = er * span + slow;
    const V constant = c * c;
    L::scatter(sc, at, t, constant);
    f.step(at[0] + t, L::lane(constant, 0));
    before = x;
    farther = far;
  }
  follow = f;
  return L::bits(large_seen) != 0;
}

#if defined(VELMORIC_FOUR_LANES)
// Four blocks of `len` bars from at[0..4) in the four lanes of a register;
// false when a large move left a path there.
template <class Follow>
[[VELMORIC_FOUR_LANES_TARGET]] bool constants_four_blocks(const double* v, std::size_t period,
                                                                    const std::size_t* at, std::size_t len,
                                                                    double fast_sc, double slow_sc, double* sc,
                                                                    double* top_out, bool* nonfinite, Follow& follow) {
  const auto path_to = [&](std::size_t i) { return window_path(v, period, i); };
  FourLanes::V top = FourLanes::splat(0.0), odd = FourLanes::splat(0.0);
  const bool large =
      constants_blocks<FourLanes, false>(v, period, at, len, fast_sc, slow_sc, sc, top, odd, path_to, follow);
  for (std::size_t k = 0; k < 4; ++k) *top_out = std::max(*top_out, top[k]);
  *nonfinite = *nonfinite || FourLanes::any_nan(odd);
  return !large;
}
#endif

// Steps nothing: the average runs in stretches after the constants.
struct NoFollower {
  void step(std::size_t, double) {}
  void upto(std::size_t) {}
};

// The smoothing constant of every bar from `period` + 1 on, from the
// efficiency ratio: one pass with no dependence on the average, so that the
// average's own one-multiply chain can run in stretches side by side. The
// path (the window's sum of one-bar moves) is a plain running sum, summed
// afresh at the start of every block and run in two blocks at once in the
// lanes of a register, and summed afresh too when a move many times the rest
// leaves it: its rounding errors stay within a block's steps of the ulp of
// its largest move. A path of no move is 0, its ratio 0. Returns what
// internal::finite_magnitude gives for values[period + 1..]: the largest
// magnitude, NaN when one is not finite. Computed on the way, it spares the
// series a pass of its own; what `sc` holds is meant only when that is a
// small enough number.
template <class Follow>
double kama_constants(In values, std::size_t period, double fast_sc, double slow_sc, double* sc, Follow& follow) {
  using namespace utils::detail;
  const std::size_t n = values.size();
  const double* v = values.data();
  const auto path_to = [&](std::size_t i) { return window_path(v, period, i); };
  constexpr std::size_t kBlock = 1024;
  std::size_t start = period + 1;
  double m = 0.0;
  bool nonfinite = false;
  D2 top = d2_splat(0.0), odd = d2_splat(0.0);
#if defined(VELMORIC_FOUR_LANES)
  // Two pairs of full blocks at once: the same blocks, so the same sums. A
  // large move in one has its two pairs done again, path resummed.
  while (n - start >= 4 * kBlock && internal::four_lanes()) {
    const std::size_t at[4] = {start, start + kBlock, start + 2 * kBlock, start + 3 * kBlock};
    const Follow before = follow;
    if (!constants_four_blocks(v, period, at, kBlock, fast_sc, slow_sc, sc, &m, &nonfinite, follow)) [[unlikely]] {
      // Other constants, so the average again from the blocks' start.
      follow = before;
      constants_blocks<TwoLanes, true>(v, period, at, kBlock, fast_sc, slow_sc, sc, top, odd, path_to, follow);
      constants_blocks<TwoLanes, true>(v, period, at + 2, kBlock, fast_sc, slow_sc, sc, top, odd, path_to, follow);
    }
    start += 4 * kBlock;
    follow.upto(start);
  }
#endif
  while (n - start >= 2) {
    const std::size_t len = std::min(kBlock, (n - start) / 2);
    const std::size_t at[2] = {start, start + len};
    constants_blocks<TwoLanes, true>(v, period, at, len, fast_sc, slow_sc, sc, top, odd, path_to, follow);
    start += 2 * len;
    follow.upto(start);
  }
  m = std::max({m, d2_lo(top), d2_hi(top)});
  nonfinite = nonfinite || d2_bits(d2_nan(odd)) != 0;
  if (start < n) {
    const double path = path_to(start);
    const double er = path > 0.0 ? std::fabs(v[start] - v[start - period]) / path : 0.0;
    const double c = er * (fast_sc - slow_sc) + slow_sc;
    sc[start] = c * c;
    nonfinite |= std::isnan(v[start]);
    m = std::max(m, std::fabs(v[start]));
    follow.upto(start + 1);
  }
  return nonfinite || std::isinf(m) ? kNaN : m;
}

// One step of the adaptive average with the constant c, towards x.
inline double kama_step(double y, double c, double x) { return y + c * (x - y); }

// The adaptive average as one recurrence over given constants.
struct KamaChain {
  using State = double;
  static constexpr double kStretchCost = 0.4;
  const double *values, *sc;
  double* out;
  State guess(std::size_t i) const { return values[i - 1]; }
  void step(State& y, std::size_t i) const {
    y = kama_step(y, sc[i], values[i]);
    out[i] = y;
  }
};

// The average's serial chain as KamaChain steps it, run beside the
// constants pass: each bar as its constant comes (step), or up to a bar
// (upto) from the constants in memory. Its doubles are the chain's.
struct KamaFollower {
  const double *values, *sc;
  double* out;
  double y;
  std::size_t next;
  void step(std::size_t i, double c) {
    if (i != next) return;  // a bar the chain is not yet at waits for upto
    y = kama_step(y, c, values[i]);
    out[i] = y;
    ++next;
  }
  void upto(std::size_t end) {
    double s = y;
    for (; next < end; ++next) {
      s = kama_step(s, sc[next], values[next]);
      out[next] = s;
    }
    y = s;
  }
};

enum class KamaSteps { written, non_finite, too_large };

// The average, for values whose magnitudes all stay below `bound` (`head`
// being the largest of values[0..period]); nothing is written otherwise.
KamaSteps kama_steps(In values, std::size_t period, double fast_sc, double slow_sc, double head, double bound,
                     double* o) {
  const std::size_t n = values.size();
  const double* v = values.data();
  internal::Scratch scratch;
  double* sc = scratch.get(n);
  double seed = 0.0;
  for (std::size_t j = 1; j <= period; ++j) seed += v[j];
  for (std::size_t i = 0; i < period; ++i) o[i] = kNaN;
  const double y = seed / static_cast<double>(period);
  o[period] = y;
  // The chain keeps at least 1 - slow_sc^2 of its state per step; after
  // this many steps a start has shrunk below 2^-48 of itself.
  const double slowest = slow_sc * slow_sc;
  const double steps = 34.0 / slowest + 256.0;
  std::size_t warm = steps < 0x1p40 ? static_cast<std::size_t>(steps) : std::size_t(-1) / 2;
  constexpr std::size_t kStretches = 4;
  const std::size_t from = period + 1, len = n - from;
  // Too short for two stretches to pay for their warm-ups (and for the
  // warm-up to be read off the constants): the one chain runs beside the
  // constants pass, which it would otherwise wait for. What it writes is
  // meant only when the checks below pass.
  const bool beside = len / (4 * kStretches) < 512 && warm > len / 8;
  KamaFollower follower{v, sc, o, y, from};
  NoFollower none;
  const double rest = beside ? kama_constants(values, period, fast_sc, slow_sc, sc, follower)
                             : kama_constants(values, period, fast_sc, slow_sc, sc, none);
  if (std::isnan(rest)) return KamaSteps::non_finite;
  if (!(std::max(head, rest) < bound)) return KamaSteps::too_large;
  if (beside) return KamaSteps::written;
  // Step i keeps 1 - sc[i] of the state, mostly far less than the bound
  // allows: where the stretches would begin, the steps the constants
  // themselves need (then a margin) let a series too short for the bound
  // run side by side as well. Were they too few somewhere, that stretch's
  // chain would not meet the exact state and would be recomputed from it.
  if (len / (4 * kStretches) >= 512 && len / (4 * kStretches) < warm) {
    const auto forgotten_after = [&](std::size_t at) {
      double kept = 1.0;
      std::size_t i = at;
      for (; i < n && i - at < warm && kept >= 0x1p-48; ++i) kept *= 1.0 - sc[i];
      return kept < 0x1p-48 ? i - at : warm;
    };
    std::size_t needed = 0;
    for (std::size_t k = 1; k < kStretches; ++k) needed = std::max(needed, forgotten_after(from + k * (len / kStretches)));
    warm = std::min(warm, needed + 256);
  }
  KamaChain chain{v, sc, o};
  internal::run_side_by_side<kStretches>(chain, y, from, n, warm);
  return KamaSteps::written;
}

struct KamaParameters {
  std::size_t period;
  double fast_sc, slow_sc;
};

Result<KamaParameters> kama_parameters(In values, const std::optional<KAMAConfig>& config) {
  const std::size_t period = config::get(config, &KAMAConfig::period);
  const std::uint32_t fast = config::get(config, &KAMAConfig::fast);
  const std::uint32_t slow = config::get(config, &KAMAConfig::slow);
  if (period == 0 || fast == 0 || slow == 0) return std::unexpected(IndicatorError::invalid_period(0));
  return KamaParameters{period, 2.0 / (static_cast<double>(fast) + 1.0), 2.0 / (static_cast<double>(slow) + 1.0)};
}

// The non-finite check, then the average.
Result<void> kama_run(In values, const KamaParameters& k, double* o) {
  const std::size_t n = values.size();
  const auto non_finite = [] { return std::unexpected(IndicatorError::non_finite()); };
  if (k.period >= n) {
    if (std::isnan(internal::finite_magnitude(values))) return non_finite();
    std::fill(o, o + n, kNaN);
    return {};
  }
  // Moves are at most twice the largest magnitude; below this no path can
  // overflow.
  if (k.period < (std::size_t{1} << 20)) {
    const double bound = 0x1p1000 / (static_cast<double>(k.period) + 2.0);
    const double head = internal::finite_magnitude(values.first(k.period + 1));
    if (std::isnan(head)) return non_finite();
    const KamaSteps done = kama_steps(values, k.period, k.fast_sc, k.slow_sc, head, bound, o);
    if (done == KamaSteps::non_finite) return non_finite();
    if (done == KamaSteps::written) return {};
  } else if (std::isnan(internal::finite_magnitude(values))) {
    return non_finite();
  }
  const Series er = kaufman_efficiency_ratio(values, k.period);
  double seed = 0.0;
  for (std::size_t j = 1; j <= k.period; ++j) seed += values[j];
  for (std::size_t i = 0; i < k.period; ++i) o[i] = kNaN;
  o[k.period] = seed / static_cast<double>(k.period);
  for (std::size_t i = k.period + 1; i < n; ++i) {
    double sc = er[i] * (k.fast_sc - k.slow_sc) + k.slow_sc;
    sc *= sc;
    o[i] = kama_step(o[i - 1], sc, values[i]);
  }
  return {};
}

}  // namespace

Result<void> kama(In values, const std::optional<KAMAConfig>& config, std::span<double> out) {
  auto k = kama_parameters(values, config);
  if (!k) return std::unexpected(k.error());
  return kama_run(values, *k, out.data());
}

Result<Series> kama(In values, const std::optional<KAMAConfig>& config) {
  auto k = kama_parameters(values, config);
  if (!k) return std::unexpected(k.error());
  Series out(values.size());
  if (auto r = kama_run(values, *k, out.data()); !r) return std::unexpected(r.error());
  return out;
}

Result<Series> vwma(In closes, In volumes, std::optional<std::uint32_t> period) {
  if (auto ok = check_lengths({closes.size(), volumes.size()}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_finite(closes); !ok) return std::unexpected(ok.error());
  if (auto ok = check_finite(volumes); !ok) return std::unexpected(ok.error());
  if (closes.empty()) return std::unexpected(IndicatorError::invalid_input("Arrays cannot be empty"));
  const std::size_t p = period.value_or(20);
  const std::size_t n = closes.size();
  Series pv(n);
  for (std::size_t i = 0; i < n; ++i) pv[i] = closes[i] * volumes[i];
  const Series num = internal::moving_sum(pv, p);
  Series out = internal::moving_sum(volumes, p);
  for (std::size_t i = 0; i < n; ++i) out[i] = out[i] != 0.0 ? num[i] / out[i] : 0.0;
  return out;
}

}  // namespace velmoric::indicators::trend
