// What a technical strategy is to the rest of the module: one constant
// registration record on a process-wide list, filled before first use.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "indicators/internal/error.hpp"

namespace velmoric::strategies {

// The series a technical strategy runs on, viewed rather than held: the
// caller keeps them alive for the run. Only closes is required; each strategy
// decides what it substitutes for a missing series.
struct StrategyInput {
  using View = std::span<const double>;
  View closes;
  std::optional<View> opens, highs, lows, volumes, timestamps;
  // The pair strategies' second series, when the caller has read it from the
  // configuration itself (their configuration then holds an empty
  // `secondCloses` in its place).
  std::optional<View> second_closes;
};

// One value per bar: 1 buy, -1 sell, 0 nothing.
using Signals = std::vector<std::int8_t>;

class StrategyError {
 public:
  enum class Kind : std::uint8_t { Indicator, Validation, InsufficientData, VolumesRequired, Config, NotFound };

  StrategyError(indicators::IndicatorError e) : kind_(Kind::Indicator), text_(e.message()) {}
  static StrategyError validation(std::string s) { return {Kind::Validation, std::move(s)}; }
  static StrategyError insufficient_data(std::string s) { return {Kind::InsufficientData, std::move(s)}; }
  static StrategyError volumes_required(std::string s) { return {Kind::VolumesRequired, std::move(s)}; }
  static StrategyError config(std::string s) { return {Kind::Config, std::move(s)}; }
  static StrategyError not_found(std::string s) { return {Kind::NotFound, std::move(s)}; }

  Kind kind() const { return kind_; }
  const std::string& payload() const { return text_; }
  // The display text, prefix included.
  std::string message() const;

 private:
  StrategyError(Kind k, std::string s) : kind_(k), text_(std::move(s)) {}
  Kind kind_;
  std::string text_;
};

template <class T>
using StrategyResult = std::expected<T, StrategyError>;

using RunFn = StrategyResult<Signals> (*)(const StrategyInput& input, std::optional<json::Value> config);
using DefaultsFn = json::Value (*)();
using SchemaFn = const std::string& (*)();

struct StrategyRegistration {
  std::string_view id;
  std::string_view name;
  std::string_view category;
  std::span<const std::string_view> default_timeframes;
  std::string_view description;
  RunFn run;
  DefaultsFn defaults;
  SchemaFn config_schema;
  std::string_view kind = "signal";
};

// A registration list: nodes are prepended with compare-and-swap, so a walk
// yields records in the reverse of their registration order.
template <class Record>
class RegistrationList {
 public:
  struct Node {
    const Record* record;
    Node* next = nullptr;
  };
  void submit(Node& node) {
    Node* head = head_.load(std::memory_order_acquire);
    do node.next = head;
    while (!head_.compare_exchange_weak(head, &node, std::memory_order_acq_rel, std::memory_order_acquire));
  }
  template <class F>
  void walk(F&& f) const {
    for (const Node* n = head_.load(std::memory_order_acquire); n != nullptr; n = n->next) f(*n->record);
  }
  std::size_t size() const {
    std::size_t k = 0;
    walk([&](const Record&) { ++k; });
    return k;
  }

 private:
  std::atomic<Node*> head_{nullptr};
};

RegistrationList<StrategyRegistration>& strategy_registration_list();

// Registers one strategy during static initialisation. Define one per
// strategy at namespace scope: `static const Registrar reg{kRegistration};`.
struct Registrar {
  explicit Registrar(const StrategyRegistration& r);
  RegistrationList<StrategyRegistration>::Node node;
};

}  // namespace velmoric::strategies
