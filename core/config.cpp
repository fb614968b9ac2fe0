/*
 * Implements the non-template half of the configuration records. It has a reader per field kind
 * that turns one JSON value into an optional value, the fixed error texts the record reader
 * returns, the conversions of field values back to JSON, and the JSON Schema text assembled from
 * per-field property fragments. Every reader treats null as "not given" and reports failure as a
 * complete message string. List readers run an element reader over each item through read_list, so
 * the first bad element's message becomes the list's error.
 */
#include "core/config.hpp"

#include <algorithm>
#include <limits>

namespace velmoric::config {

// Produces, for example, "invalid type: <description of v>, expected u32"; the description comes
// from text::describe.
std::string detail::invalid_type(const json::Value& v, std::string_view expected) {
  return "invalid type: " + text::describe(v) + ", expected " + std::string(expected);
}

namespace {

using detail::invalid_type;

template <class T, class Elem>
std::expected<std::optional<std::vector<T>>, std::string> read_list(const json::Value& v, Elem read_elem) {
  // A null list yields an empty optional, while [] yields a present, empty vector.
  if (v.is_null()) return std::optional<std::vector<T>>{};
  if (!v.is_array()) return std::unexpected(invalid_type(v, "a sequence"));
  std::vector<T> out;
  out.reserve(v.as_array().size());
  for (const json::Value& e : v.as_array()) {
    auto r = read_elem(e);
    // The first failing element ends the read, and its message carries no position.
    if (!r) return std::unexpected(std::move(r.error()));
    out.push_back(std::move(*r));
  }
  return std::optional<std::vector<T>>(std::move(out));
}

std::expected<std::string, std::string> string_element(const json::Value& e) {
  if (!e.is_string()) return std::unexpected(invalid_type(e, "a string"));
  return e.as_string();
}

std::expected<double, std::string> f64_element(const json::Value& e) {
  if (!e.is_number()) return std::unexpected(invalid_type(e, "f64"));
  // Integer numbers are accepted here and converted through as_f64.
  return e.as_number().as_f64();
}

}  // namespace

std::expected<std::optional<std::uint32_t>, std::string> read_u32(const json::Value& v) {
  if (v.is_null()) return std::optional<std::uint32_t>{};
  if (!v.is_number()) return std::unexpected(invalid_type(v, "u32"));
  const json::Number& n = v.as_number();
  // A number read as a float, such as 3.0, is a type error here, while an out-of-range integer
  // gets the "invalid value" message below.
  if (n.is_float()) return std::unexpected(invalid_type(v, "u32"));
  // Any signed number is refused, as is an unsigned one above 4294967295.
  if (n.is_signed() || n.u64() > std::numeric_limits<std::uint32_t>::max())
    return std::unexpected("invalid value: " + text::describe(v) + ", expected u32");
  return std::optional<std::uint32_t>(static_cast<std::uint32_t>(n.u64()));
}

std::expected<std::optional<std::int32_t>, std::string> read_i32(const json::Value& v) {
  if (v.is_null()) return std::optional<std::int32_t>{};
  if (!v.is_number()) return std::unexpected(invalid_type(v, "i32"));
  const json::Number& n = v.as_number();
  if (n.is_float()) return std::unexpected(invalid_type(v, "i32"));
  // For an unsigned number the bound is 2147483647; for a signed one only the lower bound
  // -2147483648 is tested.
  const bool in_range = n.is_signed() ? n.i64() >= std::numeric_limits<std::int32_t>::min()
                                      : n.u64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  if (!in_range) return std::unexpected("invalid value: " + text::describe(v) + ", expected i32");
  return std::optional<std::int32_t>(static_cast<std::int32_t>(n.is_signed() ? n.i64() : static_cast<std::int64_t>(n.u64())));
}

std::expected<std::optional<double>, std::string> read_f64(const json::Value& v) {
  if (v.is_null()) return std::optional<double>{};
  auto r = f64_element(v);
  if (!r) return std::unexpected(std::move(r.error()));
  return std::optional<double>(*r);
}

std::expected<std::optional<std::string>, std::string> read_text(const json::Value& v) {
  if (v.is_null()) return std::optional<std::string>{};
  auto r = string_element(v);
  if (!r) return std::unexpected(std::move(r.error()));
  return std::optional<std::string>(std::move(*r));
}

std::expected<std::optional<bool>, std::string> read_bool(const json::Value& v) {
  if (v.is_null()) return std::optional<bool>{};
  if (!v.is_bool()) return std::unexpected(invalid_type(v, "a boolean"));
  return std::optional<bool>(v.as_bool());
}

std::expected<std::optional<std::vector<std::string>>, std::string> read_text_list(const json::Value& v) {
  return read_list<std::string>(v, string_element);
}

std::expected<std::optional<std::vector<double>>, std::string> read_f64_list(const json::Value& v) {
  return read_list<double>(v, f64_element);
}

namespace detail {

// For example, given 1, name "RSIConfig" and 2 fields, the result is "invalid length 1, expected
// struct RSIConfig with 2 elements"; it says "element" when fields is 1.
std::string invalid_length_short(std::size_t given, std::string_view name, std::size_t fields) {
  return "invalid length " + std::to_string(given) + ", expected struct " + std::string(name) + " with " +
         std::to_string(fields) + (fields == 1 ? " element" : " elements");
}

// Used when a positional array holds more items than the record has fields.
std::string invalid_length_long(std::size_t given) {
  return "invalid length " + std::to_string(given) + ", expected fewer elements in array";
}

std::string invalid_record_type(const json::Value& v, std::string_view name) {
  return invalid_type(v, "struct " + std::string(name));
}

// Names the rejected key and then lists the accepted keys through text::expected_keys.
std::string unknown_field(std::string_view key, std::span<const std::string_view> keys) {
  return "unknown field `" + std::string(key) + "`, " + text::expected_keys(keys);
}

// u32 values are written as u64 numbers and i32 values as i64 numbers.
json::Value to_json_value(std::uint32_t v) { return json::Value::u64(v); }
json::Value to_json_value(std::int32_t v) { return json::Value::i64(v); }
json::Value to_json_value(double v) { return json::Value::f64(v); }
json::Value to_json_value(const std::string& v) { return json::Value(v); }
json::Value to_json_value(bool v) { return json::Value(v); }

json::Value to_json_value(const std::vector<std::string>& v) {
  json::Array a(v.begin(), v.end());
  return json::Value(std::move(a));
}

json::Value to_json_value(const std::vector<double>& v) {
  json::Array a;
  a.reserve(v.size());
  for (double x : v) a.push_back(json::Value::f64(x));
  return json::Value(std::move(a));
}

// Every type list allows null because every record member is optional. The doc text is escaped
// through to_text and placed first, and only U32 adds a minimum.
std::string schema_property(Kind kind, std::string_view doc) {
  std::string out = "{";
  if (!doc.empty()) out += "\"description\":" + json::to_text(json::Value(doc)) + ",";
  switch (kind) {
    case Kind::U32: out += R"("type":["integer","null"],"format":"uint32","minimum":0.0)"; break;
    case Kind::I32: out += R"("type":["integer","null"],"format":"int32")"; break;
    case Kind::F64: out += R"("type":["number","null"],"format":"double")"; break;
    case Kind::Text: out += R"("type":["string","null"])"; break;
    case Kind::Bool: out += R"("type":["boolean","null"])"; break;
    case Kind::TextList: out += R"("type":["array","null"],"items":{"type":"string"})"; break;
    case Kind::F64List: out += R"("type":["array","null"],"items":{"type":"number","format":"double"})"; break;
  }
  out += "}";
  return out;
}

std::string schema_document(std::string_view title, std::string_view description,
                            const std::vector<std::pair<std::string_view, std::string>>& props) {
  std::string out = R"({"$schema":"http://json-schema.org/draft-07/schema#","title":)";
  out += json::to_text(json::Value(title));
  if (!description.empty()) out += ",\"description\":" + json::to_text(json::Value(description));
  out += R"(,"type":"object")";
  // With no fields, the "properties" member is left out entirely.
  if (!props.empty()) {
    std::vector<const std::pair<std::string_view, std::string>*> sorted;
    sorted.reserve(props.size());
    for (const auto& p : props) sorted.push_back(&p);
    // Properties are sorted by key so the text does not depend on the order in which fields are
    // declared; the stable sort keeps equal keys in declaration order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    out += R"(,"properties":{)";
    for (std::size_t k = 0; k < sorted.size(); ++k) {
      if (k > 0) out += ",";
      out += json::to_text(json::Value(sorted[k]->first)) + ":" + sorted[k]->second;
    }
    out += "}";
  }
  // additionalProperties is false, matching the record reader, which rejects unknown keys.
  out += R"(,"additionalProperties":false})";
  return out;
}

}  // namespace detail
}  // namespace velmoric::config
