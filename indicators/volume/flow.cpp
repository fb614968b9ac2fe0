#include "indicators/volume/flow.hpp"

#include <cmath>

#include "indicators/internal/primitives.hpp"
#include "indicators/trend/typical_price.hpp"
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

Series mfi(In highs, In lows, In closes, In volumes, std::optional<MFIConfig> config) {
  if (!same_lengths({highs.size(), lows.size(), closes.size(), volumes.size()})) return {};
  const std::size_t n = highs.size();
  const std::size_t period = config::get(config, &MFIConfig::period);
  const Series tp = trend::typical_price::unchecked(highs, lows, closes);
  Series positive(n, 0.0), negative(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double flow = tp[i] * volumes[i];
    // An unchanged typical price counts as rising; a NaN comparison as falling.
    (i == 0 || tp[i] >= tp[i - 1] ? positive : negative)[i] = flow;
  }
  const Series p = internal::moving_sum(positive, period), q = internal::moving_sum(negative, period);
  Series out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = q[i] != 0.0 ? 100.0 - 100.0 / (1.0 + p[i] / q[i]) : p[i] == 0.0 ? 0.0 : 100.0;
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

Series obv(In closes, In volumes) {
  if (!same_lengths({closes.size(), volumes.size()}) || closes.empty()) return {};
  Series out(closes.size());
  out[0] = 0.0;
  for (std::size_t i = 1; i < closes.size(); ++i)
    out[i] = closes[i] > closes[i - 1]   ? out[i - 1] + volumes[i]
             : closes[i] < closes[i - 1] ? out[i - 1] - volumes[i]
                                         : out[i - 1];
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
