// The one Python body of the fundamental screens: the record list, then
// `config`, converted in that order; the records read; the rest of the road
// (empty check, configuration reader, checks, rule) is the screen's own.
//
//   VM_BIND(peg_strategy, &screen_body<fundamentals::PegStrategy>)
#pragma once

#include <utility>

#include "bindings/python/convert.hpp"
#include "bindings/python/frame.hpp"
#include "bindings/python/record_intake.hpp"
#include "bindings/python/validation.hpp"
#include "strategies/fundamentals/screen.hpp"

namespace velmoric::py {

template <class S>
PyResult screen_body(const Args& a) {
  VM_TRY(list, RecordList<typename S::Record>::intake(a.raw(0), a.name(0)));
  VM_TRY(config, extract_config_value(a.opt(1), a.name(1)));
  VM_TRY(records, std::move(list).read(a.name(0)));
  auto flags = strategies::fundamentals::run_screen<S>(records, config ? &*config : nullptr);
  if (!flags) return std::unexpected(value_error_from_string(flags.error()));
  return i8_array(std::move(*flags));
}

}  // namespace velmoric::py
