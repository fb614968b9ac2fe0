/*
 * Answers the strategy queries from the strategy registration list. Each query walks the list into
 * a map keyed by id, replaces any registered entry named in a fixed override table, and hands the
 * entries in id order to the generic registry_walk helpers, with to_json writing each item. The
 * map is rebuilt on every call and nothing is kept between calls. Defaults skip the map and read
 * the registration records directly.
 */
#include "strategies/registry/queries.hpp"

#include <array>
#include <map>

namespace velmoric::strategies {
namespace {

// Views into literals; default_timeframes holds exactly three entries, so every override lists
// three timeframes.
struct MetadataOverride {
  std::string_view id, name, category;
  std::array<std::string_view, 3> default_timeframes;
  std::string_view description;
};

// Applied in this order after the registrations; each equals its strategy's
// own registration.
constexpr MetadataOverride kOverrides[] = {
    {"flag_pennant_macd_continuation", "Flag/Pennant + MACD Continuation", "composite", {"15m", "1h", "4h"},
     "Flag/Pennant + MACD continuation"},
    {"macd_rsi_momentum", "MACD + RSI Momentum", "composite", {"15m", "1h", "4h"}, "MACD + RSI momentum confirmation"},
    {"percent_rank_ranking", "Percent Rank Strategy", "statistics", {"1h", "4h", "1d"},
     "Generates buy signals when percent rank crosses over entry percentile and sell signals when percent rank "
     "crosses under exit percentile"},
    {"elliott_wave_pattern", "Elliott Wave Pattern Strategy", "patterns", {"1h", "4h", "1d"},
     "Generates buy signals for impulse waves and sell signals for corrective waves"},
};

// Copies the views into owning strings; `Range` can be any range with begin and end, such as an
// override's std::array or a registration's timeframes.
template <class Range>
StrategyDefinition definition(std::string_view id, std::string_view name, std::string_view category,
                              const Range& timeframes, std::string_view description) {
  return {std::string(id), std::string(name), std::string(category),
          std::vector<std::string>(timeframes.begin(), timeframes.end()), std::string(description)};
}

using StrategyRegistry = std::map<std::string, StrategyDefinition, std::less<>>;

// Uses insert_or_assign, so when ids repeat the record walked last wins; walks run in reverse
// registration order, so the earliest registration survives. std::less<> lets find take a
// string_view.
StrategyRegistry build_registry(const RegistrationList<StrategyRegistration>& list) {
  StrategyRegistry registry;
  list.walk([&](const StrategyRegistration& r) {
    registry.insert_or_assign(std::string(r.id),
                              definition(r.id, r.name, r.category, r.default_timeframes, r.description));
  });
  // An override only ever replaces a registered strategy: a query never
  // describes a strategy that run_strategy does not know.
  for (const auto& o : kOverrides)
    if (auto it = registry.find(o.id); it != registry.end())
      it->second = definition(o.id, o.name, o.category, o.default_timeframes, o.description);
  return registry;
}

// The entries in byte order of their ids, which is also the order of every
// list answer.
std::vector<const StrategyDefinition*> entries(const StrategyRegistry& registry) {
  // The pointers point into `registry` and stay valid only while that map lives and is unchanged.
  std::vector<const StrategyDefinition*> out;
  out.reserve(registry.size());
  for (const auto& [id, d] : registry) out.push_back(&d);
  return out;
}

}  // namespace

json::Value to_json(const StrategyDefinition& d) {
  json::Array timeframes(d.default_timeframes.begin(), d.default_timeframes.end());
  json::Object o;
  o.emplace("id", d.id);
  o.emplace("name", d.name);
  o.emplace("category", d.category);
  o.emplace("default_timeframes", std::move(timeframes));
  // A missing description is written as JSON null rather than being left out, so every item
  // carries all five keys.
  o.emplace("description", d.description ? json::Value(*d.description) : json::Value());
  return o;
}

json::Value get_strategy_registry(const RegistrationList<StrategyRegistration>& list) {
  // `registry` must stay alive until keyed returns, because the entries point into it.
  auto registry = build_registry(list);
  return registry_walk::keyed<StrategyDefinition>("strategies", entries(registry), to_json);
}

std::optional<json::Value> get_strategy_by_id(std::string_view id, const RegistrationList<StrategyRegistration>& list) {
  auto registry = build_registry(list);
  // Looks up the string_view directly through the transparent comparator.
  auto it = registry.find(id);
  if (it == registry.end()) return std::nullopt;
  return to_json(it->second);
}

json::Value get_strategies_by_category(std::string_view category, const RegistrationList<StrategyRegistration>& list) {
  auto registry = build_registry(list);
  return registry_walk::in_category<StrategyDefinition>(entries(registry), category, to_json);
}

json::Value get_all_categories(const RegistrationList<StrategyRegistration>& list) {
  auto registry = build_registry(list);
  return registry_walk::categories<StrategyDefinition>(entries(registry));
}

json::Value get_strategy_defaults(const RegistrationList<StrategyRegistration>& list) {
  json::Object out;
  // Overrides do not apply here; for repeated ids insert_or_assign keeps the record walked last,
  // that is, the earliest registered.
  for (const StrategyRegistration* r : list_records(list)) out.insert_or_assign(std::string(r->id), r->defaults());
  return out;
}

}  // namespace velmoric::strategies
