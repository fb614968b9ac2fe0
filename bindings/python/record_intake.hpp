// Record-list arguments read straight from the Python objects, accepting and
// refusing exactly what the JSON road (each element through py_to_json_value,
// then parse_records) does.
//
// The direct reader takes a list or tuple of plain dicts whose values are
// plain numbers, strings, None and nested dicts of the record's own tables.
// Whatever it is not sure of (another container, a subclass, a bad or
// missing field, a value it would have to convert) sends the whole argument
// down the JSON road, which then gives the exact error or the same records.
//
//   VM_TRY(list, RecordList<records::FactorPoint>::intake(a.raw(0), a.name(0)));   // converted
//   ... convert the other arguments ...
//   VM_TRY(factors, std::move(list).read(a.name(0)));                             // read
//
// The two steps are apart because a failure to convert a later argument is
// reported before a record that does not read. for_each_direct is the reader
// alone, for a caller that uses each record as it comes and can fall back.
#pragma once

#include <Python.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bindings/python/convert.hpp"
#include "bindings/python/frame.hpp"
#include "bindings/python/validation.hpp"
#include "core/records.hpp"

namespace velmoric::py {

namespace intake {

// A value that the JSON road would convert without calling back into Python
// and without error: None, bool, int within 64 bits, float, UTF-8 str.
bool plain_scalar(PyObject* v);

// Numbers as the JSON road reads them; false where the direct reader is not
// sure (the value is then left to that road), and for a non-finite float,
// which is left in `out`.
inline bool number_of(PyObject* v, double& out) {
  if (PyFloat_Check(v)) {
    out = PyFloat_AsDouble(v);
    return std::isfinite(out);
  }
  if (!PyLong_Check(v) || PyBool_Check(v)) return false;
  int overflow = 0;
  const long long i = PyLong_AsLongLongAndOverflow(v, &overflow);
  if (overflow != 0 || (i == -1 && PyErr_Occurred())) {
    PyErr_Clear();
    return false;
  }
  out = static_cast<double>(i);
  return true;
}

template <class R>
struct Keys {
  static constexpr auto spec = R::spec();
  static constexpr std::size_t size = spec.size;
  std::array<std::string_view, size> text{};
  std::array<PyObject*, size> interned{};  // process-lifetime references
  Keys() {
    std::size_t k = 0;
    std::apply([&](const auto&... f) { ((text[k++] = f.key), ...); }, spec.fields);
    for (std::size_t i = 0; i < size; ++i) {
      interned[i] = PyUnicode_InternFromString(std::string(text[i]).c_str());
      if (interned[i] == nullptr) throw Fault("cannot intern a record key");
    }
  }
  static const Keys& get() {
    static const Keys keys;
    return keys;
  }
};

// Matches a dict key to a field index, or size for an unknown key. Keys are
// compared by identity first (literal keys are interned, and a parsed list
// repeats one key object), then by their text. The dicts of one list mostly
// hold their keys in one order, so the field found at each place of the last
// dict is tried first.
template <class R>
class KeyMatcher {
 public:
  using K = Keys<R>;
  static constexpr std::size_t bad = static_cast<std::size_t>(-1);

  std::size_t find(PyObject* key, std::size_t place) {
    if (place < guess_.size()) {
      const std::size_t g = guess_[place];
      if (g < K::size && (key == keys_.interned[g] || key == seen_[g])) return g;
    }
    const std::size_t i = search(key);
    if (place < guess_.size() && i != bad) guess_[place] = i;
    return i;
  }

 private:
  std::size_t search(PyObject* key) {
    for (std::size_t i = 0; i < K::size; ++i)
      if (key == keys_.interned[i] || key == seen_[i]) return i;
    Py_ssize_t len = 0;
    const char* s = PyUnicode_AsUTF8AndSize(key, &len);
    if (s == nullptr) {
      PyErr_Clear();
      return bad;
    }
    const std::string_view text(s, static_cast<std::size_t>(len));
    for (std::size_t i = 0; i < K::size; ++i)
      if (text == keys_.text[i]) {
        seen_[i] = key;
        return i;
      }
    return K::size;
  }

