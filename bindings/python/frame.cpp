#include "bindings/python/frame.hpp"

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "bindings/python/numpy_api.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace velmoric::py {

namespace detail {
constinit thread_local PyThreadState* released_state = nullptr;
std::atomic<bool> interpreter_ending{false};

[[gnu::noinline]] void clear_unwound_frames() noexcept {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's step before a rethrow reaches less than a page below the
  // handler's frame, as this call does; the frames unwound reached further.
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  const std::uintptr_t page = 4096;
  const std::uintptr_t bottom = (here - page) & ~(page - 1);
  __asan_unpoison_memory_region(reinterpret_cast<void*>(bottom), here - bottom);
#endif
}

void report_fault(const char* text) noexcept {
  std::size_t tid = std::hash<std::thread::id>{}(std::this_thread::get_id());
  std::fprintf(stderr, "velmoric: native fault on thread %zx: %s\n", tid,
               text != nullptr ? text : "native code faulted");
}
}  // namespace detail

std::string type_name(PyObject* o) {
  // The type is held: a lookup on it can run Python code that reassigns the
  // object's class.
  Ref t = Ref::borrow(reinterpret_cast<PyObject*>(Py_TYPE(o)));
  Ref name = Ref::steal(PyObject_GetAttrString(t.get(), "__qualname__"));
  if (!name) { PyErr_Clear(); return "?"; }
  const char* s = PyUnicode_Check(name.get()) ? PyUnicode_AsUTF8AndSize(name.get(), nullptr) : nullptr;
  if (s == nullptr) { PyErr_Clear(); return "?"; }
  return s;
}

namespace {

Once fault_once;
PyObject* fault_type = nullptr;

}  // namespace

// ---- errors ----

Error Error::fetch() {
  Error e;
  PyObject *t = nullptr, *v = nullptr, *tb = nullptr;
  PyErr_Fetch(&t, &v, &tb);
  if (t == nullptr) return make(PyExc_SystemError, "attempted to fetch exception but none was set");
  PyErr_NormalizeException(&t, &v, &tb);
  if (tb != nullptr && v != nullptr) PyException_SetTraceback(v, tb);
  e.type_ = Ref::steal(t);
  e.value_ = Ref::steal(v);
  e.tb_ = Ref::steal(tb);
  return e;
}

Error Error::make(PyObject* type, std::string_view message) {
  Ref msg = Ref::steal(PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size())));
  if (!msg) return fetch();
  PyErr_SetObject(type, msg.get());
  return fetch();
}

Error&& Error::with_note(std::string_view parameter) && {
  if (value_) {
    std::string note = "while processing '" + std::string(parameter) + "'";
    Ref r = Ref::steal(PyObject_CallMethod(value_.get(), "add_note", "s#", note.data(),
                                           static_cast<Py_ssize_t>(note.size())));
    if (!r) PyErr_Clear();
  }
  return std::move(*this);
}

void Error::restore() && {
  PyErr_Restore(type_.release(), value_.release(), tb_.release());
}

Error argument_error_note(Error e, std::string_view parameter) { return std::move(e).with_note(parameter); }

namespace {
bool refuses(PyObject* type) {
  return PyErr_GivenExceptionMatches(type, PyExc_Exception) && !PyErr_GivenExceptionMatches(type, PyExc_MemoryError);
}
}  // namespace

bool is_refusal(const Error& e) { return refuses(e.type()); }

Result<void> dismiss_refusal() {
  if (refuses(PyErr_Occurred())) {
    PyErr_Clear();
    return {};
  }
  return std::unexpected(Error::fetch());
}

Result<std::size_t> storage_length(PyObject* o, std::size_t element) {
  const Py_ssize_t n = PySequence_Size(o);
  if (n < 0) return std::unexpected(Error::fetch());
  // The bound of every vector of such values (std::vector::max_size).
  if (static_cast<std::size_t>(n) > static_cast<std::size_t>(PTRDIFF_MAX) / element) {
    PyErr_NoMemory();
    return std::unexpected(Error::fetch());
  }
  return static_cast<std::size_t>(n);
}

