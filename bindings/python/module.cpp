// The module definition, its function table and the per-function entries.
#include <Python.h>

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bindings/python/body.hpp"
#include "bindings/python/frame.hpp"

namespace velmoric::py {
namespace {

// Builds the Python extension module from a table of function rows. Each row's name and parameter
// text becomes an argument description, a doc string that starts with a signature line, and a
// method record whose C entry point is a template instantiated for that row's index. Bodies are
// registered by name into a static map. The record table is built on the first call to
// functions(), which looks each body up by name, so every registration must happen before that
// call. On module exec, each row that has a body becomes a function object: it is set as a module
// attribute and its name is appended to __all__.
struct FunctionRow {
  const char* name;
  const char* parameters;  // null: the function takes no arguments
};

// Each VM_FUNCTION entry of the .def file expands to one row with its parameter text.
// VM_FUNCTION_NOARGS gives a null pointer, which later selects the METH_NOARGS entry.
constexpr FunctionRow kRows[] = {
#define VM_FUNCTION(n, p) {#n, p},
#define VM_FUNCTION_NOARGS(n) {#n, nullptr},
#include "bindings/python/function_table.def"
#undef VM_FUNCTION
#undef VM_FUNCTION_NOARGS
};
constexpr std::size_t kCount = std::size(kRows);

// A row has one more parameter than it has ", " separators, so "a, b=None, c" counts 3. A row with
// null parameters adds nothing.
constexpr std::size_t most_parameters() {
  std::size_t most = 0;
  for (const FunctionRow& row : kRows) {
    if (row.parameters == nullptr) continue;
    std::string_view p = row.parameters;
    std::size_t count = 1;
    for (std::size_t at = p.find(", "); at != std::string_view::npos; at = p.find(", ", at + 2)) ++count;
    most = std::max(most, count);
  }
  return most;
}
static_assert(most_parameters() <= kMaxParameters, "a function takes more parameters than a call has slots");

// The three functions whose doc goes on after the signature.
constexpr std::pair<std::string_view, std::string_view> kLongDocs[] = {
    {"run_strategy",
     "Run a registered strategy, chosen by its id, with a unified OHLCV input.\n\n"
     "`input` is a dict with a required `closes` list plus optional `opens`, `highs`, `lows`, `volumes` and "
     "`timestamps`; `config` is an optional dict whose snake_case keys are normalised to the camelCase field "
     "names of the configuration."},
    {"get_strategy_defaults", "Return the defaults of every registered strategy, keyed by id."},
    {"calculate_indicator_warmup", "Warmup required for an arbitrary indicator, resolved by name + params dict."},
};

// The map is a function-local static, so registrars in other translation units see it already
// constructed whatever the static initialisation order.
std::unordered_map<std::string_view, BodyFn>& bodies() {
  static std::unordered_map<std::string_view, BodyFn> map;
  return map;
}

// def.ml_doc points into doc, so a record must stay where it is once built; the never-freed static
// array keeps it there.
struct Function {
  ArgumentDescription desc;
  std::string doc;
  BodyFn body = nullptr;
  PyMethodDef def{};
};

// Splits on ", ". An item ending in "=None" is optional and loses that suffix; each other item
// sets required to its 1-based position. For "x, y=None, z" the positional names are x, y, z and
// required is 3, because the last plain parameter wins. Null parameters give an empty description.
ArgumentDescription describe(const FunctionRow& row) {
  ArgumentDescription d;
  d.function_name = row.name;
  std::string_view p = row.parameters != nullptr ? row.parameters : "";
  while (!p.empty()) {
    std::size_t comma = p.find(", ");
    std::string_view item = p.substr(0, comma);
    bool optional = item.ends_with("=None");
    if (optional) item.remove_suffix(5);
    else d.required = d.positional.size() + 1;
    d.positional.emplace_back(item);
    // Skipping two characters steps over the separator; npos means the last item was just taken
    // and ends the loop.
    p = comma == std::string_view::npos ? std::string_view{} : p.substr(comma + 2);
  }
  return d;
}

// Built once, on the first exec, and never freed: method records must
// outlive every function object made from them.
std::array<Function, kCount>& functions();

template <std::size_t I>
PyObject* entry(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return call_guard([&]() -> PyResult {
    Function& f = functions()[I];
    VM_TRY(slots, extract_arguments(f.desc, args, static_cast<std::size_t>(nargs), kwnames));
    return f.body(Args(f.desc, slots));
  });
}

// A no-argument row's body gets an empty Slots.
template <std::size_t I>
PyObject* entry_noargs(PyObject*, PyObject*) {
  return call_guard([&]() -> PyResult {
    Function& f = functions()[I];
    return f.body(Args(f.desc, Slots{}));
  });
}

using FastEntry = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*);

// Entry points are made for every index in both forms, so kEntries[i] is entry<i> and
// kNoargEntries[i] is entry_noargs<i>; the table picks one per row.
template <std::size_t... I>
constexpr std::array<FastEntry, kCount> make_entries(std::index_sequence<I...>) {
  return {&entry<I>...};
}
template <std::size_t... I>
constexpr std::array<PyCFunction, kCount> make_noarg_entries(std::index_sequence<I...>) {
  return {&entry_noargs<I>...};
}
constexpr auto kEntries = make_entries(std::make_index_sequence<kCount>{});
constexpr auto kNoargEntries = make_noarg_entries(std::make_index_sequence<kCount>{});

// The doc begins "name(params)\n--\n\n", the form CPython reads as a text signature. Rows listed
// in kLongDocs get their extra text after it.
std::array<Function, kCount>& functions() {
  static std::array<Function, kCount> table = [] {
    std::array<Function, kCount> t;
    for (std::size_t i = 0; i < kCount; ++i) {
      const FunctionRow& row = kRows[i];
      Function& f = t[i];
      f.desc = describe(row);
      f.doc = std::string(row.name) + "(" + (row.parameters != nullptr ? row.parameters : "") + ")\n--\n\n";
      for (const auto& [name, text] : kLongDocs)
        if (name == row.name) f.doc += text;
      f.body = find_body(row.name);
      f.def.ml_name = row.name;
      f.def.ml_doc = f.doc.c_str();
      if (row.parameters != nullptr) {
        // The cast goes through a plain function pointer because ml_meth has the PyCFunction type.
        // The METH_FASTCALL | METH_KEYWORDS flags make CPython call the entry with the fast-call
        // signature.
        f.def.ml_meth = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(kEntries[i]));
        f.def.ml_flags = METH_FASTCALL | METH_KEYWORDS | METH_STATIC;
      } else {
        f.def.ml_meth = kNoargEntries[i];
        f.def.ml_flags = METH_NOARGS | METH_STATIC;
      }
    }
    return t;
  }();
  return table;
}

