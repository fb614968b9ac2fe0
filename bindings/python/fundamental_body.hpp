// The one Python body of the fundamental screens: the record list, then
// `config`, converted in that order; the records read; the rest of the road
// (empty check, configuration reader, checks, rule) is the screen's own.
// Where no error can arise, the rule runs as the records are read.
//
//   VM_BIND(peg_strategy, &screen_body<fundamentals::PegStrategy>)
#pragma once

#include <optional>
#include <utility>

#include "bindings/python/convert.hpp"
#include "bindings/python/frame.hpp"
#include "bindings/python/record_intake.hpp"
#include "bindings/python/validation.hpp"
#include "strategies/fundamentals/screen.hpp"

namespace velmoric::py {

namespace detail {

// A rule that judges each record alone gives its flags while the records are
// read, without holding them, when no error can be due: a list of plain
// records and a configuration that reads. Anything else takes the whole road
// in its order, which then gives the error or the same flags; but a list that
// fails to convert fails here, with the error the whole road would meet first,
// so that Python code in its records (which raised it) is not run again.
template <class S>
Result<std::optional<strategies::fundamentals::Flags>> judge_while_reading(const Args& a) {
  using Out = std::optional<strategies::fundamentals::Flags>;
  PyObject* list = a.raw(0);
  PyObject* given = a.opt(1);
  if (!(PyList_CheckExact(list) || PyTuple_CheckExact(list)) || PyObject_Length(list) <= 0) return Out{};
  if (given != nullptr && !plain_config(given)) return Out{};
  auto config = extract_config_value(given, a.name(1));
  if (!config) return Out{};
  auto context = strategies::fundamentals::prepare_screen<S>(*config ? &**config : nullptr);
  if (!context) return Out{};
  const std::size_t n = static_cast<std::size_t>(PyObject_Length(list));
  strategies::fundamentals::Flags flags(n);
  std::size_t i = 0;
  auto read = read_record_list<typename S::Record>(
      list, a.name(0), [&](const typename S::Record& r) {
        if (i < n) flags[i] = strategies::fundamentals::judge<S>(r, *context);
        ++i;
      });
  if (!read) return std::unexpected(std::move(read.error()));
  if (read->error || i != n) return Out{};
  return Out(std::move(flags));
}

}  // namespace detail

template <class S>
PyResult screen_body(const Args& a) {
  if constexpr (strategies::fundamentals::judges_alone<S>) {
    VM_TRY(flags, detail::judge_while_reading<S>(a));
    if (flags) return i8_array(std::move(*flags));
  }
  VM_TRY(list, RecordList<typename S::Record>::intake(a.raw(0), a.name(0)));
  VM_TRY(config, extract_config_value(a.opt(1), a.name(1)));
  VM_TRY(records, std::move(list).read());
  auto flags = strategies::fundamentals::run_screen<S>(records, config ? &*config : nullptr);
  if (!flags) return std::unexpected(value_error_from_string(flags.error()));
  return i8_array(std::move(*flags));
}

}  // namespace velmoric::py
