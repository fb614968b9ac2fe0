// The road from a Python call to a function body and back: owned references,
// error values, argument placement, the intakes and the result writers.
#pragma once

#include <Python.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

namespace velmoric::py {

namespace detail {
// Set when the interpreter begins to end (its exit functions run). From then
// on a thread that Python ends inside one of this module's calls may unwind
// through its frames without the interpreter lock.
extern std::atomic<bool> interpreter_ending;
void park_unless_lock_held();
// Anything a destructor hands back to Python goes through here first.
inline void before_cleanup() {
  if (interpreter_ending.load(std::memory_order_relaxed)) [[unlikely]] park_unless_lock_held();
}
}  // namespace detail

// An owned (strong) reference.
class Ref {
 public:
  Ref() = default;
  static Ref steal(PyObject* o) { Ref r; r.p_ = o; return r; }
  static Ref borrow(PyObject* o) { Py_XINCREF(o); return steal(o); }
  Ref(const Ref& o) : p_(o.p_) { Py_XINCREF(p_); }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Ref& operator=(Ref o) noexcept { std::swap(p_, o.p_); return *this; }
  ~Ref() {
    if (p_ == nullptr) return;
    detail::before_cleanup();
    Py_DECREF(p_);
  }
  PyObject* get() const { return p_; }
  PyObject* release() { return std::exchange(p_, nullptr); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  PyObject* p_ = nullptr;
};

// A Python exception that is to be raised: always held as the normalised
// (type, value, traceback) triple, so a note can be added to it.
class Error {
 public:
  // Takes the interpreter's current exception (a SystemError when none is set).
  static Error fetch();
  static Error make(PyObject* type, std::string_view message);
  static Error value_error(std::string_view message) { return make(PyExc_ValueError, message); }
  static Error type_error(std::string_view message) { return make(PyExc_TypeError, message); }

  // Adds the note "while processing '<parameter>'" where the interpreter can.
  Error&& with_note(std::string_view parameter) &&;
  // Hands the exception to the interpreter.
  void restore() &&;
  PyObject* type() const { return type_.get(); }
  PyObject* value() const { return value_.get(); }

 private:
  Ref type_, value_, tb_;
};

template <class T>
using Result = std::expected<T, Error>;
using PyResult = Result<Ref>;

// A fault: a C++ exception thrown inside a body becomes FaultException.
struct Fault : std::exception {
  explicit Fault(std::string t) : text(std::move(t)) {}
  const char* what() const noexcept override { return text.c_str(); }
  std::string text;
};

// Up to N values kept in place: the arrays of one call, which would
// otherwise cost an allocation and a release per call. Holding more is a
// fault of the function table.
template <class T, std::size_t N>
class InPlace {
 public:
  // Not defaulted: a value-initialised list would zero its whole storage.
  InPlace() noexcept {}
  InPlace(InPlace&& o) noexcept(std::is_nothrow_move_constructible_v<T>) { take(o); }
  InPlace& operator=(InPlace&& o) noexcept(std::is_nothrow_move_constructible_v<T>) {
    if (this != &o) {
      clear();
      take(o);
    }
    return *this;
  }
  ~InPlace() { clear(); }

  template <class... A>
  T& emplace_back(A&&... a) {
    if (size_ == N) throw Fault("more than " + std::to_string(N) + " arrays in one call");
    T* p = new (slot(size_)) T(std::forward<A>(a)...);
    ++size_;
    return *p;
  }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  void clear() {
    while (size_ > 0) std::destroy_at(slot(--size_));
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return *slot(i); }
  const T& operator[](std::size_t i) const { return *slot(i); }
  T* begin() { return slot(0); }
  T* end() { return slot(size_); }
  const T* begin() const { return slot(0); }
  const T* end() const { return slot(size_); }

