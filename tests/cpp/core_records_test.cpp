/*
 * Checks the record readers. parse_records turns a list of JSON values into a vector of one record
 * type, and parse_arg reads a single value. Each record may be given as an object keyed by field
 * name or as an array by field position. A failure is "invalid <argument>: " followed by a message
 * in the config reader's style, and one bad element fails the whole list. Tests fix which failure
 * wins, check optional fields and ignored unknown keys, cover all 39 report figures, and check the
 * nulls that read as NaN.
 */
#include "core/records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace velmoric;
using records::Bar;
using records::BBResult;
using records::EarningsReportPoint;
using records::FactorPoint;
using records::FundamentalPoint;
using records::FundamentalPointData;
using records::MarketDataBar;
using records::OnChainDataPoint;
using records::PredictionMarketPoint;

// Records a failure for invalid test JSON and returns a null Value.
json::Value parse(std::string_view text) {
  auto v = json::parse_text(text);
  EXPECT_TRUE(v.has_value()) << "bad test JSON: " << text;
  return v ? std::move(*v) : json::Value();
}

// A non-array result gives no elements, so such input reads as an empty list.
std::vector<json::Value> elements(std::string_view list_text) {
  auto v = parse(list_text);
  return v.is_array() ? std::move(v.as_array()) : std::vector<json::Value>{};
}

// The argument only shapes error messages; "arg" is used where no message is checked.
template <class R>
std::vector<R> read_ok(std::string_view list_text, std::string_view argument = "arg") {
  auto r = records::parse_records<R>(elements(list_text), argument);
  EXPECT_TRUE(r.has_value()) << list_text << " -> " << (r ? "" : r.error());
  return r ? std::move(*r) : std::vector<R>{};
}

// The message of a failed read, or "ok".
using ErrorOf = std::string (*)(std::string_view input, std::string_view argument);

// Returns "ok" on success rather than an empty string, so an unexpected success is plain in the
// failure output.
template <class R>
std::string list_error(std::string_view input, std::string_view argument) {
  auto r = records::parse_records<R>(elements(input), argument);
  return r ? "ok" : r.error();
}

// parse_arg reads one value rather than a list; BBResult is the only type read this way here.
std::string bb_error(std::string_view input, std::string_view argument) {
  auto r = records::parse_arg<BBResult>(parse(input), argument);
  return r ? "ok" : r.error();
}

// One case: the reader to call, the argument name that appears in the message prefix, the input
// JSON text, and the whole expected message.
struct MessageCase {
  ErrorOf read;
  std::string_view argument;
  std::string_view input;
  std::string_view expected;
};

// A valid Bar in object form, used to put good elements ahead of a bad one.
constexpr std::string_view kBar = R"({"time":1,"open":2,"high":3,"low":4,"close":5,"volume":6})";

