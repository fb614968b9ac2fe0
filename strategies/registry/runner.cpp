/*
 * Looks strategies up by id in a map built once, on first use, from the registration list, and
 * runs one with any error flattened to its display text.
 */
#include "strategies/registry/runner.hpp"

#include <functional>
#include <unordered_map>
#include <utility>

namespace velmoric::strategies {

namespace {

// Transparent hashing with std::equal_to<> lets find take a string_view without building a
// std::string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using RunnerMap = std::unordered_map<std::string, RunFn, TextHash, std::equal_to<>>;

const RunnerMap& runner_map() {
  static const RunnerMap map = [] {
    RunnerMap m;
    // The walk goes newest first and insert_or_assign overwrites, so for a duplicated id the
    // earliest registered run function is the one kept.
    strategy_registration_list().walk(
        [&](const StrategyRegistration& r) { m.insert_or_assign(std::string(r.id), r.run); });
    return m;
  }();
  return map;
}

}  // namespace

RunFn find_strategy(std::string_view id) {
  const auto& map = runner_map();
  const auto it = map.find(id);
  return it == map.end() ? nullptr : it->second;
}

std::expected<Signals, std::string> run_strategy(std::string_view id, const StrategyInput& input,
                                                 std::optional<json::Value> config) {
  const RunFn run = find_strategy(id);
  if (run == nullptr) return std::unexpected("Unknown strategy: " + std::string(id));
  auto r = run(input, std::move(config));
  if (!r) return std::unexpected(r.error().message());
  return std::move(*r);
}

}  // namespace velmoric::strategies
