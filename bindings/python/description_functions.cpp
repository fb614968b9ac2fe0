// The self-description of the strategies that have a Python function of
// their own: a constant record looked up by the function's name.
#include <optional>
#include <string>

#include "bindings/python/body.hpp"
#include "bindings/python/convert.hpp"
#include "strategies/fundamentals/metadata.hpp"

namespace velmoric::py {
namespace {

namespace f = strategies::fundamentals;

template <std::optional<json::Value> (*Lookup)(std::string_view)>
PyResult describe(const Args& a) {
  VM_TRY(name, extract_string(a.raw(0), a.name(0)));
  auto record = Lookup(name);
  if (!record) return std::unexpected(Error::value_error("Unknown strategy: " + name));
  return json_value_to_py(*record);
}

}  // namespace

VM_BIND(strategy_metadata, &describe<&f::strategy_metadata>)
VM_BIND(strategy_defaults, &describe<&f::strategy_defaults>)

}  // namespace velmoric::py
