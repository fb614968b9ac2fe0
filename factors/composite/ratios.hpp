// The composite scores that judge one report at a time; their points carry
// the report's date.
#pragma once

#include "factors/composite/composite.hpp"
#include "factors/utils/rules.hpp"

namespace velmoric::factors::composite {

inline constexpr auto ratios = [] {
  using namespace rule;
  return std::tuple{
      ratio("altman_z_score", custom(&altman_z), DateSource::Report),
      ratio("magic_formula", custom(&magic_formula_score), DateSource::Report),
  };
}();

}  // namespace velmoric::factors::composite