PyObject* raise_fault(const char* text) noexcept {
  auto made = fault_once.run([]() -> Result<void> {
    PyObject* t = PyErr_NewExceptionWithDoc(
        "velmoric.FaultException",
        "Raised when native code called from Python faults.\n\n"
        "It derives from BaseException, so that it typically propagates all the way up and ends the interpreter.",
        PyExc_BaseException, nullptr);
    if (t == nullptr) return std::unexpected(Error::fetch());
    fault_type = t;
    return {};
  });
  if (!made) {
    std::move(made.error()).restore();
    return nullptr;
  }
  PyErr_SetString(fault_type, text != nullptr ? text : "native code faulted");
  return nullptr;
}

// ---- argument placement ----

namespace {

std::string quote_list(const std::vector<std::string_view>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
    out += "'";
    out += names[i];
    out += "'";
  }
  return out;
}

}  // namespace

Result<Slots> extract_arguments(const ArgumentDescription& d, PyObject* const* args, std::size_t nargs,
                                PyObject* kwnames) {
  const std::size_t n = d.positional.size();
  Slots slots;
  slots.size = n;
  const auto fname = [&] { return std::string(d.function_name) + "()"; };
  for (std::size_t i = 0; i < nargs && i < n; ++i) slots.items[i] = args[i];
  if (nargs > n) {
    std::string verb = nargs == 1 ? "was" : "were";
    std::string msg = d.required == n
                          ? fname() + " takes " + std::to_string(n) + " positional arguments but " +
                                std::to_string(nargs) + " " + verb + " given"
                          : fname() + " takes from " + std::to_string(d.required) + " to " + std::to_string(n) +
                                " positional arguments but " + std::to_string(nargs) + " " + verb + " given";
    return std::unexpected(Error::type_error(msg));
  }
  const Py_ssize_t keywords = kwnames != nullptr ? PyTuple_Size(kwnames) : 0;
  for (Py_ssize_t j = 0; j < keywords; ++j) {
    PyObject* key = PyTuple_GetItem(kwnames, j);
    PyObject* value = args[nargs + static_cast<std::size_t>(j)];
    Py_ssize_t klen = 0;
    const char* k = PyUnicode_AsUTF8AndSize(key, &klen);
    if (k == nullptr) VM_CHECK(dismiss_refusal());
    std::size_t match = n;
    if (k != nullptr) {
      std::string_view kv(k, static_cast<std::size_t>(klen));
      for (std::size_t i = 0; i < n; ++i)
        if (d.positional[i] == kv) { match = i; break; }
    }
    if (match == n) {
      Ref s = Ref::steal(PyObject_Str(key));
      const char* shown = s ? PyUnicode_AsUTF8AndSize(s.get(), nullptr) : nullptr;
      if (shown == nullptr) PyErr_Clear();
      return std::unexpected(Error::type_error(fname() + " got an unexpected keyword argument '" +
                                               (shown != nullptr ? shown : "?") + "'"));
    }
    if (slots.items[match] != nullptr)
      return std::unexpected(
          Error::type_error(fname() + " got multiple values for argument '" + d.positional[match] + "'"));
    slots.items[match] = value;
  }
  if (nargs < d.required) {
    std::vector<std::string_view> missing;
    for (std::size_t i = 0; i < d.required; ++i)
      if (slots.items[i] == nullptr) missing.push_back(d.positional[i]);
    if (!missing.empty())
      return std::unexpected(Error::type_error(fname() + " missing " + std::to_string(missing.size()) +
                                               " required positional " +
                                               (missing.size() == 1 ? "argument" : "arguments") + ": " +
                                               quote_list(missing)));
  }
  return slots;
}

// ---- NumPy ----

namespace {
Once numpy_once;
}

void ensure_numpy() {
  auto r = numpy_once.run([]() -> Result<void> {
    if (import_numpy_api() < 0) return std::unexpected(Error::fetch());
    return {};
  });
  if (!r) {
    std::string text = "Failed to access NumPy array API capsule";
    if (PyObject* v = r.error().value()) {
      Ref s = Ref::steal(PyObject_Str(v));
      const char* c = s ? PyUnicode_AsUTF8AndSize(s.get(), nullptr) : nullptr;
      if (c != nullptr) text += std::string(": ") + c;
    }
    PyErr_Clear();
    throw Fault(text);
  }
}

// ---- intakes ----

