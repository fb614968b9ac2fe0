// Per-report factor rules: a factor that looks at one fundamental report at a
// time is one row, an id with an expression over the report's figures. The
// expression says everything the factor needs: which figures it requires
// (`fig`), which count as 0 when absent (`fig0`, `or0`), which divisors it
// guards (`positive`, `nonzero`) and the order of the arithmetic:
//
//     rule("price_to_book", fig(&D::market_cap) / positive(fig(&D::shareholders_equity)))
//
// An expression yields its number, or nothing when the report does not
// qualify: a required figure is absent or a guard fails. The number goes out
// as the arithmetic leaves it, finite or not. Rows are constexpr values; each
// one compiles into its own loop.
//
// A divisor that a criterion on the ratio must see above zero is marked as
// the ratio's base (`base(nonzero(fig(&D::shareholders_equity)))`). The factor
// guards it as written; a judged run of the row also tells which reports had
// a base of 0 or below (`JudgedPoint`).
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/records.hpp"

namespace velmoric::factors {

using records::FactorPoint;
using records::FundamentalPoint;
using records::FundamentalPointData;
using Points = std::vector<FactorPoint>;

namespace rule {

using D = FundamentalPointData;
using Figure = std::optional<double> D::*;
using Value = std::optional<double>;

template <class E>
concept Expr = requires(const E& e, const D& d) {
  { e.eval(d) } -> std::same_as<Value>;
};

// A figure the report must carry.
struct Fig {
  Figure m;
  constexpr Value eval(const D& d) const { return d.*m; }
};
// A figure that counts as 0 when absent.
struct Fig0 {
  Figure m;
  constexpr Value eval(const D& d) const { return (d.*m).value_or(0.0); }
};
struct Const {
  double v;
  constexpr Value eval(const D&) const { return v; }
};

// What an evaluation learns on its way of the bases it meets: the factors
// need nothing; a criterion on the ratio needs to know whether a base was 0
// or below (a NaN base is neither: the ratio is NaN and fails any test).
struct Unnoted {
  static constexpr void base(double) {}
};
struct BaseNote {
  bool low = false;
  constexpr void base(double x) { low = low || x <= 0.0; }
};

// Evaluates `e`, telling `note` of the bases it meets through arithmetic.
template <Expr E, class N>
constexpr Value eval_noting(const E& e, const D& d, N& note) {
  if constexpr (requires { e.eval(d, note); }) return e.eval(d, note);
  else return e.eval(d);
}

template <Expr A, Expr B, class Op>
struct Binary {
  A a;
  B b;
  constexpr Value eval(const D& d) const { return eval(d, Unnoted{}); }
  template <class N>
  constexpr Value eval(const D& d, N&& note) const {
    Value x = eval_noting(a, d, note);
    if (!x) return std::nullopt;
    Value y = eval_noting(b, d, note);
    if (!y) return std::nullopt;
    return Op{}(*x, *y);
  }
};

// The report qualifies only when the term is greater than zero.
template <Expr E>
struct Positive {
  E e;
  static constexpr bool admits(double x) { return x > 0.0; }
  constexpr Value eval(const D& d) const {
    Value x = e.eval(d);
    return x && admits(*x) ? x : std::nullopt;
  }
};
// The report qualifies only when the term is not zero (either sign).
template <Expr E>
struct NonZero {
  E e;
  static constexpr bool admits(double x) { return x != 0.0; }
  constexpr Value eval(const D& d) const {
    Value x = e.eval(d);
    return x && admits(*x) ? x : std::nullopt;
  }
};
// A guarded divisor (`Positive` or `NonZero`) that is the ratio's base: it
// qualifies as its guard says, and a note learns its sign.
template <class G>
struct Base {
  G guard;
  constexpr Value eval(const D& d) const { return eval(d, Unnoted{}); }
  template <class N>
  constexpr Value eval(const D& d, N&& note) const {
    Value x = eval_noting(guard.e, d, note);
    if (!x) return std::nullopt;
    note.base(*x);
    return G::admits(*x) ? x : std::nullopt;
  }
};
// The first term when it is there, else the second.
template <Expr A, Expr B>
struct First {
  A a;
  B b;
  constexpr Value eval(const D& d) const {
    Value x = a.eval(d);
    return x ? x : b.eval(d);
  }
};
// A term that counts as 0 when it cannot be formed.
template <Expr E>
struct Or0 {
  E e;
  constexpr Value eval(const D& d) const { return e.eval(d).value_or(0.0); }
};
template <Expr E>
struct Max0 {
  E e;
  constexpr Value eval(const D& d) const {
    Value x = e.eval(d);
    if (!x) return std::nullopt;
    return std::max(*x, 0.0);
  }
};
// A factor with no point for any report.
struct Never {
  constexpr Value eval(const D&) const { return std::nullopt; }
};
// A score that is no single formula.
struct Custom {
  Value (*fn)(const D&);
  constexpr Value eval(const D& d) const { return fn(d); }
};

constexpr Fig fig(Figure m) { return {m}; }
constexpr Fig0 fig0(Figure m) { return {m}; }
constexpr Const c(double v) { return {v}; }
template <Expr E> constexpr Positive<E> positive(E e) { return {e}; }
template <Expr E> constexpr NonZero<E> nonzero(E e) { return {e}; }
template <Expr E> constexpr Base<Positive<E>> base(Positive<E> g) { return {g}; }
template <Expr E> constexpr Base<NonZero<E>> base(NonZero<E> g) { return {g}; }
template <Expr A, Expr B> constexpr First<A, B> first(A a, B b) { return {a, b}; }
template <Expr E> constexpr Or0<E> or0(E e) { return {e}; }
template <Expr E> constexpr Max0<E> max0(E e) { return {e}; }
constexpr Never never() { return {}; }
constexpr Custom custom(Value (*fn)(const D&)) { return {fn}; }

template <Expr A, Expr B> constexpr Binary<A, B, std::plus<>> operator+(A a, B b) { return {a, b}; }
template <Expr A, Expr B> constexpr Binary<A, B, std::minus<>> operator-(A a, B b) { return {a, b}; }
template <Expr A, Expr B> constexpr Binary<A, B, std::multiplies<>> operator*(A a, B b) { return {a, b}; }
template <Expr A, Expr B> constexpr Binary<A, B, std::divides<>> operator/(A a, B b) { return {a, b}; }

}  // namespace rule

// A factor point as a criterion on the factor's ratio judges it: `sound` is
// false where the ratio's base was 0 or below. Such a report has a point even
// where the factor gives none (a base of 0), and then its value is NaN.
struct JudgedPoint {
  FactorPoint point;
  bool sound = true;
};
using JudgedPoints = std::vector<JudgedPoint>;

// How a factor's points are gathered: plainly, or judged.
template <class P>
struct Gather;
template <>
struct Gather<FactorPoint> {
  using Note = rule::Unnoted;
  static bool keeps(const rule::Value& v, const Note&) { return v.has_value(); }
  static FactorPoint point(const FundamentalPoint& r, double date, const rule::Value& v, const Note&) {
    return {r.symbol, date, *v};
  }
};
template <>
struct Gather<JudgedPoint> {
  using Note = rule::BaseNote;
  static bool keeps(const rule::Value& v, const Note& note) { return v || note.low; }
  static JudgedPoint point(const FundamentalPoint& r, double date, const rule::Value& v, const Note& note) {
    return {{r.symbol, date, v.value_or(std::numeric_limits<double>::quiet_NaN())}, !note.low};
  }
};

// Which date of the report a point carries.
enum class DateSource : unsigned char { Filing, Report };

template <rule::Expr E>
struct Rule {
  std::string_view id;
  E value;
  DateSource date = DateSource::Filing;

