// The road every factor function takes: its lists and optional period from
// the arguments, the records read and checked, the computation, the points
// back to Python.
//
// A factor declares its argument shape, one of the nine below, by the record
// type of each list argument (in parameter order) and the kind of its period;
// the argument names come from its row of the function table. A body is then
//
//     VM_BODY(dividend_yield) {
//       return factor_call<ReportsAndBars>(a, &factors::value::dividend_yield);
//     }
//
// where the computation takes the record vectors, then (for a shape with a
// period) the period as std::optional (None or omitted: empty; the factor
// applies its default), and returns the points. A factor that looks at one
// report at a time is a row of a rule table and needs no body of its own:
// bind_rule_rows registers every row of a table under its id.
//
// The order of one call: each list converted (a conversion failure anywhere
// in it is raised with the note of its parameter), the period converted
// (note "period"/"periods"), then the first reader failure of the lists in
// parameter order ("invalid <argument>: ..."), then "<argument> must not be
// empty" for the first empty list; only then does anything reach Python.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bindings/python/body.hpp"
#include "bindings/python/frame.hpp"
#include "bindings/python/record_intake.hpp"
#include "core/records.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::py {

enum class PeriodKind : unsigned char {
  None,     // no period argument
  Integer,  // a whole number 0..4294967295
  Number,   // anything Python converts to a float
};

template <PeriodKind P, class... Records>
struct FactorShape {
  static constexpr PeriodKind period_kind = P;
  static constexpr std::size_t lists = sizeof...(Records);
  using Period = std::conditional_t<P == PeriodKind::Integer, std::uint32_t, double>;
  using Vectors = std::tuple<std::vector<Records>...>;
};

// The nine argument shapes.
using Reports = FactorShape<PeriodKind::None, records::FundamentalPoint>;
using ReportsAndBars = FactorShape<PeriodKind::None, records::FundamentalPoint, records::Bar>;
using ReportsAndPeriods = FactorShape<PeriodKind::Integer, records::FundamentalPoint>;  // `periods`
using ReportsAndPeriod = FactorShape<PeriodKind::Integer, records::FundamentalPoint>;   // `period`
using OnChain = FactorShape<PeriodKind::None, records::OnChainDataPoint>;
using OnChainAndPeriod = FactorShape<PeriodKind::Number, records::OnChainDataPoint>;
using Markets = FactorShape<PeriodKind::None, records::PredictionMarketPoint>;
using MarketsAndPeriod = FactorShape<PeriodKind::Integer, records::PredictionMarketPoint>;
using Earnings = FactorShape<PeriodKind::None, records::EarningsReportPoint>;

// The points of one call as Python sees them: a list of dicts with the keys
// "date", "symbol", "value" (a non-finite date or value is None), or an empty
// float64 array when there is no point.
PyResult factor_points_to_py(const std::vector<records::FactorPoint>& points);

// Writes points one by one straight into their dicts. Where a point's symbol
// or date is the very str or float a record was read from, that object is
// handed back rather than a new equal one.
class PointWriter {
 public:
  PointWriter();
  Result<void> add(std::string_view symbol, double date, double value, PyObject* symbol_source = nullptr,
                   PyObject* date_source = nullptr);
  // The list, or the empty float64 array when no point was added.
  PyResult finish();

 private:
  Ref list_, k_date_, k_symbol_, k_value_, symbol_;
  std::string symbol_text_;
  bool have_symbol_ = false;
};

