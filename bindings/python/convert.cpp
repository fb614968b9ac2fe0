/*
 * Converts Python objects into the JSON value model and back. convert tests a value's kind in a
 * fixed order: scalars first, then containers under a Depth guard, then numpy bools, float
 * subclasses, objects with __index__ or __float__, and finally any iterable. The Depth guard caps
 * nesting both by a per-thread counter and by the interpreter's recursion limit. json_value_to_py
 * goes the other way, picking a NumPy array or matrix where an array's elements allow it and a
 * list otherwise. The list and config intakes of the bindings build on these two walks.
 */
#include "bindings/python/convert.hpp"

#include <climits>
#include <limits>
#include <cstring>

#include "bindings/python/numpy_api.hpp"

namespace velmoric::py {

namespace {

// Guards every level of nesting: deep input ends in RecursionError. The
// interpreter's limit alone can be raised beyond what the native stack holds,
// so nesting is also capped at a depth no real configuration comes near.
constexpr int kMaxNesting = 512;
// Kept per thread because each thread runs on its own native stack; it counts only levels whose
// Depth got past both checks.
thread_local int nesting = 0;

struct Depth {
  bool ok;
  // ok stays false when either limit refuses, with the RecursionError left set for the caller to
  // fetch, and then the destructor undoes nothing.
  Depth() : ok(false) {
    if (nesting >= kMaxNesting) {
      PyErr_SetString(PyExc_RecursionError, "maximum recursion depth exceeded while converting a Python value");
      return;
    }
    // Py_EnterRecursiveCall sets its own RecursionError when the interpreter's limit is reached;
    // nesting grows only after both checks pass, so the decrement in the destructor always matches
    // an increment.
    if (Py_EnterRecursiveCall(" while converting a Python value") != 0) return;
    ok = true;
    ++nesting;
  }
  ~Depth() {
    if (!ok) return;
    --nesting;
    detail::before_cleanup();
    Py_LeaveRecursiveCall();
  }
};

// A text attribute of a type, or nothing (a refusal set aside).
Result<std::optional<std::string>> type_text(PyObject* t, const char* attribute) {
  // A missing attribute leaves an error set, while a non-str attribute leaves s null with none;
  // either way the answer is an empty optional, once any pending error has gone through
  // dismiss_refusal.
  Ref v = Ref::steal(PyObject_GetAttrString(t, attribute));
  const char* s = v && PyUnicode_Check(v.get()) ? PyUnicode_AsUTF8AndSize(v.get(), nullptr) : nullptr;
  if (s != nullptr) return std::optional<std::string>(s);
  if (PyErr_Occurred()) VM_CHECK(dismiss_refusal());
  return std::optional<std::string>{};
}

Result<bool> is_numpy_bool(PyObject* o) {
  // Held: the lookups can run Python code that reassigns the object's class.
  Ref t = Ref::borrow(reinterpret_cast<PyObject*>(Py_TYPE(o)));
  VM_TRY(module, type_text(t.get(), "__module__"));
  // An absent __module__ compares unequal to "numpy", so the object is not taken for a numpy bool.
  if (module != "numpy") return false;
  VM_TRY(name, type_text(t.get(), "__name__"));
  // Both spellings of numpy's bool type name are accepted.
  return name == "bool_" || name == "bool";
}

// An int read as i64, else u64, else nothing (a refusal set aside).
Result<std::optional<json::Number>> int_number(PyObject* i) {
  using N = std::optional<json::Number>;
  int overflow = 0;
  // Example: 2**63 overflows long long with overflow = 1 and is then read as the u64
  // 9223372036854775808; -2**63-1 (overflow = -1) and 2**64 (the u64 read fails) come back empty,
  // leaving convert to try a double.
  long long v = PyLong_AsLongLongAndOverflow(i, &overflow);
  if (overflow == 0) {
    // -1 is a legal value, so only PyErr_Occurred tells a failed read apart from it.
    if (v == -1 && PyErr_Occurred()) {
      VM_CHECK(dismiss_refusal());
      return N{};
    }
    return N(json::Number::from_i64(v));
  }
  if (overflow > 0) {
    unsigned long long u = PyLong_AsUnsignedLongLong(i);
    if (u == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
      VM_CHECK(dismiss_refusal());
      return N{};
    }
    return N(json::Number::from_u64(u));
  }
  return N{};
}

json::Value from_double(double d) { return json::Value::f64(d); }

// Declared ahead so that convert_dict and convert_iterable can recurse into it.
Result<json::Value> convert(PyObject* o);

Result<json::Value> convert_dict(PyObject* o) {
  json::Object out;
  // Keys pass through dict_key_text, so one non-str key fails the whole dict; a dict that changes
  // size while being read throws Fault from for_each_dict_item.
  VM_CHECK(for_each_dict_entry(o, [&](std::string_view key, PyObject* value) -> Result<void> {
    VM_TRY(cv, convert(value));
    out.insert_or_assign(std::string(key), std::move(cv));
    return {};
  }));
  return json::Value(std::move(out));
}

Result<json::Value> convert_iterable(PyObject* it_src) {
  // Reached only as the last resort of convert; an object that gives no iterator is
  // unsupported_object_error.
  Ref it = Ref::steal(PyObject_GetIter(it_src));
  if (!it) {
    VM_CHECK(dismiss_refusal());
    return std::unexpected(unsupported_object_error());
  }
  json::Array out;
  // PyIter_Next returns null both at the end and on error, so the PyErr_Occurred check after the
  // loop tells the two apart.
  while (PyObject* item = PyIter_Next(it.get())) {
    Ref owned = Ref::steal(item);
    VM_TRY(cv, convert(item));
    out.push_back(std::move(cv));
  }
  if (PyErr_Occurred()) return std::unexpected(Error::fetch());
  return json::Value(std::move(out));
}

Result<json::Value> convert(PyObject* o) {
  if (o == Py_None) return json::Value();
  if (PyUnicode_Check(o)) {
    Py_ssize_t len = 0;
    const char* s = PyUnicode_AsUTF8AndSize(o, &len);
    if (s == nullptr) {
      // A lone surrogate cannot be UTF-8: refused at once rather than taken
      // apart as a sequence of one-character strings.
      VM_CHECK(dismiss_refusal());
      return std::unexpected(unsupported_object_error());
    }
    return json::Value(std::string(s, static_cast<std::size_t>(len)));
  }
  // bool is a subclass of int, so this test must come before PyLong_Check or True would become the
  // number 1; only exact floats are read here, subclasses further down.
  if (PyBool_Check(o)) return json::Value(o == Py_True);
  if (PyFloat_CheckExact(o)) return from_double(PyFloat_AsDouble(o));
  if (PyLong_Check(o)) {
    VM_TRY(n, int_number(o));
    if (n) return json::Value(*n);
    // An int that fits neither i64 nor u64, say 10**30, is kept as a double; one too large even
    // for a double sets OverflowError and ends as unsupported once dismissed.
    double d = PyFloat_AsDouble(o);
    if (d == -1.0 && PyErr_Occurred()) {
      VM_CHECK(dismiss_refusal());
      return std::unexpected(unsupported_object_error());
    }
    return from_double(d);
  }
  // Scalars return above without paying for the guard; it stays held for the rest of this call,
  // the iterable fallback included.
  Depth depth;
  if (!depth.ok) return std::unexpected(Error::fetch());
  if (PyDict_Check(o)) return convert_dict(o);
  if (PyList_Check(o)) {
    // The loop bound checks both the starting and the current size, so a list shrunk by Python
    // code run during a nested conversion stops early instead of reading past its end; each item
    // is held so it outlives its removal.
    Py_ssize_t start = PyList_Size(o);
    json::Array out;
    out.reserve(static_cast<std::size_t>(start));
    for (Py_ssize_t i = 0; i < start && i < PyList_Size(o); ++i) {
      Ref item = Ref::borrow(PyList_GetItem(o, i));
      VM_TRY(cv, convert(item.get()));
      out.push_back(std::move(cv));
    }
    return json::Value(std::move(out));
  }
  if (PyTuple_Check(o)) {
    Py_ssize_t n = PyTuple_Size(o);
    json::Array out;
    out.reserve(static_cast<std::size_t>(n));
    // A tuple cannot change size, so its length is read once.
    for (Py_ssize_t i = 0; i < n; ++i) {
      VM_TRY(cv, convert(PyTuple_GetItem(o, i)));
      out.push_back(std::move(cv));
    }
    return json::Value(std::move(out));
  }
  // Tested before the numeric fallbacks so that a numpy bool becomes a JSON bool rather than 1.0
  // or 0.0; a __bool__ that fails or returns a non-bool falls through to them.
  VM_TRY(numpy_bool, is_numpy_bool(o));
  if (numpy_bool) {
    Ref r = Ref::steal(PyObject_CallMethod(o, "__bool__", nullptr));
    if (r && PyBool_Check(r.get())) return json::Value(r.get() == Py_True);
    if (!r) VM_CHECK(dismiss_refusal());
  }
  // Float subclasses arrive here, after the containers and numpy bools.
  if (PyFloat_Check(o)) return from_double(PyFloat_AsDouble(o));
  {
    // Objects with __index__, such as numpy integers, are read as ints; one too large for u64
    // falls through to the float attempt.
    Ref idx = Ref::steal(PyNumber_Index(o));
    if (idx) {
      VM_TRY(n, int_number(idx.get()));
      if (n) return json::Value(*n);
    } else {
      VM_CHECK(dismiss_refusal());
    }
  }
  {
    double d = PyFloat_AsDouble(o);
    // -1.0 is a legal result, so failure is known only from a pending error.
    if (!(d == -1.0 && PyErr_Occurred())) return from_double(d);
    VM_CHECK(dismiss_refusal());
  }
  return convert_iterable(o);
}

}  // namespace

// The view points into the UTF-8 text that CPython caches in the str, so it stays valid only while
// the key object is alive.
Result<std::string_view> dict_key_text(PyObject* key) {
  Py_ssize_t len = 0;
  const char* ks = PyUnicode_Check(key) ? PyUnicode_AsUTF8AndSize(key, &len) : nullptr;
  if (ks == nullptr) {
    if (PyErr_Occurred()) VM_CHECK(dismiss_refusal());
    return std::unexpected(Error::value_error("dict keys must be strings"));
  }
  return std::string_view(ks, static_cast<std::size_t>(len));
}

Error unsupported_object_error() {
  return Error::value_error("unsupported Python object; expected a JSON-compatible value");
}

Result<json::Value> py_to_json_value(PyObject* o) { return convert(o); }

PyResult json_value_to_py(const json::Value& v) {
  // Turns a null from a CPython constructor into the error it left pending.
  auto ok = [](PyObject* p) -> PyResult {
    if (p == nullptr) return std::unexpected(Error::fetch());
    return Ref::steal(p);
  };
  switch (v.kind()) {
    case json::Value::Kind::Null: return Ref::borrow(Py_None);
    case json::Value::Kind::Bool: return Ref::borrow(v.as_bool() ? Py_True : Py_False);
    case json::Value::Kind::Number: {
      const auto& n = v.as_number();
      if (n.is_unsigned()) return ok(PyLong_FromUnsignedLongLong(n.u64()));
      if (n.is_signed()) return ok(PyLong_FromLongLong(n.i64()));
      return ok(PyFloat_FromDouble(n.f64_raw()));
    }
    case json::Value::Kind::String: {
      const auto& s = v.as_string();
      return ok(PyUnicode_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size())));
    }
    case json::Value::Kind::Object: {
      Ref d = Ref::steal(PyDict_New());
      if (!d) return std::unexpected(Error::fetch());
      // On a failure part way through, the partly built dict is released with d.
      for (const auto& [key, value] : v.as_object()) {
        VM_TRY(pv, json_value_to_py(value));
        Ref k = Ref::steal(PyUnicode_FromStringAndSize(key.data(), static_cast<Py_ssize_t>(key.size())));
        if (!k || PyDict_SetItem(d.get(), k.get(), pv.get()) < 0) return std::unexpected(Error::fetch());
      }
      return d;
    }
    case json::Value::Kind::Array: break;
  }
  const auto& a = v.as_array();
  // Examples: [1, null, 2.5] becomes float64 [1, NaN, 2.5]; [true, false] becomes a bool array;
  // [true, null] is neither numeric nor null-free, so it becomes the list [True, None]; an empty
  // array counts as numeric and becomes an empty float64 array.
  bool numeric = true, boolish = true, nested = !a.empty(), any_null = false;
  for (const auto& e : a) {
    bool is_null = e.is_null();
    any_null |= is_null;
    numeric &= is_null || e.is_number();
    boolish &= is_null || e.is_bool();
    nested &= e.is_array();
  }
  if (numeric) {
    std::vector<double> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i].is_null() ? std::numeric_limits<double>::quiet_NaN() : a[i].as_number().as_f64();
    return f64_array(std::move(out));
  }
  if (boolish && !any_null) {
    std::vector<std::uint8_t> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i].as_bool() ? 1 : 0;
    return bool_array(std::move(out));
  }
  if (nested) {
    std::vector<std::vector<double>> rows;
    rows.reserve(a.size());
    std::size_t cols = 0;
    // Row lengths are counted after non-numeric elements are dropped; the first row fixes cols, so
    // [[1, 2], [3]] fails with "invalid length: 1, but expected 2".
    for (std::size_t r = 0; r < a.size(); ++r) {
      std::vector<double> row;
      for (const auto& e : a[r].as_array())
        if (e.is_number()) row.push_back(e.as_number().as_f64());
      if (r == 0) cols = row.size();
      else if (row.size() != cols)
        return std::unexpected(Error::value_error("invalid length: " + std::to_string(row.size()) +
                                                  ", but expected " + std::to_string(cols)));
      rows.push_back(std::move(row));
    }
    return f64_matrix(rows, cols);
  }
  Ref list = Ref::steal(PyList_New(0));
  if (!list) return std::unexpected(Error::fetch());
  for (const auto& e : a) {
    VM_TRY(pe, json_value_to_py(e));
    if (PyList_Append(list.get(), pe.get()) < 0) return std::unexpected(Error::fetch());
  }
  return list;
}

