// NumPy's C API, shared by every binding file through one table.
#pragma once

#define PY_ARRAY_UNIQUE_SYMBOL velmoric_numpy_api
#ifndef VELMORIC_NUMPY_API_OWNER
#define NO_IMPORT_ARRAY
#endif
#include <numpy/arrayobject.h>

namespace velmoric::py {
// Imports NumPy's array API capsule; -1 with a Python error on failure.
int import_numpy_api();
}  // namespace velmoric::py
