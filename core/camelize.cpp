/*
 * Rewrites JSON object keys from snake_case to camelCase at every depth of a value. camel_key
 * walks one key by code point, drops each underscore and replaces the code point after it with its
 * upper-case mapping. camelize_keys recurses through arrays and object values, and it rebuilds an
 * object's map only when at least one of its keys contains an underscore. When two old keys
 * produce the same new key, the rebuild keeps one entry and drops the rest.
 */
#include "core/camelize.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/unicode.hpp"

namespace velmoric::json {
namespace {

// For example, "fast_period" becomes "fastPeriod" and "a__b" becomes "aB", because each underscore
// only sets the flag. A trailing underscore is dropped.
std::string camel_key(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  bool after_underscore = false;
  for (std::size_t i = 0; i < key.size();) {
    const std::size_t start = i;
    const char32_t c = unicode::next_code_point(key, i);
    if (c == U'_') {
      after_underscore = true;
      continue;
    }
    // An invalid byte sequence, even one that follows an underscore, is copied byte for byte, just
    // as every code point not after an underscore is.
    if (after_underscore && c != unicode::kInvalid) {
      char32_t up[3];
      // The upper-case mapping can yield up to three code points, so the buffer holds three.
      const std::size_t n = unicode::upper_mapping(c, up);
      for (std::size_t k = 0; k < n; ++k) unicode::append_utf8(out, up[k]);
    } else {
      out.append(key, start, i - start);
    }
    after_underscore = false;
  }
  return out;
}

}  // namespace

Value camelize_keys(Value v) {
  if (v.is_array()) {
    for (Value& e : v.as_array()) e = camelize_keys(std::move(e));
    return v;
  }
  if (!v.is_object()) return v;

  Object& old = v.as_object();
  const auto has_underscore = [](const std::string& key) {
    return std::memchr(key.data(), '_', key.size()) != nullptr;
  };
  // The fast path applies when no key has an underscore: only the values are recursed and the map
  // keeps its nodes.
  if (std::none_of(old.begin(), old.end(), [&](const auto& entry) { return has_underscore(entry.first); })) {
    for (auto& entry : old) entry.second = camelize_keys(std::move(entry.second));
    return v;
  }
  // Map nodes are taken out and re-keyed in place, so neither keys without
  // '_' nor values are copied.
  std::vector<Object::node_type> nodes;
  nodes.reserve(old.size());
  while (!old.empty()) {
    auto node = old.extract(old.begin());
    std::string& key = node.key();
    if (has_underscore(key)) key = camel_key(key);
    node.mapped() = camelize_keys(std::move(node.mapped()));
    nodes.push_back(std::move(node));
  }
  // The stable sort keeps extraction order, which is old-key order, among nodes whose new keys are
  // equal.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const Object::node_type& a, const Object::node_type& b) { return a.key() < b.key(); });
  Object out;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    // Only the last node of a run of equal keys is inserted. For example, "aB" is extracted before
    // "a_b" because 'B' sorts below '_'; both become "aB", and the value from "a_b" stays.
    if (k + 1 < nodes.size() && nodes[k + 1].key() == nodes[k].key()) continue;
    // Keys arrive sorted, so the end() hint places each one directly.
    out.insert(out.end(), std::move(nodes[k]));
  }
  return Value(std::move(out));
}

}  // namespace velmoric::json
