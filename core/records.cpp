/*
 * Field readers that the record tables in records.hpp dispatch to, one per field kind. Each fills
 * its output and returns an error message, or nothing on success. The optional, NaN and band
 * readers all build on read_number.
 */
#include "core/records.hpp"

#include "core/config.hpp"
#include "core/text.hpp"

namespace velmoric::records::detail {

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string with_argument(std::string_view argument, std::string_view message) {
  return "invalid " + std::string(argument) + ": " + std::string(message);
}

// Any number kind is accepted and converted to the nearest double, so an integer above 2^53 may
// lose its low digits.
FieldError read_number(double& out, const json::Value& v) {
  if (!v.is_number()) return invalid_type(v, "f64");
  out = v.as_number().as_f64();
  return std::nullopt;
}

FieldError read_number_or_nan(double& out, const json::Value& v) {
  if (v.is_null()) {
    out = std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
  }
  return read_number(out, v);
}

FieldError read_optional_number(std::optional<double>& out, const json::Value& v) {
  if (v.is_null()) {
    out.reset();
    return std::nullopt;
  }
  double d = 0;
  if (auto err = read_number(d, v)) return err;
  out = d;
  return std::nullopt;
}

// The string is moved out of the value, which is why this reader alone takes a non-const value.
FieldError read_text(std::string& out, json::Value& v) {
  if (!v.is_string()) return invalid_type(v, "a string");
  out = std::move(v.as_string());
  return std::nullopt;
}

FieldError read_band(std::vector<double>& out, const json::Value& v) {
  if (!v.is_array()) return invalid_type(v, "a sequence");
  const auto& a = v.as_array();
  out.resize(a.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    if (auto err = read_number_or_nan(out[i], a[i])) return err;
  return std::nullopt;
}

}  // namespace velmoric::records::detail
