// NumPy arrays that an indicator writes its series into directly (see
// indicators::SeriesSink): made at their final length and left unfilled, with
// infinities written as NaN on the way, so that nothing is zero-filled first
// or scanned after, and a record goes out as the dict result_to_py makes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "bindings/python/frame.hpp"
#include "bindings/python/numpy_api.hpp"
#include "bindings/python/validation.hpp"
#include "indicators/utils/series_sink.hpp"

namespace velmoric::py {

class ArraySink {
 public:
  // The series of a record of `series` members (all of one length) share one
  // block, each array a view of it: one large allocation is reused by the
  // allocator from call to call, where several fresh ones would be faulted
  // in page by page.
  explicit ArraySink(std::size_t series = 1) : series_(series) { ensure_numpy(); }
  ArraySink(const ArraySink&) = delete;
  ArraySink& operator=(const ArraySink&) = delete;

  // Records reach Python with infinities as NaN; lone series keep them.
  indicators::SeriesSink sink(bool nan_for_inf = true) {
    return {[this](std::size_t n) { return make(n); }, nan_for_inf};
  }

  // The one array made, handed over.
  PyResult series() {
    if (arrays_.size() != 1 || !arrays_[0])
      return std::unexpected(Error::make(PyExc_SystemError, "result array missing"));
    return std::move(arrays_[0]);
  }

  // The arrays made, handed over, named by R's fields in their order, as a
  // dict with its keys in byte order.
  template <class R>
  PyResult record() {
    constexpr std::size_t n = kFieldNames<R>.size();
    if (arrays_.size() != n) return std::unexpected(Error::make(PyExc_SystemError, "result arrays missing"));
    std::array<Ref, n> values{};
    for (std::size_t k = 0; k < n; ++k) values[k] = std::move(arrays_[k]);
    return record_dict<R>(values);
  }

 private:
  static Ref new_array(std::size_t n, double* data) {
    npy_intp dims[1] = {static_cast<npy_intp>(n)};
    Ref arr = Ref::steal(PyArray_NewFromDescr(&PyArray_Type, PyArray_DescrFromType(NPY_DOUBLE), 1, dims, nullptr, data,
                                              data ? NPY_ARRAY_CARRAY : 0, nullptr));
    if (!arr) {
      PyErr_Clear();
      throw std::bad_alloc();
    }
    return arr;
  }
  static double* data_of(const Ref& arr) {
    return static_cast<double*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(arr.get())));
  }

  double* make(std::size_t n) {
    const LockHeld held;
    // Short series are cheaper as arrays of their own than as views of a
    // block: one array object fewer, and small blocks are no page faults.
    if (series_ > 1 && n >= kBlockFrom && (!block_ || n == block_length_) && arrays_.size() < series_) {
      if (!block_) {
        block_ = new_array(series_ * n, nullptr);
        block_length_ = n;
      }
      double* data = data_of(block_) + arrays_.size() * n;
      Ref view = new_array(n, data);
      Py_INCREF(block_.get());
      if (PyArray_SetBaseObject(reinterpret_cast<PyArrayObject*>(view.get()), block_.get()) < 0) {
        PyErr_Clear();
        throw std::bad_alloc();
      }
      arrays_.push_back(std::move(view));
      return data;
    }
    Ref arr = new_array(n, nullptr);
    double* data = data_of(arr);
    arrays_.push_back(std::move(arr));
    return data;
  }

  static constexpr std::size_t kBlockFrom = 1 << 14;
  std::size_t series_;
  Ref block_;
  std::size_t block_length_ = 0;
  InPlace<Ref, 4> arrays_;  // the records written through a sink have at most three series
};

// The series of an indicator that wrote into `out`, or its error.
inline PyResult lift_series_into(const indicators::Result<void>& r, ArraySink& out) {
  if (!r) return std::unexpected(indicator_error_to_py(r.error()));
  return out.series();
}

// The record of an indicator that wrote into `out`, or its error.
template <class R>
PyResult lift_into(const indicators::Result<void>& r, ArraySink& out) {
  if (!r) return std::unexpected(indicator_error_to_py(r.error()));
  return out.record<R>();
}

}  // namespace velmoric::py
