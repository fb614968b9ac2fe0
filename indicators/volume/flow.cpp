#include "indicators/volume/flow.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "indicators/internal/primitives.hpp"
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
  // Running sums of the positive and negative flows, each taking in the
  // bar's flow and then giving back the one `period` bars earlier (period 0:
  // the bar's own; none while fewer bars have passed, or ever when the
  // period reaches past the end). The ring of flows still to leave starts at
  // +0.0, whose subtraction leaves any sum exactly as it is. A full window
  // whose flows to one side are all 0 (none of its bars fell, say, or none
  // traded) sums to 0 on that side, exactly, whatever the running sum still
  // carries from the bars that have left (where it is still a number).
  const bool own = period == 0, leaving = period > 0 && period < n;
  const std::size_t ring = leaving ? period : 1;
  std::vector<double> ring_positive(ring, 0.0), ring_negative(ring, 0.0);
  double positive_sum = 0.0, negative_sum = 0.0, prev_tp = 0.0;
  std::size_t slot = 0;
  std::size_t no_positive = 0, no_negative = 0;  // bars running without a flow to that side
  const std::size_t full = leaving ? period : std::size_t(-1);
  const auto step = [&](double positive, double negative, long long positive_zero, long long negative_zero, double& p,
                        double& q) {
    positive_sum += positive;
    negative_sum += negative;
    if (own) {
      positive_sum -= positive;
      negative_sum -= negative;
    } else {
      positive_sum -= ring_positive[slot];
      negative_sum -= ring_negative[slot];
      if (leaving) {
        ring_positive[slot] = positive;
        ring_negative[slot] = negative;
        slot = slot + 1 == ring ? 0 : slot + 1;
      }
    }
    p = positive_sum;
    q = negative_sum;
    no_positive = (no_positive + 1) & static_cast<std::size_t>(positive_zero);
    no_negative = (no_negative + 1) & static_cast<std::size_t>(negative_zero);
    if (no_negative >= full && std::isfinite(q)) [[unlikely]]
      q = 0.0;
    if (no_positive >= full && std::isfinite(p)) [[unlikely]]
      p = 0.0;
  };
  // Bars go in pairs, two lanes at a time through the three divisions of a
  // bar (the typical price, the flow ratio and the index).
  const Pair three = {3.0, 3.0}, one = {1.0, 1.0}, hundred = {100.0, 100.0}, zero = {0.0, 0.0};
  for (std::size_t i = 0; i < n; i += 2) {
    const bool both = i + 1 < n;
    Pair tp, volume;
    if (both) {
      tp = ((load_pair(&highs[i]) + load_pair(&lows[i])) + load_pair(&closes[i])) / three;
      volume = load_pair(&volumes[i]);
    } else {
      tp = Pair{((highs[i] + lows[i]) + closes[i]) / 3.0, 0.0};
      volume = Pair{volumes[i], 0.0};
    }
    // An unchanged typical price counts as rising, the first bar too; a NaN
    // comparison as falling. The flow goes to one side, the other takes +0.
    const Pair before = {prev_tp, tp[0]};
    PairMask rising = tp >= before;
    if (i == 0) rising[0] = -1;
    prev_tp = tp[1];
    const Pair flow = tp * volume;
    const Pair positive = masked(flow, rising), negative = masked(flow, ~rising);
    const PairMask positive_zero = positive == zero, negative_zero = negative == zero;
    Pair p = zero, q = zero;
    step(positive[0], negative[0], positive_zero[0], negative_zero[0], p[0], q[0]);
    if (both) step(positive[1], negative[1], positive_zero[1], negative_zero[1], p[1], q[1]);
    const Pair index = q != zero ? hundred - hundred / (one + p / q) : p == zero ? zero : hundred;
    out[i] = index[0];
    if (both) out[i + 1] = index[1];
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
