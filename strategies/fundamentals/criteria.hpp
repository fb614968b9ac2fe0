// The rows of a report checklist. A row names the figure it reads (a rule
// expression, see ratios.hpp), how the figure must stand to its bound, and
// the bound: a constant, or a member of the screen's context (a configured
// threshold, or a level formed from the configuration once per call). A
// figure that cannot be formed meets no criterion, and every comparison is
// strict.
//
//   struct Graham : ReportChecklist<ValueChecklistConfig> {
//     using K = ReportCriteria<Config>;
//     static constexpr std::array criteria = {
//         K::below<figures::price_to_earnings, 15.0>("price to earnings"), ...};
//   };
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "core/records.hpp"
#include "strategies/fundamentals/screen.hpp"

namespace velmoric::strategies::fundamentals {

// A checklist over fundamental reports, flagged when the count of its
// criteria met reaches `minCriteriaMet`.
template <class C>
struct ReportChecklist {
  using Record = records::FundamentalPoint;
  using Config = C;
  static constexpr std::string_view argument = "points";
  static std::uint32_t min_met(const C& c) { return *c.min_criteria_met; }
};

// A configuration with the one level that its rule forms from it per call
// (a buffer, a stress factor), for `prepare` to return.
template <class C>
struct Leveled : C {
  double level;
};

template <class Context>
struct ReportCriteria {
  using Record = records::FundamentalPoint;
  using Row = Criterion<Record, Context>;

  template <auto Figure, auto Bound>
  static constexpr Row below(std::string_view name) { return {name, &meets<Figure, Order::Below, Bound>}; }
  template <auto Figure, auto Bound>
  static constexpr Row above(std::string_view name) { return {name, &meets<Figure, Order::Above, Bound>}; }
  // 0 < figure < bound: a multiple that is low without being negative.
  template <auto Figure, auto Bound>
  static constexpr Row inside(std::string_view name) { return {name, &meets<Figure, Order::Inside, Bound>}; }
  // A test that no figure and bound can say.
  static constexpr Row rule(std::string_view name, bool (*met)(const Record&, const Context&)) { return {name, met}; }

 private:
  enum class Order { Below, Above, Inside };

  template <auto Bound>
  static double bound(const Context& c) {
    if constexpr (std::is_member_object_pointer_v<decltype(Bound)>) {
      const auto& b = c.*Bound;
      if constexpr (requires { b.value(); }) return *b;  // a configured field, resolved before any record
      else return b;
    } else {
      return static_cast<double>(Bound);
    }
  }

  template <auto Figure, Order O, auto Bound>
  static bool meets(const Record& r, const Context& c) {
    const std::optional<double> v = Figure.eval(r.data);
    if (!v) return false;
    const double b = bound<Bound>(c);
    if constexpr (O == Order::Below) return *v < b;
    else if constexpr (O == Order::Above) return *v > b;
    else return *v > 0.0 && *v < b;
  }
};

}  // namespace velmoric::strategies::fundamentals