Result<double> extract_number(PyObject* o, std::string_view parameter) {
  double v = PyFloat_AsDouble(o);
  if (v == -1.0 && PyErr_Occurred()) return std::unexpected(Error::fetch().with_note(parameter));
  return v;
}

Result<std::optional<double>> extract_optional_number(PyObject* o, std::string_view parameter) {
  if (o == nullptr || o == Py_None) return std::optional<double>{};
  VM_TRY(v, extract_number(o, parameter));
  return std::optional<double>(v);
}

Result<std::uint32_t> extract_u32(PyObject* o, std::string_view parameter) {
  Ref idx;
  if (PyLong_Check(o)) idx = Ref::borrow(o);
  else {
    idx = Ref::steal(PyNumber_Index(o));
    if (!idx) return std::unexpected(Error::fetch().with_note(parameter));
  }
  // Every integer above the range gets the one message, also one beyond 64
  // bits; a negative one keeps the interpreter's.
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(idx.get(), &overflow);
  if (v == -1 && overflow == 0 && PyErr_Occurred()) return std::unexpected(Error::fetch().with_note(parameter));
  if (overflow < 0 || (overflow == 0 && v < 0)) {
    PyLong_AsUnsignedLongLong(idx.get());
    return std::unexpected(Error::fetch().with_note(parameter));
  }
  if (overflow > 0 || v > 0xFFFFFFFFll)
    return std::unexpected(
        Error::make(PyExc_OverflowError, "out of range integral type conversion attempted").with_note(parameter));
  return static_cast<std::uint32_t>(v);
}

Result<std::optional<std::uint32_t>> extract_optional_u32(PyObject* o, std::string_view parameter) {
  if (o == nullptr || o == Py_None) return std::optional<std::uint32_t>{};
  VM_TRY(v, extract_u32(o, parameter));
  return std::optional<std::uint32_t>(v);
}

Result<std::string> extract_string(PyObject* o, std::string_view parameter) {
  if (!PyUnicode_Check(o))
    return std::unexpected(
        Error::type_error("'" + type_name(o) + "' object is not an instance of 'str'").with_note(parameter));
  Py_ssize_t len = 0;
  const char* s = PyUnicode_AsUTF8AndSize(o, &len);
  if (s == nullptr) return std::unexpected(Error::fetch().with_note(parameter));
  return std::string(s, static_cast<std::size_t>(len));
}

bool is_float64_array(PyObject* o, int ndim) {
  if (!PyArray_Check(o)) return false;
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  if (PyArray_NDIM(a) != ndim) return false;
  // The usual case without a call into NumPy: native float64.
  if (PyArray_TYPE(a) == NPY_DOUBLE && PyArray_ISNOTSWAPPED(a)) return true;
  Ref want = Ref::steal(reinterpret_cast<PyObject*>(PyArray_DescrFromType(NPY_DOUBLE)));
  return PyArray_EquivTypes(PyArray_DESCR(a), reinterpret_cast<PyArray_Descr*>(want.get())) != 0;
}

namespace {

Result<Ref> numpy_convert(PyObject* o, int ndim, std::string_view parameter) {
  PyArray_Descr* descr = PyArray_DescrFromType(NPY_DOUBLE);  // stolen by FromAny
  Ref arr = Ref::steal(PyArray_FromAny(o, descr, 0, 0, NPY_ARRAY_FORCECAST, nullptr));
  if (!arr) return std::unexpected(Error::fetch().with_note(parameter));
  if (PyArray_NDIM(reinterpret_cast<PyArrayObject*>(arr.get())) != ndim)
    return std::unexpected(Error::type_error("'ndarray' object is not an instance of 'ndarray'").with_note(parameter));
  return arr;
}

// Reads a sequence of numbers; false when any element is not one (the
// caller then falls back to NumPy's conversion). A length that fails by
// refusing sizes nothing.
Result<bool> read_number_sequence(PyObject* o, std::vector<double>& out) {
  if (auto len = storage_length(o, sizeof(double))) out.reserve(*len);
  else if (!is_refusal(len.error())) return std::unexpected(std::move(len.error()));
  Ref it = Ref::steal(PyObject_GetIter(o));
  if (!it) {
    VM_CHECK(dismiss_refusal());
    return false;
  }
  while (PyObject* item = PyIter_Next(it.get())) {
    Ref owned = Ref::steal(item);
    double v = PyFloat_AsDouble(item);
    if (v == -1.0 && PyErr_Occurred()) {
      VM_CHECK(dismiss_refusal());
      return false;
    }
    out.push_back(v);
  }
  if (PyErr_Occurred()) {
    VM_CHECK(dismiss_refusal());
    return false;
  }
  return true;
}

// Copies a strided one-dimensional array (negative strides included).
std::vector<double> strided_copy(PyArrayObject* a) {
  npy_intp n = PyArray_DIM(a, 0);
  npy_intp stride = PyArray_STRIDE(a, 0);
  const char* base = static_cast<const char*>(PyArray_DATA(a));
  std::vector<double> out(static_cast<std::size_t>(n));
  for (npy_intp i = 0; i < n; ++i) std::memcpy(&out[static_cast<std::size_t>(i)], base + i * stride, sizeof(double));
  return out;
}

}  // namespace