 private:
  T* slot(std::size_t i) { return std::launder(reinterpret_cast<T*>(storage_)) + i; }
  const T* slot(std::size_t i) const { return std::launder(reinterpret_cast<const T*>(storage_)) + i; }
  void take(InPlace& o) {
    for (T& x : o) emplace_back(std::move(x));
    o.clear();
  }
  alignas(T) unsigned char storage_[N * sizeof(T)];
  std::size_t size_ = 0;
};

// Static parameter description of one function, derived from its row of the
// function table.
struct ArgumentDescription {
  std::string_view function_name;
  std::vector<std::string> positional;
  std::size_t required = 0;
};

// The most parameters a function of the table takes; the table is checked
// against it when the module is built.
inline constexpr std::size_t kMaxParameters = 10;

// One borrowed reference (or null) per parameter, in order.
struct Slots {
  std::array<PyObject*, kMaxParameters> items{};
  std::size_t size = 0;
};

// The placed arguments of one call, valid for the duration of the call.
class Args {
 public:
  Args(const ArgumentDescription& d, const Slots& slots) : desc_(&d), slots_(slots) {}
  // The raw slot: null when the argument was not given.
  PyObject* raw(std::size_t i) const { return slots_.items[i]; }
  // Null when not given or None: optional parameters treat both alike.
  PyObject* opt(std::size_t i) const { return slots_.items[i] == Py_None ? nullptr : slots_.items[i]; }
  std::string_view name(std::size_t i) const { return desc_->positional[i]; }
  std::size_t size() const { return slots_.size; }
  std::string_view function_name() const { return desc_->function_name; }

 private:
  const ArgumentDescription* desc_;
  Slots slots_;
};

// Places a vectorcall's arguments: `nargs` positional ones, then one value
// per name of `kwnames` (null when there are none).
Result<Slots> extract_arguments(const ArgumentDescription& d, PyObject* const* args, std::size_t nargs,
                                PyObject* kwnames);

Error argument_error_note(Error e, std::string_view parameter);

// Whether an error only tells that a value failed a test (any Exception but
// MemoryError), so that the next test may be tried. An interrupt, an exit or
// exhausted memory says nothing about the value and always reaches the caller.
bool is_refusal(const Error& e);
// After a failed test: its pending error set aside when it is a refusal, and
// otherwise taken as the caller's error.
Result<void> dismiss_refusal();

// The length a sequence reports, for sizing the storage its values are read
// into: the error of a failing length, or a MemoryError when no vector of
// `element`-byte values could be that long, so that nothing is reserved that
// cannot be allocated.
Result<std::size_t> storage_length(PyObject* o, std::size_t element);

// The qualified name of an object's type, or "?" when it has none to give.
std::string type_name(PyObject* o);

// NumPy's array interface, imported on first use.
void ensure_numpy();
// A NumPy array of `ndim` dimensions whose dtype is equivalent to float64.
bool is_float64_array(PyObject* o, int ndim);

// A one-dimensional float64 series read from an argument. Contiguous float64
// arrays are viewed without a copy; anything else is converted once.
class FloatArray {
 public:
  FloatArray() = default;
  // A view of values that `held` keeps alive.
  FloatArray(Ref held, std::span<const double> values) : held_(std::move(held)), view_(values) {}
  std::span<const double> view() const { return view_; }
  std::size_t size() const { return view_.size(); }
  operator std::span<const double>() const { return view_; }

