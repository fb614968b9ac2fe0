#include "indicators/momentum/qstick.hpp"

#include "indicators/internal/primitives.hpp"

namespace velmoric::indicators::momentum {

Series qstick(In opens, In closes, std::optional<std::uint32_t> period) {
  return internal::sma(internal::difference(closes.first(opens.size()), opens), period.value_or(14));
}

}  // namespace velmoric::indicators::momentum