// Worked order: in {"time":1,"open":[],"high":{},...} the key "high" sorts before "open", so the
// map error is reported rather than the sequence one. In {"open":2,...,"close":"x",...} the close
// type error beats the missing time field, and with both time and open missing, time is named
// because it is declared first.
TEST(CoreRecordsMessages, FirstFailureInVisitingOrderThenMissingInDeclarationOrder) {
  // Bar requires all six fields and rejects null for any of them; its array form needs exactly six
  // elements. MarketDataBar lets timestamp and volume be missing or null, yet its messages still
  // name struct Bar.
  const MessageCase cases[] = {
      // bars
      {list_error<Bar>, "prices", R"([{"time":1,"open":2,"high":3,"low":4,"close":5,"volume":null}])",
       "invalid prices: invalid type: null, expected f64"},
      {list_error<Bar>, "prices", R"([{"timestamp":1,"open":2,"high":3,"low":4,"close":5,"volume":6}])",
       "invalid prices: missing field `time`"},
      {list_error<Bar>, "prices", R"([{"open":2,"high":3,"low":4,"close":"x","volume":6}])",
       "invalid prices: invalid type: string \"x\", expected f64"},
      {list_error<Bar>, "prices", R"([{"high":3,"low":4,"close":5,"volume":6}])",
       "invalid prices: missing field `time`"},
      {list_error<Bar>, "prices", R"([{"time":1,"open":2,"high":3,"low":4,"close":5}])",
       "invalid prices: missing field `volume`"},
      {list_error<Bar>, "prices", R"([{"time":true,"open":2,"high":3,"low":4,"close":5,"volume":6}])",
       "invalid prices: invalid type: boolean `true`, expected f64"},
      {list_error<Bar>, "prices", R"([{"time":1,"open":[],"high":{},"low":4,"close":5,"volume":6}])",
       "invalid prices: invalid type: map, expected f64"},
      {list_error<Bar>, "prices", R"([[1,2,3,4,5]])",
       "invalid prices: invalid length 5, expected struct Bar with 6 elements"},
      {list_error<Bar>, "prices", R"([[1,2,3,4,5,6,"surplus"]])",
       "invalid prices: invalid length 7, expected fewer elements in array"},
      {list_error<Bar>, "prices", R"([[1,2,"a"]])", "invalid prices: invalid type: string \"a\", expected f64"},
      {list_error<Bar>, "prices", R"([[1,2,3,4,5,null]])", "invalid prices: invalid type: null, expected f64"},
      {list_error<Bar>, "prices", R"([5])", "invalid prices: invalid type: integer `5`, expected struct Bar"},
      {list_error<Bar>, "prices", R"([-2.5])",
       "invalid prices: invalid type: floating point `-2.5`, expected struct Bar"},
      {list_error<MarketDataBar>, "market_data", R"([{"high":3,"low":4,"close":5,"volume":6}])",
       "invalid market_data: missing field `open`"},
      {list_error<MarketDataBar>, "market_data", R"([{"open":1,"high":2,"low":3,"close":4,"volume":"v"}])",
       "invalid market_data: invalid type: string \"v\", expected f64"},
      {list_error<MarketDataBar>, "market_data", R"([[null,1]])",
       "invalid market_data: invalid length 2, expected struct Bar with 6 elements"},
      {list_error<MarketDataBar>, "market_data", R"([null])",
       "invalid market_data: invalid type: null, expected struct Bar"},
      // reports
      {list_error<FundamentalPoint>, "fundamentals", R"([{"symbol":"A","date":1,"filing_date":2,"period":"Q1"}])",
       "invalid fundamentals: missing field `data`"},
      {list_error<FundamentalPoint>, "points", R"([{"date":1,"filing_date":2,"period":"Q1"}])",
       "invalid points: missing field `symbol`"},
      {list_error<FundamentalPoint>, "points", R"([{"symbol":"A","period":"Q1","data":{}}])",
       "invalid points: missing field `date`"},
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":"A","date":1,"filing_date":2,"period":"Q1","data":null}])",
       "invalid fundamentals: invalid type: null, expected struct FundamentalPointData"},
      {list_error<FundamentalPoint>, "fundamentals", R"([{"symbol":"A","date":1,"filing_date":2,"data":"d"}])",
       "invalid fundamentals: invalid type: string \"d\", expected struct FundamentalPointData"},
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":"A","date":1,"filing_date":2,"period":"Q1","data":{"revenue":true}}])",
       "invalid fundamentals: invalid type: boolean `true`, expected f64"},
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":"A","date":1,"filing_date":2,"period":"Q1","data":{"eps":"12.5"}}])",
       "invalid fundamentals: invalid type: string \"12.5\", expected f64"},
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":"A","date":null,"filing_date":2,"period":"Q1","data":{}}])",
       "invalid fundamentals: invalid type: null, expected f64"},
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":5,"date":1,"filing_date":2,"period":"Q1","data":{}}])",
       "invalid fundamentals: invalid type: integer `5`, expected a string"},
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":5,"date":"d","filing_date":2,"period":"Q1","data":{}}])",
       "invalid fundamentals: invalid type: string \"d\", expected f64"},
      // "data" sorts before "date"
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":"A","date":"d","filing_date":2,"period":"Q1","data":{"ebitda":{}}}])",
       "invalid fundamentals: invalid type: map, expected f64"},
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":"A","date":1,"filing_date":2,"period":2.0,"data":{}}])",
       "invalid fundamentals: invalid type: floating point `2.0`, expected a string"},
      {list_error<FundamentalPoint>, "fundamentals", R"([["A",1,2,"Q1"]])",
       "invalid fundamentals: invalid length 4, expected struct FundamentalPoint with 5 elements"},
      {list_error<FundamentalPoint>, "fundamentals", R"([["A",1,2,"Q1",{},null]])",
       "invalid fundamentals: invalid length 6, expected fewer elements in array"},
      {list_error<FundamentalPoint>, "fundamentals", R"([["A",1,2,"Q1",[1,null]]])",
       "invalid fundamentals: invalid length 2, expected struct FundamentalPointData with 39 elements"},
      {list_error<FundamentalPoint>, "fundamentals", R"(["x"])",
       "invalid fundamentals: invalid type: string \"x\", expected struct FundamentalPoint"},
      // the third element fails the whole list
      {list_error<FundamentalPoint>, "fundamentals",
       R"([{"symbol":"A","date":1,"filing_date":2,"period":"Q1","data":{}},
           {"symbol":"B","date":1,"filing_date":2,"period":"Q1","data":{}},
           {"symbol":"C","date":1,"filing_date":2,"period":"Q1"}])",
       "invalid fundamentals: missing field `data`"},
      // points
      {list_error<FactorPoint>, "factors", R"([{"symbol":"A","date":1}])", "invalid factors: missing field `value`"},
      {list_error<FactorPoint>, "factors", R"([{"symbol":1,"date":1,"value":1}])",
       "invalid factors: invalid type: integer `1`, expected a string"},
      {list_error<FactorPoint>, "value_factors", R"([{"symbol":"A","date":1,"value":"1"}])",
       "invalid value_factors: invalid type: string \"1\", expected f64"},
      {list_error<FactorPoint>, "factors", R"([{"symbol":"A","date":null,"value":1}])",
       "invalid factors: invalid type: null, expected f64"},
      {list_error<FactorPoint>, "factors", R"([{"symbol":-3,"date":1,"value":1}])",
       "invalid factors: invalid type: integer `-3`, expected a string"},
      {list_error<FactorPoint>, "factors", R"([["A",18446744073709551615,{}]])",
       "invalid factors: invalid type: map, expected f64"},
      {list_error<FactorPoint>, "factors", R"([[18446744073709551615,1,1]])",
       "invalid factors: invalid type: integer `18446744073709551615`, expected a string"},
      {list_error<FactorPoint>, "factors", R"([["A",1]])",
       "invalid factors: invalid length 2, expected struct FactorPoint with 3 elements"},
      {list_error<FactorPoint>, "factors", R"([true])",
       "invalid factors: invalid type: boolean `true`, expected struct FactorPoint"},
      {list_error<EarningsReportPoint>, "reports", R"([{"date":1,"symbol":"A","eps_actual":1}])",
       "invalid reports: missing field `eps_estimated`"},
      {list_error<EarningsReportPoint>, "reports", R"([{"date":1,"eps_actual":1}])",
       "invalid reports: missing field `symbol`"},
      {list_error<EarningsReportPoint>, "reports", R"([[1,"A",1,2,3]])",
       "invalid reports: invalid length 5, expected fewer elements in array"},
      {list_error<EarningsReportPoint>, "reports", R"([[1]])",
       "invalid reports: invalid length 1, expected struct EarningsReportPoint with 4 elements"},
      {list_error<OnChainDataPoint>, "on_chain_data", R"([{"time":1,"metric":7,"value":2}])",
       "invalid on_chain_data: invalid type: integer `7`, expected a string"},
      {list_error<OnChainDataPoint>, "on_chain_data", R"([{}])", "invalid on_chain_data: missing field `time`"},
      {list_error<OnChainDataPoint>, "on_chain_data", R"([{"time":1,"value":2}])",
       "invalid on_chain_data: missing field `metric`"},
      {list_error<OnChainDataPoint>, "on_chain_data", R"([[]])",
       "invalid on_chain_data: invalid length 0, expected struct OnChainDataPoint with 3 elements"},
      {list_error<PredictionMarketPoint>, "prediction_data",
       R"([{"time":"t","market_id":42,"price":0.5,"volume":1}])",
       "invalid prediction_data: invalid type: integer `42`, expected a string"},
      {list_error<PredictionMarketPoint>, "prediction_data", R"([{"time":1,"price":0.5,"volume":1}])",
       "invalid prediction_data: missing field `market_id`"},
      {list_error<PredictionMarketPoint>, "prediction_data", R"([{"market_id":"m","time":1,"price":0.5}])",
       "invalid prediction_data: missing field `volume`"},
      {list_error<PredictionMarketPoint>, "prediction_data", R"([[1,"m",0.5]])",
       "invalid prediction_data: invalid length 3, expected struct PredictionMarketPoint with 4 elements"},
      {list_error<PredictionMarketPoint>, "prediction_data", R"([{"a":1}, 1e16])",
       "invalid prediction_data: missing field `time`"},
      {list_error<PredictionMarketPoint>, "prediction_data", R"([1e16])",
       "invalid prediction_data: invalid type: floating point `1e+16`, expected struct PredictionMarketPoint"},
      // bands
      {bb_error, "bb", R"({"upper":null,"middle":[],"lower":[]})",
       "invalid bb: invalid type: null, expected a sequence"},
      {bb_error, "bb", R"({"upper":[],"middle":3,"lower":[]})",
       "invalid bb: invalid type: integer `3`, expected a sequence"},
      {bb_error, "bb", R"({"upper":[1,"x"],"middle":[],"lower":[]})",
       "invalid bb: invalid type: string \"x\", expected f64"},
      {bb_error, "bb", R"({"upper":[1,[2]],"middle":[],"lower":[]})",
       "invalid bb: invalid type: sequence, expected f64"},
      {bb_error, "bb", R"({"upper":[],"middle":[]})", "invalid bb: missing field `lower`"},
      {bb_error, "bb", R"({"lower":[true]})", "invalid bb: invalid type: boolean `true`, expected f64"},
      {bb_error, "bb", R"([[1],[2]])", "invalid bb: invalid length 2, expected struct BBResult with 3 elements"},
      {bb_error, "bb", R"([[1],[2],[3],[4]])", "invalid bb: invalid length 4, expected fewer elements in array"},
      {bb_error, "bb", R"(1.5)", "invalid bb: invalid type: floating point `1.5`, expected struct BBResult"},
      {bb_error, "bb", R"("bands")", "invalid bb: invalid type: string \"bands\", expected struct BBResult"},
  };
  // FundamentalPoint rejects a null data and expects 39 elements for a list-form data. FactorPoint
  // takes any number, up to the u64 maximum, as a date. For a list whose first element already
  // fails, the later 1e16 element is never reached.
  for (const auto& c : cases) {
    // Tags every failure with its input so a mismatch names the case.
    SCOPED_TRACE(c.input);
    // Worked: with "data" and "date" both bad, "data" wins because 'a' sorts before 't', and its
    // nested error is the one shown. With symbol 5 and date "d", the date error wins because
    // "date" sorts before "symbol". In a prediction record, "market_id" sorts before "time", so
    // its type error is reported first.
    EXPECT_EQ(c.read(c.input, c.argument), c.expected);
  }
}

