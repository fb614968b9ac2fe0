// The input records that reach the module as lists of dicts (bars, reports,
// factor, earnings, on-chain and prediction-market points) or as one value
// (a set of bands), and their one reader.
//
// Each record type declares its fields once:
//     static constexpr auto spec() {
//       return records::record<R>("Bar", records::number("time", &R::time), ...);
//     }
// in declaration order, which is also the order of the array form and of the
// missing-field check. Reading is lenient where configuration reading is
// strict: unknown keys are skipped unread.
//
// Interface: the binding hands over the converted list as a
// std::vector<json::Value> (one value per element) and the argument's Python
// name; parse_records consumes the values and returns the records in list
// order, or the whole message "invalid <argument>: <reader message>" of the
// first bad element, ready for a ValueError. parse_arg does the same for an
// argument that is one record (the bands).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/config.hpp"
#include "core/json.hpp"

namespace velmoric::records {

enum class Kind : std::uint8_t {
  Number,          // any JSON number, as the nearest double
  OptionalNumber,  // null is absent
  NumberOrNaN,     // null reads as NaN (values the module itself writes as null)
  Text,            // a JSON string
  Record,          // a nested record, read by its own table
  Band,            // an array of numbers; a null element reads as NaN
};

template <class R, class T, Kind K>
struct Field {
  using Type = T;
  static constexpr Kind kind = K;
  static constexpr bool required = K != Kind::OptionalNumber;
  std::string_view key;
  T R::* member;
};

template <class R>
constexpr Field<R, double, Kind::Number> number(std::string_view key, double R::* m) { return {key, m}; }
template <class R>
constexpr Field<R, std::optional<double>, Kind::OptionalNumber> optional_number(std::string_view key,
                                                                                std::optional<double> R::* m) {
  return {key, m};
}
template <class R>
constexpr Field<R, double, Kind::NumberOrNaN> number_or_nan(std::string_view key, double R::* m) { return {key, m}; }
template <class R>
constexpr Field<R, std::string, Kind::Text> text(std::string_view key, std::string R::* m) { return {key, m}; }
template <class R, class S>
constexpr Field<R, S, Kind::Record> nested(std::string_view key, S R::* m) { return {key, m}; }
template <class R>
constexpr Field<R, std::vector<double>, Kind::Band> band(std::string_view key, std::vector<double> R::* m) {
  return {key, m};
}

template <class R, class... Fs>
struct RecordSpec {
  std::string_view name;  // message name, "struct <name>"
  std::tuple<Fs...> fields;
  static constexpr std::size_t size = sizeof...(Fs);
};

template <class R, class... Fs>
constexpr RecordSpec<R, Fs...> record(std::string_view name, Fs... fs) {
  return RecordSpec<R, Fs...>{name, std::tuple<Fs...>{fs...}};
}

// ---- the records -------------------------------------------------------------

struct Bar {
  double time = 0, open = 0, high = 0, low = 0, close = 0, volume = 0;
  static constexpr auto spec() {
    return record<Bar>("Bar", number("time", &Bar::time), number("open", &Bar::open), number("high", &Bar::high),
                       number("low", &Bar::low), number("close", &Bar::close), number("volume", &Bar::volume));
  }
};

// The trend classifier's bar; its messages call it Bar as well.
struct MarketDataBar {
  std::optional<double> timestamp;
  double open = 0, high = 0, low = 0, close = 0;
  std::optional<double> volume;
  static constexpr auto spec() {
    using M = MarketDataBar;
    return record<M>("Bar", optional_number("timestamp", &M::timestamp), number("open", &M::open),
                     number("high", &M::high), number("low", &M::low), number("close", &M::close),
                     optional_number("volume", &M::volume));
  }
};

struct FundamentalPointData {
  std::optional<double> revenue, cost_of_revenue, gross_profit, net_income, eps, total_assets, current_assets,
      current_liabilities, total_liabilities, total_debt, shareholders_equity, retained_earnings, operating_income,
      cost_and_expenses, research_and_development_expenses, operating_cash_flow, capital_expenditure,
      interest_expense, shares_outstanding, common_stock, market_cap, enterprise_value, ebitda, dividends_per_share,
      dividends_paid, share_repurchases, cash_and_equivalents, property_plant_equipment, analyst_target_price,
      rating, asset_turnover, dcf, ffo_per_share, affo_per_share, payout_ratio_ffo, forward_annual_dividend_rate,
      dividend_yield, dividend_growth_3y, dividend_growth_5y;