  const K& keys_ = K::get();
  std::array<PyObject*, K::size> seen_{};  // a non-interned key object last matched to each field
  std::array<std::size_t, K::size + 8> guess_ = [] {
    std::array<std::size_t, K::size + 8> g{};
    g.fill(K::size);
    return g;
  }();
};

template <class R>
struct Matchers;

template <class R, std::size_t I>
bool read_field(R& out, PyObject* v, Matchers<R>& m);

// The matcher of a record and of every record nested in it.
template <class R>
struct Matchers {
  KeyMatcher<R> self;
  template <class S>
  Matchers<S>& nested() {
    static_assert(std::is_same_v<S, records::FundamentalPointData>, "one nested record kind is known");
    return data_;
  }
  struct Empty {};
  std::conditional_t<std::is_same_v<R, records::FundamentalPoint>, Matchers<records::FundamentalPointData>, Empty>
      data_;
};

// One dict read as a record; false to leave the element to the JSON road.
template <class R>
bool read_dict(PyObject* d, R& out, Matchers<R>& m) {
  using K = Keys<R>;
  static constexpr auto readers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool (*)(R&, PyObject*, Matchers<R>&), K::size>{&read_field<R, I>...};
  }(std::make_index_sequence<K::size>{});
  static constexpr auto required = std::apply(
      [](const auto&... f) { return std::array<bool, K::size>{std::remove_cvref_t<decltype(f)>::required...}; },
      K::spec.fields);
  std::array<bool, K::size> seen{};
  Py_ssize_t pos = 0;
  PyObject *key = nullptr, *value = nullptr;
  // As many steps as entries: the walk never asks for the end it knows of.
  std::size_t place = 0;
  for (Py_ssize_t left = PyDict_Size(d); left > 0 && PyDict_Next(d, &pos, &key, &value); --left) {
    if (!PyUnicode_CheckExact(key)) return false;
    const std::size_t i = m.self.find(key, place++);
    if (i == KeyMatcher<R>::bad) return false;
    if (i == K::size) {
      if (!plain_scalar(value)) return false;
      continue;
    }
    if (!readers[i](out, value, m)) return false;
    seen[i] = true;
  }
  for (std::size_t i = 0; i < K::size; ++i)
    if (required[i] && !seen[i]) return false;
  return true;
}

template <class R, std::size_t I>
bool read_field(R& out, PyObject* v, Matchers<R>& m) {
  constexpr auto f = std::get<I>(R::spec().fields);
  using F = std::remove_const_t<decltype(f)>;
  auto& member = out.*(f.member);
  using records::Kind;
  if constexpr (F::kind == Kind::Number || F::kind == Kind::NumberOrNaN || F::kind == Kind::OptionalNumber) {
    double d = 0;
    if (number_of(v, d)) {
      member = d;
      return true;
    }
    // None, and a NaN or an infinity, which the JSON road turns into null
    if (v != Py_None && !(PyFloat_Check(v) && !std::isfinite(d))) return false;
    if constexpr (F::kind == Kind::Number) return false;
    else if constexpr (F::kind == Kind::NumberOrNaN) member = std::nan("");
    else member.reset();
    return true;
  } else if constexpr (F::kind == Kind::Text) {
    if (!PyUnicode_CheckExact(v)) return false;
    Py_ssize_t len = 0;
    const char* s = PyUnicode_AsUTF8AndSize(v, &len);
    if (s == nullptr) {
      PyErr_Clear();
      return false;
    }
    member.assign(s, static_cast<std::size_t>(len));
    return true;
  } else if constexpr (F::kind == Kind::Record) {
    using S = typename F::Type;
    return PyDict_CheckExact(v) && read_dict<S>(v, member, m.template nested<S>());
  } else {
    return false;  // bands are left to the JSON road
  }
}

}  // namespace intake

// The list read straight through, each record handed to `take(i, record)`
// as soon as it is read; false (after any number of records) where the JSON
// road must take over.
template <class R, class Take>
bool for_each_direct(PyObject* o, Take&& take) {
  const bool list = PyList_CheckExact(o), tuple = PyTuple_CheckExact(o);
  if (!list && !tuple) return false;
  const Py_ssize_t n = list ? PyList_Size(o) : PyTuple_Size(o);
  intake::Matchers<R> matchers;
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* e = list ? PyList_GetItem(o, i) : PyTuple_GetItem(o, i);
    R record{};
    if (!PyDict_CheckExact(e) || !intake::read_dict<R>(e, record, matchers)) return false;
    take(static_cast<std::size_t>(i), std::move(record));
  }
  return true;
}

// A configuration whose conversion can neither fail nor run Python code, so
// that it may be converted ahead of its turn: a plain value, or a flat dict,
// list or tuple of them.
bool plain_config(PyObject* o);

template <class R>
class RecordList {
 public:
  // Converts the argument: a str or a non-sequence is a TypeError, an element
  // without a JSON form the converter's ValueError, each with the note.
  static Result<RecordList> intake(PyObject* o, std::string_view parameter) {
    RecordList out;
    std::vector<R> direct;
    if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) direct.reserve(static_cast<std::size_t>(PyObject_Length(o)));
    if (for_each_direct<R>(o, [&](std::size_t, R&& r) { direct.push_back(std::move(r)); })) {
      out.records_ = std::move(direct);
      return out;
    }
    VM_TRY(values, extract_value_list(o, parameter));
    out.values_ = std::move(values);
    return out;
  }

  // The records in list order, or "invalid <parameter>: <reader message>".
  Result<std::vector<R>> read(std::string_view parameter) && {
    if (records_) return std::move(*records_);
    auto r = records::parse_records<R>(std::move(values_), parameter);
    if (!r) return std::unexpected(value_error_from_string(r.error()));
    return std::move(*r);
  }

 private:
  std::optional<std::vector<R>> records_;
  std::vector<json::Value> values_;
};

}  // namespace velmoric::py