TEST(CoreRecordsMessages, BadElementAfterGoodOnesFailsTheList) {
  // Two valid bars come before an element whose time is a string, and the whole list fails with
  // that element's message.
  std::string list = "[" + std::string(kBar) + "," + std::string(kBar) + ",{\"time\":\"9\"}]";
  EXPECT_EQ(list_error<Bar>(list, "prices"), "invalid prices: invalid type: string \"9\", expected f64");
}

TEST(CoreRecordsBars, ObjectAndArrayFormsReadTheSameBar) {
  // Key order does not matter, unknown keys such as symbol and a nested date are ignored, and the
  // positional form [time, open, high, low, close, volume] gives the same bar.
  auto bars = read_ok<Bar>(
      R"([{"volume":6,"close":5.5,"low":4,"high":3,"open":-2,"time":1, "symbol":"X", "date":{"nested":[1]}},
          [1,-2,3,4,5.5,6]])",
      "prices");
  ASSERT_EQ(bars.size(), 2u);
  for (const auto& b : bars) {
    EXPECT_EQ(b.time, 1.0);
    EXPECT_EQ(b.open, -2.0);
    EXPECT_EQ(b.high, 3.0);
    EXPECT_EQ(b.low, 4.0);  // prices are not checked against each other
    EXPECT_EQ(b.close, 5.5);
    EXPECT_EQ(b.volume, 6.0);
  }
}