// Python failures come back as an unexpected Error. A failed append to __all__ instead throws
// Fault carrying the repr of the pending exception.
Result<void> add_python_function(PyObject* module, PyMethodDef* def) {
  Ref fn = Ref::steal(PyCMethod_New(def, nullptr, nullptr, nullptr));
  if (!fn) return std::unexpected(Error::fetch());
  Ref name = Ref::steal(PyObject_GetAttrString(fn.get(), "__name__"));
  if (!name) return std::unexpected(Error::fetch());
  if (!PyUnicode_Check(name.get()))
    return std::unexpected(Error::type_error("'" + type_name(name.get()) + "' object is not an instance of 'str'"));
  // Only an AttributeError means __all__ is absent, and then an empty list is created and set; any
  // other lookup error is returned.
  Ref all = Ref::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return std::unexpected(Error::fetch());
    PyErr_Clear();
    all = Ref::steal(PyList_New(0));
    if (!all || PyObject_SetAttrString(module, "__all__", all.get()) < 0) return std::unexpected(Error::fetch());
  }
  if (!PyList_Check(all.get()))
    return std::unexpected(Error::type_error("'" + type_name(all.get()) + "' object is not an instance of 'list'"));
  if (PyList_Append(all.get(), name.get()) < 0) {
    Error e = Error::fetch();
    Ref r = Ref::steal(PyObject_Repr(e.value()));
    // If repr or its UTF-8 conversion fails, that second error is cleared and "?" stands in the
    // message.
    const char* s = r ? PyUnicode_AsUTF8AndSize(r.get(), nullptr) : nullptr;
    if (s == nullptr) PyErr_Clear();
    throw Fault(std::string("could not append __name__ to __all__: ") + (s != nullptr ? s : "?"));
  }
  if (PyObject_SetAttr(module, name.get(), fn.get()) < 0) return std::unexpected(Error::fetch());
  return {};
}

// Rows without a registered body are skipped. The first failure stops the loop and leaves the
// functions added so far in place.
Result<void> add_module_functions(PyObject* module) {
  for (Function& f : functions()) {
    if (f.body == nullptr) continue;
    VM_CHECK(add_python_function(module, &f.def));
  }
  return {};
}

// Returns 0 on success and -1 with a Python error set, as the Py_mod_exec slot requires; the None
// from the guard is released.
int module_exec(PyObject* module) {
  PyObject* r = call_guard([&]() -> PyResult {
    if (module == nullptr) return std::unexpected(Error::fetch());
    if (!PyModule_Check(module)) {
      std::string msg = module == Py_None ? "'None' is not an instance of 'module'"
                                          : "'" + type_name(module) + "' object is not an instance of 'module'";
      return std::unexpected(Error::type_error(msg));
    }
    VM_CHECK(add_module_functions(module));
    VM_CHECK(watch_interpreter_end());
    return Ref::borrow(Py_None);
  });
  if (r == nullptr) return -1;
  Py_DECREF(r);
  return 0;
}

// The slot list ends with the {0, nullptr} sentinel.
PyModuleDef_Slot kSlots[] = {{Py_mod_exec, reinterpret_cast<void*>(&module_exec)}, {0, nullptr}};

// Multi-phase definition with per-module state size 0 and no method table; the functions are added
// by module_exec instead.
PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "velmoric", "", 0, nullptr, kSlots, nullptr, nullptr, nullptr,
};

}  // namespace

// emplace keeps an existing entry, so for a duplicate name the first registration wins.
BodyRegistrar::BodyRegistrar(std::string_view name, BodyFn fn) { bodies().emplace(name, fn); }

// Returns nullptr for a name that has no registered body, which makes module exec skip that row.
BodyFn find_body(std::string_view name) {
  auto it = bodies().find(name);
  return it == bodies().end() ? nullptr : it->second;
}

}  // namespace velmoric::py

// PyModuleDef_Init returns the definition itself, so module creation and exec run later through
// the slots.
PyMODINIT_FUNC PyInit_velmoric(void) { return PyModuleDef_Init(&velmoric::py::kModule); }
