// Grouping and ordering of records for the factors that look at a history
// rather than at one record: groups keep the order in which their keys first
// appear, and every sort is stable with NaN after every number, so the same
// input always gives the same output in the same order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmoric::factors {

// Ascending, NaN last: a strict weak order on every double.
inline bool less_nan_last(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// Sorts by key(record) ascending; equal keys keep their order.
template <class R, class Key>
void stable_sort_by(std::vector<R>& records, Key key) {
  std::stable_sort(records.begin(), records.end(),
                   [&](const R& a, const R& b) { return less_nan_last(key(a), key(b)); });
}

// A group: records of one key, by address into the caller's vector, which
// must outlive it. Groups of addresses keep the records themselves (several
// hundred bytes each, for a report) from being moved while grouped and sorted.
template <class R>
using Group = std::vector<const R*>;

// The records grouped by the exact text of `member`, groups in
// first-appearance order, each group in input order.
template <class R>
std::vector<Group<R>> group_by(const std::vector<R>& records, std::string R::*member) {
  std::vector<Group<R>> groups;
  std::unordered_map<std::string_view, std::size_t> index;
  for (const auto& r : records) {
    auto [it, added] = index.try_emplace(std::string_view(r.*member), groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(&r);
  }
  return groups;
}

// The groups of group_by, each sorted by key(record) ascending, stable, NaN
// last.
template <class R, class Key>
std::vector<Group<R>> sorted_groups(const std::vector<R>& records, std::string R::*member, Key key) {
  auto groups = group_by(records, member);
  auto before = [&](const R* a, const R* b) { return less_nan_last(key(*a), key(*b)); };
  for (auto& g : groups)
    if (!std::is_sorted(g.begin(), g.end(), before)) std::stable_sort(g.begin(), g.end(), before);
  return groups;
}

}  // namespace velmoric::factors
