#include "bindings/python/factor_body.hpp"

namespace velmoric::py {

PyResult factor_points_to_py(const std::vector<records::FactorPoint>& points) {
  if (points.empty()) return f64_array({});
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(points.size())));
  if (!list) return std::unexpected(Error::fetch());
  // The keys go in byte order; consecutive points of one symbol share its str.
  Ref k_date = Ref::steal(PyUnicode_InternFromString("date"));
  Ref k_symbol = Ref::steal(PyUnicode_InternFromString("symbol"));
  Ref k_value = Ref::steal(PyUnicode_InternFromString("value"));
  if (!k_date || !k_symbol || !k_value) return std::unexpected(Error::fetch());
  Ref symbol;
  const std::string* symbol_text = nullptr;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& p = points[i];
    if (symbol_text == nullptr || *symbol_text != p.symbol) {
      VM_TRY(s, py_string(p.symbol));
      symbol = std::move(s);
      symbol_text = &p.symbol;
    }
    VM_TRY(date, float_or_none(p.date));
    VM_TRY(value, float_or_none(p.value));
    Ref d = Ref::steal(PyDict_New());
    if (!d || PyDict_SetItem(d.get(), k_date.get(), date.get()) < 0 ||
        PyDict_SetItem(d.get(), k_symbol.get(), symbol.get()) < 0 ||
        PyDict_SetItem(d.get(), k_value.get(), value.get()) < 0)
      return std::unexpected(Error::fetch());
    if (PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), d.release()) < 0)
      return std::unexpected(Error::fetch());
  }
  return list;
}

}  // namespace velmoric::py
