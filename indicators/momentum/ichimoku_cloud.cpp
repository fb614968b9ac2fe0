/*
 * Builds the five Ichimoku series from high/low midpoints: conversion and base lines over the
 * short and medium windows, two leading spans written medium positions later into longer buffers,
 * and a lagging span of closes pulled back by close_shift. midpoint is the shared step and takes
 * rolling extremes from utils.
 */
#include "indicators/momentum/ichimoku_cloud.hpp"

#include <algorithm>

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Series midpoint(In highs, In lows, std::size_t period) {
  const std::size_t n = highs.size();
  if (lows.size() < n) return {};
  Series out(n, 0.0);
  if (period == 0 || period > n) return out;
  const Series hh = utils::rolling_max(highs, period);
  // Lows longer than the highs are cut to the highs' length, so both rolling series index alike.
  const Series ll = utils::rolling_min(lows.first(n), period);
  for (std::size_t i = period - 1; i < n; ++i) out[i] = (hh[i] + ll[i]) * 0.5;
  return out;
}

IchimokuCloudResult ichimoku_cloud(In highs, In lows, In closes, const std::optional<IchimokuCloudConfig>& config) {
  const IchimokuCloudConfig c = config::resolve(config);
  const std::size_t n = highs.size();
  if (n == 0 || lows.size() != n || closes.size() != n) return {};
  const std::size_t medium = *c.medium_period;
  const std::size_t long_period = *c.long_period;
  const std::size_t shift = *c.close_shift;
  // Checks room for all five outputs before anything is filled: three of n values and two of n +
  // medium.
  internal::require_allocatable(3 * n + 2 * (n + medium));

  IchimokuCloudResult out;
  out.tenkan = midpoint(highs, lows, *c.short_period);
  out.kijun = midpoint(highs, lows, medium);
  out.ssa.assign(n + medium, 0.0);
  // The base line's warm-up zero leaves its span position at zero.
  for (std::size_t i = 0; i < n; ++i)
    if (out.kijun[i] != 0.0) out.ssa[i + medium] = (out.kijun[i] + out.tenkan[i]) * 0.5;
  out.ssb.assign(n + medium, 0.0);
  if (long_period == 0) {
    // A long period of 0 fills the span's shifted part with NaN rather than the zeros midpoint
    // would give.
    std::fill(out.ssb.begin() + static_cast<std::ptrdiff_t>(medium), out.ssb.end(), kNaN);
  } else {
    const Series span = midpoint(highs, lows, long_period);
    std::copy(span.begin(), span.end(), out.ssb.begin() + static_cast<std::ptrdiff_t>(medium));
  }
  out.lagging_span.assign(n, 0.0);
  // Example: shift 26 over 100 closes puts close 26 at position 0 and close 99 at 73, and
  // positions 74 to 99 stay 0.0; a shift of n or more leaves every position at zero.
  if (shift < n) std::copy(closes.begin() + static_cast<std::ptrdiff_t>(shift), closes.end(), out.lagging_span.begin());
  return out;
}

}  // namespace velmoric::indicators::momentum
