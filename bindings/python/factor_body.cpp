/*
 * Builds the Python result of factor functions, a list holding one dict per point. PointWriter
 * creates the list on its first add, keeps interned key strings, reuses one symbol str across
 * consecutive points and reuses the caller's source objects where given. finish hands over the
 * list, or an empty float64 array when nothing was added. factor_points_to_py runs a vector of
 * points through a PointWriter.
 */
#include "bindings/python/factor_body.hpp"

#include <cmath>

namespace velmoric::py {

PointWriter::PointWriter() {
  // The keys go in byte order.
  k_date_ = Ref::steal(PyUnicode_InternFromString("date"));
  k_symbol_ = Ref::steal(PyUnicode_InternFromString("symbol"));
  k_value_ = Ref::steal(PyUnicode_InternFromString("value"));
}

Result<void> PointWriter::add(std::string_view symbol, double date, double value, PyObject* symbol_source,
                              PyObject* date_source) {
  // A failed interning in the constructor is reported on the first add.
  if (!k_date_ || !k_symbol_ || !k_value_) return std::unexpected(Error::fetch());
  // Created lazily, so that finish can tell no points apart from an empty list.
  if (!list_) {
    list_ = Ref::steal(PyList_New(0));
    if (!list_) return std::unexpected(Error::fetch());
  }
  // Consecutive points of one symbol share its str.
  if (symbol_source != nullptr) {
    // A source str is used as it stands; have_symbol_ is cleared so that the next point without a
    // source builds its own str.
    symbol_ = Ref::borrow(symbol_source);
    have_symbol_ = false;
  } else if (!have_symbol_ || symbol_text_ != symbol) {
    VM_TRY(s, py_string(symbol));
    symbol_ = std::move(s);
    symbol_text_.assign(symbol);
    have_symbol_ = true;
  }
  Ref d;
  // A source date object is reused only for a finite date, because a non-finite date has to come
  // out as None from float_or_none.
  if (date_source != nullptr && std::isfinite(date)) d = Ref::borrow(date_source);
  else {
    VM_TRY(made, float_or_none(date));
    d = std::move(made);
  }
  VM_TRY(v, float_or_none(value));
  Ref point = Ref::steal(PyDict_New());
  if (!point || PyDict_SetItem(point.get(), k_date_.get(), d.get()) < 0 ||
      PyDict_SetItem(point.get(), k_symbol_.get(), symbol_.get()) < 0 ||
      PyDict_SetItem(point.get(), k_value_.get(), v.get()) < 0 || PyList_Append(list_.get(), point.get()) < 0)
    return std::unexpected(Error::fetch());
  return {};
}

PyResult PointWriter::finish() {
  if (!list_) return f64_array({});
  return std::move(list_);
}

PyResult factor_points_to_py(const std::vector<records::FactorPoint>& points) {
  PointWriter writer;
  for (const auto& p : points) VM_CHECK(writer.add(p.symbol, p.date, p.value));
  return writer.finish();
}

}  // namespace velmoric::py
