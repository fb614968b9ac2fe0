// The criteria of the report screens, told as data: a figure of the report,
// a comparison and a bound.
//
//   report_criterion<Context, above(return_on_equity, 0.15)>("return on equity")
//
// A figure is an expression of the factor library's per-report rules
// (factors/utils/rules.hpp), so that its required fields, the fields that
// count as 0 when absent and the guards on its divisors are written the way
// the factors write them, and a figure that is a factor's is taken from the
// factor's own row (`factor_figure`). A figure that cannot be formed fails
// its test, and so does a NaN one. A bound is a number, or a member of the
// call's context (the resolved configuration, or what a screen prepared from
// it once per call).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "core/config.hpp"
#include "core/records.hpp"
#include "factors/utils/rules.hpp"
#include "strategies/fundamentals/screen.hpp"

namespace velmoric::strategies::fundamentals {

namespace rule = factors::rule;
using records::FundamentalPoint;
using records::FundamentalPointData;

// The figure of the factor `Id` of a factor table, as that factor forms it.
template <const auto& Table, config::RecordName Id>
inline constexpr auto factor_figure = std::get<factors::row_index(Table, Id.view())>(Table).value;

// A bound given in millions of the report's currency.
constexpr double millions(double v) { return v * 1000000.0; }

namespace criteria {

template <class B, class C>
constexpr double bound_of(B b, const C& c) {
  if constexpr (std::is_arithmetic_v<B>) {
    return static_cast<double>(b);
  } else {
    const auto& v = c.*b;
    if constexpr (requires { *v; }) return static_cast<double>(*v);
    else return static_cast<double>(v);
  }
}

enum class Cmp { Above, Below, AtLeast };

template <rule::Expr E, Cmp K, class B>
struct Compare {
  E figure;
  B bound;
  template <class C>
  constexpr bool operator()(const FundamentalPointData& d, const C& c) const {
    const rule::Value v = figure.eval(d);
    if (!v) return false;
    const double b = bound_of(bound, c);
    if constexpr (K == Cmp::Above) return *v > b;
    else if constexpr (K == Cmp::Below) return *v < b;
    else return *v >= b;
  }
};

template <class A, class B>
struct All {
  A a;
  B b;
  template <class C>
  constexpr bool operator()(const FundamentalPointData& d, const C& c) const { return a(d, c) && b(d, c); }
};

template <class A, class B>
struct Any {
  A a;
  B b;
  template <class C>
  constexpr bool operator()(const FundamentalPointData& d, const C& c) const { return a(d, c) || b(d, c); }
};

}  // namespace criteria

// Strict unless named so.
template <rule::Expr E, class B>
constexpr criteria::Compare<E, criteria::Cmp::Above, B> above(E figure, B bound) { return {figure, bound}; }
template <rule::Expr E, class B>
constexpr criteria::Compare<E, criteria::Cmp::Below, B> below(E figure, B bound) { return {figure, bound}; }
template <rule::Expr E, class B>
constexpr criteria::Compare<E, criteria::Cmp::AtLeast, B> at_least(E figure, B bound) { return {figure, bound}; }

// Every one of the tests, or any one of them.
template <class A, class B>
constexpr criteria::All<A, B> all(A a, B b) { return {a, b}; }
template <class A, class B, class... More>
constexpr auto all(A a, B b, More... more) { return all(a, all(b, more...)); }
template <class A, class B>
constexpr criteria::Any<A, B> any(A a, B b) { return {a, b}; }

template <class Context, auto Test>
bool report_meets(const FundamentalPoint& r, const Context& c) { return Test(r.data, c); }

// One named criterion of a report checklist.
template <class Context, auto Test>
constexpr Criterion<FundamentalPoint, Context> report_criterion(std::string_view name) {
  return {name, &report_meets<Context, Test>};
}

// A part of a composite rule that is itself a checklist (S's criteria, at
// least S::min_met of them).
template <class S, class Context>
constexpr Criterion<FundamentalPoint, Context> checklist_part(std::string_view name) {
  return {name, &meets<S, FundamentalPoint, Context>};
}

// What every report screen shares: the report list and its configuration.
template <class C>
struct ReportScreen {
  using Record = FundamentalPoint;
  using Config = C;
  static constexpr std::string_view argument = "points";
};

// A checklist whose least count is its `minCriteriaMet`.
template <class C>
struct Checklist : ReportScreen<C> {
  static std::uint32_t min_met(const C& c) { return *c.min_criteria_met; }
};

// The least count and one bound given in millions, formed once per call.
struct CountAndBar {
  std::uint32_t need;
  double bar;
};

template <class C, std::optional<double> C::* Bar>
struct MillionsChecklist : ReportScreen<C> {
  static CountAndBar prepare(const C& c) { return {*c.min_criteria_met, millions(*(c.*Bar))}; }
  static std::uint32_t min_met(const CountAndBar& c) { return c.need; }
};

}  // namespace velmoric::strategies::fundamentals