TEST(CoreRecordsBars, MarketDataBarOptionalTimestampAndVolume) {
  // For MarketDataBar, a "time" key does not fill timestamp: the first element has none. Only the
  // "timestamp" key or the first array position fills it, and volume may be null or a number in
  // both forms.
  auto bars = read_ok<MarketDataBar>(
      R"([{"time":1,"open":2,"high":3,"low":1,"close":2,"volume":null},
          [null,2,3,1,2,null],
          [7,2,3,1,2,8],
          {"timestamp":7,"open":2,"high":3,"low":1,"close":2,"volume":8}])",
      "market_data");
  ASSERT_EQ(bars.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(bars[i].timestamp.has_value());
    EXPECT_FALSE(bars[i].volume.has_value());
  }
  for (int i = 2; i < 4; ++i) {
    EXPECT_EQ(bars[i].timestamp, 7.0);
    EXPECT_EQ(bars[i].volume, 8.0);
    EXPECT_EQ(bars[i].close, 2.0);
  }
}

TEST(CoreRecordsBars, EmptyListGivesNoRecords) {
  // An empty list is a success with no records, not an error.
  EXPECT_TRUE(read_ok<Bar>("[]").empty());
  EXPECT_TRUE(read_ok<FundamentalPoint>("[]").empty());
}

