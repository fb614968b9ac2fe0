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

namespace grouping_detail {
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace grouping_detail

// The records moved into groups by the exact text of `member`, groups in
// first-appearance order, each group in input order.
template <class R>
std::vector<std::vector<R>> group_by(std::vector<R> records, std::string R::*member) {
  std::vector<std::vector<R>> groups;
  std::unordered_map<std::string, std::size_t, grouping_detail::TextHash, std::equal_to<>> index;
  for (auto& r : records) {
    const std::string& k = r.*member;
    auto it = index.find(std::string_view(k));
    if (it == index.end()) {
      it = index.emplace(k, groups.size()).first;
      groups.emplace_back();
    }
    groups[it->second].push_back(std::move(r));
  }
  return groups;
}

// The groups of group_by, each sorted by key(record) with stable_sort_by.
template <class R, class Key>
std::vector<std::vector<R>> sorted_groups(std::vector<R> records, std::string R::*member, Key key) {
  auto groups = group_by(std::move(records), member);
  for (auto& g : groups) stable_sort_by(g, key);
  return groups;
}

}  // namespace velmoric::factors
