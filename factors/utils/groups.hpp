// Grouping and ordering of input records, shared by every factor that
// compares a record with others of the same symbol (or market, or period).
//
// Groups hold pointers into the caller's records, which must outlive them:
// sorting and splitting a group then moves eight bytes per record instead of
// a whole report. Groups come out in the order their keys first appear, so a
// result is the same from call to call; within a group records keep their
// input order until sorted, and every sort is stable.
//
//     for (auto& history : group_by(reports, &FundamentalPoint::symbol)) {
//       sort_by_date(history, &FundamentalPoint::filing_date);
//       ...
//     }
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace velmoric::factors::utils {

namespace detail {
template <class Item>
constexpr auto address(const Item& item) {
  if constexpr (std::is_pointer_v<Item>) {
    const std::remove_pointer_t<Item>* p = item;
    return p;
  } else {
    return &item;
  }
}
}  // namespace detail

// The records of `items` (records, or pointers to records) split by the text
// `key` gives for each, groups in first-appearance order of their keys.
template <std::ranges::forward_range Items, class Key>
auto group_by(const Items& items, Key key) {
  using Ptr = decltype(detail::address(*std::ranges::begin(items)));
  std::vector<std::vector<Ptr>> groups;
  std::unordered_map<std::string_view, std::size_t> index;
  for (const auto& item : items) {
    Ptr r = detail::address(item);
    auto [at, fresh] = index.try_emplace(std::string_view(std::invoke(key, *r)), groups.size());
    if (fresh) groups.emplace_back();
    groups[at->second].push_back(r);
  }
  return groups;
}

// The order of every date sort: ascending, NaN after every number.
constexpr bool earlier(double a, double b) { return a < b || (a == a && b != b); }

// Sorts ascending by a date of each element (a record, or a pointer to one);
// equal dates keep their order. Input that already comes in order, as most
// does, is only checked.
template <class Items, class Date>
void sort_by_date(Items& items, Date date) {
  auto date_of = [&](const auto& e) { return static_cast<double>(std::invoke(date, *detail::address(e))); };
  if (!std::ranges::is_sorted(items, earlier, date_of)) std::ranges::stable_sort(items, earlier, date_of);
}

// The first element of `sorted` (ascending by `time`, as sort_by_date leaves
// it) whose time is at or after `t`, by binary search; the end when none is.
template <std::ranges::random_access_range Sorted, class Time>
auto first_at_or_after(const Sorted& sorted, double t, Time time) {
  auto time_of = [&](const auto& e) { return static_cast<double>(std::invoke(time, e)); };
  auto at = std::ranges::lower_bound(sorted, t, earlier, time_of);
  // Times that are no number sort last and are at or after nothing.
  if (at != std::ranges::end(sorted) && !(time_of(*at) >= t)) return std::ranges::end(sorted);
  return at;
}

// The records grouped by `key`, groups in first-appearance order, each
// sorted by `date`.
template <std::ranges::forward_range Items, class Key, class Date>
auto sorted_groups(const Items& items, Key key, Date date) {
  auto groups = group_by(items, key);
  for (auto& g : groups) sort_by_date(g, date);
  return groups;
}

// The records of each symbol, symbols in first-appearance order, each
// history sorted by `date`.
template <std::ranges::forward_range Items, class Date>
auto histories_by_symbol(const Items& items, Date date) {
  return sorted_groups(items, [](const auto& r) -> const auto& { return r.symbol; }, date);
}

}  // namespace velmoric::factors::utils
