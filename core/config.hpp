// Configuration records declared once, as a table of fields, from which the
// reader, the defaults, the serialiser and the JSON Schema text all follow.
//
// A record type R declares
//     static constexpr auto spec() {
//       return config::record<R>("RSIConfig", "RSI Strategy configuration",
//                                config::field("period", &R::period, 14u, "RSI period"), ...);
//     }
// with every member a std::optional of its kind. The reader applies no
// defaults; config::get / config::resolve put them in place.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/json.hpp"
#include "core/text.hpp"

namespace velmoric::config {

// Per-kind conversion of one field value. Null means "not given".
std::expected<std::optional<std::uint32_t>, std::string> read_u32(const json::Value& v);
std::expected<std::optional<std::int32_t>, std::string> read_i32(const json::Value& v);
std::expected<std::optional<double>, std::string> read_f64(const json::Value& v);
std::expected<std::optional<std::string>, std::string> read_text(const json::Value& v);
std::expected<std::optional<bool>, std::string> read_bool(const json::Value& v);
std::expected<std::optional<std::vector<std::string>>, std::string> read_text_list(const json::Value& v);
std::expected<std::optional<std::vector<double>>, std::string> read_f64_list(const json::Value& v);

// Schema entry of one field kind, as compact JSON text without the braces'
// leading description (the writer adds it first).
enum class Kind { U32, F64, Text, Bool, TextList, F64List, I32 };

template <class T> struct KindOf;
template <> struct KindOf<std::uint32_t> { static constexpr Kind value = Kind::U32; using Default = std::uint32_t; };
template <> struct KindOf<std::int32_t> { static constexpr Kind value = Kind::I32; using Default = std::int32_t; };
template <> struct KindOf<double> { static constexpr Kind value = Kind::F64; using Default = double; };
template <> struct KindOf<std::string> { static constexpr Kind value = Kind::Text; using Default = std::string_view; };
template <> struct KindOf<bool> { static constexpr Kind value = Kind::Bool; using Default = bool; };
template <> struct KindOf<std::vector<std::string>> { static constexpr Kind value = Kind::TextList; using Default = std::span<const std::string_view>; };
template <> struct KindOf<std::vector<double>> { static constexpr Kind value = Kind::F64List; using Default = std::span<const double>; };

template <class R, class T>
struct Field {
  using Record = R;
  using Type = T;
  using Default = typename KindOf<T>::Default;
  static constexpr Kind kind = KindOf<T>::value;

  std::string_view key;
  std::optional<T> R::* member;
  Default dflt{};
  bool has_default = false;
  std::string_view doc{};

