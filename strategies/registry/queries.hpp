// The self-describing queries: every answer is a JSON value built afresh from
// the registration lists on each call. The factor and indicator registries
// share the generic walk below; the strategy queries add the overrides.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {

// The records of a list in walk order (the reverse of registration order).
template <class Record>
std::vector<const Record*> list_records(const RegistrationList<Record>& list) {
  std::vector<const Record*> out;
  list.walk([&](const Record& r) { out.push_back(&r); });
  return out;
}

// Links the records of a constant table onto `list` in table order, so a walk
// meets them last row first. One node per row, owned by the caller.
template <class Record, std::size_t N>
void submit_in_order(RegistrationList<Record>& list, const Record (&table)[N],
                     std::array<typename RegistrationList<Record>::Node, N>& nodes) {
  for (std::size_t i = 0; i < N; ++i) {
    nodes[i].record = &table[i];
    list.submit(nodes[i]);
  }
}

// Generic answers over records that carry `id` and `category`; `item` writes
// one record as its JSON item.
namespace registry_walk {

template <class Record, class ItemFn>
json::Value keyed(std::string_view key, std::span<const Record* const> records, ItemFn item) {
  json::Object by_id;
  for (const Record* r : records) by_id.insert_or_assign(std::string(r->id), item(*r));
  json::Object outer;
  outer.emplace(std::string(key), std::move(by_id));
  return outer;
}

template <class Record, class ItemFn>
std::optional<json::Value> with_id(std::span<const Record* const> records, std::string_view id, ItemFn item) {
  for (const Record* r : records)
    if (r->id == id) return item(*r);
  return std::nullopt;
}

template <class Record, class ItemFn>
json::Value in_category(std::span<const Record* const> records, std::string_view category, ItemFn item) {
  json::Array out;
  for (const Record* r : records)
    if (r->category == category) out.push_back(item(*r));
  return out;
}

template <class Record>
json::Value categories(std::span<const Record* const> records) {
  std::vector<std::string> names;
  names.reserve(records.size());
  for (const Record* r : records) names.emplace_back(r->category);
  std::stable_sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  json::Array out;
  out.reserve(names.size());
  for (auto& n : names) out.emplace_back(std::move(n));
  return out;
}

}  // namespace registry_walk

// The public description of one technical strategy.
struct StrategyDefinition {
  std::string id;
  std::string name;
  std::string category;
  std::vector<std::string> default_timeframes;
  std::optional<std::string> description;
};

json::Value to_json(const StrategyDefinition& d);

// Each query reads `list`; the module passes the process-wide one.
json::Value get_strategy_registry(const RegistrationList<StrategyRegistration>& list = strategy_registration_list());
std::optional<json::Value> get_strategy_by_id(std::string_view id,
                                              const RegistrationList<StrategyRegistration>& list = strategy_registration_list());
json::Value get_strategies_by_category(std::string_view category,
                                       const RegistrationList<StrategyRegistration>& list = strategy_registration_list());
json::Value get_all_categories(const RegistrationList<StrategyRegistration>& list = strategy_registration_list());
json::Value get_strategy_defaults(const RegistrationList<StrategyRegistration>& list = strategy_registration_list());

}  // namespace velmoric::strategies