 private:
  friend Result<FloatArray> converted_float_array(PyObject* o, std::string_view parameter);
  Ref held_;
  std::vector<double> owned_;
  std::span<const double> view_;
};

// The values of a non-empty, contiguous, aligned, native float64 array of one
// dimension, viewed in place; an empty view for anything else. (A span comes
// back in registers: stored once where the caller keeps it, it is read back
// whole, where an optional one, copied through memory in halves, would stall
// the read.)
std::span<const double> float64_values(PyObject* o);
// Any other argument, converted.
Result<FloatArray> converted_float_array(PyObject* o, std::string_view parameter);

// Inline, so that the usual case builds the array where the caller keeps it.
inline Result<FloatArray> extract_float_array(PyObject* o, std::string_view parameter) {
  if (const std::span<const double> values = float64_values(o); !values.empty())
    return FloatArray(Ref::borrow(o), values);
  return converted_float_array(o, parameter);
}
// Rows of a two-dimensional float64 matrix.
Result<std::vector<std::vector<double>>> extract_float_matrix(PyObject* o, std::string_view parameter);
Result<double> extract_number(PyObject* o, std::string_view parameter);
Result<std::optional<double>> extract_optional_number(PyObject* o, std::string_view parameter);
Result<std::uint32_t> extract_u32(PyObject* o, std::string_view parameter);
Result<std::optional<std::uint32_t>> extract_optional_u32(PyObject* o, std::string_view parameter);
Result<std::string> extract_string(PyObject* o, std::string_view parameter);

// Results over a vector's own storage, without a copy.
PyResult f64_array(std::vector<double> v);
PyResult i8_array(std::vector<std::int8_t> v);
PyResult u32_array(std::vector<std::uint32_t> v);
PyResult bool_array(std::vector<std::uint8_t> v);
PyResult f64_matrix(const std::vector<std::vector<double>>& rows, std::size_t cols);

// A float64 array of n values that NumPy leaves unwritten, for a kernel that
// writes every element: nothing is zero-filled before it is computed.
struct FreshArray {
  Ref array;
  std::span<double> data;
};
Result<FreshArray> fresh_array(std::size_t n);

// The interned str of a key that results are written under or records are
// read by, made the first time it is asked for and kept for the life of the
// process: its hash is known, and a key object from the same text in a
// caller's dict literal is the same object. Called with the interpreter lock
// held.
PyResult kept_key(std::string_view name);

// The field names of a result record R, and the order of their bytes.
template <class R>
inline constexpr auto kFieldNames = [] {
  constexpr auto fields = R::fields();
  std::array<std::string_view, std::tuple_size_v<decltype(fields)>> names{};
  std::size_t i = 0;
  std::apply([&](const auto&... f) { ((names[i++] = f.name), ...); }, fields);
  return names;
}();

template <class R>
inline constexpr auto kFieldOrder = [] {
  constexpr auto& names = kFieldNames<R>;
  std::array<std::size_t, names.size()> order{};
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return names[x] < names[y]; });
  return order;
}();

// A record's values, one per field of R in its order, as a dict with its keys
// in byte order. Called with the interpreter lock held, which also guards
// the keys kept per record.
template <class R>
PyResult record_dict(const std::array<Ref, kFieldNames<R>.size()>& values) {
  static std::array<PyObject*, kFieldNames<R>.size()> keys{};
  Ref d = Ref::steal(PyDict_New());
  if (!d) return std::unexpected(Error::fetch());
  for (std::size_t k : kFieldOrder<R>) {
    if (keys[k] == nullptr) {
      PyResult key = kept_key(kFieldNames<R>[k]);
      if (!key) return std::unexpected(std::move(key.error()));
      keys[k] = key->get();  // kept for good
    }
    if (PyDict_SetItem(d.get(), keys[k], values[k].get()) < 0) return std::unexpected(Error::fetch());
  }
  return d;
}

// A float result: NaN and infinities reach Python as None.
PyResult float_or_none(double v);
PyResult py_u64(std::uint64_t v);
PyResult py_string(std::string_view s);

// The call guard: runs a body and turns its outcome into what the interpreter
// expects, a new reference or NULL with an exception set.
// Not noexcept: when the interpreter ends this thread inside Python code that
// the body runs, the thread's unwinding has to pass through.
template <class F>
PyObject* call_guard(F&& body);

PyObject* raise_fault(const char* text) noexcept;

// A process-wide once-guard that gives up the interpreter lock only while it
// waits for another thread's initialisation.
class Once {
 public:
  // Runs init at most once successfully; a failed init is retried by the next
  // caller. Returns init's outcome or success when already done.
  template <class F>
  Result<void> run(F&& init);

 private:
  std::mutex mutex_;
  std::atomic<bool> done_{false};
};

// Gives up the interpreter lock for a computation long enough to pay for the
// hand-over, one that runs on buffers the call already holds (its inputs
// referenced, nothing Python-visible in between). The lock is back when the
// scope ends, by return or by exception, before any result or error reaches
// Python. Such a computation reads no static object that has a destructor: a
// daemon thread may still be computing while the program's exit handlers
// destroy those.
class WithoutLock {
 public:
  // `work`: the number of input values the computation reads.
  explicit WithoutLock(std::size_t work);
  ~WithoutLock();
  WithoutLock(const WithoutLock&) = delete;
  WithoutLock& operator=(const WithoutLock&) = delete;

