// Configuration keys arrive in snake_case or camelCase; the readers know
// only camelCase.
#pragma once

#include "core/json.hpp"

namespace velmoric::json {

// Rewrites every object key at every depth from snake_case to camelCase:
// each '_' is dropped and the character after it upper-cased. Where two keys
// meet in one new key, the entry whose old key is last in byte order stays.
Value camelize_keys(Value v);

}  // namespace velmoric::json
