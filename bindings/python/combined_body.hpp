// The roads of the multi-input and portfolio strategy functions.
//
// combined_body<&core> is the whole body of a function whose core takes
// record lists and an optional configuration record:
//
//   Signals core(std::vector<A> first, std::vector<B> second, std::optional<Config> config);
//   VM_BIND(qarp_strategy, &combined_body<&v::qarp_strategy>)
//
// The record types, their number and the configuration record come from the
// core's signature, the argument names from the function's row of the table
// (the lists in order, then `config`). The order of one call: every list
// converted, then `config` converted (each failure with the note of its
// argument), then the first list that does not read ("invalid <argument>:
// ..."), then the first empty one ("<argument> must not be empty"), then the
// configuration reader ("invalid config: ..."), then the core. A core that
// returns signals gives an int8 array, one that returns weights float64.
//
// matrix_body<&allocate> is the body of a portfolio allocator over a matrix
// of closes, one row per asset: `closes` taken in, `config` converted, an
// empty matrix refused, the configuration read, then the weights.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bindings/python/convert.hpp"
#include "bindings/python/frame.hpp"
#include "bindings/python/record_intake.hpp"
#include "bindings/python/validation.hpp"

namespace velmoric::py {

namespace combined_detail {

template <class F>
struct CoreShape;

template <class Out, class... P>
struct CoreShape<Out (*)(P...)> {
  using Params = std::tuple<P...>;
  static constexpr std::size_t lists = sizeof...(P) - 1;
  using Config = typename std::tuple_element_t<lists, Params>::value_type;
  template <std::size_t I>
  using Record = typename std::tuple_element_t<I, Params>::value_type;
};

template <class Out>
PyResult to_py(Out out) {
  if constexpr (std::is_same_v<typename Out::value_type, std::int8_t>) return i8_array(std::move(out));
  else return f64_array(std::move(out));
}

template <auto Core, std::size_t... I>
PyResult run(const Args& a, std::index_sequence<I...>) {
  using S = CoreShape<decltype(Core)>;
  constexpr std::size_t config_at = S::lists;
  std::tuple<RecordList<typename S::template Record<I>>...> intakes;
  std::optional<Error> failure;
  auto take = [&]<std::size_t K>(std::integral_constant<std::size_t, K>) {
    if (failure) return;
    auto r = RecordList<typename S::template Record<K>>::intake(a.raw(K), a.name(K));
    if (r) std::get<K>(intakes) = std::move(*r);
    else failure = std::move(r.error());
  };
  (take(std::integral_constant<std::size_t, I>{}), ...);
  if (failure) return std::unexpected(std::move(*failure));
  VM_TRY(config, extract_config_value(a.opt(config_at), a.name(config_at)));

  std::tuple<std::vector<typename S::template Record<I>>...> records;
  auto read = [&]<std::size_t K>(std::integral_constant<std::size_t, K>) {
    if (failure) return;
    auto r = std::move(std::get<K>(intakes)).read();
    if (r) std::get<K>(records) = std::move(*r);
    else failure = std::move(r.error());
  };
  (read(std::integral_constant<std::size_t, I>{}), ...);
  if (failure) return std::unexpected(std::move(*failure));
  const std::array<bool, S::lists> empty = {std::get<I>(records).empty()...};
  for (std::size_t k = 0; k < S::lists; ++k)
    if (empty[k]) return std::unexpected(value_error_from_string(std::string(a.name(k)) + " must not be empty"));

  VM_TRY(parsed, parse_config<typename S::Config>(config));
  return to_py(Core(std::move(std::get<I>(records))..., std::move(parsed)));
}

template <class F>
struct AllocatorShape;

template <class Out, class Config>
struct AllocatorShape<Out (*)(std::span<const std::vector<double>>, std::optional<Config>)> {
  using Record = Config;
};

}  // namespace combined_detail

template <auto Core>
PyResult combined_body(const Args& a) {
  return combined_detail::run<Core>(a,
                                    std::make_index_sequence<combined_detail::CoreShape<decltype(Core)>::lists>{});
}

template <auto Allocate>
PyResult matrix_body(const Args& a) {
  using Config = typename combined_detail::AllocatorShape<decltype(Allocate)>::Record;
  VM_TRY(rows, extract_float_matrix(a.raw(0), a.name(0)));
  VM_TRY(config, extract_config_value(a.opt(1), a.name(1)));
  if (rows.empty()) return std::unexpected(value_error_from_string(std::string(a.name(0)) + " must not be empty"));
  VM_TRY(parsed, parse_config<Config>(config));
  return f64_array(Allocate(rows, std::move(parsed)));
}

}  // namespace velmoric::py