 private:
  bool released_ = false;
};

namespace detail {
// The thread state a WithoutLock scope of this thread has set aside.
extern constinit thread_local PyThreadState* released_state;
// Takes the interpreter lock back for a thread state that gave it up.
void take_lock_back(PyThreadState* state);
}  // namespace detail

// Has the module learn when the interpreter begins to end.
Result<void> watch_interpreter_end();

// Takes the lock back for a moment inside a WithoutLock scope (no-op outside
// one): a result array is a Python object, made in the middle of a
// computation that writes into it. Inline: outside such a scope, which is
// every short call, it is one read of a thread-local.
class LockHeld {
 public:
  LockHeld() : saved_(std::exchange(detail::released_state, nullptr)) {
    if (saved_ != nullptr) detail::take_lock_back(saved_);
  }
  ~LockHeld() {
    if (saved_ == nullptr) return;
    detail::before_cleanup();
    detail::released_state = PyEval_SaveThread();
  }
  LockHeld(const LockHeld&) = delete;
  LockHeld& operator=(const LockHeld&) = delete;

 private:
  PyThreadState* saved_;
};

// ---- template definitions ----

template <class F>
Result<void> Once::run(F&& init) {
  if (done_.load(std::memory_order_acquire)) return {};
  if (!mutex_.try_lock()) {
    PyThreadState* state = PyEval_SaveThread();
    mutex_.lock();
    detail::take_lock_back(state);
  }
  std::unique_lock<std::mutex> held(mutex_, std::adopt_lock);
  Result<void> out{};
  if (!done_.load(std::memory_order_acquire)) {
    out = init();
    if (out) done_.store(true, std::memory_order_release);
  }
  return out;
}

namespace detail {
void report_fault(const char* text) noexcept;
// Before a thread's ending unwinds on from a handler: under AddressSanitizer
// the frames it has unwound still have their locals' guard zones marked (no
// epilogue ran), just below the handler, where the sanitizer's own step
// before a rethrow keeps a local and reports it. Clears those marks; does
// nothing in other builds.
void clear_unwound_frames() noexcept;
}  // namespace detail

template <class F>
PyObject* call_guard(F&& body) {
  try {
    PyResult r = body();
    if (r) return r->release();
    std::move(r.error()).restore();
    return nullptr;
  } catch (const Fault& f) {
    detail::report_fault(f.text.c_str());
    return raise_fault(f.text.c_str());
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
    return nullptr;
  } catch (const std::exception& e) {
    detail::report_fault(e.what());
    return raise_fault(e.what());
  } catch (...) {
    // A thread's ending (the interpreter ends threads with pthread_exit) is
    // no C++ exception: it has no exception_ptr, and must unwind on. It is
    // told apart here, not by a handler of its own type, which would bind a
    // reference to the object it lacks. (__cxa_current_exception_type cannot
    // tell it: for an exception of another runtime it reads whatever lies
    // before the unwind header.)
    if (!std::current_exception()) {
      detail::clear_unwound_frames();
      throw;
    }
    detail::report_fault(nullptr);
    return raise_fault(nullptr);
  }
}

}  // namespace velmoric::py

// Early return of an error value: `VM_TRY(x, extract_u32(...));` declares x,
// which names the value where the result holds it: not moved out (a move of
// what was just written is read back before the processor can forward it).
#define VM_CONCAT_(a, b) a##b
#define VM_CONCAT(a, b) VM_CONCAT_(a, b)
#define VM_TRY(var, expr)                                                  \
  auto VM_CONCAT(var, _result_) = (expr);                                  \
  if (!VM_CONCAT(var, _result_)) return std::unexpected(std::move(VM_CONCAT(var, _result_).error())); \
  auto&& var = *VM_CONCAT(var, _result_)
#define VM_CHECK(expr)                                                     \
  do {                                                                     \
    auto vm_check_result_ = (expr);                                        \
    if (!vm_check_result_) return std::unexpected(std::move(vm_check_result_.error())); \
  } while (0)
