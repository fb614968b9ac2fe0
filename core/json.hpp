// The JSON value model shared by every part of the module: configurations,
// records, registry items and structured results travel in this form.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace velmoric::json {

// A number keeps the representation it was made with: 3.0 never becomes the
// integer 3, and 2^63 stays unsigned.
class Number {
 public:
  enum class Kind : std::uint8_t { Unsigned, Signed, Float };

  static Number from_u64(std::uint64_t v) { Number n; n.kind_ = Kind::Unsigned; n.u_ = v; return n; }
  // Negative integers are signed, everything else unsigned.
  static Number from_i64(std::int64_t v) {
    if (v >= 0) return from_u64(static_cast<std::uint64_t>(v));
    Number n; n.kind_ = Kind::Signed; n.i_ = v; return n;
  }
  // A non-finite float makes no number.
  static std::optional<Number> from_f64(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    Number n; n.kind_ = Kind::Float; n.f_ = v; return n;
  }

  Kind kind() const { return kind_; }
  bool is_unsigned() const { return kind_ == Kind::Unsigned; }
  bool is_signed() const { return kind_ == Kind::Signed; }
  bool is_float() const { return kind_ == Kind::Float; }
  std::uint64_t u64() const { return u_; }
  std::int64_t i64() const { return i_; }
  double f64_raw() const { return f_; }
  // The value as the nearest double, whatever the representation.
  double as_f64() const {
    switch (kind_) {
      case Kind::Unsigned: return static_cast<double>(u_);
      case Kind::Signed: return static_cast<double>(i_);
      case Kind::Float: break;
    }
    return f_;
  }
  friend bool operator==(const Number& a, const Number& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
      case Kind::Unsigned: return a.u_ == b.u_;
      case Kind::Signed: return a.i_ == b.i_;
      case Kind::Float: break;
    }
    return a.f_ == b.f_;
  }

 private:
  Kind kind_ = Kind::Unsigned;
  union { std::uint64_t u_ = 0; std::int64_t i_; double f_; };
};

class Value;
using Array = std::vector<Value>;
// std::string compares through char_traits<char>, which orders bytes as
// unsigned char: this is the byte order every object iterates in.
using Object = std::map<std::string, Value, std::less<>>;

class Value {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(Number n) : v_(n) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}
  // Convenience constructors for the common numeric cases; a non-finite
  // double becomes null, as everywhere a float enters the model.
  static Value u64(std::uint64_t v) { return Value(Number::from_u64(v)); }
  static Value i64(std::int64_t v) { return Value(Number::from_i64(v)); }
  static Value f64(double v) {
    auto n = Number::from_f64(v);
    return n ? Value(*n) : Value();
  }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_number() const { return kind() == Kind::Number; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }

  bool as_bool() const { return std::get<bool>(v_); }
  const Number& as_number() const { return std::get<Number>(v_); }
  const std::string& as_string() const { return std::get<std::string>(v_); }
  std::string& as_string() { return std::get<std::string>(v_); }
  const Array& as_array() const { return std::get<Array>(v_); }
  Array& as_array() { return std::get<Array>(v_); }
  const Object& as_object() const { return std::get<Object>(v_); }
  Object& as_object() { return std::get<Object>(v_); }

  // Object lookup by exact key; null when this is no object or has no such key.
  const Value* find(std::string_view key) const {
    if (!is_object()) return nullptr;
    const auto& o = as_object();
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
  }

  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, bool, Number, std::string, Array, Object> v_;
};

// Compact JSON text (no whitespace between tokens); floats in shortest
// round-trip form, a whole float keeping ".0".
std::string to_text(const Value& v);

// Reads a JSON text. A number with a fraction or exponent reads as a float,
// one without as an integer. Returns nullopt on malformed text.
std::optional<Value> parse_text(std::string_view text);

}  // namespace velmoric::json