Result<Ref> list_argument_iterator(PyObject* o, std::string_view parameter, std::size_t& size_hint) {
  // A str is itself a sequence, so it has to be refused before the sequence test.
  if (PyUnicode_Check(o))
    return std::unexpected(Error::type_error("Can't extract `str` to `Vec`").with_note(parameter));
  if (o == Py_None)
    return std::unexpected(Error::type_error("'None' is not an instance of 'Sequence'").with_note(parameter));
  if (!PyList_Check(o) && !PyTuple_Check(o) && !PySequence_Check(o))
    return std::unexpected(
        Error::type_error("'" + type_name(o) + "' object is not an instance of 'Sequence'").with_note(parameter));
  // A length that fails by refusing is no length.
  if (auto len = storage_length(o, sizeof(json::Value))) size_hint = *len;
  else if (!is_refusal(len.error())) return std::unexpected(std::move(len.error()).with_note(parameter));
  Ref it = Ref::steal(PyObject_GetIter(o));
  if (!it) return std::unexpected(Error::fetch().with_note(parameter));
  return it;
}

Result<std::vector<json::Value>> extract_value_list(PyObject* o, std::string_view parameter) {
  std::vector<json::Value> out;
  VM_CHECK(for_each_list_item(o, parameter, [&](PyObject* item) -> Result<void> {
    VM_TRY(cv, py_to_json_value(item));
    out.push_back(std::move(cv));
    return {};
  }));
  return out;
}

Result<std::optional<json::Value>> extract_json(PyObject* o, std::string_view parameter) {
  // Both null, for an omitted argument, and None mean no value.
  if (o == nullptr || o == Py_None) return std::optional<json::Value>{};
  auto cv = py_to_json_value(o);
  if (!cv) return std::unexpected(std::move(cv.error()).with_note(parameter));
  return std::optional<json::Value>(std::move(*cv));
}

Result<std::optional<json::Value>> extract_config_value(PyObject* o, std::string_view parameter) {
  VM_TRY(v, extract_json(o, parameter));
  // The keys are rewritten before any reader sees them, so the reader only ever meets camelCase
  // keys.
  if (v) *v = camelize_keys(std::move(*v));
  return std::move(v);
}

}  // namespace velmoric::py