// Every figure of a report, by key and by position; written out here rather
// than taken from the reader's table, so a wrong key or member shows.
using D = FundamentalPointData;
// The order matches the figures' positional form, since the test below feeds values in this order
// to both the keyed and the list form.
const std::pair<std::string_view, std::optional<double> D::*> kFigures[] = {
    {"revenue", &D::revenue},
    {"cost_of_revenue", &D::cost_of_revenue},
    {"gross_profit", &D::gross_profit},
    {"net_income", &D::net_income},
    {"eps", &D::eps},
    {"total_assets", &D::total_assets},
    {"current_assets", &D::current_assets},
    {"current_liabilities", &D::current_liabilities},
    {"total_liabilities", &D::total_liabilities},
    {"total_debt", &D::total_debt},
    {"shareholders_equity", &D::shareholders_equity},
    {"retained_earnings", &D::retained_earnings},
    {"operating_income", &D::operating_income},
    {"cost_and_expenses", &D::cost_and_expenses},
    {"research_and_development_expenses", &D::research_and_development_expenses},
    {"operating_cash_flow", &D::operating_cash_flow},
    {"capital_expenditure", &D::capital_expenditure},
    {"interest_expense", &D::interest_expense},
    {"shares_outstanding", &D::shares_outstanding},
    {"common_stock", &D::common_stock},
    {"market_cap", &D::market_cap},
    {"enterprise_value", &D::enterprise_value},
    {"ebitda", &D::ebitda},
    {"dividends_per_share", &D::dividends_per_share},
    {"dividends_paid", &D::dividends_paid},
    {"share_repurchases", &D::share_repurchases},
    {"cash_and_equivalents", &D::cash_and_equivalents},
    {"property_plant_equipment", &D::property_plant_equipment},
    {"analyst_target_price", &D::analyst_target_price},
    {"rating", &D::rating},
    {"asset_turnover", &D::asset_turnover},
    {"dcf", &D::dcf},
    {"ffo_per_share", &D::ffo_per_share},
    {"affo_per_share", &D::affo_per_share},
    {"payout_ratio_ffo", &D::payout_ratio_ffo},
    {"forward_annual_dividend_rate", &D::forward_annual_dividend_rate},
    {"dividend_yield", &D::dividend_yield},
    {"dividend_growth_3y", &D::dividend_growth_3y},
    {"dividend_growth_5y", &D::dividend_growth_5y},
};