std::span<const double> float64_values(PyObject* o) {
  ensure_numpy();
  if (!is_float64_array(o, 1)) return {};
  auto* a = reinterpret_cast<PyArrayObject*>(o);
  const npy_intp n = PyArray_DIM(a, 0);
  if (n == 0 || PyArray_STRIDE(a, 0) != static_cast<npy_intp>(sizeof(double)) ||
      reinterpret_cast<std::uintptr_t>(PyArray_DATA(a)) % alignof(double) != 0 || !PyArray_ISNOTSWAPPED(a))
    return {};
  return std::span<const double>(static_cast<const double*>(PyArray_DATA(a)), static_cast<std::size_t>(n));
}

Result<FloatArray> converted_float_array(PyObject* o, std::string_view parameter) {
  ensure_numpy();
  FloatArray out;
  Ref arr;
  if (is_float64_array(o, 1)) {
    arr = Ref::borrow(o);
  } else {
    if (!PyUnicode_Check(o) && PySequence_Check(o)) {
      std::vector<double> v;
      auto read = read_number_sequence(o, v);
      if (!read) return std::unexpected(std::move(read.error()).with_note(parameter));
      if (*read) {
        out.owned_ = std::move(v);
        out.view_ = out.owned_;
        return out;
      }
    }
    VM_TRY(converted, numpy_convert(o, 1, parameter));
    arr = std::move(converted);
  }
  auto* a = reinterpret_cast<PyArrayObject*>(arr.get());
  npy_intp n = PyArray_DIM(a, 0);
  if (n == 0) return out;
  if (PyArray_STRIDE(a, 0) == static_cast<npy_intp>(sizeof(double)) &&
      reinterpret_cast<std::uintptr_t>(PyArray_DATA(a)) % alignof(double) == 0 && PyArray_ISNOTSWAPPED(a)) {
    out.view_ = std::span<const double>(static_cast<const double*>(PyArray_DATA(a)), static_cast<std::size_t>(n));
    out.held_ = std::move(arr);
  } else {
    out.owned_ = strided_copy(a);
    out.view_ = out.owned_;
  }
  return out;
}

Result<std::vector<std::vector<double>>> extract_float_matrix(PyObject* o, std::string_view parameter) {
  ensure_numpy();
  Ref arr;
  if (is_float64_array(o, 2)) arr = Ref::borrow(o);
  else {
    VM_TRY(converted, numpy_convert(o, 2, parameter));
    arr = std::move(converted);
  }
  auto* a = reinterpret_cast<PyArrayObject*>(arr.get());
  npy_intp r = PyArray_DIM(a, 0), c = PyArray_DIM(a, 1);
  npy_intp rs = PyArray_STRIDE(a, 0), cs = PyArray_STRIDE(a, 1);
  const char* base = static_cast<const char*>(PyArray_DATA(a));
  std::vector<std::vector<double>> rows(static_cast<std::size_t>(r));
  for (npy_intp i = 0; i < r; ++i) {
    auto& row = rows[static_cast<std::size_t>(i)];
    row.resize(static_cast<std::size_t>(c));
    for (npy_intp j = 0; j < c; ++j) std::memcpy(&row[static_cast<std::size_t>(j)], base + i * rs + j * cs, sizeof(double));
  }
  return rows;
}

// ---- result writers ----

