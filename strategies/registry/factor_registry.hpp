// The factor registry: one constant record per fundamental factor function.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {

// One constant description of a factor. Table rows give id, name, category and description, and
// may leave the last three members at their defaults.
struct FactorMetadata {
  std::string_view id;
  std::string_view name;
  std::string_view category;
  std::string_view description;
  std::string_view params_schema = {};  // empty when the factor function takes no parameter
  std::string_view kind = "factor";
  // Set only for factors that need price data; item() writes it to JSON as needs_prices.
  bool needs_prices = false;
};

using FactorList = RegistrationList<FactorMetadata>;

FactorList& factor_metadata_list();

// Every query defaults to the shared list but reads any list passed in.
std::vector<const FactorMetadata*> list_factor_metadata(const FactorList& list = factor_metadata_list());
json::Value get_factor_registry(const FactorList& list = factor_metadata_list());
std::optional<json::Value> get_factor_by_id(std::string_view id, const FactorList& list = factor_metadata_list());
json::Value get_factors_by_category(std::string_view category, const FactorList& list = factor_metadata_list());
json::Value get_all_factor_categories(const FactorList& list = factor_metadata_list());

}  // namespace velmoric::strategies
