// The fundamental screens, one row each.
#include "bindings/python/body.hpp"
#include "bindings/python/fundamental_body.hpp"
#include "strategies/fundamentals/factor_screens.hpp"

namespace velmoric::py {
namespace {

namespace f = strategies::fundamentals;

// Each row instantiates screen_body for one screen type: argument 0 is taken as that screen's
// record list and argument 1 as its optional config, and the flags come back as an int8 array.
VM_BIND(value_strategy, &screen_body<f::ValueStrategy>)
VM_BIND(classic_value_strategy, &screen_body<f::ClassicValueStrategy>)
VM_BIND(quality_strategy, &screen_body<f::QualityStrategy>)
VM_BIND(peg_strategy, &screen_body<f::PegStrategy>)
VM_BIND(altman_z_score_strategy, &screen_body<f::AltmanZScoreStrategy>)
VM_BIND(piotroski_strategy, &screen_body<f::PiotroskiStrategy>)

}  // namespace
}  // namespace velmoric::py