  T default_value() const {
    if constexpr (std::is_same_v<T, std::vector<std::string>>) {
      return T(dflt.begin(), dflt.end());
    } else if constexpr (std::is_same_v<T, std::vector<double>>) {
      return T(dflt.begin(), dflt.end());
    } else {
      return T(dflt);
    }
  }
};

// A field without a default (the records whose consumer applies its own).
template <class R, class T>
constexpr Field<R, T> field(std::string_view key, std::optional<T> R::* m) {
  return Field<R, T>{key, m, {}, false, {}};
}
// A field with its default and an optional documentation text for the schema.
template <class R, class T, class D>
constexpr Field<R, T> field(std::string_view key, std::optional<T> R::* m, D dflt, std::string_view doc = {}) {
  return Field<R, T>{key, m, typename Field<R, T>::Default(dflt), true, doc};
}

template <class R, class... Fs>
struct RecordSpec {
  std::string_view name;         // message name, "struct <name>"
  std::string_view description;  // schema description; empty when none
  std::tuple<Fs...> fields;
  static constexpr std::size_t size = sizeof...(Fs);
};

template <class R, class... Fs>
constexpr RecordSpec<R, Fs...> record(std::string_view name, std::string_view description, Fs... fs) {
  return RecordSpec<R, Fs...>{name, description, std::tuple<Fs...>{fs...}};
}

// A record name as a template argument.
template <std::size_t N>
struct RecordName {
  char text[N];
  constexpr RecordName(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// The many records that hold one `period` field and nothing else.
template <RecordName Name, std::uint32_t Default, RecordName Description = "">
struct PeriodConfig {
  std::optional<std::uint32_t> period;
  static constexpr auto spec() {
    return record<PeriodConfig>(Name.view(), Description.view(), field("period", &PeriodConfig::period, Default));
  }
};

namespace detail {

template <class T>
std::expected<std::optional<T>, std::string> read_kind(const json::Value& v) {
  if constexpr (std::is_same_v<T, std::uint32_t>) return read_u32(v);
  else if constexpr (std::is_same_v<T, std::int32_t>) return read_i32(v);
  else if constexpr (std::is_same_v<T, double>) return read_f64(v);
  else if constexpr (std::is_same_v<T, std::string>) return read_text(v);
  else if constexpr (std::is_same_v<T, bool>) return read_bool(v);
  else if constexpr (std::is_same_v<T, std::vector<std::string>>) return read_text_list(v);
  else return read_f64_list(v);
}

template <class Spec>
std::vector<std::string_view> keys_of(const Spec& spec) {
  std::vector<std::string_view> keys;
  std::apply([&](const auto&... f) { (keys.push_back(f.key), ...); }, spec.fields);
  return keys;
}

// "invalid type: <description>, expected <expected>"
std::string invalid_type(const json::Value& v, std::string_view expected);
std::string invalid_length_short(std::size_t given, std::string_view name, std::size_t fields);
std::string invalid_length_long(std::size_t given);
std::string invalid_record_type(const json::Value& v, std::string_view name);
std::string unknown_field(std::string_view key, std::span<const std::string_view> keys);

json::Value to_json_value(std::uint32_t v);
json::Value to_json_value(std::int32_t v);
json::Value to_json_value(double v);
json::Value to_json_value(const std::string& v);
json::Value to_json_value(bool v);
json::Value to_json_value(const std::vector<std::string>& v);
json::Value to_json_value(const std::vector<double>& v);

// The schema property of a field kind, description first when there is one.
std::string schema_property(Kind kind, std::string_view doc);
std::string schema_document(std::string_view title, std::string_view description,
                            const std::vector<std::pair<std::string_view, std::string>>& props);

}  // namespace detail

template <class R>
constexpr auto spec_of() { return R::spec(); }

// Reads one record from a JSON value (object by key, array by position).
// The error is the reader message alone; callers add their prefix.
template <class R>
std::expected<R, std::string> parse_record(const json::Value& v) {
  constexpr auto spec = spec_of<R>();
  R out{};
  if (v.is_object()) {
    for (const auto& [key, value] : v.as_object()) {
      std::optional<std::string> err;
      bool matched = false;
      std::apply([&](const auto&... f) {
        ((!matched && f.key == key
              ? (matched = true,
                 [&] {
                   auto r = detail::read_kind<typename std::decay_t<decltype(f)>::Type>(value);
                   if (!r) err = std::move(r.error());
                   else out.*(f.member) = std::move(*r);
                 }())
              : void()),
         ...);
      }, spec.fields);
      if (!matched) {
        auto keys = detail::keys_of(spec);
        return std::unexpected(detail::unknown_field(key, keys));
      }
      if (err) return std::unexpected(std::move(*err));
    }
    return out;
  }
  if (v.is_array()) {
    const auto& a = v.as_array();
    std::optional<std::string> err;
    std::size_t i = 0;
    std::apply([&](const auto&... f) {
      ((err ? void()
            : i >= a.size()
                ? void(err = detail::invalid_length_short(i, spec.name, spec.size))
                : [&] {
                    auto r = detail::read_kind<typename std::decay_t<decltype(f)>::Type>(a[i]);
                    if (!r) err = std::move(r.error());
                    else out.*(f.member) = std::move(*r);
                    ++i;
                  }()),
       ...);
    }, spec.fields);
    if (err) return std::unexpected(std::move(*err));
    if (a.size() > spec.size) return std::unexpected(detail::invalid_length_long(a.size()));
    return out;
  }
  return std::unexpected(detail::invalid_record_type(v, spec.name));
}

// No value gives no record.
template <class R>
std::expected<std::optional<R>, std::string> parse(const json::Value* v) {
  if (v == nullptr) return std::optional<R>{};
  auto r = parse_record<R>(*v);
  if (!r) return std::unexpected(std::move(r.error()));
  return std::optional<R>(std::move(*r));
}

// The value of a field, or its declared default when it was not given.
template <class R, class T>
T get(const R& r, std::optional<T> R::* m) {
  if ((r.*m).has_value()) return *(r.*m);
  constexpr auto spec = spec_of<R>();
  T out{};
  std::apply([&](const auto&... f) {
    ((
         [&] {
           using F = std::decay_t<decltype(f)>;
           if constexpr (std::is_same_v<typename F::Type, T>)
             if (f.member == m) out = f.default_value();
         }()),
     ...);
  }, spec.fields);
  return out;
}
template <class R, class T>
T get(const std::optional<R>& r, std::optional<T> R::* m) {
  // The field read where it is: no copy of the record.
  if (r && ((*r).*m).has_value()) return *((*r).*m);
  return get(R{}, m);
}

// Every field at its value or its default.
template <class R>
R resolve(const std::optional<R>& r) {
  constexpr auto spec = spec_of<R>();
  R out = r ? *r : R{};
  std::apply([&](const auto&... f) {
    (((out.*(f.member)).has_value() || !f.has_default ? void() : void(out.*(f.member) = f.default_value())), ...);
  }, spec.fields);
  return out;
}

// The given fields as an object keyed by field name.
template <class R>
json::Value to_json(const R& r) {
  constexpr auto spec = spec_of<R>();
  json::Object o;
  std::apply([&](const auto&... f) {
    ((r.*(f.member) ? void(o.insert_or_assign(std::string(f.key), detail::to_json_value(*(r.*(f.member))))) : void()), ...);
  }, spec.fields);
  return json::Value(std::move(o));
}

// Every field at its default: the "params" of a strategy's defaults.
template <class R>
json::Value defaults_json() { return to_json(resolve<R>(std::nullopt)); }

// The record's JSON Schema (draft-07) as one compact text.
template <class R>
std::string schema_text() {
  constexpr auto spec = spec_of<R>();
  std::vector<std::pair<std::string_view, std::string>> props;
  std::apply([&](const auto&... f) {
    (props.emplace_back(f.key, detail::schema_property(std::decay_t<decltype(f)>::kind, f.doc)), ...);
  }, spec.fields);
  return detail::schema_document(spec.name, spec.description, props);
}

}  // namespace velmoric::config
