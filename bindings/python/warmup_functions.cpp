// The warm-up calculators: integers in, one integer out.
#include <cstdint>
#include <utility>

#include "bindings/python/body.hpp"
#include "bindings/python/convert.hpp"
#include "strategies/warmup/warmup.hpp"

namespace velmoric::py {
namespace {

namespace w = strategies::warmup;

// Reads every parameter of fn as a u32 from the Python arguments, in order, then calls fn once
// with all of them and hands its u32 result back to Python as a u64 integer.
template <class... P, std::size_t... I>
PyResult call_with_u32(std::uint32_t (*fn)(P...), const Args& a, std::index_sequence<I...>) {
  // The extra slot keeps the array non-empty when fn takes no parameters, because a zero-length
  // array is not valid C++; the slot is never passed to fn.
  std::uint32_t values[sizeof...(P) + 1] = {};
  for (std::size_t i = 0; i < sizeof...(P); ++i) {
    // Position i is read with that argument's name so that a failure can name it; every parameter
    // is read as u32, whatever type P declares.
    VM_TRY(v, extract_u32(a.raw(i), a.name(i)));
    values[i] = v;
  }
  // The index pack expands to values[0], values[1], ... values[N-1], so fn gets the arguments in
  // the order they were read.
  return py_u64(fn(values[I]...));
}

// The generic lambda deduces the parameter pack P from Fn's pointer type, so a calculator with
// three parameters gets index_sequence<0,1,2> and reads three arguments.
template <auto Fn>
PyResult warmup(const Args& a) {
  return [&]<class... P>(std::uint32_t (*fn)(P...)) {
    return call_with_u32(fn, a, std::index_sequence_for<P...>{});
  }(Fn);
}

}  // namespace

// Each binding instantiates warmup for one calculator; the Python name is the first macro argument
// exactly as written.
VM_BIND(calculate_rsi_warmup, &warmup<&w::calculate_rsi_warmup>)
VM_BIND(calculate_ema_warmup, &warmup<&w::calculate_ema_warmup>)
VM_BIND(calculate_macd_warmup, &warmup<&w::calculate_macd_warmup>)
VM_BIND(calculate_stochastic_warmup, &warmup<&w::calculate_stochastic_warmup>)
VM_BIND(calculate_williams_rwarmup, &warmup<&w::calculate_williams_rwarmup>)
VM_BIND(calculate_ichimoku_warmup, &warmup<&w::calculate_ichimoku_warmup>)
VM_BIND(calculate_adx_warmup, &warmup<&w::calculate_adx_warmup>)
VM_BIND(calculate_supertrend_warmup, &warmup<&w::calculate_supertrend_warmup>)
VM_BIND(calculate_chaikin_oscillator_warmup, &warmup<&w::calculate_chaikin_oscillator_warmup>)
VM_BIND(calculate_vwap_warmup, &warmup<&w::calculate_vwap_warmup>)
VM_BIND(calculate_obv_warmup, &warmup<&w::calculate_obv_warmup>)
VM_BIND(calculate_accumulation_distribution_warmup, &warmup<&w::calculate_accumulation_distribution_warmup>)
VM_BIND(calculate_kst_warmup, &warmup<&w::calculate_kst_warmup>)
VM_BIND(calculate_mfi_warmup, &warmup<&w::calculate_mfi_warmup>)
VM_BIND(calculate_keltner_channel_warmup, &warmup<&w::calculate_keltner_channel_warmup>)
VM_BIND(calculate_projection_oscillator_warmup, &warmup<&w::calculate_projection_oscillator_warmup>)
VM_BIND(calculate_chandelier_exit_warmup, &warmup<&w::calculate_chandelier_exit_warmup>)
VM_BIND(calculate_parabolic_sar_warmup, &warmup<&w::calculate_parabolic_sar_warmup>)
VM_BIND(calculate_bollinger_bands_warmup, &warmup<&w::calculate_bollinger_bands_warmup>)
VM_BIND(calculate_atr_warmup, &warmup<&w::calculate_atr_warmup>)
VM_BIND(calculate_alma_warmup, &warmup<&w::calculate_alma_warmup>)
VM_BIND(calculate_hma_warmup, &warmup<&w::calculate_hma_warmup>)
VM_BIND(calculate_wma_warmup, &warmup<&w::calculate_wma_warmup>)
VM_BIND(calculate_linreg_warmup, &warmup<&w::calculate_linreg_warmup>)
VM_BIND(calculate_mad_warmup, &warmup<&w::calculate_mad_warmup>)
VM_BIND(calculate_variance_warmup, &warmup<&w::calculate_variance_warmup>)
VM_BIND(calculate_correlation_warmup, &warmup<&w::calculate_correlation_warmup>)
VM_BIND(calculate_percent_rank_warmup, &warmup<&w::calculate_percent_rank_warmup>)
VM_BIND(calculate_break_of_structure_warmup, &warmup<&w::calculate_break_of_structure_warmup>)
VM_BIND(calculate_power_of_three_warmup, &warmup<&w::calculate_power_of_three_warmup>)

VM_BODY(calculate_indicator_warmup) {
  // The indicator name is the required first argument; the parameters are the optional second.
  VM_TRY(name, extract_string(a.raw(0), a.name(0)));
  VM_TRY(params, extract_config_value(a.opt(1), a.name(1)));
  json::Object out;
  // Absent parameters reach the calculator as nullptr, not as an empty configuration.
  out.emplace("warmup_period", json::Value::u64(strategies::warmup::calculate_indicator_warmup(name, params ? &*params : nullptr)));
  // Unlike the bindings above, the answer is an object {"warmup_period": n} rather than a bare
  // integer.
  return json_value_to_py(json::Value(std::move(out)));
}

}  // namespace velmoric::py
