// The multi-input and portfolio strategy functions, one row each.
#include "bindings/python/body.hpp"
#include "bindings/python/combined_body.hpp"
#include "strategies/fundamentals/value_cores.hpp"
#include "strategies/velmorics/alternative_data.hpp"
#include "strategies/velmorics/portfolio.hpp"
#include "strategies/velmorics/value_momentum.hpp"

namespace velmoric::py {
namespace {

namespace v = strategies::velmorics;
namespace value = strategies::fundamentals::value;

VM_BIND(qarp_strategy, &combined_body<&v::qarp_strategy>)
VM_BIND(composite_value_momentum_strategy, &combined_body<&v::composite_value_momentum_strategy>)
VM_BIND(velmoric_value_momentum_strategy, &combined_body<&v::velmoric_value_momentum_strategy>)
VM_BIND(growth_quality_strategy, &combined_body<&v::growth_quality_strategy>)
VM_BIND(value_momentum_pattern_strategy, &combined_body<&v::value_momentum_pattern_strategy>)
VM_BIND(intrinsic_value_multi_metric_strategy, &combined_body<&value::intrinsic_value_multi_metric_strategy>)
VM_BIND(margin_of_safety_target_price_strategy, &combined_body<&value::margin_of_safety_target_price_strategy>)
VM_BIND(multi_factor_value_strategy, &combined_body<&v::multi_factor_value_strategy>)
VM_BIND(alternative_data_strategy, &combined_body<&v::alternative_data_strategy>)
VM_BIND(event_driven_strategy, &combined_body<&v::event_driven_strategy>)
VM_BIND(on_chain_confirmation_strategy, &combined_body<&v::on_chain_confirmation_strategy>)
VM_BIND(multi_factor_strategy, &combined_body<&v::portfolio::multi_factor_strategy>)
VM_BIND(risk_parity_strategy, &matrix_body<&v::portfolio::risk_parity_strategy>)
VM_BIND(dual_momentum_strategy, &matrix_body<&v::portfolio::dual_momentum_strategy>)

}  // namespace
}  // namespace velmoric::py
