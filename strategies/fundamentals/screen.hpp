// The one road of the fundamental screens: a list of records in, one int8
// flag per record out (1 passes, 0 does not).
//
// A screen S is a declaration, not a copy of the road:
//
//   struct PegStrategy {
//     using Record = records::FactorPoint;              // or records::FundamentalPoint
//     using Config = PegConfig;                         // a config::record field table with its defaults
//     static constexpr std::string_view argument = "factors";   // the list's Python name
//     static bool pass(const Record& r, const Config& c);        // the rule, see below
//   };
//
// The rule takes one of three shapes:
//   - `static bool pass(const Record&, const Context&)`: each record alone;
//   - `static constexpr std::array criteria = {Criterion<Record, Context>{"name", &met}, ...}` with
//     `static std::uint32_t min_met(const Context&)`: a checklist, flagged when at least that many
//     criteria are met (so 0 flags every record);
//   - `static void mark(std::span<const Record>, const Context&, std::span<std::int8_t>)`: the list
//     judged as a whole (a ranking).
// Context is the configuration with its defaults in place, unless S declares
// `static Context prepare(const Config&)` to form what depends on the
// configuration alone once per call. `static std::optional<std::string>
// check(const Config&)` refuses a resolved configuration (whatever form it
// came in) before any record is judged.
//
// The caller reads the records and converts the configuration; run_screen
// takes over from the empty check: empty list, configuration reader, checks,
// rule. Every error is the whole message of a ValueError.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/config.hpp"
#include "core/json.hpp"

namespace velmoric::strategies::fundamentals {

using Flags = std::vector<std::int8_t>;

// One named test of a checklist.
template <class Record, class Context>
struct Criterion {
  std::string_view name;
  bool (*met)(const Record&, const Context&);
};

template <class Record, class Context, std::size_t N>
std::uint32_t count_met(const std::array<Criterion<Record, Context>, N>& criteria, const Record& r,
                        const Context& c) {
  std::uint32_t n = 0;
  for (const auto& k : criteria) n += k.met(r, c) ? 1u : 0u;
  return n;
}

namespace detail {

template <class S>
auto context_of(const typename S::Config& resolved) {
  if constexpr (requires { S::prepare(resolved); }) return S::prepare(resolved);
  else return resolved;
}

template <class S, class Context>
void apply_rule(std::span<const typename S::Record> records, const Context& c, std::span<std::int8_t> flags) {
  if constexpr (requires { S::mark(records, c, flags); }) {
    S::mark(records, c, flags);
  } else if constexpr (requires { S::criteria; }) {
    const std::uint32_t need = S::min_met(c);
    for (std::size_t i = 0; i < records.size(); ++i)
      flags[i] = count_met(S::criteria, records[i], c) >= need ? 1 : 0;
  } else {
    for (std::size_t i = 0; i < records.size(); ++i) flags[i] = S::pass(records[i], c) ? 1 : 0;
  }
}

}  // namespace detail

// `config` is the converted, camelCased configuration, or null for none.
template <class S>
std::expected<Flags, std::string> run_screen(std::span<const typename S::Record> records,
                                             const json::Value* config) {
  if (records.empty()) return std::unexpected(std::string(S::argument) + " must not be empty");
  auto parsed = config::parse<typename S::Config>(config);
  if (!parsed) return std::unexpected("invalid config: " + parsed.error());
  const typename S::Config resolved = config::resolve(*parsed);
  if constexpr (requires { S::check(resolved); })
    if (auto refusal = S::check(resolved)) return std::unexpected(std::move(*refusal));
  const auto context = detail::context_of<S>(resolved);
  Flags flags(records.size());
  detail::apply_rule<S>(records, context, flags);
  return flags;
}

}  // namespace velmoric::strategies::fundamentals