namespace factor_detail {

template <class Shape>
Result<std::optional<typename Shape::Period>> read_period(const Args& a) {
  using P = std::optional<typename Shape::Period>;
  if constexpr (Shape::period_kind == PeriodKind::None) {
    return P{};
  } else {
    PyObject* o = a.opt(Shape::lists);
    if constexpr (Shape::period_kind == PeriodKind::Integer) return extract_optional_u32(o, a.name(Shape::lists));
    else return extract_optional_number(o, a.name(Shape::lists));
  }
}

// After every list and the period are converted: the held-back reader
// failures, then the emptiness checks, each in parameter order.
template <std::size_t N>
Result<void> check_lists(const Args& a, std::array<ListRead, N>& reads) {
  for (auto& r : reads)
    if (r.error) return std::unexpected(Error::value_error(*r.error));
  for (std::size_t i = 0; i < N; ++i)
    if (reads[i].count == 0) return std::unexpected(Error::value_error(std::string(a.name(i)) + " must not be empty"));
  return {};
}

template <class Shape, std::size_t... I, class F>
PyResult call(const Args& a, F&& compute, std::index_sequence<I...>) {
  typename Shape::Vectors lists;
  std::array<ListRead, Shape::lists> reads{};
  bool converted = true;
  std::optional<Error> failure;
  // Each list in parameter order; the first conversion failure ends the call.
  (
      [&] {
        if (!converted) return;
        using R = typename std::tuple_element_t<I, typename Shape::Vectors>::value_type;
        auto& v = std::get<I>(lists);
        // A long list fills its vector without regrowing it.
        if (PyList_Check(a.raw(I))) v.reserve(static_cast<std::size_t>(PyList_Size(a.raw(I))));
        auto r = read_record_list<R>(a.raw(I), a.name(I), [&](R& rec) { v.push_back(std::move(rec)); });
        if (!r) {
          converted = false;
          failure = std::move(r.error());
        } else {
          reads[I] = std::move(*r);
        }
      }(),
      ...);
  if (failure) return std::unexpected(std::move(*failure));
  VM_TRY(period, read_period<Shape>(a));
  VM_CHECK(check_lists(a, reads));
  std::vector<records::FactorPoint> points;
  if constexpr (Shape::period_kind == PeriodKind::None) points = compute(std::move(std::get<I>(lists))...);
  else points = compute(std::move(std::get<I>(lists))..., period);
  return factor_points_to_py(points);
}

}  // namespace factor_detail

// The whole road of a factor function of the given shape.
template <class Shape, class F>
PyResult factor_call(const Args& a, F&& compute) {
  return factor_detail::call<Shape>(a, std::forward<F>(compute), std::make_index_sequence<Shape::lists>{});
}

// A per-report rule over `fundamentals`: each report is judged as soon as it
// is read and its point written at once, so no vector of reports or points
// is ever built.
template <class Rule>
PyResult rule_call(const Args& a, const Rule& rule) {
  using records::FundamentalPoint;
  constexpr std::size_t symbol = field_index<FundamentalPoint>("symbol");
  const std::size_t date = rule.date == factors::DateSource::Filing ? field_index<FundamentalPoint>("filing_date")
                                                                    : field_index<FundamentalPoint>("date");
  PointWriter writer;
  std::optional<Error> failure;
  auto sink = [&](const FundamentalPoint& r, const FieldSources<FundamentalPoint>& sources) {
    auto v = rule.value_of(r);
    if (!v || failure) return;
    auto added = writer.add(r.symbol, rule.date_of(r), *v, sources[symbol], sources[date]);
    if (!added) failure = std::move(added.error());
  };
  VM_TRY(read, read_record_list<FundamentalPoint>(a.raw(0), a.name(0), sink));
  if (failure) return std::unexpected(std::move(*failure));
  std::array<ListRead, 1> reads{std::move(read)};
  VM_CHECK(factor_detail::check_lists(a, reads));
  return writer.finish();
}

namespace factor_detail {
template <const auto& Table, std::size_t I>
PyResult rule_body(const Args& a) {
  return rule_call(a, std::get<I>(Table));
}
}  // namespace factor_detail

// Registers one body per row of a rule table, under the row's id.
template <const auto& Table>
bool bind_rule_rows() {
  constexpr std::size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(Table)>>;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (BodyRegistrar(std::get<I>(Table).id, &factor_detail::rule_body<Table, I>), ...);
  }(std::make_index_sequence<n>{});
  return true;
}

}  // namespace velmoric::py
