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
// rule. Every error is the whole message of a ValueError. A caller that can
// judge records while it reads them uses prepare_screen and judge, the same
// two steps run_screen takes, where judges_alone<S> holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

}  // namespace detail

template <class S>
using ContextOf = decltype(detail::context_of<S>(std::declval<const typename S::Config&>()));

// Whether each record is judged alone, so that flags can be given while the
// records are read.
template <class S>
constexpr bool judges_alone = !requires(std::span<const typename S::Record> r, const ContextOf<S>& c,
                                        std::span<std::int8_t> f) { S::mark(r, c, f); };

// The configuration read (from the converted, camelCased value, or null for
// none), its defaults put in place and checked, and what the rule forms from
// it once.
template <class S>
std::expected<ContextOf<S>, std::string> prepare_screen(const json::Value* config) {
  auto parsed = config::parse<typename S::Config>(config);
  if (!parsed) return std::unexpected("invalid config: " + parsed.error());
  const typename S::Config resolved = config::resolve(*parsed);
  if constexpr (requires { S::check(resolved); })
    if (auto refusal = S::check(resolved)) return std::unexpected(std::move(*refusal));
  return detail::context_of<S>(resolved);
}

// Whether a record meets the checklist of S (its criteria, at least
// min_met of them): also how a composite rule counts a whole checklist as
// one of its parts.
template <class S, class Record, class Context>
bool meets(const Record& r, const Context& c) {
  return count_met(S::criteria, r, c) >= S::min_met(c);
}

// The flag of one record under a rule that judges each record alone.
template <class S>
std::int8_t judge(const typename S::Record& r, const ContextOf<S>& c) {
  if constexpr (requires { S::criteria; }) return meets<S>(r, c) ? 1 : 0;
  else return S::pass(r, c) ? 1 : 0;
}

// The whole road after the records are read: empty list, configuration,
// checks, rule.
template <class S>
std::expected<Flags, std::string> run_screen(std::span<const typename S::Record> records,
                                             const json::Value* config) {
  if (records.empty()) return std::unexpected(std::string(S::argument) + " must not be empty");
  auto context = prepare_screen<S>(config);
  if (!context) return std::unexpected(std::move(context.error()));
  Flags flags(records.size());
  if constexpr (judges_alone<S>) {
    for (std::size_t i = 0; i < records.size(); ++i) flags[i] = judge<S>(records[i], *context);
  } else {
    S::mark(records, *context, flags);
  }
  return flags;
}

}  // namespace velmoric::strategies::fundamentals