namespace {

template <class T>
void free_vector(PyObject* capsule) {
  delete static_cast<std::vector<T>*>(PyCapsule_GetPointer(capsule, "velmoric.buffer"));
}

template <class T>
PyResult vector_array(std::vector<T> v, int type_num) {
  ensure_numpy();
  npy_intp dims[1] = {static_cast<npy_intp>(v.size())};
  PyArray_Descr* descr = PyArray_DescrFromType(type_num);
  if (v.empty()) {
    Ref arr = Ref::steal(PyArray_NewFromDescr(&PyArray_Type, descr, 1, dims, nullptr, nullptr, 0, nullptr));
    if (!arr) return std::unexpected(Error::fetch());
    return arr;
  }
  auto* owned = new std::vector<T>(std::move(v));
  Ref holder = Ref::steal(PyCapsule_New(owned, "velmoric.buffer", &free_vector<T>));
  if (!holder) {
    delete owned;
    Py_DECREF(descr);
    return std::unexpected(Error::fetch());
  }
  Ref arr = Ref::steal(PyArray_NewFromDescr(&PyArray_Type, descr, 1, dims, nullptr, owned->data(),
                                            NPY_ARRAY_CARRAY, nullptr));
  if (!arr) return std::unexpected(Error::fetch());
  if (PyArray_SetBaseObject(reinterpret_cast<PyArrayObject*>(arr.get()), holder.release()) < 0)
    return std::unexpected(Error::fetch());
  return arr;
}

}  // namespace

PyResult f64_array(std::vector<double> v) { return vector_array(std::move(v), NPY_DOUBLE); }
PyResult i8_array(std::vector<std::int8_t> v) { return vector_array(std::move(v), NPY_INT8); }
PyResult u32_array(std::vector<std::uint32_t> v) { return vector_array(std::move(v), NPY_UINT32); }
PyResult bool_array(std::vector<std::uint8_t> v) { return vector_array(std::move(v), NPY_BOOL); }

PyResult f64_matrix(const std::vector<std::vector<double>>& rows, std::size_t cols) {
  ensure_numpy();
  npy_intp dims[2] = {static_cast<npy_intp>(rows.size()), static_cast<npy_intp>(cols)};
  Ref arr = Ref::steal(PyArray_NewFromDescr(&PyArray_Type, PyArray_DescrFromType(NPY_DOUBLE), 2, dims, nullptr,
                                            nullptr, 0, nullptr));
  if (!arr) return std::unexpected(Error::fetch());
  auto* data = static_cast<double*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(arr.get())));
  for (const auto& row : rows) {
    std::memcpy(data, row.data(), cols * sizeof(double));
    data += cols;
  }
  return arr;
}

Result<FreshArray> fresh_array(std::size_t n) {
  ensure_numpy();
  npy_intp dims[1] = {static_cast<npy_intp>(n)};
  Ref arr = Ref::steal(PyArray_SimpleNew(1, dims, NPY_DOUBLE));
  if (!arr) return std::unexpected(Error::fetch());
  auto* data = static_cast<double*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(arr.get())));
  return FreshArray{std::move(arr), std::span<double>(data, n)};
}

PyResult float_or_none(double v) {
  if (!std::isfinite(v)) return Ref::borrow(Py_None);
  Ref r = Ref::steal(PyFloat_FromDouble(v));
  if (!r) return std::unexpected(Error::fetch());
  return r;
}

PyResult py_u64(std::uint64_t v) {
  Ref r = Ref::steal(PyLong_FromUnsignedLongLong(v));
  if (!r) return std::unexpected(Error::fetch());
  return r;
}

PyResult kept_key(std::string_view name) {
  // Few distinct names exist (the fields of the result records), so a short
  // list searched by text serves. The interpreter lock guards it: nothing
  // between the search and the insertion can run Python code.
  struct Kept {
    std::string text;
    PyObject* key;
  };
  static std::vector<Kept> kept;
  for (const Kept& k : kept)
    if (k.text == name) return Ref::borrow(k.key);
  Ref made = Ref::steal(PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size())));
  if (!made) return std::unexpected(Error::fetch());
  PyObject* key = made.release();
  PyUnicode_InternInPlace(&key);
  kept.push_back({std::string(name), key});  // held for good
  return Ref::borrow(key);
}

