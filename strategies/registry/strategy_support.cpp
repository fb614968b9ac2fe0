#include "strategies/registry/strategy_support.hpp"

#include <stdexcept>

namespace velmoric::strategies {

StrategyError config_error(std::string_view record, std::string_view message) {
  std::string text = "Invalid config for ";
  text.append(record).append(": ").append(message);
  return StrategyError::config(std::move(text));
}

json::Value defaults_object(json::Value params, std::string_view bounds_text) {
  json::Value bounds{json::Array{}};
  if (!bounds_text.empty()) {
    auto parsed = json::parse_text(bounds_text);
    // The texts are constants of the program: a bad one is a fault, not an
    // error a caller could act on.
    if (!parsed || !parsed->is_array()) throw std::logic_error("malformed optimization bounds text");
    bounds = std::move(*parsed);
  }
  json::Object o;
  o.emplace("optimization_bounds", std::move(bounds));
  o.emplace("params", std::move(params));
  return json::Value(std::move(o));
}

}  // namespace velmoric::strategies