// Puts a data text in the fifth field of one report inside a one-element list; filing_date has a
// fraction to show that dates are read as doubles.
std::string report(std::string_view data) {
  return R"([{"symbol":"ACME","date":1700000000,"filing_date":1700500000.5,"period":"Q3","data":)" +
         std::string(data) + "}]";
}

TEST(CoreRecordsFundamentals, EveryFigureByKeyAndByPosition) {
  // Keeps the table in step with the 39 elements the reader's list form of the figures expects.
  static_assert(std::size(kFigures) == 39);
  std::string by_key = "{", by_position = "[";
  for (std::size_t i = 0; i < std::size(kFigures); ++i) {
    const char* sep = i ? "," : "";
    // integers for the even positions: any number representation is read
    std::string value = i % 2 ? std::to_string(i) + ".25" : std::to_string(i);
    // Worked: i = 4 adds "eps":4 and i = 5 adds "total_assets":5.25, with the same values going to
    // the list form in the same order.
    by_key += sep + ("\"" + std::string(kFigures[i].first) + "\":") + value;
    by_position += sep + value;
  }
  by_key += "}";
  by_position += "]";
  // Both the keyed and the positional data must yield the same symbol, dates, period and figures.
  for (const auto& data : {by_key, by_position}) {
    SCOPED_TRACE(data);
    auto points = read_ok<FundamentalPoint>(report(data), "fundamentals");
    ASSERT_EQ(points.size(), 1u);
    const auto& p = points[0];
    EXPECT_EQ(p.symbol, "ACME");
    EXPECT_EQ(p.date, 1700000000.0);
    EXPECT_EQ(p.filing_date, 1700500000.5);
    EXPECT_EQ(p.period, "Q3");
    for (std::size_t i = 0; i < std::size(kFigures); ++i) {
      // Reads the member through the table's pointer to member, so each key is checked against its
      // own field.
      const auto& figure = p.data.*(kFigures[i].second);
      ASSERT_TRUE(figure.has_value()) << kFigures[i].first;
      EXPECT_EQ(*figure, i % 2 ? static_cast<double>(i) + 0.25 : static_cast<double>(i)) << kFigures[i].first;
    }
  }
}

// Every figure is optional. An empty object, 39 nulls, an explicit null, and keys differing in
// case, by a trailing space or in camelCase all leave every figure empty. Values under unknown
// keys, even "netIncome":"x", are never type-checked.
TEST(CoreRecordsFundamentals, NoFigureAbsentNullOrMisspelled) {
  // Builds a 39-element list of nulls, one per figure.
  std::string nulls = "[null";
  for (int i = 1; i < 39; ++i) nulls += ",null";
  nulls += "]";
  const std::string datas[] = {
      "{}",
      nulls,
      R"({"revenue":null,"Revenue":1,"eps ":2,"grossProfit":3,"netIncome":"x","extra":{"a":[true]}})",
  };
  for (const auto& data : datas) {
    SCOPED_TRACE(data);
    // Uses the default argument, since no message is checked here.
    auto points = read_ok<FundamentalPoint>(report(data));
    ASSERT_EQ(points.size(), 1u);
    for (const auto& [key, member] : kFigures) EXPECT_FALSE((points[0].data.*member).has_value()) << key;
  }
  // A report as a five-element list with its figures as a list of 39.
  auto points = read_ok<FundamentalPoint>("[[\"B\",1,2,\"FY\"," + nulls + "]]");
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].symbol, "B");
  EXPECT_EQ(points[0].period, "FY");
  // Dropping the closing bracket and appending ",null]" makes 40 entries, one more than the
  // figures allow.
  EXPECT_EQ(list_error<FundamentalPoint>(report(nulls.substr(0, nulls.size() - 1) + ",null]"), "fundamentals"),
            "invalid fundamentals: invalid length 40, expected fewer elements in array");
}

