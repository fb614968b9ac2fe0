// Input records read straight from Python values, without building the JSON
// value of each element first. It accepts and refuses exactly what the JSON
// road (the list intake, then the record reader) does, with the same
// messages and in the same order:
//   - a value that the JSON conversion refuses anywhere in a list is that
//     conversion's error, whatever reader error an earlier element has;
//   - otherwise the first element that does not read gives "invalid
//     <argument>: <reader message>", of a record the wrong value whose key
//     sorts first, then the first missing field in declaration order.
// Dicts and the plain scalar kinds take the direct road; anything unusual
// (an array-form record, a numpy scalar, a wrong kind) is handed to the JSON
// road for that one value, so every message comes from the one reader.
#pragma once

#include <Python.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "bindings/python/convert.hpp"
#include "core/records.hpp"

namespace velmoric::py {

// A conversion failure (the error), or the reader message of the value
// (empty when it read).
using ReadOutcome = Result<std::optional<std::string>>;

namespace intake_detail {

template <class R>
ReadOutcome read_object(PyObject* dict, R& out);

// The JSON road for one field.
template <class R, std::size_t I>
ReadOutcome field_via_json(R& out, PyObject* v) {
  VM_TRY(jv, py_to_json_value(v));
  return records::detail::read_field<R, I>(out, jv);
}

template <class R, std::size_t I>
ReadOutcome read_field(R& out, PyObject* v) {
  constexpr auto f = std::get<I>(R::spec().fields);
  using F = std::remove_const_t<decltype(f)>;
  using records::Kind;
  auto& m = out.*(f.member);
  if constexpr (F::kind == Kind::Number || F::kind == Kind::OptionalNumber || F::kind == Kind::NumberOrNaN) {
    // A float subclass converts like a float; an exact int within 64 bits
    // like the integer it is.
    if (PyFloat_Check(v)) {
      double d = PyFloat_AsDouble(v);
      if (std::isfinite(d)) {
        m = d;
        return std::optional<std::string>{};
      }
    } else if (PyLong_CheckExact(v)) {
      int overflow = 0;
      long long x = PyLong_AsLongLongAndOverflow(v, &overflow);
      if (overflow == 0 && !(x == -1 && PyErr_Occurred())) {
        m = static_cast<double>(x);
        return std::optional<std::string>{};
      }
      PyErr_Clear();
    } else if constexpr (F::kind == Kind::OptionalNumber) {
      if (v == Py_None) {
        m = std::nullopt;
        return std::optional<std::string>{};
      }
    }
    return field_via_json<R, I>(out, v);
  } else if constexpr (F::kind == Kind::Text) {
    if (!PyUnicode_Check(v)) return field_via_json<R, I>(out, v);
    Py_ssize_t len = 0;
    const char* s = PyUnicode_AsUTF8AndSize(v, &len);
    if (s == nullptr) {
      PyErr_Clear();
      return std::unexpected(unsupported_object_error());
    }
    m.assign(s, static_cast<std::size_t>(len));
    return std::optional<std::string>{};
  } else if constexpr (F::kind == Kind::Record) {
    if (PyDict_Check(v)) return read_object(v, m);
    return field_via_json<R, I>(out, v);
  } else {
    return field_via_json<R, I>(out, v);
  }
}

template <class R>
struct PyTable {
  using T = records::detail::Table<R>;
  using Reader = ReadOutcome (*)(R&, PyObject*);
  static constexpr std::array<Reader, T::size> readers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Reader, T::size>{&read_field<R, I>...};
  }(std::make_index_sequence<T::size>{});

  // The key's position in byte order, or T::size for an unknown key.
  static std::size_t rank(std::string_view key) {
    std::size_t lo = 0, hi = T::size;
    while (lo < hi) {
      std::size_t mid = lo + (hi - lo) / 2;
      if (T::keys[T::by_key[mid]] < key) lo = mid + 1;
      else hi = mid;
    }
    return lo < T::size && T::keys[T::by_key[lo]] == key ? lo : T::size;
  }
};

template <class R>
ReadOutcome read_object(PyObject* dict, R& out) {
  using T = records::detail::Table<R>;
  using P = PyTable<R>;
  out = R{};
  std::array<bool, T::size> seen{};
  std::optional<std::string> error;
  std::size_t error_rank = T::size;
  VM_CHECK(for_each_dict_entry(dict, [&](std::string_view key, PyObject* value) -> Result<void> {
    const std::size_t rank = P::rank(key);
    if (rank == T::size) {  // skipped unread, but it must still convert
      VM_TRY(unused, py_to_json_value(value));
      return {};
    }
    const std::size_t i = T::by_key[rank];
    VM_TRY(message, P::readers[i](out, value));
    seen[i] = true;
    if (message && rank < error_rank) {
      error_rank = rank;
      error = std::move(message);
    }
    return {};
  }));
  if (error) return error;
  for (std::size_t i = 0; i < T::size; ++i)
    if (T::required[i] && !seen[i]) return std::optional<std::string>(records::detail::missing_field(T::keys[i]));
  return std::optional<std::string>{};
}

}  // namespace intake_detail

// One record from one element of a list.
template <class R>
ReadOutcome read_py_record(PyObject* o, R& out) {
  if (PyDict_Check(o)) return intake_detail::read_object(o, out);
  VM_TRY(jv, py_to_json_value(o));
  auto r = records::read_record<R>(std::move(jv));
  if (!r) return std::optional<std::string>(std::move(r.error()));
  out = std::move(*r);
  return std::optional<std::string>{};
}

// What reading a list found: its length, and the whole message of its first
// element that did not read ("invalid <argument>: ..."), kept back so that
// the caller can finish converting its other arguments first.
struct ListRead {
  std::size_t count = 0;
  std::optional<std::string> error;
};

// Reads a record-list argument, handing each record to `sink(R&)` as soon as
// it is read. After a reader error the remaining elements are only
// converted, and the sink sees nothing more.
template <class R, class Sink>
Result<ListRead> read_record_list(PyObject* o, std::string_view parameter, Sink&& sink) {
  ListRead out;
  R record{};
  VM_CHECK(for_each_list_item(o, parameter, [&](PyObject* item) -> Result<void> {
    ++out.count;
    if (out.error) {
      VM_TRY(unused, py_to_json_value(item));
      return {};
    }
    VM_TRY(message, read_py_record(item, record));
    if (message) out.error = records::detail::with_argument(parameter, *message);
    else sink(record);
    return {};
  }));
  return out;
}

}  // namespace velmoric::py
