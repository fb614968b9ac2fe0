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
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "bindings/python/convert.hpp"
#include "bindings/python/validation.hpp"
#include "core/records.hpp"

namespace velmoric::py {

// A conversion failure (the error), or the reader message of the value
// (empty when it read).
using ReadOutcome = Result<std::optional<std::string>>;

// The record keys met while one list is read, by key object: the dicts of
// a list built from literals share their key objects (in the same order), so
// each key's text is matched once per list rather than once per record. Each
// cached key is held, so its address cannot pass to another object during
// the read.
class KeyCache {
 public:
  // The key's rank in the table `tag` (see PyTable::rank), or nothing.
  std::optional<std::size_t> find(PyObject* key, const void* tag) const {
    for (std::size_t n = 0, i = slot(key, tag); n < kSlots; ++n, i = (i + 1) % kSlots) {
      if (slots_[i].key == nullptr) return std::nullopt;
      if (slots_[i].key == key && slots_[i].tag == tag) return slots_[i].rank;
    }
    return std::nullopt;
  }
  // False when the cache is full (the key is then matched by text each time).
  bool put(PyObject* key, const void* tag, std::size_t rank) {
    if (held_.size() >= kSlots / 2) return false;  // keeps probes short
    std::size_t i = slot(key, tag);
    while (slots_[i].key != nullptr) i = (i + 1) % kSlots;
    slots_[i] = {key, tag, rank};
    held_.push_back(Ref::borrow(key));
    return true;
  }

  // The key that followed each key of the table `tag` when last met (by
  // rank + 1; index 0 is the first key of a dict): the dicts of a list mostly
  // hold their keys in one order, some of them missing, so the next key is
  // nearly always the one that followed the last key before. `n` is the
  // table's size + 2; the array stays put while other tables are read.
  struct Successor {
    PyObject* key = nullptr;
    std::size_t rank = 0;
  };
  Successor* successors(const void* tag, std::size_t n) {
    for (const auto& [t, at] : recent_)
      if (t == tag) [[likely]]
        return at;
    return add_successors(tag, n);
  }

  // The dicts being read, innermost first: their sizes are taken only when
  // code that may run Python code is first entered, since until then none
  // of them can have changed.
  struct Open {
    PyObject* dict;
    Py_ssize_t start = -1;
    Open* outer = nullptr;
  };
  class Opened {
   public:
    Opened(KeyCache& keys, PyObject* dict) : keys_(keys), open_{dict, -1, keys.open_} { keys.open_ = &open_; }
    ~Opened() { keys_.open_ = open_.outer; }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    // The dict's size when its read began: known once Python code may have run.
    Py_ssize_t start() const { return open_.start; }

   private:
    KeyCache& keys_;
    Open open_;
  };
  // Before code that may run Python code (a general conversion).
  void enter_foreign() {
    ++foreign;
    for (Open* o = open_; o != nullptr && o->start < 0; o = o->outer) o->start = PyDict_Size(o->dict);
  }
  // Counts the entries into such code: while it stands still, no dict being
  // read can have changed.
  std::size_t foreign = 0;

 private:
  static constexpr std::size_t kSlots = 128;
  static std::size_t slot(PyObject* key, const void* tag) {
    auto h = reinterpret_cast<std::uintptr_t>(key) ^ (reinterpret_cast<std::uintptr_t>(tag) >> 3);
    return static_cast<std::size_t>(((h >> 4) * 0x9E3779B97F4A7C15ull) >> 57) % kSlots;
  }
  struct Slot {
    PyObject* key = nullptr;
    const void* tag = nullptr;
    std::size_t rank = 0;
  };
  struct Memo {
    const void* tag;
    std::vector<Successor> at;
  };
  std::array<Slot, kSlots> slots_{};
  Successor* add_successors(const void* tag, std::size_t n) {
    for (auto& m : memos_)
      if (m.tag == tag) return m.at.data();
    memos_.push_back({tag, std::vector<Successor>(n)});
    Successor* at = memos_.back().at.data();
    if (memos_.size() <= recent_.size()) recent_[memos_.size() - 1] = {tag, at};
    return at;
  }
  std::array<std::pair<const void*, Successor*>, 4> recent_{};  // the first tables met, looked up inline
  std::vector<Ref> held_;
  std::deque<Memo> memos_;
  Open* open_ = nullptr;
};

// A field's position in the record's declaration order.
template <class R>
constexpr std::size_t field_index(std::string_view key) {
  const auto& keys = records::detail::Table<R>::keys;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return i;
  return keys.size();
}

// The Python objects a record's fields were read from, where the result may
// hand the same object back (an exact float, an exact str); null elsewhere.
// Each is held until the next element is read: Python code run later in the
// same read (a figure's conversion, another thread) may replace the record's
// entries, and what is handed back must be the object read, not freed memory.
// Letting one go runs no Python code, being an exact float or str.
template <class R>
class FieldSources {
 public:
  static constexpr std::size_t size = records::detail::Table<R>::size;
  PyObject* operator[](std::size_t i) const { return held_[i].get(); }
  void set(std::size_t i, PyObject* o) { held_[i] = Ref::borrow(o); }
  void clear() {
    for (Ref& r : held_) r = Ref();
  }