PyResult py_string(std::string_view s) {
  Ref r = Ref::steal(PyUnicode_FromStringAndSize(s.data(), static_cast<Py_ssize_t>(s.size())));
  if (!r) return std::unexpected(Error::fetch());
  return r;
}

// ---- the interpreter lock around long computations ----

namespace {
// Below this many values a computation takes about as long as giving up and
// taking back the lock.
constexpr std::size_t kLongWork = std::size_t{1} << 14;
}  // namespace

WithoutLock::WithoutLock(std::size_t work) {
  if (work < kLongWork || detail::released_state != nullptr) return;
  detail::released_state = PyEval_SaveThread();
  released_ = true;
}

WithoutLock::~WithoutLock() {
  if (released_) detail::take_lock_back(std::exchange(detail::released_state, nullptr));
}

// A thread that asks for the lock while the interpreter finalizes is ended
// there: CPython before 3.14 unwinds it with pthread_exit. That unwinding
// would run this call's destructors, reference counts among them, without the
// lock, and from a destructor it cannot pass on at all. So the thread stays
// parked instead, as later CPythons park it themselves; the process ends
// around it as it would without this module.
namespace {
[[noreturn]] void park() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// Tests of the interpreter outside the stable ABI, looked up once the
// interpreter begins to end, the one time they are needed.
using Test = int (*)();
Test look_up(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (void* f = dlsym(RTLD_DEFAULT, name)) return reinterpret_cast<Test>(f);
  return nullptr;
}
// Whether this thread holds the lock. Reliable only until the runtime has
// finished: then its thread-state key is gone, and the test answers yes for
// every thread.
std::atomic<Test> lock_check{nullptr};
// Whether the runtime is finalizing. The mark is set before any thread can be
// ended and stays set once the interpreter has finished.
std::atomic<Test> finalizing_check{nullptr};
// Set on the thread that ran the exit function, the one that ends the
// interpreter.
constinit thread_local bool ending_thread = false;

PyObject* note_interpreter_end(PyObject*, PyObject*) {
  lock_check.store(look_up({"PyGILState_Check"}));
  finalizing_check.store(look_up({"Py_IsFinalizing", "_Py_IsFinalizing"}));
  ending_thread = true;
  detail::interpreter_ending.store(true, std::memory_order_release);
  Py_RETURN_NONE;
}
PyMethodDef interpreter_end_watch = {"_note_interpreter_end", note_interpreter_end, METH_NOARGS, nullptr};
}  // namespace

// Nothing but the thread's ending comes out of taking the lock back, and the
// handler never leaves: so it catches all, which binds no exception object
// (an ending has none to give).
void detail::take_lock_back(PyThreadState* state) {
  try {
    PyEval_RestoreThread(state);
  } catch (...) {
    park();
  }
}

// The same ending can come from Python code a call runs (a conversion
// protocol, a __del__): it unwinds from inside the interpreter, so it is met
// at the first destructor of ours that would touch Python.
void detail::park_unless_lock_held() {
  // Pairs with the release of the flag the caller has seen set: the tests
  // below were stored before it.
  std::atomic_thread_fence(std::memory_order_acquire);
  // The ending thread holds the lock until the interpreter has finished, and
  // after that runs no code of ours that touches it.
  if (ending_thread) return;
  // Once the runtime finalizes, no other thread can take the lock: whatever
  // the lock test would say, such a thread holds it not.
  Test finalizing = finalizing_check.load();
  if (finalizing != nullptr && finalizing() != 0) park();
  // Before that (the exit functions still run, and other threads with them)
  // the lock test is sound.
  Test held = lock_check.load();
  if (held != nullptr && held() == 0) park();
}

Result<void> watch_interpreter_end() {
  Ref atexit = Ref::steal(PyImport_ImportModule("atexit"));
  if (!atexit) return std::unexpected(Error::fetch());
  Ref note = Ref::steal(PyCFunction_New(&interpreter_end_watch, nullptr));
  if (!note) return std::unexpected(Error::fetch());
  Ref done = Ref::steal(PyObject_CallMethod(atexit.get(), "register", "O", note.get()));
  if (!done) return std::unexpected(Error::fetch());
  return {};
}

}  // namespace velmoric::py
