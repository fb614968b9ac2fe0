// The chart-pattern functions: price arrays and scalar tuning values in, one
// marker per bar out; and the pivot, line-fit and zig-zag building blocks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bindings/python/body.hpp"
#include "bindings/python/indicator_body.hpp"
#include "indicators/patterns/break_of_structure.hpp"
#include "indicators/patterns/converging.hpp"
#include "indicators/patterns/curved.hpp"
#include "indicators/patterns/engulfing.hpp"
#include "indicators/patterns/helpers.hpp"
#include "indicators/patterns/phases.hpp"
#include "indicators/patterns/stars.hpp"
#include "indicators/patterns/tops_bottoms.hpp"

namespace velmoric::py {
namespace {

namespace p = indicators::patterns;
using indicators::In;

template <class T>
constexpr bool is_optional = false;
template <class T>
constexpr bool is_optional<std::optional<T>> = true;

// The Python kind read for a detector's optional parameter.
template <class T>
struct ScalarKind;
template <class T>
struct ScalarKind<std::optional<T>> {
  using type = T;
};
template <>
struct ScalarKind<std::optional<std::string_view>> {
  using type = std::string;
};

// A price parameter of a detector takes the series, or only its length.
template <class P>
auto price_argument(In series) {
  if constexpr (std::is_same_v<P, std::size_t>) return series.size();
  else return series;
}

// The frame every detector shares, read off its signature: the leading
// parameters are price arrays, the rest optional scalars (None hands the
// choice to the detector's default). Arrays, then scalars, then the length
// checks, then one detection.
template <class... P>
PyResult detect(const Args& a, indicators::Result<indicators::Series> (*detector)(P...)) {
  using Params = std::tuple<P...>;
  constexpr std::size_t arrays = [] {
    std::size_t k = 0;
    for (bool optional : {is_optional<P>...}) {
      if (optional) break;
      ++k;
    }
    return k;
  }();
  return [&]<std::size_t... I, std::size_t... J>(std::index_sequence<I...>, std::index_sequence<J...>) -> PyResult {
    VM_TRY(in, (scalar_inputs<typename ScalarKind<std::tuple_element_t<arrays + J, Params>>::type...>(a, arrays)));
    return lift_series(detector(price_argument<std::tuple_element_t<I, Params>>(in[I])..., std::get<J>(in.scalars)...));
  }(std::make_index_sequence<arrays>{}, std::make_index_sequence<sizeof...(P) - arrays>{});
}

PyResult pivots(const Args& a, p::helpers::Pivots (*find)(In, std::size_t)) {
  VM_TRY(values, extract_float_array(a.raw(0), a.name(0)));
  VM_TRY(lookaround, extract_u32(a.raw(1), a.name(1)));
  const p::helpers::Pivots found = find(values, lookaround);
  return u32_array(std::vector<std::uint32_t>(found.begin(), found.end()));
}

}  // namespace

VM_BODY(cup_and_handle) { return detect(a, &p::cup_and_handle); }
VM_BODY(double_bottom) { return detect(a, &p::double_bottom); }
VM_BODY(double_top) { return detect(a, &p::double_top); }
VM_BODY(elliott_wave) { return detect(a, &p::elliott_wave); }
VM_BODY(bullish_engulfing) { return detect(a, &p::engulfing::bullish_engulfing); }
VM_BODY(bearish_engulfing) { return detect(a, &p::engulfing::bearish_engulfing); }
VM_BODY(flags_pennants) { return detect(a, &p::flags_pennants); }
VM_BODY(head_and_shoulders) { return detect(a, &p::head_and_shoulders); }

VM_BODY(find_peaks) { return pivots(a, &p::helpers::find_peaks); }
VM_BODY(find_troughs) { return pivots(a, &p::helpers::find_troughs); }

VM_BODY(linear_regression) {
  VM_TRY(points, extract_float_array(a.raw(0), a.name(0)));
  const auto fit = p::helpers::linear_regression(points);
  return f64_array(std::vector<double>(fit.begin(), fit.end()));
}

VM_BODY(zig_zag_filter) {
  VM_TRY(values, extract_float_array(a.raw(0), a.name(0)));
  VM_TRY(deviation, extract_number(a.raw(1), a.name(1)));
  return series(p::helpers::zig_zag_filter(values, deviation));
}

VM_BODY(stars) { return detect(a, &p::stars); }
VM_BODY(triangles) { return detect(a, &p::triangles); }
VM_BODY(wedges) { return detect(a, &p::wedges); }
VM_BODY(break_of_structure) { return detect(a, &p::break_of_structure); }
VM_BODY(power_of_three) { return detect(a, &p::power_of_three); }

}  // namespace velmoric::py
