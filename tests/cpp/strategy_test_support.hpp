// Fixtures of the technical strategy tests: inputs that hold their series,
// random markets, runs reduced to their outcome text, and the expected
// registration, defaults and schema texts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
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

namespace velmoric::strategies::test_support {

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
                      std::optional<Series> lows = std::nullopt, std::optional<Series> volumes = std::nullopt) {
  HeldInput in;
  in.closes = in.hold(std::move(closes));
  if (highs) in.highs = in.hold(std::move(*highs));
  if (lows) in.lows = in.hold(std::move(*lows));
  if (volumes) in.volumes = in.hold(std::move(*volumes));
  return in;
}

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

// The fewest bars a strategy accepts, and the first bar that can signal:
// empty series and one bar too few fail with `short_message` (completed by
// the count where it ends in "got "), the fewest accepted run, and on many
// random markets no signal comes before `first_bar` and some comes exactly
// there (a first bar of -1 skips that search).
struct LengthCase {
  const char* id;
  const char* config;
  std::size_t min_bars;
  const char* short_message;
  long first_bar;
};
inline void expect_lengths(const LengthCase& c,
                           const std::function<std::optional<json::Value>(const Market&)>& config_of) {
  const std::string label = std::string(c.id) + " " + c.config;
  for (std::size_t n : {std::size_t{0}, c.min_bars - 1}) {
    const Market m = random_market(n, 1);
    std::string want = c.short_message;
    if (want.ends_with("got ")) want += std::to_string(n);
    EXPECT_EQ(outcome(c.id, m.input, config_of(m)), want) << label << " n=" << n;
  }
  const Market fewest = random_market(c.min_bars, 2);
  auto ok = run_strategy(c.id, fewest.input, config_of(fewest));
  ASSERT_TRUE(ok.has_value()) << label << ": " << ok.error();
  EXPECT_EQ(ok->size(), c.min_bars) << label;
  if (c.first_bar < 0) return;

  const std::size_t first = static_cast<std::size_t>(c.first_bar);
  int hits = 0;
  for (unsigned seed = 0; seed < 600; ++seed) {
    const Market m = random_market(std::max(first + 10, c.min_bars), 100 + seed);
    auto r = run_strategy(c.id, m.input, config_of(m));
    ASSERT_TRUE(r.has_value()) << label << ": " << r.error();
    for (std::size_t i = 0; i < first; ++i) ASSERT_EQ((*r)[i], 0) << label << " bar " << i << " seed " << seed;
    hits += (*r)[first] != 0;
  }
  EXPECT_GT(hits, 0) << label << ": no market signals on bar " << first;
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
inline constexpr const char* kBool = R"({"type":["boolean","null"]})";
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

// What the registries and the defaults query publish of one strategy.
struct RegistrationCase {
  const char* id;
  const char* name;
  const char* category;
  std::vector<std::string_view> timeframes;
  const char* description;
  std::string bounds;
  const char* params;
  std::string schema;
};
inline void expect_registration(const RegistrationCase& c) {
  const StrategyRegistration* r = registered(c.id);
  ASSERT_NE(r, nullptr) << c.id;
  EXPECT_EQ(r->name, c.name) << c.id;
  EXPECT_EQ(r->category, c.category) << c.id;
  EXPECT_EQ(std::vector<std::string_view>(r->default_timeframes.begin(), r->default_timeframes.end()), c.timeframes)
      << c.id;
  EXPECT_EQ(r->description, c.description) << c.id;
  EXPECT_EQ(r->kind, "signal") << c.id;
  EXPECT_EQ(json::to_text(r->defaults()),
            std::string(R"({"optimization_bounds":[)") + c.bounds + R"(],"params":)" + c.params + "}")
      << c.id;
  EXPECT_EQ(r->config_schema(), c.schema) << c.id;
  EXPECT_EQ(&r->config_schema(), &r->config_schema()) << c.id;
}

}  // namespace velmoric::strategies::test_support