 private:
  std::array<Ref, size> held_;
};

namespace intake_detail {

// The kinds of field a plain float, int or None fills, and those that the
// plain values (those and exact strs) can fill.
constexpr bool number_kind(records::Kind k) {
  return k == records::Kind::Number || k == records::Kind::OptionalNumber || k == records::Kind::NumberOrNaN;
}
constexpr bool plain_kind(records::Kind k) { return number_kind(k) || k == records::Kind::Text; }

// The text of a str into a record's member. Records of one list mostly hold
// texts of one length (symbols, periods), which are copied over the old text
// in place: assign's general road costs more than the copy.
inline void set_text(std::string& m, const char* s, std::size_t len) {
  if (m.size() != len) {
    m.assign(s, len);
    return;
  }
  char* d = m.data();
  // Short texts by two overlapping fixed-size copies, which stay inline.
  if (len >= 8 && len <= 16) {
    std::memcpy(d, s, 8);
    std::memcpy(d + len - 8, s + len - 8, 8);
  } else if (len >= 4 && len < 8) {
    std::memcpy(d, s, 4);
    std::memcpy(d + len - 4, s + len - 4, 4);
  } else {
    std::memcpy(d, s, len);
  }
}

template <class R>
ReadOutcome read_object(PyObject* dict, R& out, KeyCache& keys, FieldSources<R>* sources = nullptr);

// The JSON road for one field.
template <class R, std::size_t I>
ReadOutcome field_via_json(R& out, PyObject* v, KeyCache& keys) {
  keys.enter_foreign();
  VM_TRY(jv, py_to_json_value(v));
  return records::detail::read_field<R, I>(out, jv);
}

template <class R, std::size_t I>
ReadOutcome read_field(R& out, PyObject* v, KeyCache& keys) {
  constexpr auto f = std::get<I>(R::spec().fields);
  using F = std::remove_const_t<decltype(f)>;
  using records::Kind;
  auto& m = out.*(f.member);
  if constexpr (number_kind(F::kind)) {
    // A float subclass converts like a float (exact floats, ints and None
    // never come here: see PyTable::read_plain_field).
    if (PyFloat_Check(v)) {
      double d = PyFloat_AsDouble(v);
      if (std::isfinite(d)) {
        m = d;
        return std::optional<std::string>{};
      }
    }
    return field_via_json<R, I>(out, v, keys);
  } else if constexpr (F::kind == Kind::Text) {
    if (!PyUnicode_Check(v)) return field_via_json<R, I>(out, v, keys);
    Py_ssize_t len = 0;
    const char* s = PyUnicode_AsUTF8AndSize(v, &len);
    if (s == nullptr) {
      VM_CHECK(dismiss_refusal());
      return std::unexpected(unsupported_object_error());
    }
    set_text(m, s, static_cast<std::size_t>(len));
    return std::optional<std::string>{};
  } else if constexpr (F::kind == Kind::Record) {
    if (PyDict_Check(v)) return read_object(v, m, keys);
    return field_via_json<R, I>(out, v, keys);
  } else {
    return field_via_json<R, I>(out, v, keys);
  }
}

template <class R>
struct PyTable {
  using T = records::detail::Table<R>;
  using Reader = ReadOutcome (*)(R&, PyObject*, KeyCache&);
  static constexpr std::array<Reader, T::size> readers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Reader, T::size>{&read_field<R, I>...};
  }(std::make_index_sequence<T::size>{});

