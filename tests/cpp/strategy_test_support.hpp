// What the technical strategy tests share: inputs that hold their series,
// configurations from text, the runner's outcome as text, and the expected
// forms of registration records.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/registry/runner.hpp"

namespace velmoric::strategies::testing {

using Series = std::vector<double>;

inline std::optional<json::Value> cfg(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto v = json::parse_text(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v;
}

// An input together with the series it views. Moving it keeps the views
// valid; a copy would not, so there is none.
struct HeldInput : StrategyInput {
  HeldInput() = default;
  HeldInput(HeldInput&&) = default;
  HeldInput(const HeldInput&) = delete;
  View hold(Series s) {
    held.push_back(std::move(s));
    return held.back();
  }
  std::vector<Series> held;
};

inline HeldInput bars(Series closes, std::optional<Series> highs = std::nullopt,
                      std::optional<Series> lows = std::nullopt) {
  HeldInput in;
  in.closes = in.hold(std::move(closes));
  if (highs) in.highs = in.hold(std::move(*highs));
  if (lows) in.lows = in.hold(std::move(*lows));
  return in;
}

// "<ok>" for a run that succeeds, else the error's text.
inline std::string outcome(std::string_view id, const StrategyInput& in, std::optional<json::Value> config) {
  auto r = run_strategy(id, in, std::move(config));
  return r ? std::string("<ok>") : r.error();
}

// A random walk with highs above and lows below the closes, and a second,
// independent walk for the pair strategies.
struct Market {
  HeldInput input;
  Series second;
};
inline Market random_market(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  std::uniform_real_distribution<double> wick(0.05, 1.5);
  Series c(n), h(n), l(n), s(n);
  double price = 100.0, other = 50.0;
  for (std::size_t i = 0; i < n; ++i) {
    price += step(rng);
    other += step(rng);
    c[i] = price;
    h[i] = price + wick(rng);
    l[i] = price - wick(rng);
    s[i] = other;
  }
  return {bars(c, h, l), s};
}

inline const StrategyRegistration* registered(std::string_view id) {
  const StrategyRegistration* found = nullptr;
  strategy_registration_list().walk([&](const StrategyRegistration& r) {
    if (r.id == id) found = &r;
  });
  return found;
}

inline constexpr const char* kU32 = R"({"type":["integer","null"],"format":"uint32","minimum":0.0})";
inline constexpr const char* kF64 = R"({"type":["number","null"],"format":"double"})";
inline constexpr const char* kText = R"({"type":["string","null"]})";
inline constexpr const char* kF64List = R"({"type":["array","null"],"items":{"type":"number","format":"double"}})";

// Properties are listed in the order the text must show them.
inline std::string schema(const char* title, const char* description,
                          std::initializer_list<std::pair<const char*, std::string>> properties) {
  std::string out = std::string(R"({"$schema":"http://json-schema.org/draft-07/schema#","title":")") + title +
                    R"(","description":")" + description + R"(","type":"object","properties":{)";
  bool first = true;
  for (const auto& [key, kind] : properties) {
    out += std::string(first ? "" : ",") + '"' + key + "\":" + kind;
    first = false;
  }
  return out + R"(},"additionalProperties":false})";
}

inline std::string bound(const char* name, const char* min, const char* max, const char* step) {
  return std::string(R"({"max":)") + max + R"(,"min":)" + min + R"(,"param_name":")" + name + R"(","step":)" +
         step + "}";
}

}  // namespace velmoric::strategies::testing
