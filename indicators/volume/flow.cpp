#include "indicators/volume/flow.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/internal/generated_series.hpp"
#include "indicators/utils/rolling.hpp"
#include "indicators/volume/window_sum.hpp"

namespace velmoric::indicators::volume {

namespace {

bool same_lengths(std::initializer_list<std::size_t> lengths) { return check_lengths(lengths).has_value(); }

}  // namespace

Series chaikin_money_flow(In highs, In lows, In closes, In volumes, std::uint32_t period) {
  if (!same_lengths({highs.size(), lows.size(), closes.size(), volumes.size()}) || period == 0) return {};
  const std::size_t n = highs.size();
  const auto flow = [&](std::size_t j) { return money_flow_multiplier(highs[j], lows[j], closes[j]) * volumes[j]; };
  Series out(n);
  detail::WindowSum flows, vols;
  for (std::size_t i = 0; i < n; ++i) {
    flows.enter(flow(i));
    vols.enter(volumes[i]);
    if (i >= period) {
      flows.leave(flow(i - period));
      vols.leave(volumes[i - period]);
    }
    const double v = vols.value();
    out[i] = v == 0.0 ? 0.0 : flows.value() / v;
  }
  return out;
}

Series ease_of_movement(In highs, In lows, In volumes, std::uint32_t period) {
  if (!same_lengths({highs.size(), lows.size(), volumes.size()}) || period == 0) return {};
  const std::size_t n = highs.size();
  Series raw(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) {
    const double distance = (highs[i] + lows[i]) * 0.5 - (highs[i - 1] + lows[i - 1]) * 0.5;
    const double range = highs[i] - lows[i];
    const double box = std::fabs(range) > 1e-10 ? volumes[i] / 1e8 / range : 0.0;
    raw[i] = box != 0.0 ? distance / box : 0.0;
  }
  return internal::sma(raw, period);
}

Series force_index(In closes, In volumes, std::optional<std::uint32_t> period) {
  const std::uint32_t p = period.value_or(13);
  if (!same_lengths({closes.size(), volumes.size()}) || p == 0) return {};
  Series raw(closes.size(), 0.0);
  for (std::size_t i = 1; i < closes.size(); ++i) raw[i] = (closes[i] - closes[i - 1]) * volumes[i];
  return internal::ema(raw, p);
}

void mfi_into(In highs, In lows, In closes, In volumes, const std::optional<MFIConfig>& config, std::span<double> out) {
  using indicators::detail::load_pair;
  using indicators::detail::masked;
  using indicators::detail::Pair;
  using indicators::detail::PairMask;
  const std::size_t n = highs.size();
  const std::size_t period = config::get(config, &MFIConfig::period);
  const Pair three = {3.0, 3.0}, one = {1.0, 1.0}, hundred = {100.0, 100.0}, zero = {0.0, 0.0};
  // Running sums of the positive and negative flows, side by side in the
  // lanes of a pair, each taking in the bar's flow and then giving back the
  // one `period` bars earlier, sums[k] = (sums[k - 1] + flows[k]) -
  // flows[k - period] (period 0: the bar's own; none while fewer bars have
  // passed, or ever when the period reaches past the end). Bar k's
  // flows go into slot k of a ring of a power of two slots, more than
  // period + 1, so that slot k - period holds the flows that leave, or still
  // +0.0, whose subtraction leaves any sum exactly as it is. Flows that never
  // leave go to a slot of their own beside the one slot of +0.0 read back.
  const bool leaving = period > 0 && period < n;
  const std::size_t mask = leaving || period == 0 ? std::bit_ceil(period + 2) - 1 : 0;
  std::vector<Pair> ring(mask + 2, zero);
  Pair* const into = ring.data() + (mask == 0 ? 1 : 0);
  Pair sums = zero;  // positive, negative
  const auto step = [&](std::size_t k, Pair flows) {
    into[k & mask] = flows;
    sums = (sums + flows) - ring[(k - period) & mask];
    return sums;
  };
  const auto index_of = [&](Pair p, Pair q) { return q != zero ? hundred - hundred / (one + p / q) : p == zero ? zero : hundred; };
  // The typical prices and the volumes of bars i and i + 1 (of bar i alone,
  // and 0, when it is the last).
  const auto typical = [&](std::size_t i, bool both) __attribute__((always_inline)) {
    if (both) return ((load_pair(&highs[i]) + load_pair(&lows[i])) + load_pair(&closes[i])) / three;
    return Pair{((highs[i] + lows[i]) + closes[i]) / 3.0, 0.0};
  };
  const auto volume = [&](std::size_t i, bool both) __attribute__((always_inline)) {
    return both ? load_pair(&volumes[i]) : Pair{volumes[i], 0.0};
  };
  // A full window whose flows to one side are all 0 (none of its bars fell,
  // say, or none traded) sums to 0 on that side, exactly, whatever the
  // running sum still carries from the bars that have left (where it is
  // still a number). Such windows are rare, and looking for them is kept
  // out of the running sums: the bars go in blocks of 64, the rising ones
  // marked in a word, and the block's windows without a flow to one side
  // are found in the words once the block is done.
  constexpr std::size_t kBlock = 64;
  Pair block_sums[kBlock];
  internal::MarkedRuns positive_none(period), negative_none(period);
  const auto bits = [](PairMask lanes) {
    return static_cast<std::uint64_t>(utils::detail::d2_bits(std::bit_cast<utils::detail::D2>(lanes)));
  };
  double prev_tp = 0.0;
  for (std::size_t start = 0; start < n; start += kBlock) {
    const std::size_t len = std::min(kBlock, n - start);
    std::uint64_t rises = 0;
    PairMask no_flow_seen = {0, 0};
    // Bars go in pairs, two lanes at a time through the three divisions of a
    // bar (the typical price, the flow ratio and the index).
    const auto bars = [&](std::size_t j, bool both) __attribute__((always_inline)) {
      const std::size_t i = start + j;
      // The marks and the kept sums leave fewer bars in flight than a long
      // series wants from memory: their lines are asked for ahead.
      if ((j & 7) == 0) internal::prefetch_ahead<4>(i, highs.data(), lows.data(), closes.data(), volumes.data(), out.data());
      const Pair tp = typical(i, both), traded = volume(i, both);
      // An unchanged typical price counts as rising, the first bar too; a NaN
      // comparison as falling. The flow goes to one side, the other takes +0.
      const Pair before = {prev_tp, tp[0]};
      PairMask rising = tp >= before;
      if (i == 0) rising[0] = -1;
      prev_tp = tp[1];
      const Pair flow = tp * traded;
      const Pair positive = masked(flow, rising), negative = masked(flow, ~rising);
      rises |= bits(rising) << j;
      no_flow_seen |= flow == zero;
      const Pair first = step(i, Pair{positive[0], negative[0]});
      const Pair second = both ? step(i + 1, Pair{positive[1], negative[1]}) : first;
      block_sums[j] = first;
      block_sums[j + 1] = second;
      const Pair index = index_of(Pair{first[0], second[0]}, Pair{first[1], second[1]});
      out[i] = index[0];
      if (both) out[i + 1] = index[1];
    };
    std::size_t j = 0;
    for (; j + 2 <= len; j += 2) bars(j, true);
    if (j < len) bars(j, false);
    if (!leaving) continue;
    // Bars without any flow (that did not trade) are rarer still: marked
    // only in a block that has one.
    std::uint64_t no_flow = 0;
    if (bits(no_flow_seen) != 0)
      for (j = 0; j < len; j += 2) {
        const bool both = j + 1 < len;
        no_flow |= bits(typical(start + j, both) * volume(start + j, both) == zero) << j;
      }
    const std::uint64_t in_block = len == kBlock ? ~std::uint64_t{0} : (std::uint64_t{1} << len) - 1;
    const std::uint64_t none_up = positive_none.next((~rises | no_flow) & in_block);
    const std::uint64_t none_down = negative_none.next((rises | no_flow) & in_block);
    for (std::uint64_t hits = none_up | none_down; hits != 0; hits &= hits - 1) {
      const int k = std::countr_zero(hits);
      double p = block_sums[k][0], q = block_sums[k][1];
      if ((none_up >> k & 1) != 0 && std::isfinite(p)) p = 0.0;
      if ((none_down >> k & 1) != 0 && std::isfinite(q)) q = 0.0;
      out[start + static_cast<std::size_t>(k)] = index_of(Pair{p, 0.0}, Pair{q, 0.0})[0];
    }
  }
}

Series mfi(In highs, In lows, In closes, In volumes, std::optional<MFIConfig> config) {
  if (!same_lengths({highs.size(), lows.size(), closes.size(), volumes.size()})) return {};
  Series out(highs.size());
  mfi_into(highs, lows, closes, volumes, config, out);
  return out;
}

Series negative_volume_index(In closes, In volumes, std::optional<double> start) {
  if (!same_lengths({closes.size(), volumes.size()}) || closes.empty()) return {};
  Series out(closes.size());
  out[0] = start.value_or(1000.0);
  for (std::size_t i = 1; i < closes.size(); ++i)
    out[i] = volumes[i] > volumes[i - 1]
                 ? out[i - 1]
                 : out[i - 1] + (closes[i] - closes[i - 1]) / closes[i - 1] * out[i - 1];
  return out;
}

namespace {

// OBV's step from `total` at bar i >= 1, one bar at a time.
inline double obv_step(double total, const double* c, const double* v, std::size_t i) {
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  const bool rise = c[i] > c[i - 1], fall = c[i] < c[i - 1];
  if (std::isnan(v[i])) [[unlikely]]
    return rise ? total + v[i] : fall ? total - v[i] : total;
  // total + v, total + (-v) = total - v, or total + 0 = total (the total
  // starts at +0 and never becomes -0).
  const std::uint64_t up = -static_cast<std::uint64_t>(rise), down = -static_cast<std::uint64_t>(fall);
  return total + std::bit_cast<double>((std::bit_cast<std::uint64_t>(v[i]) ^ (down & kSign)) & (up | down));
}

}  // namespace

void obv_into(In closes, In volumes, std::span<double> out) {
  using namespace utils::detail;
  const std::size_t n = closes.size();
  if (n == 0) return;
  const double *c = closes.data(), *v = volumes.data();
  double total = 0.0;
  out[0] = total;
  // Rises and falls alternate unpredictably, so the volume is signed by
  // masks rather than branches, two bars to a register; only the sums stay
  // one after another. A pair holding a NaN volume takes the bars one at a
  // time, where the NaN the sum gives is the one the bar's own rule gives.
  const D2 sign = d2_splat(-0.0);
  std::size_t i = 1;
  for (; i + 2 <= n; i += 2) {
    const D2 now = d2_load(c + i), before = d2_load(c + i - 1), volume = d2_load(v + i);
    if (d2_bits(d2_nan(volume)) != 0) [[unlikely]] {
      out[i] = total = obv_step(total, c, v, i);
      out[i + 1] = total = obv_step(total, c, v, i + 1);
      continue;
    }
    const D2 rise = d2_gt(now, before), fall = d2_gt(before, now);
    const D2 signed_volume = d2_and(d2_xor(volume, d2_and(fall, sign)), d2_or(rise, fall));
    total = total + d2_lo(signed_volume);
    out[i] = total;
    total = total + d2_hi(signed_volume);
    out[i + 1] = total;
  }
  for (; i < n; ++i) out[i] = total = obv_step(total, c, v, i);
}

Series obv(In closes, In volumes) {
  if (!same_lengths({closes.size(), volumes.size()}) || closes.empty()) return {};
  Series out(closes.size());
  obv_into(closes, volumes, out);
  return out;
}

Series volume_price_trend(In closes, In volumes) {
  if (!same_lengths({closes.size(), volumes.size()}) || closes.empty()) return {};
  Series out(closes.size());
  out[0] = 0.0;
  for (std::size_t i = 1; i < closes.size(); ++i)
    out[i] = out[i - 1] + (closes[i] - closes[i - 1]) / closes[i - 1] * volumes[i];
  return out;
}

std::vector<bool> volume_surge(In volumes, const std::optional<VolumeSurgeConfig>& config) {
  const std::size_t period = config::get(config, &VolumeSurgeConfig::period);
  const double m = config::get(config, &VolumeSurgeConfig::multiplier);
  if (volumes.size() < period || volumes.empty()) return {};
  const Series avg = internal::sma(volumes, period);
  std::vector<bool> out(volumes.size());
  for (std::size_t i = 0; i < volumes.size(); ++i) out[i] = !std::isnan(avg[i]) && volumes[i] > avg[i] * m;
  return out;
}

}  // namespace velmoric::indicators::volume
