// How many leading bars to allow for an indicator before using its output.
// Results saturate at 4294967295: a huge period never wraps round to a
// small warm-up.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/json.hpp"

namespace velmoric::strategies::warmup {

namespace formula {
using u32 = std::uint32_t;
using u64 = std::uint64_t;

// Clamps rather than wraps: 2^32 + 5 gives 4294967295, not 5.
constexpr u32 saturate(u64 v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(v); }
constexpr u64 max(u64 a, u64 b) { return a > b ? a : b; }
// ceil(k x) for the quarter-step factors used here; x below 2^34 keeps the
// product exact in double precision.
u32 scaled(double k, u64 x);

// The product is formed in u64, so 3 x 4294967295 is still whole when saturate sees it.
constexpr u32 times(u64 k, u32 p) { return saturate(k * p); }
// The sum is formed in u64, so plus(4294967295, 1) saturates instead of wrapping to 0.
constexpr u32 plus(u32 p, u64 c) { return saturate(p + c); }
// The 2ull literals lift each term into u64 before the adds; the defaults 12, 26, 9 give max(52,
// 30) = 52.
constexpr u32 macd(u32 fast, u32 slow, u32 signal) { return saturate(max(2ull * slow, fast + 2ull * signal)); }
constexpr u32 stochastic(u32 k, u32 d) { return saturate(2ull * k + d); }
// Twice the longest of the three periods: 9, 26, 52 give 104.
constexpr u32 ichimoku(u32 s, u32 m, u32 l) { return saturate(2ull * max(s, max(m, l))); }
// The defaults 3 and 10 give max(5, 20) + 5 = 25.
constexpr u32 chaikin(u32 fast, u32 slow) { return saturate(max(fast + 2ull, 2ull * slow) + 5); }
constexpr u32 kst(u32 r1, u32 r2, u32 r3, u32 r4, u32 s1, u32 s2, u32 s3, u32 s4, u32 signal) {
  // The longest ROC plus the longest SMA, unless the signal period is longer still; the defaults
  // give max(30 + 15, 9) = 45.
  return saturate(max(max(max(r1, r2), max(r3, r4)) + max(max(s1, s2), max(s3, s4)), signal));
}
// Period and smoothing are added in u64 before scaling, so 14 and 3 give ceil(1.5 x 17) =
// ceil(25.5) = 26.
inline u32 projection(u32 period, u32 smooth) { return scaled(1.5, u64{period} + smooth); }
// The default lookaround of 2 gives 9.
constexpr u32 break_of_structure(u32 lookaround) { return saturate(2ull * lookaround + 5); }
// The defaults 20 and 5 give 30.
constexpr u32 power_of_three(u32 accumulation, u32 manipulation) { return saturate(u64{accumulation} + manipulation + 5); }
}  // namespace formula

using formula::u32;

// Each named wrapper from here on gives the same value as calculate_indicator_warmup does for the
// matching name, without the name lookup or JSON.
constexpr u32 calculate_rsi_warmup(u32 period) { return formula::times(3, period); }
constexpr u32 calculate_ema_warmup(u32 period) { return formula::times(2, period); }
constexpr u32 calculate_macd_warmup(u32 fast_period, u32 slow_period, u32 signal_period) {
  return formula::macd(fast_period, slow_period, signal_period);
}
constexpr u32 calculate_stochastic_warmup(u32 k_period, u32 d_period) { return formula::stochastic(k_period, d_period); }
// 2 x period + 1; a period of 14 gives 29.
constexpr u32 calculate_williams_rwarmup(u32 period) { return formula::plus(formula::times(2, period), 1); }
constexpr u32 calculate_ichimoku_warmup(u32 short_period, u32 medium, u32 long_period) {
  return formula::ichimoku(short_period, medium, long_period);
}
constexpr u32 calculate_adx_warmup(u32 period) { return formula::times(3, period); }
// ceil(2.5 x 14) = 35, as for ATR, Keltner and the chandelier exit.
inline u32 calculate_supertrend_warmup(u32 period) { return formula::scaled(2.5, period); }
constexpr u32 calculate_chaikin_oscillator_warmup(u32 fast_period, u32 slow_period) {
  return formula::chaikin(fast_period, slow_period);
}
// ceil(1.5 x 14) = 21, as for OBV, MFI and Bollinger bands.
inline u32 calculate_vwap_warmup(u32 period) { return formula::scaled(1.5, period); }
inline u32 calculate_obv_warmup(u32 period) { return formula::scaled(1.5, period); }
// A fixed count that takes no period, like the parabolic SAR's 50.
constexpr u32 calculate_accumulation_distribution_warmup() { return 15; }
constexpr u32 calculate_kst_warmup(u32 roc1, u32 roc2, u32 roc3, u32 roc4, u32 sma1, u32 sma2, u32 sma3, u32 sma4,
                                   u32 signal_period) {
  return formula::kst(roc1, roc2, roc3, roc4, sma1, sma2, sma3, sma4, signal_period);
}
inline u32 calculate_mfi_warmup(u32 period) { return formula::scaled(1.5, period); }
inline u32 calculate_keltner_channel_warmup(u32 period) { return formula::scaled(2.5, period); }
inline u32 calculate_projection_oscillator_warmup(u32 period, u32 smooth) { return formula::projection(period, smooth); }
inline u32 calculate_chandelier_exit_warmup(u32 period) { return formula::scaled(2.5, period); }
constexpr u32 calculate_parabolic_sar_warmup() { return 50; }
inline u32 calculate_bollinger_bands_warmup(u32 period) { return formula::scaled(1.5, period); }
inline u32 calculate_atr_warmup(u32 period) { return formula::scaled(2.5, period); }
// The windowed averages and statistics need just their own period.
constexpr u32 calculate_alma_warmup(u32 period) { return period; }
constexpr u32 calculate_hma_warmup(u32 period) { return period; }
constexpr u32 calculate_wma_warmup(u32 period) { return period; }
constexpr u32 calculate_linreg_warmup(u32 period) { return period; }
constexpr u32 calculate_mad_warmup(u32 period) { return period; }
constexpr u32 calculate_variance_warmup(u32 period) { return period; }
constexpr u32 calculate_correlation_warmup(u32 period) { return period; }
constexpr u32 calculate_percent_rank_warmup(u32 period) { return period; }
constexpr u32 calculate_break_of_structure_warmup(u32 lookaround) { return formula::break_of_structure(lookaround); }
constexpr u32 calculate_power_of_three_warmup(u32 accumulation_period, u32 manipulation_bars) {
  return formula::power_of_three(accumulation_period, manipulation_bars);
}

// The warm-up of an indicator named in any letter case, with its periods
// read from `params` (camelCase keys; null or a non-object means none). A
// parameter counts only as a non-negative integer, else it takes its
// default; an unknown name gives 2 x period.
u32 calculate_indicator_warmup(std::string_view indicator_type, const json::Value* params);

}  // namespace velmoric::strategies::warmup