  static_assert(T::size <= 64, "the fields seen are kept in one 64-bit mask");
  static constexpr std::uint64_t required_mask = [] {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < T::size; ++i)
      if (T::required[i]) m |= std::uint64_t{1} << i;
    return m;
  }();

  // A plain value (an exact float, str, int or None) that field I reads
  // without the general reader and without running Python code; false for
  // anything else, which then takes the general reader. `source` is the
  // object when the result may hand it back.
  template <std::size_t I>
  static bool read_plain_field(PyObject* v, R& out, PyObject*& source) {
    constexpr auto f = std::get<I>(T::spec.fields);
    using F = std::remove_const_t<decltype(f)>;
    using records::Kind;
    auto& m = out.*(f.member);
    if constexpr (number_kind(F::kind)) {
      if (PyFloat_CheckExact(v)) [[likely]] {
        const double d = PyFloat_AsDouble(v);
        if (!std::isfinite(d)) return false;  // the JSON road's null
        m = d;
        source = v;
        return true;
      }
      source = nullptr;  // a number made here is not the object given
      if (v == Py_None) {
        if constexpr (F::kind == Kind::OptionalNumber) m = std::nullopt;
        else if constexpr (F::kind == Kind::NumberOrNaN) m = std::numeric_limits<double>::quiet_NaN();
        else return false;
        return true;
      }
      if (PyLong_CheckExact(v)) {
        int overflow = 0;
        const long long x = PyLong_AsLongLongAndOverflow(v, &overflow);
        if (overflow != 0 || (x == -1 && PyErr_Occurred())) {
          PyErr_Clear();
          return false;
        }
        m = static_cast<double>(x);
        return true;
      }
      return false;
    } else if constexpr (F::kind == Kind::Text) {
      if (!PyUnicode_CheckExact(v)) return false;
      Py_ssize_t len = 0;
      const char* s = PyUnicode_AsUTF8AndSize(v, &len);
      if (s == nullptr) {
        PyErr_Clear();
        return false;
      }
      set_text(m, s, static_cast<std::size_t>(len));
      source = v;
      return true;
    } else {
      return false;
    }
  }
  using PlainReader = bool (*)(PyObject*, R&, PyObject*&);
  static constexpr std::array<PlainReader, T::size> plain_readers = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<PlainReader, T::size>{&read_plain_field<I>...};
  }(std::make_index_sequence<T::size>{});

  // Gives the optional fields their defaults. A record that reads sets every
  // required field, so that the rest of a reused record never shows.
  static void reset_optionals(R& r) {
    static const R defaults{};
    std::apply(
        [&](const auto&... f) {
          (
              [&] {
                if constexpr (std::remove_cvref_t<decltype(f)>::kind == records::Kind::OptionalNumber)
                  r.*(f.member) = defaults.*(f.member);
              }(),
              ...);
        },
        T::spec.fields);
  }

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

// A value that converts without fail and runs no Python code.
inline bool plain_value(PyObject* v) {
  if (PyFloat_CheckExact(v) || v == Py_None || PyBool_Check(v)) return true;
  if (PyLong_CheckExact(v)) {  // beyond 64 bits it may have no float either
    int overflow = 0;
    long long x = PyLong_AsLongLongAndOverflow(v, &overflow);
    if (x == -1 && PyErr_Occurred()) PyErr_Clear();
    return overflow == 0;
  }
  if (!PyUnicode_CheckExact(v)) return false;
  if (PyUnicode_AsUTF8AndSize(v, nullptr) != nullptr) return true;
  PyErr_Clear();
  return false;
}

