// The self-describing queries: each answer is built as a JSON value by the
// registry and handed to Python as it stands.
#include <optional>

#include "bindings/python/body.hpp"
#include "bindings/python/convert.hpp"
#include "strategies/registry/factor_registry.hpp"
#include "strategies/registry/indicator_registry.hpp"
#include "strategies/registry/queries.hpp"

namespace velmoric::py {
namespace {

namespace s = strategies;

PyResult answer(const json::Value& v) { return json_value_to_py(v); }
// An empty optional, meaning the query found nothing, becomes None rather than an error.
PyResult answer(const std::optional<json::Value>& v) { return v ? json_value_to_py(*v) : Ref::borrow(Py_None); }

// Reads the first argument as a string and passes it to the query; if it is not one,
// extract_string's error returns before the query runs.
template <class Query>
PyResult by_text(const Args& a, Query query) {
  VM_TRY(text, extract_string(a.raw(0), a.name(0)));
  return answer(query(text));
}

}  // namespace

// The strategy queries: those without an argument convert the whole registry, category list or
// defaults as the registry builds them.
VM_BODY(get_strategy_registry) { return answer(s::get_strategy_registry()); }
// The lookups by id or by category go through by_text, and the answer overload picked by each
// query's return type decides whether finding nothing gives None.
VM_BODY(get_strategy_by_id) { return by_text(a, [](const std::string& id) { return s::get_strategy_by_id(id); }); }
VM_BODY(get_strategies_by_category) {
  return by_text(a, [](const std::string& c) { return s::get_strategies_by_category(c); });
}
VM_BODY(get_all_categories) { return answer(s::get_all_categories()); }
VM_BODY(get_strategy_defaults) { return answer(s::get_strategy_defaults()); }

// The factor and indicator queries below follow the same pattern as the strategy ones.
VM_BODY(get_factor_registry) { return answer(s::get_factor_registry()); }
VM_BODY(get_factor_by_id) { return by_text(a, [](const std::string& id) { return s::get_factor_by_id(id); }); }
VM_BODY(get_factors_by_category) {
  return by_text(a, [](const std::string& c) { return s::get_factors_by_category(c); });
}
VM_BODY(get_all_factor_categories) { return answer(s::get_all_factor_categories()); }

VM_BODY(get_indicator_registry) { return answer(s::get_indicator_registry()); }
VM_BODY(get_indicator_by_id) { return by_text(a, [](const std::string& id) { return s::get_indicator_by_id(id); }); }
VM_BODY(get_indicators_by_category) {
  return by_text(a, [](const std::string& c) { return s::get_indicators_by_category(c); });
}
VM_BODY(get_all_indicator_categories) { return answer(s::get_all_indicator_categories()); }

}  // namespace velmoric::py