  static constexpr auto spec() {
    using D = FundamentalPointData;
    return record<D>(
        "FundamentalPointData", optional_number("revenue", &D::revenue),
        optional_number("cost_of_revenue", &D::cost_of_revenue), optional_number("gross_profit", &D::gross_profit),
        optional_number("net_income", &D::net_income), optional_number("eps", &D::eps),
        optional_number("total_assets", &D::total_assets), optional_number("current_assets", &D::current_assets),
        optional_number("current_liabilities", &D::current_liabilities),
        optional_number("total_liabilities", &D::total_liabilities), optional_number("total_debt", &D::total_debt),
        optional_number("shareholders_equity", &D::shareholders_equity),
        optional_number("retained_earnings", &D::retained_earnings),
        optional_number("operating_income", &D::operating_income),
        optional_number("cost_and_expenses", &D::cost_and_expenses),
        optional_number("research_and_development_expenses", &D::research_and_development_expenses),
        optional_number("operating_cash_flow", &D::operating_cash_flow),
        optional_number("capital_expenditure", &D::capital_expenditure),
        optional_number("interest_expense", &D::interest_expense),
        optional_number("shares_outstanding", &D::shares_outstanding),
        optional_number("common_stock", &D::common_stock), optional_number("market_cap", &D::market_cap),
        optional_number("enterprise_value", &D::enterprise_value), optional_number("ebitda", &D::ebitda),
        optional_number("dividends_per_share", &D::dividends_per_share),
        optional_number("dividends_paid", &D::dividends_paid),
        optional_number("share_repurchases", &D::share_repurchases),
        optional_number("cash_and_equivalents", &D::cash_and_equivalents),
        optional_number("property_plant_equipment", &D::property_plant_equipment),
        optional_number("analyst_target_price", &D::analyst_target_price), optional_number("rating", &D::rating),
        optional_number("asset_turnover", &D::asset_turnover), optional_number("dcf", &D::dcf),
        optional_number("ffo_per_share", &D::ffo_per_share), optional_number("affo_per_share", &D::affo_per_share),
        optional_number("payout_ratio_ffo", &D::payout_ratio_ffo),
        optional_number("forward_annual_dividend_rate", &D::forward_annual_dividend_rate),
        optional_number("dividend_yield", &D::dividend_yield),
        optional_number("dividend_growth_3y", &D::dividend_growth_3y),
        optional_number("dividend_growth_5y", &D::dividend_growth_5y));
  }
};

struct FundamentalPoint {
  std::string symbol;
  double date = 0, filing_date = 0;
  std::string period;
  FundamentalPointData data;
  static constexpr auto spec() {
    using P = FundamentalPoint;
    return record<P>("FundamentalPoint", text("symbol", &P::symbol), number("date", &P::date),
                     number("filing_date", &P::filing_date), text("period", &P::period), nested("data", &P::data));
  }
};

// Factor results come back as input; a value written as null reads as NaN.
struct FactorPoint {
  std::string symbol;
  double date = 0, value = 0;
  static constexpr auto spec() {
    using P = FactorPoint;
    return record<P>("FactorPoint", text("symbol", &P::symbol), number("date", &P::date),
                     number_or_nan("value", &P::value));
  }
};

struct EarningsReportPoint {
  double date = 0;
  std::string symbol;
  double eps_actual = 0, eps_estimated = 0;
  static constexpr auto spec() {
    using P = EarningsReportPoint;
    return record<P>("EarningsReportPoint", number("date", &P::date), text("symbol", &P::symbol),
                     number("eps_actual", &P::eps_actual), number("eps_estimated", &P::eps_estimated));
  }
};

struct OnChainDataPoint {
  double time = 0;
  std::string metric;
  double value = 0;
  static constexpr auto spec() {
    using P = OnChainDataPoint;
    return record<P>("OnChainDataPoint", number("time", &P::time), text("metric", &P::metric),
                     number("value", &P::value));
  }
};

struct PredictionMarketPoint {
  double time = 0;
  std::string market_id;
  double price = 0, volume = 0;
  static constexpr auto spec() {
    using P = PredictionMarketPoint;
    return record<P>("PredictionMarketPoint", number("time", &P::time), text("market_id", &P::market_id),
                     number("price", &P::price), number("volume", &P::volume));
  }
};

// Bollinger bands given back as input. The indicator library has its own
// record of the same three series; the binding moves these into it.
struct BBResult {
  std::vector<double> upper, middle, lower;
  static constexpr auto spec() {
    return record<BBResult>("BBResult", band("upper", &BBResult::upper), band("middle", &BBResult::middle),
                            band("lower", &BBResult::lower));
  }
};

// ---- the reader --------------------------------------------------------------

namespace detail {

// A field's error message, or nothing when the value was read.
using FieldError = std::optional<std::string>;

using config::detail::invalid_length_long;
using config::detail::invalid_length_short;
using config::detail::invalid_record_type;
using config::detail::invalid_type;
std::string missing_field(std::string_view key);
std::string with_argument(std::string_view argument, std::string_view message);

FieldError read_number(double& out, const json::Value& v);
FieldError read_number_or_nan(double& out, const json::Value& v);
FieldError read_optional_number(std::optional<double>& out, const json::Value& v);
FieldError read_text(std::string& out, json::Value& v);
FieldError read_band(std::vector<double>& out, const json::Value& v);

// The field indices ordered by key bytes, so that an object (whose entries
// come in that order) is matched in one merge pass.
template <class R>
constexpr auto sorted_field_order() {
  constexpr auto spec = R::spec();
  constexpr std::size_t n = spec.size;
  std::array<std::string_view, n> keys{};
  std::size_t k = 0;
  std::apply([&](const auto&... f) { ((keys[k++] = f.key), ...); }, spec.fields);
  std::array<std::size_t, n> order{};
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  for (std::size_t i = 1; i < n; ++i)
    for (std::size_t j = i; j > 0 && keys[order[j]] < keys[order[j - 1]]; --j) std::swap(order[j], order[j - 1]);
  return std::pair{keys, order};
}

template <class R>
std::expected<R, std::string> read_record(json::Value&& v);

template <class R, std::size_t I>
FieldError read_field(R& out, json::Value& v) {
  constexpr auto f = std::get<I>(R::spec().fields);
  using F = std::remove_const_t<decltype(f)>;
  auto& m = out.*(f.member);
  if constexpr (F::kind == Kind::Number) return read_number(m, v);
  else if constexpr (F::kind == Kind::NumberOrNaN) return read_number_or_nan(m, v);
  else if constexpr (F::kind == Kind::OptionalNumber) return read_optional_number(m, v);
  else if constexpr (F::kind == Kind::Text) return read_text(m, v);
  else if constexpr (F::kind == Kind::Band) return read_band(m, v);
  else {
    auto r = read_record<typename F::Type>(std::move(v));
    if (!r) return std::move(r.error());
    m = std::move(*r);
    return std::nullopt;
  }
}

template <class R>
struct Table {
  using Reader = FieldError (*)(R&, json::Value&);
  static constexpr auto spec = R::spec();
  static constexpr std::size_t size = spec.size;
  static constexpr auto keys_and_order = sorted_field_order<R>();
  static constexpr auto& keys = keys_and_order.first;
  static constexpr auto& by_key = keys_and_order.second;
  static constexpr std::array<bool, size> required = std::apply(
      [](const auto&... f) { return std::array<bool, size>{std::remove_cvref_t<decltype(f)>::required...}; },
      spec.fields);
  static constexpr std::array<Reader, size> readers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Reader, size>{&read_field<R, I>...};
  }(std::make_index_sequence<size>{});
};

template <class R>
std::expected<R, std::string> read_record(json::Value&& v) {
  using T = Table<R>;
  R out{};
  if (v.is_object()) {
    std::array<bool, T::size> seen{};
    std::size_t j = 0;  // position in key order
    for (auto& [key, value] : v.as_object()) {
      while (j < T::size && T::keys[T::by_key[j]] < key) ++j;
      if (j == T::size) break;
      const std::size_t i = T::by_key[j];
      if (T::keys[i] != key) continue;  // unknown keys are skipped unread
      if (auto err = T::readers[i](out, value)) return std::unexpected(std::move(*err));
      seen[i] = true;
      ++j;
    }
    for (std::size_t i = 0; i < T::size; ++i)
      if (T::required[i] && !seen[i]) return std::unexpected(missing_field(T::keys[i]));
    return out;
  }
  if (v.is_array()) {
    auto& a = v.as_array();
    for (std::size_t i = 0; i < T::size; ++i) {
      if (i >= a.size()) return std::unexpected(invalid_length_short(a.size(), T::spec.name, T::size));
      if (auto err = T::readers[i](out, a[i])) return std::unexpected(std::move(*err));
    }
    if (a.size() > T::size) return std::unexpected(invalid_length_long(a.size()));
    return out;
  }
  return std::unexpected(invalid_record_type(v, T::spec.name));
}

}  // namespace detail

// One record from one value; the error is the reader message alone.
template <class R>
std::expected<R, std::string> read_record(json::Value value) {
  return detail::read_record<R>(std::move(value));
}

inline std::expected<FundamentalPointData, std::string> read_fundamental_point_data(json::Value value) {
  return read_record<FundamentalPointData>(std::move(value));
}

// A list argument: every element or nothing.
template <class R>
std::expected<std::vector<R>, std::string> parse_records(std::vector<json::Value> values, std::string_view argument) {
  std::vector<R> out;
  out.reserve(4);
  for (auto& v : values) {
    auto r = detail::read_record<R>(std::move(v));
    if (!r) return std::unexpected(detail::with_argument(argument, r.error()));
    out.push_back(std::move(*r));
  }
  return out;
}

// An argument that is a single record.
template <class R>
std::expected<R, std::string> parse_arg(json::Value value, std::string_view argument) {
  auto r = detail::read_record<R>(std::move(value));
  if (!r) return std::unexpected(detail::with_argument(argument, r.error()));
  return r;
}

}  // namespace velmoric::records
