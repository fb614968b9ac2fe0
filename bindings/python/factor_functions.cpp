// The fundamental factor functions.
#include "bindings/python/body.hpp"
#include "bindings/python/factor_body.hpp"
#include "factors/quality/ratios.hpp"
#include "factors/reit/ratios.hpp"
#include "factors/shareholder/ratios.hpp"
#include "factors/solvency/ratios.hpp"
#include "factors/value/ratios.hpp"

namespace velmoric::py {
namespace {

// The factors that judge one report at a time: one body per table row.
const bool ratio_rows_bound = bind_rule_rows<factors::value::ratios>() && bind_rule_rows<factors::reit::ratios>() &&
                              bind_rule_rows<factors::quality::ratios>() &&
                              bind_rule_rows<factors::solvency::ratios>() &&
                              bind_rule_rows<factors::shareholder::ratios>();

}  // namespace
}  // namespace velmoric::py
