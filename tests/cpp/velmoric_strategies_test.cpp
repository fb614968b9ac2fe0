/*
 * Checks the velmoric strategy cores, which turn bars plus fundamental, prediction-market,
 * on-chain or factor records into a 0/1 signal per bar (or per report), and the portfolio
 * functions, which turn factor lists or rows of closes into weights. Records are read "as of" each
 * bar through v::AsOf, and the first tests pin that lookup down against a brute-force scan. Most
 * tests list CoreCase rows and run them through expect_cases against one fixed second list, so
 * each row names the rule it checks. Many rows sit exactly on a threshold, fixing that comparisons
 * there are strict.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/records.hpp"
#include "indicators/trend/trailing_stops.hpp"
#include "pattern_fixtures.hpp"
#include "strategies/fundamentals/value_cores.hpp"
#include "strategies/velmorics/alternative_data.hpp"
#include "strategies/velmorics/as_of.hpp"
#include "strategies/velmorics/portfolio.hpp"
#include "strategies/velmorics/value_momentum.hpp"

namespace {

namespace v = velmoric::strategies::velmorics;
namespace pf = velmoric::strategies::velmorics::portfolio;
namespace value = velmoric::strategies::fundamentals::value;
using velmoric::records::Bar;
using velmoric::records::FactorPoint;
using velmoric::records::FundamentalPoint;
using velmoric::records::FundamentalPointData;
using velmoric::records::OnChainDataPoint;
using velmoric::records::PredictionMarketPoint;
using velmoric::strategies::Signals;

// A quiet NaN for dates, closes and expected values.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Bars at times 0, 1, 2, ... with the given closes (highs and lows 1 either side).
std::vector<Bar> bars_of(const std::vector<double>& closes) {
  std::vector<Bar> out;
  for (std::size_t i = 0; i < closes.size(); ++i)
    out.push_back({static_cast<double>(i), closes[i], closes[i] + 1, closes[i] - 1, closes[i], 1000});
  return out;
}

FundamentalPoint report(double filing_date, FundamentalPointData data, std::string symbol = "AAA") {
  // The filing date fills both date fields, so the date a report is seen never differs from its
  // filing.
  return {std::move(symbol), filing_date, filing_date, "Q1", data};
}

Signals ones_at(std::size_t n, std::initializer_list<std::size_t> at) {
  Signals out(n, 0);
  for (std::size_t i : at) out[i] = 1;
  return out;
}

// One input list and a configuration per case, against a fixed second list.
template <class Record, class Config>
struct CoreCase {
  const char* name;
  std::vector<Record> first;
  // An empty config means the core's defaults.
  std::optional<Config> config;
  Signals expected;
};

template <class Core, class Record, class Config, class Second>
void expect_cases(Core core, const std::vector<CoreCase<Record, Config>>& cases, const std::vector<Second>& second) {
  // Each core takes (records, second list, config), so this one helper serves every strategy
  // signature.
  for (const auto& c : cases) EXPECT_EQ(core(c.first, second, c.config), c.expected) << c.name;
}

// ---------------------------------------------------------------- as of

// The rule read literally: a scan of the whole series per bar.
std::optional<double> scan(const std::vector<v::AsOf::Observation>& s, double t) {
  // Holds the index of the best entry so far; it stays empty when no date is at or before t.
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A NaN date fails <= for every t, and a NaN t fails for every date, so neither is ever seen.
    if (!(s[i].date <= t)) continue;
    // strong_order ranks -0.0 below +0.0 and treats equal dates as equal, so with >= a later entry
    // of the same date replaces an earlier one.
    if (!best || std::strong_order(s[i].date, s[*best].date) >= 0) best = i;
  }
  if (!best) return std::nullopt;
  return s[*best].value;
}

TEST(VelmoricAsOf, SeesTheLatestObservationAtOrBeforeTheBar) {
  using O = v::AsOf::Observation;
  struct Case {
    const char* name;
    std::vector<O> series;
    double time;
    std::optional<double> expected;
  };
  const std::vector<Case> cases = {
      {"empty series", {}, 5, std::nullopt},
      {"dated exactly at the bar", {{5, 1}}, 5, 1},
      {"dated one unit later", {{6, 1}}, 5, std::nullopt},
      {"out of order: the latest date wins", {{4, 2}, {1, 1}, {3, 3}}, 5, 2},
      {"equal dates: the later entry wins", {{3, 1}, {3, 2}, {1, 9}}, 5, 2},
      {"+0.0 ranks above -0.0 whatever its place", {{0.0, 1}, {-0.0, 2}}, 0, 1},
      {"-0.0 bar sees +0.0", {{-0.0, 2}, {0.0, 1}}, -0.0, 1},
      {"a NaN date is never seen", {{1, 1}, {nan, 2}}, 5, 1},
      {"a NaN bar time sees nothing", {{1, 1}}, nan, std::nullopt},
      {"a NaN value is passed on", {{1, nan}}, 5, nan},
      {"infinite dates", {{-INFINITY, 1}, {INFINITY, 2}}, 1e300, 1},
  };
  for (const auto& c : cases) {
    const auto got = v::AsOf(std::span<const O>(c.series)).at(c.time);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
    if (!got) continue;
    // NaN never equals NaN, so a passed-on NaN value is checked with isnan instead.
    if (std::isnan(*c.expected)) {
      EXPECT_TRUE(std::isnan(*got)) << c.name;
    } else {
      EXPECT_EQ(*got, *c.expected) << c.name;
    }
  }
}

TEST(VelmoricAsOf, AgreesWithAScanOnRandomSeries) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int> date(-5, 25), len(0, 30);
  for (int round = 0; round < 300; ++round) {
    std::vector<v::AsOf::Observation> s(static_cast<std::size_t>(len(rng)));
    for (std::size_t i = 0; i < s.size(); ++i) {
      const int d = date(rng);
      // Date 25 becomes NaN and -5 becomes -0.0, so random series mix in both special dates. Bar
      // times -6 to 26 reach before and after every date.
      s[i] = {d == 25 ? nan : d == -5 ? -0.0 : static_cast<double>(d), static_cast<double>(i)};
    }
    const v::AsOf index(s);
    for (int t = -6; t <= 26; ++t) ASSERT_EQ(index.at(t), scan(s, t)) << round << " at " << t;
  }
}

TEST(VelmoricAsOf, OnChainPointsOfOneMetricOnly) {
  const std::vector<OnChainDataPoint> points = {
      {1, "exchangeNetflow", -3}, {2, "ExchangeNetflow", 7}, {2, "exchange_netflow", 8}, {3, "exchangeNetflow", -1},
      {3, "exchangeNetflow", -2}};
  // Only the exact metric name is kept; the spellings that differ in case or separator are
  // dropped.
  const v::AsOf flows(points, v::kExchangeNetflow);
  // At 2.5 the time-1 point is the latest eligible one, since both time-2 points belong to other
  // metrics.
  EXPECT_EQ(flows.at(2.5), -3);
  // Two points share time 3, and the later one in the list wins.
  EXPECT_EQ(flows.at(3), -2);
  EXPECT_EQ(flows.at(0), std::nullopt);
}

// ---------------------------------------------------------------- value cores

FundamentalPointData dcf(std::optional<double> d) {
  FundamentalPointData out;
  out.dcf = d;
  return out;
}
FundamentalPointData target(std::optional<double> t, std::optional<double> r = std::nullopt) {
  FundamentalPointData out;
  out.analyst_target_price = t;
  out.rating = r;
  return out;
}

TEST(VelmoricValueCores, IntrinsicValueCountsItsThreeTests) {
  using C = value::IntrinsicValueMultiMetricConfig;
  struct Case {
    std::optional<double> dcf;
    double close;
    std::optional<C> config;
    std::int8_t expected;
  };
  // From the rows, the defaults need all three tests, and their margin 0.2 prices the buy at 100 *
  // 0.8 = 80. The config fields are the count needed, the margin and a minimum value.
  const std::vector<Case> cases = {
      {100, 79, std::nullopt, 1},           // all three (80 > 79)
      {100, 80, std::nullopt, 1},           // 80 is not above 80: two
      {100, 100, std::nullopt, 0},          // the minimum value alone
      {-50, 10, std::nullopt, 0},           // none
      {std::nullopt, 10, std::nullopt, 0},  // no dcf meets none
      {std::nullopt, 10, C{0u, {}, {}}, 1}, // unless none are needed
      {100, 10, C{4u, {}, {}}, 0},          // more than three never
      {100, 0.5, C{3u, 1.0, {}}, 0},        // a margin of 1 prices the buy at 0
      {100, 100, C{2u, -0.1, {}}, 1},       // a negative margin lifts it above the value
      {50, 10, C{3u, {}, 60.0}, 0},
  };
  for (const auto& c : cases) {
    // One report against one bar gives one signal.
    const auto got = value::intrinsic_value_multi_metric_strategy({report(0, dcf(c.dcf))}, bars_of({c.close}), c.config);
    EXPECT_EQ(got, Signals{c.expected}) << c.dcf.value_or(-1) << " vs " << c.close;
  }
}

TEST(VelmoricValueCores, TargetPriceCountsItsThreeTests) {
  using C = value::MarginOfSafetyTargetPriceConfig;
  struct Case {
    std::optional<double> target, rating;
    double close;
    std::optional<C> config;
    std::int8_t expected;
  };
  // From the rows, two of the three tests suffice by default. Upside is target / close - 1, so 130
  // / 100 gives 0.3, above the default 0.2.
  const std::vector<Case> cases = {
      {130, std::nullopt, 100, std::nullopt, 1},  // coverage and upside 0.3
      {110, std::nullopt, 100, std::nullopt, 0},  // coverage alone
      {110, 1, 100, std::nullopt, 1},             // coverage and rating
      {90, 2, 100, std::nullopt, 1},              // any target and a positive rating
      {std::nullopt, 5, 100, std::nullopt, 0},    // rating alone
      {120, std::nullopt, 100, std::nullopt, 0},  // upside exactly 0.2 is not above it
      {125, std::nullopt, 100, C{2u, 0.25, {}}, 0},
      {130, 0, 100, C{3u, {}, {}}, 0},            // a zero rating does not count
      {1, std::nullopt, 0, std::nullopt, 1},      // a zero close: +infinity upside
      {1, std::nullopt, -5, std::nullopt, 0},     // a negative close: negative upside
      {130, std::nullopt, 100, C{2u, {}, 1000u}, 1},
  };
  for (const auto& c : cases) {
    const auto got = value::margin_of_safety_target_price_strategy({report(0, target(c.target, c.rating))},
                                                                   bars_of({c.close}), c.config);
    EXPECT_EQ(got, Signals{c.expected}) << c.target.value_or(-1) << " vs " << c.close;
  }
}

TEST(VelmoricValueCores, PairByPositionOnly) {
  // Filing dates are ignored: reports pair with bars by position alone.
  const std::vector<FundamentalPoint> five = {report(5, dcf(100)), report(1, dcf(100)), report(9, dcf(10)),
                                              report(2, dcf(100)), report(0, dcf(100))};
  const auto three_bars = bars_of({70, 70, 70});
  // Rows 3 and 4 have no bar and give 0. Row 2's dcf of 10 fails against the close of 70.
  EXPECT_EQ(value::intrinsic_value_multi_metric_strategy(five, three_bars, std::nullopt), (Signals{1, 1, 0, 0, 0}));
  // Needing zero tests lets row 2 buy, but rows without a bar still give 0.
  EXPECT_EQ(value::intrinsic_value_multi_metric_strategy(five, three_bars, {{0u, {}, {}}}), (Signals{1, 1, 1, 0, 0}));
  // One report reads only the first bar, whatever the later closes are.
  EXPECT_EQ(value::intrinsic_value_multi_metric_strategy({five[0]}, bars_of({70, 500, 500}), std::nullopt),
            Signals{1});
  // The output follows the reports: none gives an empty result.
  EXPECT_EQ(value::margin_of_safety_target_price_strategy({}, three_bars, std::nullopt), Signals{});
  // A report with no bars gives a 0, not an empty result.
  EXPECT_EQ(value::margin_of_safety_target_price_strategy({report(0, target(130))}, {}, std::nullopt), Signals{0});
}

// ---------------------------------------------------------------- event driven

std::vector<double> rising(std::size_t n) {
  std::vector<double> c(n);
  for (std::size_t i = 0; i < n; ++i) c[i] = 100 + static_cast<double>(i);
  return c;
}

TEST(VelmoricEventDriven, OddsAreEachMarketsLatestPriceAtTheBar) {
  using C = v::EventDrivenConfig;
  // With 8 rising closes each close is above its SMA, so the odds rule alone decides.
  const auto bars = bars_of(rising(8));  // every close above its average
  const C sma3{std::nullopt, 3u};
  // The first possible buy is bar 3, the smaPeriod itself. Odds must be above the threshold, which
  // defaults to 0.7 (the row at 0.7 exactly gives nothing), and the highest latest price across
  // markets is used.
  const std::vector<CoreCase<PredictionMarketPoint, C>> cases = {
      {"no point yet: odds 0", {{100, "m", 0.9, 1}}, sma3, Signals(8, 0)},
      {"a point at the bar's time counts", {{5, "m", 0.9, 1}}, sma3, ones_at(8, {5, 6, 7})},
      {"the highest market counts", {{0, "a", 0.9, 1}, {0, "b", 0.2, 1}}, sma3, ones_at(8, {3, 4, 5, 6, 7})},
      {"an old spike ends when its market falls", {{0, "a", 0.9, 1}, {5, "a", 0.3, 1}, {0, "b", 0.2, 1}}, sma3,
       ones_at(8, {3, 4})},
      {"another market can hold it up", {{0, "a", 0.9, 1}, {5, "a", 0.3, 1}, {6, "b", 0.8, 1}}, sma3,
       ones_at(8, {3, 4, 6, 7})},
      {"equal times: the later point", {{4, "a", 0.9, 1}, {4, "a", 0.1, 1}}, sma3, Signals(8, 0)},
      {"odds equal to the threshold", {{0, "a", 0.7, 1}}, sma3, Signals(8, 0)},
      {"a negative threshold before any point", {{100, "a", 0.0, 1}}, C{-0.5, 3u}, ones_at(8, {3, 4, 5, 6, 7})},
      {"smaPeriod 0", {{0, "a", 0.9, 1}}, C{std::nullopt, 0u}, Signals(8, 0)},
      {"smaPeriod as long as the bars", {{0, "a", 0.9, 1}}, C{std::nullopt, 8u}, Signals(8, 0)},
      {"default smaPeriod 20 on 8 bars", {{0, "a", 0.9, 1}}, std::nullopt, Signals(8, 0)},
  };
  expect_cases(&v::event_driven_strategy, cases, bars);
}

TEST(VelmoricEventDriven, ReadsBarsInTheirOwnOrder) {
  auto bars = bars_of(rising(6));
  // The point at time 5 is seen by bar 4, whose time is now 5, but not by bar 5, whose time is 4.
  std::swap(bars[4].time, bars[5].time);  // bar 4 now lies after bar 5 in time
  const std::vector<PredictionMarketPoint> odds = {{5, "a", 0.9, 1}};
  EXPECT_EQ(v::event_driven_strategy(odds, bars, {{std::nullopt, 3u}}), ones_at(6, {4}));
  bars[2].close = nan;
  // A NaN close at bar 2 removes every signal, including those on later bars.
  EXPECT_EQ(v::event_driven_strategy(odds, bars, {{std::nullopt, 3u}}), Signals(6, 0));
}

// ---------------------------------------------------------------- on-chain confirmation

TEST(VelmoricOnChainConfirmation, CrossoversConfirmedByOutflows) {
  using C = v::OnChainConfirmationConfig;
  // Falling, then rising: the fast average of 2 crosses the slow one of 3 once, at bar 6.
  const auto bars = bars_of({10, 9, 8, 7, 6, 5, 9, 12, 15, 18});
  // Fields are the fast EMA, the slow EMA and the net-flow threshold, which defaults so that a
  // flow must be below -0.1.
  const C ema23{2u, 3u, std::nullopt};
  const std::vector<CoreCase<OnChainDataPoint, C>> cases = {
      {"no net flow: 0 is not below -0.1", {}, ema23, Signals(10, 0)},
      {"a negative threshold confirms every crossover", {}, C{2u, 3u, -1.0}, ones_at(10, {6})},
      {"an outflow of -0.2 confirms", {{0, "exchangeNetflow", -0.2}}, ema23, ones_at(10, {6})},
      {"-0.1 exactly does not", {{0, "exchangeNetflow", -0.1}}, ema23, Signals(10, 0)},
      {"an inflow does not", {{0, "exchangeNetflow", 5}}, ema23, Signals(10, 0)},
      {"a later point is not seen", {{7, "exchangeNetflow", -5}}, ema23, Signals(10, 0)},
      {"equal times: the later in the list", {{6, "exchangeNetflow", 5}, {6, "exchangeNetflow", -5}}, ema23,
       ones_at(10, {6})},
      {"other metrics never count", {{0, "ExchangeNetflow", -5}, {0, "exchange_Netflow", -5}}, ema23, Signals(10, 0)},
      {"a fast average already above the slow one at its start", {}, C{2u, 7u, -1.0}, Signals(10, 0)},
      {"fastEma 0", {}, C{0u, 3u, -1.0}, Signals(10, 0)},
      {"slowEma 0", {}, C{2u, 0u, -1.0}, Signals(10, 0)},
  };
  expect_cases(&v::on_chain_confirmation_strategy, cases, bars);
  auto broken = bars;
  broken[1].close = INFINITY;
  // An infinite close anywhere gives no signal on any bar.
  EXPECT_EQ(v::on_chain_confirmation_strategy({}, broken, {{2u, 3u, -1.0}}), Signals(10, 0));
  // No bars give an empty result.
  EXPECT_EQ(v::on_chain_confirmation_strategy({}, {}, std::nullopt), Signals{});
}

// ---------------------------------------------------------------- value momentum pattern

TEST(VelmoricValueMomentumPattern, BuysAnInverseHeadAndShouldersWhenCheap) {
  namespace fx = velmoric::pattern_fixtures;
  // Mirroring the path about 220 turns the head and shoulders top into an inverse one, whose
  // breakout is at bar 28.
  const auto shape = fx::mirror(fx::path({{0, 90}, {5, 100}, {10, 95}, {15, 110}, {20, 95}, {25, 100}, {35, 80}}), 220);
  std::vector<Bar> bars;
  for (std::size_t i = 0; i < shape.size(); ++i)
    bars.push_back({static_cast<double>(i), shape.closes[i], shape.highs[i], shape.lows[i], shape.closes[i], 1});
  FundamentalPointData cheap, dear;
  // Market cap over free cash flow: 1000 / (150 - 50) = 10. The dear report has no capital
  // expenditure, so 2000 / 150 = 13.3.
  cheap.market_cap = 1000, cheap.operating_cash_flow = 150, cheap.capital_expenditure = 50;  // 10
  dear.market_cap = 2000, dear.operating_cash_flow = 150;                                     // 13.3
  const auto n = bars.size();
  const std::vector<CoreCase<FundamentalPoint, v::ValueMomentumPatternConfig>> cases = {
      {"cheap before the breakout", {report(0, cheap)}, std::nullopt, ones_at(n, {28})},
      {"filed after the breakout", {report(29, cheap)}, std::nullopt, Signals(n, 0)},
      {"above the threshold", {report(0, dear)}, {{12.0, {}, {}}}, Signals(n, 0)},
      {"no free cash flow", {report(0, FundamentalPointData{})}, std::nullopt, Signals(n, 0)},
      {"a negative tolerance admits no pattern", {report(0, cheap)}, {{{}, {}, -0.01}}, Signals(n, 0)},
      {"no reports", {}, std::nullopt, Signals(n, 0)},
  };
  expect_cases(&v::value_momentum_pattern_strategy, cases, bars);
  // The top itself (the pattern unmirrored) never buys.
  std::vector<Bar> top;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const double c = 220 - shape.closes[i];
    // Reflecting close, high and low about 220 (high and low swap) rebuilds the top.
    top.push_back({static_cast<double>(i), c, 220 - shape.lows[i], 220 - shape.highs[i], c, 1});
  }
  EXPECT_EQ(v::value_momentum_pattern_strategy({report(0, cheap)}, top, std::nullopt), Signals(n, 0));
}

// ---------------------------------------------------------------- reports and bars

// A report whose return on equity, debt to equity and eps are given (equity 100).
FundamentalPoint fundamentals(double filing, double roe, double de, std::optional<double> eps,
                              std::string symbol = "AAA") {
  // Equity is 100, so net income roe * 100 and liabilities de * 100 give exactly the requested
  // ratios.
  FundamentalPointData d;
  d.shareholders_equity = 100;
  d.net_income = roe * 100;
  d.total_liabilities = de * 100;
  d.eps = eps;
  return report(filing, d, std::move(symbol));
}

TEST(VelmoricQarp, BreakoutsWhileQualityIsCheap) {
  using C = v::QarpConfig;
  const auto up = bars_of(rising(25));  // close 100 + i at time i
  auto flat_at_22 = up;
  flat_at_22[22].close = flat_at_22[21].close;
  auto broken = up;
  broken[3].close = nan;
  // Filed at -1, the report is seen from bar 0.
  const auto good = fundamentals(-1, 0.3, 0.5, 10);  // P/E 100 / 10 = 10
  const std::vector<CoreCase<FundamentalPoint, C>> cases = {
      {"defaults", {good}, std::nullopt, ones_at(25, {20, 21, 22, 23, 24})},
      {"donchianPeriod 0", {good}, C{{}, {}, {}, 0u}, Signals(25, 0)},
      {"filed at bar 21: seen from bar 21", {fundamentals(21, 0.3, 0.5, 10)}, std::nullopt,
       ones_at(25, {21, 22, 23, 24})},
      {"no positive eps: P/E unknown", {fundamentals(-1, 0.3, 0.5, 0)}, std::nullopt, Signals(25, 0)},
      {"the latest filing of any symbol counts", {good, fundamentals(22, 0.3, 2.0, 10, "BBB")}, std::nullopt,
       ones_at(25, {20, 21})},
      {"thresholds are strict", {good}, C{0.3, {}, {}, {}}, Signals(25, 0)},
      {"a shorter channel", {good}, C{{}, {}, {}, 5u}, [] {
         Signals s(25, 1);
         for (int i = 0; i < 5; ++i) s[i] = 0;
         return s;
       }()},
  };
  expect_cases(&v::qarp_strategy, cases, up);
  // A close equal to the highest is no breakout.
  EXPECT_EQ(v::qarp_strategy({good}, flat_at_22, std::nullopt), ones_at(25, {20, 21, 23, 24}));
  // A NaN close at bar 3 removes every signal.
  EXPECT_EQ(v::qarp_strategy({good}, broken, std::nullopt), Signals(25, 0));
  EXPECT_EQ(v::qarp_strategy({}, up, std::nullopt), Signals(25, 0));
  // Reports without bars give an empty result.
  EXPECT_EQ(v::qarp_strategy({good}, {}, std::nullopt), Signals{});
}

TEST(VelmoricCompositeValueMomentum, CrossoverWithMomentumWhileCheap) {
  using C = v::CompositeValueMomentumConfig;
  // The 2-bar average crosses the 3-bar one at bar 6, where RSI(2) is 80.
  const auto vee = bars_of({10, 9, 8, 7, 6, 5, 9, 12, 15, 18});
  const auto good = fundamentals(-1, 0, 0, 1);  // P/E 10
  // Fields are the P/E and RSI thresholds, then the RSI, fast and slow periods.
  const C quick{{}, {}, 2u, 2u, 3u};
  const std::vector<CoreCase<FundamentalPoint, C>> cases = {
      {"the crossover bar", {good}, quick, ones_at(10, {6})},
      {"P/E equal to the threshold", {good}, C{10.0, {}, 2u, 2u, 3u}, Signals(10, 0)},
      {"RSI equal to the threshold", {good}, C{{}, 80.0, 2u, 2u, 3u}, Signals(10, 0)},
      {"rsiPeriod 1", {good}, C{{}, {}, 1u, 2u, 3u}, Signals(10, 0)},
      {"maFastPeriod 0", {good}, C{{}, {}, 2u, 0u, 3u}, Signals(10, 0)},
      {"maSlowPeriod as long as the bars", {good}, C{{}, {}, 2u, 2u, 10u}, Signals(10, 0)},
      {"filed after the crossover", {fundamentals(7, 0, 0, 1)}, quick, Signals(10, 0)},
      {"defaults on 10 bars", {good}, std::nullopt, Signals(10, 0)},
  };
  expect_cases(&v::composite_value_momentum_strategy, cases, vee);
  // Equal averages on the bar before count as below.
  EXPECT_EQ(v::composite_value_momentum_strategy({good}, bars_of({5, 5, 5, 5, 6}), quick), ones_at(5, {4}));
}

TEST(VelmoricValueMomentum, CloseAboveItsAverageWhileCheap) {
  using C = v::VelmoricValueMomentumConfig;
  const auto hump = bars_of({1, 2, 3, 4, 5, 4, 3});
  // A default P/E threshold, with an SMA of 3.
  const C three{{}, 3u};
  const std::vector<CoreCase<FundamentalPoint, C>> cases = {
      {"from bar smaPeriod on", {fundamentals(-1, 0, 0, 1)}, three, ones_at(7, {3, 4})},
      {"a later report at the threshold ends the run", {fundamentals(-1, 0, 0, 1), fundamentals(4, 0, 0, 0.25)},
       three, ones_at(7, {3})},
      {"bars before the first P/E never buy", {fundamentals(4, 0, 0, 1)}, three, ones_at(7, {4})},
      {"no positive eps", {fundamentals(-1, 0, 0, -2)}, three, Signals(7, 0)},
      {"smaPeriod 0", {fundamentals(-1, 0, 0, 1)}, C{{}, 0u}, Signals(7, 0)},
  };
  expect_cases(&v::velmoric_value_momentum_strategy, cases, hump);
  // A close equal to its average.
  EXPECT_EQ(v::velmoric_value_momentum_strategy({fundamentals(-1, 0, 0, 1)}, bars_of({3, 3, 3, 3}), three),
            Signals(4, 0));
}

TEST(VelmoricGrowthQuality, GrowthAndReturnsWithMomentum) {
  using C = v::GrowthQualityConfig;
  // With no losses RSI(3) is 99.0099 from bar 3, not 100.
  const auto up = bars_of(rising(10));  // RSI(3) 99.0099 from bar 3
  const auto from = [](std::size_t first) {
    Signals s(10, 0);
    for (std::size_t i = first; i < 10; ++i) s[i] = 1;
    return s;
  };
  const C rsi3{{}, {}, {}, 3u};
  const std::vector<CoreCase<FundamentalPoint, C>> cases = {
      {"growth seen from the second filing", {fundamentals(0, 0.2, 0, 1), fundamentals(5, 0.2, 0, 1.5)}, rsi3,
       from(5)},
      {"growth over the absolute previous eps", {fundamentals(0, 0.2, 0, -1), fundamentals(5, 0.2, 0, -0.5)}, rsi3,
       from(5)},
      {"a previous eps of 0 gives no growth", {fundamentals(0, 0.2, 0, 0), fundamentals(5, 0.2, 0, 1)}, rsi3,
       Signals(10, 0)},
      {"before any report growth and returns count as 0", {fundamentals(100, 0.2, 0, 1)}, C{-1.0, -1.0, {}, 3u},
       from(3)},
      {"return on equity at the minimum", {fundamentals(0, 0.15, 0, 1), fundamentals(5, 0.15, 0, 2)}, rsi3,
       Signals(10, 0)},
      {"rsiPeriod 1", {fundamentals(0, 0.2, 0, 1), fundamentals(5, 0.2, 0, 2)}, C{{}, {}, {}, 1u}, Signals(10, 0)},
      {"RSI at its cap passes any lower minimum", {fundamentals(0, 0.2, 0, 1), fundamentals(5, 0.2, 0, 2)},
       C{{}, {}, 99.0, 3u}, from(5)},
  };
  expect_cases(&v::growth_quality_strategy, cases, up);
}

TEST(VelmoricMultiFactorValue, EnoughCheapRatiosInAnUptrend) {
  using C = v::MultiFactorValueConfig;
  std::vector<double> closes;
  // Closes fall by 1 a bar to 89 at bar 11, then rise by 2 from 90 at bar 12.
  for (int i = 0; i < 30; ++i) closes.push_back(100 + (i < 12 ? -i : 2 * i - 34));  // down, then up
  const auto bars = bars_of(closes);
  const auto trend = velmoric::indicators::trend::super_trend(
      [&] { std::vector<double> h; for (auto& b : bars) h.push_back(b.high); return h; }(),
      [&] { std::vector<double> l; for (auto& b : bars) l.push_back(b.low); return l; }(), closes, 3u, 2.0);
  ASSERT_TRUE(trend);
  // The bars a report can buy at: from the period on, the SuperTrend up.
  Signals up(30, 0);
  for (std::size_t i = 3; i < 30; ++i) up[i] = trend->direction[i] > 0;
  ASSERT_NE(up, Signals(30, 0));
  ASSERT_NE(up, Signals(30, 1));
  // Two of the three ratios are available and cheap.
  FundamentalPointData pe_pb;  // P/E 100/10 = 10 at bar 0, P/B 100/100 = 1, no free cash flow
  pe_pb.eps = 10, pe_pb.market_cap = 100, pe_pb.shareholders_equity = 100;
  const auto r = report(-1, pe_pb);
  const std::vector<CoreCase<FundamentalPoint, C>> cases = {
      {"two of three cheap", {r}, C{{}, {}, {}, 3u, 2.0, {}}, up},
      {"three required", {r}, C{{}, {}, {}, 3u, 2.0, 3u}, Signals(30, 0)},
      {"none required, report or not", {report(100, pe_pb)}, C{{}, {}, {}, 3u, 2.0, 0u}, up},
      {"four required", {r}, C{{}, {}, {}, 3u, 2.0, 4u}, Signals(30, 0)},
      {"a ratio equal to its threshold", {r}, C{{}, 10.0, {}, 3u, 2.0, {}}, Signals(30, 0)},
      {"superTrendPeriod 0", {r}, C{{}, {}, {}, 0u, 2.0, 0u}, Signals(30, 0)},
      {"superTrendPeriod beyond the bars", {r}, C{{}, {}, {}, 30u, 2.0, 0u}, Signals(30, 0)},
  };
  expect_cases(&v::multi_factor_value_strategy, cases, bars);
  // With no reports at all, even zero required gives no signal.
  EXPECT_EQ(v::multi_factor_value_strategy({}, bars, C{{}, {}, {}, 3u, 2.0, 0u}), Signals(30, 0));
}

// ---------------------------------------------------------------- alternative data

std::vector<OnChainDataPoint> netflows(const std::vector<double>& values, double days_apart = 1) {
  std::vector<OnChainDataPoint> out;
  for (std::size_t i = 0; i < values.size(); ++i)
    out.push_back({static_cast<double>(i) * days_apart * 86400000.0, "exchangeNetflow", values[i]});
  return out;
}

TEST(VelmoricAlternativeData, PairsTheTwoMomentaByPosition) {
  using C = v::AlternativeDataConfig;
  std::vector<PredictionMarketPoint> market;
  // Odds 1.0 to 1.4 on one market, one point per time unit.
  for (int i = 0; i < 5; ++i) market.push_back({static_cast<double>(i), "m", 1.0 + 0.1 * i, 1});  // O ~ [0.3, 0.27]
  const std::vector<CoreCase<OnChainDataPoint, C>> cases = {
      {"both rising", netflows({10, 12, 15}), std::nullopt, {1, 1}},
      {"a small first flow change", netflows({10, 10.1, 12}), std::nullopt, {0, 1}},
      {"other metrics only: no exchange momentum", {{0, "price", 1}, {1, "price", 2}}, std::nullopt, {0, 0}},
      {"flows too far apart", netflows({10, 12, 15}, 8), std::nullopt, {0, 0}},
      {"a zero flow is no base", netflows({0, 10, 12}), std::nullopt, {1, 0}},
      {"no market long enough", netflows({10, 12, 15}), C{{}, {}, {}, 5u}, {0, 0}},
      {"oddsPeriod 0: no odds momentum above 0", netflows({10, 12, 15}), C{{}, {}, {}, 0u}, Signals(5, 0)},
      {"exchange momentum equal to its threshold", netflows({100, 105, 120}), std::nullopt, {0, 1}},
  };
  expect_cases(&v::alternative_data_strategy, cases, market);
  // One flow and one market point give no momentum and an empty result.
  EXPECT_EQ(v::alternative_data_strategy(netflows({10}), {market[0]}, std::nullopt), Signals{});
}

// ---------------------------------------------------------------- portfolio

std::vector<FactorPoint> factor(const std::vector<double>& values) {
  std::vector<FactorPoint> out;
  // All rows share symbol "S" and time 0, so only position separates them.
  for (double x : values) out.push_back({"S", 0, x});
  return out;
}

TEST(VelmoricPortfolio, ZScoresOfTheFiniteValues) {
  // The sample deviation is used: for 1, 2, 3 it is sqrt((1 + 0 + 1) / 2) = 1.
  EXPECT_EQ(pf::finite_z_scores(std::vector<double>{1, 2, 3}), (std::vector<double>{-1, 0, 1}));
  // Non-finite entries get 0 and are left out of the mean: 1, 5, 3 give mean 3 and deviation 2.
  EXPECT_EQ(pf::finite_z_scores(std::vector<double>{1, nan, 5, INFINITY, 3}), (std::vector<double>{-1, 0, 1, 0, 0}));
  EXPECT_EQ(pf::finite_z_scores(std::vector<double>{4, 4, 4}), (std::vector<double>{0, 0, 0}));
  // A single finite value has no deviation and gets 0.
  EXPECT_EQ(pf::finite_z_scores(std::vector<double>{4, nan}), (std::vector<double>{0, 0}));
}

TEST(VelmoricPortfolio, MultiFactorSelectsTheBestRows) {
  using C = pf::MultiFactorConfig;
  const std::vector<double> ten = {3, 9, 1, 7, 5, 2, 8, 4, 10, 6}, flat10(10, 1.0), flat5(5, 1.0), flat4(4, 1.0);
  struct Case {
    const char* name;
    std::vector<double> v, q, m;
    std::optional<C> config;
    std::vector<double> expected;
  };
  // k is floor(n * topPercentile), raised to at least 1 and capped at n, and each chosen row gets
  // 1 / k. For 10 rows the default gives 2, the rows holding 10 and 9.
  const std::vector<Case> cases = {
      {"defaults on 10 rows: the best 2", ten, flat10, flat10, std::nullopt, {0, 0.5, 0, 0, 0, 0, 0, 0, 0.5, 0}},
      {"defaults on 4 rows: floor 0.8 gives 1", {1, 4, 2, 3}, flat4, flat4, std::nullopt, {0, 1, 0, 0}},
      {"one row", {5}, {1}, {2}, std::nullopt, {1}},
      {"equal scores: the first row", {1, 2, 3}, {3, 2, 1}, {1, 1, 1}, std::nullopt, {1, 0, 0}},
      {"topPercentile 0.4", {1, 2, 3, 4, 5}, flat5, flat5, C{{}, 0.4, {}, {}, {}}, {0, 0, 0, 0.5, 0.5}},
      {"topPercentile 1", {1, 2, 3, 4}, flat4, flat4, C{{}, 1.0, {}, {}, {}}, {0.25, 0.25, 0.25, 0.25}},
      {"k above n holds every row, summing to 1", {1, 2, 3, 4}, flat4, flat4, C{{}, 1.5, {}, {}, {}},
       {0.25, 0.25, 0.25, 0.25}},
      {"a negative share still picks one", {1, 2, 3, 4}, flat4, flat4, C{{}, -2.0, {}, {}, {}}, {0, 0, 0, 1}},
      {"a huge share saturates", {1, 2}, {1, 1}, {1, 1}, C{{}, 1e300, {}, {}, {}}, {0.5, 0.5}},
      {"no weights: the first rows", {1, 2, 3, 4}, flat4, flat4, C{{}, 0.5, 0.0, 0.0, 0.0}, {0.5, 0.5, 0, 0}},
      {"a negative weight reverses its factor", {1, 2, 3, 4}, {4, 3, 2, 1}, flat4, C{{}, 0.5, -1.0, 0.0, 0.0},
       {0.5, 0.5, 0, 0}},
      {"quality and momentum count too", flat4, {1, 2, 3, 4}, {4, 0, 0, 0}, C{{}, 0.25, {}, 1.0, 2.0}, {1, 0, 0, 0}},
      {"rebalanceInterval has no effect", {1, 4, 2, 3}, flat4, flat4, C{5u, {}, {}, {}, {}}, {0, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    const std::size_t n = c.v.size();
    EXPECT_EQ(pf::multi_factor_strategy(factor(c.v), factor(c.q), factor(c.m), bars_of(std::vector<double>(n, 1)),
                                        c.config),
              c.expected)
        << c.name;
  }
  // Lists of different lengths give no weights.
  EXPECT_TRUE(pf::multi_factor_strategy(factor({1, 2, 3}), factor({1, 2, 3}), factor({1, 2}), bars_of({1, 1, 1}),
                                        std::nullopt)
                  .empty());
  // Factor lists longer than the bars also give no weights.
  EXPECT_TRUE(pf::multi_factor_strategy(factor(flat5), factor(flat5), factor(flat5), bars_of(flat4), std::nullopt)
                  .empty());
}

TEST(VelmoricPortfolio, RiskParityWeighsInverseToVolatility) {
  using C = pf::RiskParityConfig;
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
    std::optional<C> config;
    std::vector<double> expected;
  };
  const C two{2u, std::nullopt};
  // Period 2 uses the last three closes. Row 0's returns 0.1 and -0.1 have sample deviation
  // 0.1414, and row 1's returns 0 and 0.1 have 0.0707. The inverses 7.07 and 14.14 normalise to 1
  // / 3 and 2 / 3. The constant row and the row starting at 0 get nothing.
  const std::vector<Case> cases = {
      {"worked example", {{100, 110, 99}, {50, 50, 55}, {10, 10, 10}, {0, 10, 11}}, two, {1.0 / 3, 2.0 / 3, 0, 0}},
      {"a lone row", {{100, 110, 99}}, two, {1}},
      {"exactly period closes: no volatility", {{100, 110}}, two, {0}},
      {"period 0 or 1: at most one return", {{100, 110, 99, 120}}, C{1u, {}}, {0}},
      {"every row constant", {{5, 5, 5}, {7, 7, 7}}, two, {0, 0}},
      {"NaN inside the window", {{100, nan, 99}, {50, 50, 55}}, two, {0, 1}},
      {"NaN before the window does nothing", {{nan, 100, 110, 99}, {50, 50, 50, 55}}, two, {1.0 / 3, 2.0 / 3}},
      {"only the last period + 1 closes", {{1, 2, 100, 110, 99}, {9, 1, 50, 50, 55}}, two, {1.0 / 3, 2.0 / 3}},
      {"a row without columns", {{}, {}}, std::nullopt, {0, 0}},
      {"riskTarget has no effect", {{100, 110, 99}, {50, 50, 55}}, C{2u, 5.0}, {1.0 / 3, 2.0 / 3}},
  };
  for (const auto& c : cases) {
    const auto got = pf::risk_parity_strategy(c.rows, c.config);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12) << c.name << " row " << i;
  }
}

TEST(VelmoricPortfolio, DualMomentumBacksTheBestPositiveReturn) {
  using C = pf::DualMomentumConfig;
  const C two{2u, std::nullopt};
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
    std::optional<C> config;
    std::vector<double> expected;
  };
  // Momentum is last close / close period bars back - 1: 0.1, 0.2 and -0.1, so row 1 takes all the
  // weight.
  const std::vector<Case> cases = {
      {"worked example", {{100, 105, 110}, {50, 40, 60}, {10, 12, 9}}, two, {0, 1, 0}},
      {"second example", {{100, 105, 110}, {50, 40, 45}, {10, 12, 9}}, two, {1, 0, 0}},
      {"every momentum at or below 0", {{100, 105, 90}, {50, 40, 50}}, two, {0, 0}},
      {"ties go to the lower row", {{100, 0, 110}, {50, 0, 55}}, two, {1, 0}},
      {"exactly period closes: no entry", {{100, 200}}, two, {0}},
      {"a zero past close: no entry", {{0, 5, 9}, {10, 10, 11}}, two, {0, 1}},
      {"period 0 compares a close with itself", {{1, 2}, {3, 4}}, C{0u, {}}, {0, 0}},
      {"a NaN momentum never receives weight", {{nan, 1, 2}, {100, 1, 101}}, two, {0, 1}},
      {"a lone NaN momentum gives nothing", {{nan, 1, 2}}, two, {0}},
      {"NaN ranks after a negative momentum", {{100, 1, 90}, {nan, 1, 2}}, two, {0, 0}},
      {"riskFreeRate has no effect", {{100, 1, 110}}, C{2u, 0.5}, {1}},
      {"a row without columns", {{}}, std::nullopt, {0}},
  };
  for (const auto& c : cases) EXPECT_EQ(pf::dual_momentum_strategy(c.rows, c.config), c.expected) << c.name;
}

}  // namespace
