/*
 * Implements the two shared checks declared in the header: one refuses an empty array with a
 * ValueError that names it, the other checks a list of named arrays against the first one's
 * length.
 */
#include "bindings/python/validation.hpp"

namespace velmoric::py {

Result<void> require_non_empty(std::span<const double> values, std::string_view name) {
  if (values.empty()) return std::unexpected(value_error_from_string(std::string(name) + " must not be empty"));
  return {};
}

Result<void> require_equal_lengths(std::initializer_list<std::pair<std::span<const double>, std::string_view>> arrays) {
  // An empty list is a misuse from C++ code, so it throws instead of returning a Python error.
  if (arrays.size() == 0) throw Fault("at least one array");
  const auto& first = *arrays.begin();
  VM_CHECK(require_non_empty(first.first, first.second));
  for (auto it = arrays.begin() + 1; it != arrays.end(); ++it) {
    VM_CHECK(require_non_empty(it->first, it->second));
    // Emptiness is checked before length, so an empty later array reports "must not be empty";
    // with a first length of 10 and a second of 8, the message reads "<name> has length 8,
    // expected 10".
    if (it->first.size() != first.first.size())
      return std::unexpected(value_error_from_string(std::string(it->second) + " has length " +
                                                     std::to_string(it->first.size()) + ", expected " +
                                                     std::to_string(first.first.size())));
  }
  return {};
}

}  // namespace velmoric::py
