/*
 * Combines ratios from fundamental reports with price indicators over the bars into one 0/1 signal
 * per bar. Each strategy resolves its config and starts from all zeros, which it returns when
 * there are no reports or an indicator cannot be built. Otherwise it computes its price lines once
 * and then reads ratios through AsOf at each bar's time. Ratios that must be low fall back to
 * kUnknownRatio and ratios that must be high fall back to 0, so a bar before any report never
 * passes. The reports are read by the earlier factor calls and moved only into the last one.
 */
#include "strategies/velmorics/value_momentum.hpp"

#include <cmath>
#include <limits>

#include "factors/growth/history.hpp"
#include "factors/quality/quality.hpp"
#include "factors/value/value.hpp"
#include "indicators/internal/primitives.hpp"
#include "indicators/momentum/rsi.hpp"
#include "indicators/patterns/tops_bottoms.hpp"
#include "indicators/trend/trailing_stops.hpp"
#include "indicators/volatility/bands.hpp"
#include "strategies/utils/signals.hpp"
#include "strategies/velmorics/as_of.hpp"
#include "strategies/velmorics/bars.hpp"

namespace velmoric::strategies::velmorics {

namespace {
// What a ratio that must lie below a threshold counts as before any report:
// never below a finite threshold.
constexpr double kUnknownRatio = std::numeric_limits<double>::max();

bool all_finite(std::span<const double> v) { return indicators::check_finite(v).has_value(); }

// The price to earnings of each report, priced at the first bar at or after
// its filing; a report with earnings of 0 or below is seen as NaN.
AsOf price_to_earnings(std::vector<records::FundamentalPoint> reports, const std::vector<records::Bar>& bars) {
  return AsOf(factors::value::price_to_earnings_judged(std::move(reports), bars));
}

}  // namespace

Signals qarp_strategy(std::vector<records::FundamentalPoint> reports, std::vector<records::Bar> bars,
                      std::optional<QarpConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size(), p = *c.donchian_period;
  Signals out(n, 0);
  if (reports.empty()) return out;
  const auto closes = column(bars, &records::Bar::close);
  const auto channel = indicators::volatility::donchian_channel(closes, *c.donchian_period);
  if (!channel) return out;
  const AsOf roe(factors::quality::return_on_equity_judged(reports));
  const AsOf de(factors::quality::debt_to_equity_judged(reports));
  // This is built last because it takes the reports by move, after the two quality series have
  // read them.
  const AsOf pe = price_to_earnings(std::move(reports), bars);
  const auto& upper = channel->upper;
  for (std::size_t i = p; i < n; ++i) {
    // The close is compared with the previous bar's channel top, so the bar counts only as a
    // breakout above the bars before it; a NaN on either side skips the bar.
    if (!(closes[i] > upper[i - 1])) continue;
    const double t = bars[i].time;
    // An unsound point reads as NaN and fails its test. Example: ROE 0.2, D/E 0.5 and P/E 12
    // against thresholds of, say, 0.15, 1 and 20 give 1, while before the first report ROE reads 0
    // and fails.
    out[i] = roe.at_or(t, 0.0) > *c.roe_threshold && de.at_or(t, kUnknownRatio) < *c.de_threshold &&
             pe.at_or(t, kUnknownRatio) < *c.pe_threshold;
  }
  return out;
}

Signals composite_value_momentum_strategy(std::vector<records::FundamentalPoint> reports,
                                          std::vector<records::Bar> bars,
                                          std::optional<CompositeValueMomentumConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size(), fast = *c.ma_fast_period, slow = *c.ma_slow_period;
  Signals out(n, 0);
  const auto closes = column(bars, &records::Bar::close);
  // The finite check precedes both averages, and slow >= n leaves no bar to test; fast is not
  // required to be below slow.
  if (reports.empty() || fast == 0 || slow == 0 || slow >= n || !all_finite(closes)) return out;
  const auto f = indicators::internal::sma(closes, fast);
  const auto s = indicators::internal::sma(closes, slow);
  const auto rsi = indicators::momentum::rsi(closes, *c.rsi_period);
  const AsOf pe = price_to_earnings(std::move(reports), bars);
  for (std::size_t i = slow; i < n; ++i)
    out[i] = signals::crossover(f, s, i) && rsi[i] > *c.rsi_threshold &&
             pe.at_or(bars[i].time, kUnknownRatio) < *c.pe_threshold;
  return out;
}

Signals velmoric_value_momentum_strategy(std::vector<records::FundamentalPoint> reports,
                                         std::vector<records::Bar> bars,
                                         std::optional<VelmoricValueMomentumConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size(), period = *c.sma_period;
  Signals out(n, 0);
  const auto closes = column(bars, &records::Bar::close);
  if (reports.empty() || period == 0 || period >= n || !all_finite(closes)) return out;
  const auto average = indicators::internal::sma(closes, period);
  const AsOf pe = price_to_earnings(std::move(reports), bars);
  for (std::size_t i = period; i < n; ++i)
    out[i] = closes[i] > average[i] && pe.at_or(bars[i].time, kUnknownRatio) < *c.pe_threshold;
  return out;
}

Signals growth_quality_strategy(std::vector<records::FundamentalPoint> reports, std::vector<records::Bar> bars,
                                std::optional<GrowthQualityConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size();
  Signals out(n, 0);
  if (reports.empty()) return out;
  const auto rsi = indicators::momentum::rsi(column(bars, &records::Bar::close), *c.rsi_period);
  const AsOf roe(factors::quality::return_on_equity_judged(reports));
  // The ROE series has already read the reports before they are moved into the growth factor.
  const AsOf growth(factors::growth::eps_growth_qo_q(std::move(reports)));
  // The loop stops at the shorter of the bars and the RSI, so no RSI entry is read past its end.
  for (std::size_t i = 0; i < n && i < rsi.size(); ++i) {
    if (!(rsi[i] > *c.min_rsi)) continue;
    const double t = bars[i].time;
    // Both fallbacks are 0, so with minimums of 0 or more a bar before the first report gives 0.
    out[i] = growth.at_or(t, 0.0) > *c.min_eps_growth && roe.at_or(t, 0.0) > *c.min_roe;
  }
  return out;
}

Signals multi_factor_value_strategy(std::vector<records::FundamentalPoint> reports, std::vector<records::Bar> bars,
                                    std::optional<MultiFactorValueConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size(), period = *c.super_trend_period;
  Signals out(n, 0);
  // The SuperTrend needs at least one bar for its average true range.
  if (reports.empty() || period == 0 || period >= n) return out;
  const auto trend = indicators::trend::super_trend(column(bars, &records::Bar::high),
                                                    column(bars, &records::Bar::low),
                                                    column(bars, &records::Bar::close), *c.super_trend_period,
                                                    *c.super_trend_multiplier);
  if (!trend) return out;
  const AsOf pfcf(factors::value::price_to_free_cash_flow(reports));
  const AsOf pb(factors::value::price_to_book(reports));
  const AsOf pe = price_to_earnings(std::move(reports), bars);
  // This reads at rather than at_or, so a ratio not yet reported counts as not cheap, and so does
  // an unsound NaN one.
  const auto cheap = [](const AsOf& ratio, double t, double threshold) {
    const auto v = ratio.at(t);
    return v && *v < threshold ? 1u : 0u;
  };
  for (std::size_t i = period; i < n && i < trend->direction.size(); ++i) {
    if (trend->direction[i] <= 0) continue;
    const double t = bars[i].time;
    // Example: P/FCF 12, P/E 30 and P/B 2 against thresholds 15, 25 and 3 meet two tests, so with
    // requiredFactors 2 the bar is 1.
    const unsigned met = cheap(pfcf, t, *c.pfcf_threshold) + cheap(pe, t, *c.pe_threshold) +
                         cheap(pb, t, *c.pb_threshold);
    out[i] = met >= *c.required_factors;
  }
  return out;
}

Signals value_momentum_pattern_strategy(std::vector<records::FundamentalPoint> reports,
                                        std::vector<records::Bar> bars,
                                        std::optional<ValueMomentumPatternConfig> config) {
  const auto c = config::resolve(config);
  const std::size_t n = bars.size();
  Signals out(n, 0);
  if (reports.empty()) return out;
  const auto pattern = indicators::patterns::head_and_shoulders(
      n, column(bars, &records::Bar::high), column(bars, &records::Bar::low), n, *c.pattern_min_distance,
      *c.pattern_tolerance, 0.005);
  if (!pattern) return out;
  // This is built only after the pattern succeeded, and it is the sole reader of the reports, so
  // it can take them by move.
  const AsOf pfcf(factors::value::price_to_free_cash_flow(std::move(reports)));
  // An entry counts as the pattern when it lies strictly between 0.5 and 1.5. So 1.0 passes while
  // 0, -1 or NaN do not, and only those bars read the P/FCF.
  for (std::size_t i = 0; i < n && i < pattern->size(); ++i)
    if (std::fabs((*pattern)[i] - 1.0) < 0.5) out[i] = pfcf.at_or(bars[i].time, kUnknownRatio) < *c.pfcf_threshold;
  return out;
}

}  // namespace velmoric::strategies::velmorics