template <class R>
ReadOutcome read_object(PyObject* dict, R& out, KeyCache& keys, FieldSources<R>* sources) {
  using T = records::detail::Table<R>;
  using P = PyTable<R>;
  P::reset_optionals(out);
  if (sources != nullptr) sources->clear();
  std::uint64_t seen = 0;
  std::optional<std::string> error;
  std::size_t error_rank = T::size;
  KeyCache::Successor* const after = keys.successors(&T::keys, T::size + 2);
  // The walk of for_each_dict_item, with its checks where Python code can
  // run: only the general road of a value runs any.
  KeyCache::Opened opened(keys, dict);
  const auto check_size = [&](std::size_t before) {
    if (keys.foreign != before && PyDict_Size(dict) != opened.start())
      throw Fault("dictionary changed size during iteration");
  };
  const std::size_t foreign_at_start = keys.foreign;
  // While no Python code runs the dict stays as it is, so its last entry
  // ends the walk without a call to find that nothing follows.
  const auto entries = static_cast<std::size_t>(PyDict_Size(dict));
  Py_ssize_t pos = 0;
  std::size_t position = 0, previous = 0;
  PyObject *key = nullptr, *value = nullptr;
  for (; (position < entries || keys.foreign != foreign_at_start) && PyDict_Next(dict, &pos, &key, &value);
       ++position) {
    if (keys.foreign != foreign_at_start && static_cast<Py_ssize_t>(position) >= opened.start())
      throw Fault("dictionary keys changed during iteration");
    std::size_t rank = T::size;
    KeyCache::Successor& guess = after[previous];
    if (guess.key == key) [[likely]] {
      rank = guess.rank;
    } else if (guess.key != nullptr && after[guess.rank + 1].key == key) {
      rank = after[guess.rank + 1].rank;  // the usual key left out: the memo stays as it was
    } else {
      bool held = true;
      if (auto cached = keys.find(key, &T::keys)) {
        rank = *cached;
      } else {
        VM_TRY(text, dict_key_text(key));
        rank = P::rank(text);
        held = keys.put(key, &T::keys, rank);  // not held: not remembered as a successor
      }
      if (held) guess = {key, rank};
    }
    previous = rank + 1;
    if (rank == T::size) {  // skipped unread, but it must still convert
      if (plain_value(value)) continue;
      const std::size_t before = keys.foreign;
      keys.enter_foreign();
      Ref held = Ref::borrow(value);
      VM_CHECK(py_to_json_value(held.get()));
      check_size(before);
      continue;
    }
    const std::size_t i = T::by_key[rank];
    PyObject* source = nullptr;
    if (P::plain_readers[i](value, out, source)) [[likely]] {
      if (sources != nullptr) sources->set(i, source);
    } else {
      const std::size_t before = keys.foreign;
      Ref held = Ref::borrow(value);
      VM_TRY(message, P::readers[i](out, held.get(), keys));
      check_size(before);
      if (message && rank < error_rank) {
        error_rank = rank;
        error = std::move(message);
      }
    }
    seen |= std::uint64_t{1} << i;
  }
  if (keys.foreign != foreign_at_start && PyDict_Size(dict) != opened.start())
    throw Fault("dictionary changed size during iteration");
  if (error) return error;
  if ((seen & P::required_mask) != P::required_mask) [[unlikely]]
    for (std::size_t i = 0; i < T::size; ++i)
      if (T::required[i] && !(seen >> i & 1u)) return std::optional<std::string>(records::detail::missing_field(T::keys[i]));
  return std::optional<std::string>{};
}

// The usual layout of a list's records: the keys, in order, of the last
// record that the general walk read, when each names a field and every field
// is a number or a text. A record with the same keys in the same order (an
// exact dict of that size, key objects identical) and plain values is then
// read field by field with no other bookkeeping. That read runs no Python
// code, so the dict cannot change under it; it gives false, with nothing
// decided, for anything else, and the record is read again from its start
// by read_object, whose outcome stands.
template <class R>
class UsualLayout {
  using T = records::detail::Table<R>;
  using P = PyTable<R>;

 public:
  // True for the records that the plain readers can read whole.
  static constexpr bool flat =
      std::apply([](const auto&... f) { return (plain_kind(std::remove_cvref_t<decltype(f)>::kind) && ...); },
                 T::spec.fields);

  // `sources` may be null: nothing is then kept.
  [[gnu::always_inline]] bool read(PyObject* dict, R& out, FieldSources<R>* sources) const {
    if (size_ == 0 || !PyDict_CheckExact(dict) || PyDict_Size(dict) != size_) return false;
    Py_ssize_t pos = 0;
    PyObject *key = nullptr, *value = nullptr;
    for (Py_ssize_t n = 0; n < size_; ++n) {
      const Step& step = steps_[static_cast<std::size_t>(n)];
      if (!PyDict_Next(dict, &pos, &key, &value) || key != step.key) [[unlikely]]
        return false;
      PyObject* source = nullptr;
      if (!step.read(value, out, source)) [[unlikely]]
        return false;
      if (sources != nullptr) sources->set(step.field, source);
    }
    return true;
  }