  // The report's value, or nothing when it does not qualify.
  rule::Value value_of(const FundamentalPoint& r) const { return value.eval(r.data); }
  double date_of(const FundamentalPoint& r) const { return date == DateSource::Filing ? r.filing_date : r.date; }
  // One point per qualifying report, in input order (judged: see JudgedPoint).
  template <class P = FactorPoint>
  std::vector<P> run(std::vector<FundamentalPoint> reports) const {
    std::vector<P> out;
    out.reserve(reports.size());
    for (const auto& r : reports) {
      typename Gather<P>::Note note;
      const rule::Value v = rule::eval_noting(value, r.data, note);
      if (Gather<P>::keeps(v, note)) out.push_back(Gather<P>::point(r, date_of(r), v, note));
    }
    return out;
  }
};

template <rule::Expr E>
constexpr Rule<E> ratio(std::string_view id, E value, DateSource date = DateSource::Filing) {
  return {id, value, date};
}

// The position of a row in a table (a tuple of rules), for the library
// operations that name one: std::get<row_index(table, "id")>(table).
template <class Table>
constexpr std::size_t row_index(const Table& table, std::string_view id) {
  std::size_t found = std::tuple_size_v<Table>, k = 0;
  std::apply([&](const auto&... r) { ((r.id == id && found == std::tuple_size_v<Table> ? (found = k, ++k) : ++k), ...); },
             table);
  return found;
}

}  // namespace velmoric::factors
