// How a family file attaches bodies to rows of the function table:
//
//   VM_BODY(sma) { VM_TRY(values, extract_float_array(a.raw(0), a.name(0))); ... }
//   VM_ALIAS(smoothed_moving_average, sma)
//
// A row whose name has no body is not created, so the module exports exactly
// the built functions, in table order.
#pragma once

#include <string_view>

#include "bindings/python/frame.hpp"

namespace velmoric::py {

using BodyFn = PyResult (*)(const Args& a);

struct BodyRegistrar {
  BodyRegistrar(std::string_view name, BodyFn fn);
};

// The body attached to a function name, or null.
BodyFn find_body(std::string_view name);

}  // namespace velmoric::py

#define VM_BODY(fname)                                                        \
  static ::velmoric::py::PyResult vm_body_##fname(const ::velmoric::py::Args& a); \
  static const ::velmoric::py::BodyRegistrar vm_registrar_##fname{#fname, &vm_body_##fname}; \
  static ::velmoric::py::PyResult vm_body_##fname([[maybe_unused]] const ::velmoric::py::Args& a)

#define VM_ALIAS(alias, fname) \
  static const ::velmoric::py::BodyRegistrar vm_registrar_##alias{#alias, &vm_body_##fname};

// Attaches an existing body function (a template instance, say) to a name.
#define VM_BIND(fname, fn) static const ::velmoric::py::BodyRegistrar vm_registrar_##fname{#fname, fn};