// A null factor value or band element reads as NaN instead of failing, unlike the number fields of
// Bar, where null is an error.
TEST(CoreRecordsPoints, NullFactorValueAndNullBandElementReadAsNaN) {
  auto factors = read_ok<FactorPoint>(
      R"([{"date":1,"symbol":"A","value":null}, ["B",2,null], {"symbol":"C","date":3,"value":-0.5,"rank":1}])",
      "factors");
  ASSERT_EQ(factors.size(), 3u);
  EXPECT_TRUE(std::isnan(factors[0].value));
  EXPECT_TRUE(std::isnan(factors[1].value));
  EXPECT_EQ(factors[1].symbol, "B");
  EXPECT_EQ(factors[2].value, -0.5);
  EXPECT_EQ(factors[2].date, 3.0);

  // Both forms of BBResult, the keyed one with an extra "width" key that is ignored, must give
  // three elements per band with NaN in the first slot.
  for (const auto* input : {R"({"upper":[null,3,4.5],"middle":[null,2,3],"lower":[null,1,1.5],"width":[0]})",
                            R"([[null,3,4.5],[null,2,3],[null,1,1.5]])"}) {
    SCOPED_TRACE(input);
    auto bb = records::parse_arg<BBResult>(parse(input), "bb");
    ASSERT_TRUE(bb.has_value()) << bb.error();
    ASSERT_EQ(bb->upper.size(), 3u);
    ASSERT_EQ(bb->middle.size(), 3u);
    ASSERT_EQ(bb->lower.size(), 3u);
    EXPECT_TRUE(std::isnan(bb->upper[0]) && std::isnan(bb->middle[0]) && std::isnan(bb->lower[0]));
    EXPECT_EQ(bb->upper[2], 4.5);
    EXPECT_EQ(bb->middle[1], 2.0);
    EXPECT_EQ(bb->lower[2], 1.5);
  }
  // Bands of different lengths, the empty one included, pass the reader.
  auto bb = records::parse_arg<BBResult>(parse(R"({"upper":[1],"middle":[],"lower":[1,2]})"), "bb");
  ASSERT_TRUE(bb.has_value());
  EXPECT_TRUE(bb->middle.empty());
  EXPECT_EQ(bb->lower.size(), 2u);
}

TEST(CoreRecordsPoints, FieldsReadByKeyAndPosition) {
  // Each record reads the same from keys in any order, with extra keys such as surprise, unit or
  // rank ignored, as from an array in declaration order; for earnings that order is date, symbol,
  // eps_actual, eps_estimated.
  auto earnings = read_ok<EarningsReportPoint>(
      R"([{"eps_estimated":1.5,"symbol":"E","eps_actual":2,"date":10,"surprise":"big"}, [10,"E",2,1.5]])");
  ASSERT_EQ(earnings.size(), 2u);
  for (const auto& e : earnings) {
    EXPECT_EQ(e.date, 10.0);
    EXPECT_EQ(e.symbol, "E");
    EXPECT_EQ(e.eps_actual, 2.0);
    EXPECT_EQ(e.eps_estimated, 1.5);
  }
  // On-chain array order is time, metric, value.
  auto chain = read_ok<OnChainDataPoint>(R"([{"value":3,"metric":"nvt","time":5,"unit":"usd"}, [5,"nvt",3]])");
  ASSERT_EQ(chain.size(), 2u);
  for (const auto& c : chain) {
    EXPECT_EQ(c.time, 5.0);
    EXPECT_EQ(c.metric, "nvt");
    EXPECT_EQ(c.value, 3.0);
  }
  // Negative times are accepted; prediction market array order is time, market_id, price, volume.
  auto markets = read_ok<PredictionMarketPoint>(
      R"([{"volume":100,"time":-1,"price":0.25,"market_id":"m-1"}, [-1,"m-1",0.25,100]])");
  ASSERT_EQ(markets.size(), 2u);
  for (const auto& m : markets) {
    EXPECT_EQ(m.time, -1.0);
    EXPECT_EQ(m.market_id, "m-1");
    EXPECT_EQ(m.price, 0.25);
    EXPECT_EQ(m.volume, 100.0);
  }
}

}  // namespace
