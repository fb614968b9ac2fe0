/*
 * Weighs the whole relative move against the noise of one-bar returns to pick a trend, and the
 * trailing window's return spread against the whole history's to pick a volatility class; each
 * choice carries its own confidence, and the lower one is reported.
 */
#include "indicators/market/trend_classifier.hpp"

#include <algorithm>
#include <cmath>

namespace velmoric::indicators::market {

namespace {

TrendClassifierResult neutral() { return {"sideways", 0.0, "medium", 0.5, 0.3, "sideways-medium"}; }

// Population variance of the one-bar returns of the closes.
double return_variance(In closes) {
  const std::size_t count = closes.size() - 1;
  double sum = 0.0;
  for (std::size_t i = 1; i < closes.size(); ++i) sum += (closes[i] - closes[i - 1]) / closes[i - 1];
  const double mean = sum / static_cast<double>(count);
  double squares = 0.0;
  for (std::size_t i = 1; i < closes.size(); ++i) {
    const double d = (closes[i] - closes[i - 1]) / closes[i - 1] - mean;
    squares += d * d;
  }
  return squares / static_cast<double>(count);
}

}  // namespace

TrendClassifierResult classify_trend(In closes, std::optional<std::uint32_t> trailing) {
  const std::size_t n = closes.size();
  if (n < 10) return neutral();
  // With no trailing given, 40 closes give a window of max(10, 10) = 10 and start 30; a trailing
  // of 0 or 1 leaves fewer than 2 closes and ends at the neutral check.
  const std::size_t window = trailing ? *trailing : std::max<std::size_t>(n / 4, 10);
  const std::size_t start = window >= n ? 0 : n - window;
  if (n - start < 2) return neutral();

  TrendClassifierResult out;
  const double variance = return_variance(closes);
  const double sigma = std::sqrt(variance);
  out.change = (closes[n - 1] - closes[0]) / closes[0];
  double scale = std::sqrt(static_cast<double>(n)) * sigma;
  if (scale == 0.0) scale = 0.0001;
  // Example: 16 closes with sigma 0.01 give a scale of 0.04, so a change of 0.06 gives z 1.5,
  // bullish, with confidence 0.5 + 0.25 * 0.5 = 0.625.
  const double z = out.change / scale;
  double trend_confidence;
  if (std::fabs(z) < 1.0) {
    out.trend = "sideways";
    trend_confidence = 1.0 - std::fabs(z);
  } else {
    out.trend = z > 0.0 ? "bullish" : "bearish";
    trend_confidence = std::fmin(0.5 + 0.25 * (std::fabs(z) - 1.0), 1.0);
  }

  const double ratio = variance == 0.0 ? 0.0 : std::sqrt(return_variance(closes.subspan(start))) / sigma;
  double volatility_confidence;
  if (ratio < 0.7) {
    out.volatility = "low";
    volatility_confidence = 2.0 * std::min(1.0 - ratio, 1.0);
  } else if (ratio < 1.3) {
    out.volatility = "medium";
    volatility_confidence = 0.8;
  } else {
    out.volatility = "high";
    volatility_confidence = std::fmin(0.5 * ratio, 1.0);
  }
  // A ratio of 1.0 maps to (1.0 - 0.1) / 2.9, about 0.31; ratios at or below 0.1 give 0, and those
  // at or above 3.0 give 1.
  const double scaled = (ratio - 0.1) / 2.9;
  out.intensity = scaled < 0.0 ? 0.0 : scaled > 1.0 ? 1.0 : scaled;
  out.confidence = std::fmin(trend_confidence, volatility_confidence);
  out.regime = out.trend + "-" + out.volatility;
  return out;
}

}  // namespace velmoric::indicators::market
