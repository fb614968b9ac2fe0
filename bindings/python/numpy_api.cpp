// Owns NumPy's API table; it is filled on first use by ensure_numpy().
#define VELMORIC_NUMPY_API_OWNER
#include "bindings/python/numpy_api.hpp"

namespace velmoric::py {
int import_numpy_api() { return PyArray_ImportNumPyAPI(); }
}  // namespace velmoric::py
