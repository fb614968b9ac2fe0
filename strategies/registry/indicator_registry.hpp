// The indicator registry: one constant record per indicator or pattern detector.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {

// Every field is a string_view, so the text it names must outlive the record, as string literals
// in a constant table do.
struct IndicatorMetadata {
  std::string_view id;
  std::string_view name;
  std::string_view category;
  std::string_view description;
  std::string_view params_schema = {};  // empty when the indicator has no configuration
  std::string_view kind = "indicator";
};

using IndicatorList = RegistrationList<IndicatorMetadata>;

// The list every query below reads when no other list is passed.
IndicatorList& indicator_metadata_list();

// Each query takes its list as an argument; passing another list answers from that list in place
// of the default.
std::vector<const IndicatorMetadata*> list_indicator_metadata(const IndicatorList& list = indicator_metadata_list());
json::Value get_indicator_registry(const IndicatorList& list = indicator_metadata_list());
// Yields nullopt when no record in the list has this id.
std::optional<json::Value> get_indicator_by_id(std::string_view id, const IndicatorList& list = indicator_metadata_list());
json::Value get_indicators_by_category(std::string_view category, const IndicatorList& list = indicator_metadata_list());
json::Value get_all_indicator_categories(const IndicatorList& list = indicator_metadata_list());

}  // namespace velmoric::strategies
