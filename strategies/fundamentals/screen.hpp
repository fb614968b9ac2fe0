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
//     `static std::uint32_t min_met(const Context&)`: a checklist, flagged when its met criteria
//     are worth at least that many points (so 0 flags every record). A criterion is worth 1 point
//     unless it names its weight; an optional `static bool gate(const Record&, const Context&)`
//     that fails leaves the record with no points at all. A checklist whose criteria also read
//     the record just before in list order declares `using Subject = WithPrevious<Record>`, and
//     its criteria and gate take that in place of the record;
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
#include <type_traits>
#include <utility>
#include <vector>

#include "core/config.hpp"
#include "core/json.hpp"

namespace velmoric::strategies::fundamentals {

using Flags = std::vector<std::int8_t>;

// One named test of a checklist and the points it is worth when met.
template <class Record, class Context>
struct Criterion {
  std::string_view name;
  bool (*met)(const Record&, const Context&);
  std::uint32_t weight = 1;
};

template <class Record, class Context, std::size_t N>
std::uint32_t count_met(const std::array<Criterion<Record, Context>, N>& criteria, const Record& r,
                        const Context& c) {
  std::uint32_t n = 0;
  for (const auto& k : criteria) n += k.met(r, c) ? k.weight : 0u;
  return n;
}

// A record as a checklist that compares it with its predecessor in list
// order sees it; the first record has none.
template <class Record>
struct WithPrevious {
  const Record& current;
  const Record* previous;
};

namespace detail {

template <class S>
auto context_of(const typename S::Config& resolved) {
  if constexpr (requires { S::prepare(resolved); }) return S::prepare(resolved);
  else return resolved;
}

template <class S>
struct SubjectOf {
  using type = typename S::Record;
};
template <class S>
  requires requires { typename S::Subject; }
struct SubjectOf<S> {
  using type = typename S::Subject;
};

}  // namespace detail

template <class S>
using ContextOf = decltype(detail::context_of<S>(std::declval<const typename S::Config&>()));

// What the rule judges: the record, or the record with its predecessor.
template <class S>
using SubjectOf = typename detail::SubjectOf<S>::type;

template <class S>
constexpr bool looks_back = !std::is_same_v<SubjectOf<S>, typename S::Record>;

// Whether each record is judged alone, so that flags can be given while the
// records are read.
template <class S>
constexpr bool judges_alone = !looks_back<S> && !requires(std::span<const typename S::Record> r,
                                                         const ContextOf<S>& c, std::span<std::int8_t> f) {
  S::mark(r, c, f);
};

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

// The points a checklist gives one record (or record with its predecessor).
template <class S, class Subject, class Context>
std::uint32_t points(const Subject& r, const Context& c) {
  if constexpr (requires { S::gate(r, c); })
    if (!S::gate(r, c)) return 0;
  return count_met(S::criteria, r, c);
}

// Whether a record meets the checklist of S (its criteria worth at least
// min_met points): also how a composite rule counts a whole checklist as one
// of its parts.
template <class S, class Subject, class Context>
bool meets(const Subject& r, const Context& c) {
  return points<S>(r, c) >= S::min_met(c);
}

// The flag of one record under a rule that judges it without the rest of the
// list.
template <class S>
std::int8_t judge(const SubjectOf<S>& r, const ContextOf<S>& c) {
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
  } else if constexpr (looks_back<S>) {
    for (std::size_t i = 0; i < records.size(); ++i)
      flags[i] = judge<S>(SubjectOf<S>{records[i], i > 0 ? &records[i - 1] : nullptr}, *context);
  } else {
    S::mark(records, *context, flags);
  }
  return flags;
}

}  // namespace velmoric::strategies::fundamentals