  // Takes the layout of `dict`, a record that the general walk has just read
  // into `out`, whose keys that walk left in `keys`. The fields it lacks are
  // given their defaults, which the usual reads then leave alone.
  void learn(PyObject* dict, R& out, FieldSources<R>* sources, const KeyCache& keys) {
    size_ = 0;
    if (!PyDict_CheckExact(dict) || PyDict_Size(dict) > static_cast<Py_ssize_t>(T::size)) return;
    Py_ssize_t pos = 0, n = 0;
    PyObject *key = nullptr, *value = nullptr;
    std::uint64_t seen = 0;
    while (PyDict_Next(dict, &pos, &key, &value)) {
      const auto rank = keys.find(key, &T::keys);
      if (!rank || *rank >= T::size) return;
      const std::size_t i = T::by_key[*rank];
      steps_[static_cast<std::size_t>(n++)] = {key, P::plain_readers[i], i};
      seen |= std::uint64_t{1} << i;
    }
    P::reset_optionals(out);  // every optional field, the ones in the layout rewritten below by each read
    if (sources != nullptr)
      for (std::size_t i = 0; i < T::size; ++i)
        if (!(seen >> i & 1u)) sources->set(i, nullptr);
    size_ = n;
  }

 private:
  struct Step {
    PyObject* key = nullptr;  // held by the key cache for the whole list
    typename P::PlainReader read = nullptr;
    std::size_t field = 0;
  };
  std::array<Step, T::size> steps_{};
  Py_ssize_t size_ = 0;
};

}  // namespace intake_detail

// One record from one element of a list.
template <class R>
ReadOutcome read_py_record(PyObject* o, R& out, KeyCache& keys, FieldSources<R>* sources = nullptr) {
  if (PyDict_Check(o)) return intake_detail::read_object(o, out, keys, sources);
  if (sources != nullptr) sources->clear();
  keys.enter_foreign();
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
// it is read, or to `sink(R&, const FieldSources<R>&)`, which also gets the
// objects its fields were read from (only then are they kept). After a
// reader error the remaining elements are only converted, and the sink sees
// nothing more.
template <class R, class Sink>
Result<ListRead> read_record_list(PyObject* o, std::string_view parameter, Sink&& sink) {
  constexpr bool with_sources = std::is_invocable_v<Sink&, R&, const FieldSources<R>&>;
  ListRead out;
  R record{};
  KeyCache keys;
  FieldSources<R> kept;
  FieldSources<R>* const sources = with_sources ? &kept : nullptr;
  const auto hand_over = [&] {
    if constexpr (with_sources) sink(record, kept);
    else sink(record);
  };
  using Usual = intake_detail::UsualLayout<R>;
  Usual usual;
  VM_CHECK(for_each_list_item(o, parameter, [&](PyObject* item) -> Result<void> {
    ++out.count;
    if (out.error) {
      VM_CHECK(py_to_json_value(item));
      return {};
    }
    if constexpr (Usual::flat)
      if (usual.read(item, record, sources)) [[likely]] {
        hand_over();
        return {};
      }
    VM_TRY(message, read_py_record(item, record, keys, sources));
    if (message) {
      out.error = records::detail::with_argument(parameter, *message);
      return {};
    }
    hand_over();
    if constexpr (Usual::flat) usual.learn(item, record, sources, keys);
    return {};
  }));
  return out;
}

// A record-list argument converted now and read later, for a function with
// further arguments: their conversion failures come before a record of this
// list that does not read.
template <class R>
class RecordList {
 public:
  static Result<RecordList> intake(PyObject* o, std::string_view parameter) {
    RecordList out;
    VM_TRY(read, read_record_list<R>(o, parameter, [&](R& r) { out.records_.push_back(std::move(r)); }));
    out.error_ = std::move(read.error);
    return out;
  }

  // The records in list order, or "invalid <argument>: <reader message>".
  Result<std::vector<R>> read() && {
    if (error_) return std::unexpected(value_error_from_string(*error_));
    return std::move(records_);
  }

 private:
  std::vector<R> records_;
  std::optional<std::string> error_;
};

// A configuration whose conversion can neither fail nor run Python code, so
// that it may be converted ahead of its turn: a plain value, or a flat dict,
// list or tuple of them.
bool plain_config(PyObject* o);

}  // namespace velmoric::py
