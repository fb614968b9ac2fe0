// The momentum indicator functions: price series in, one series or a dict of
// series out.
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bindings/python/array_sink.hpp"
#include "bindings/python/body.hpp"
#include "bindings/python/indicator_body.hpp"
#include "bindings/python/numpy_api.hpp"
#include "indicators/momentum/awesome_oscillator.hpp"
#include "indicators/momentum/chaikin_oscillator.hpp"
#include "indicators/momentum/ichimoku_cloud.hpp"
#include "indicators/momentum/kst.hpp"
#include "indicators/momentum/larsson.hpp"
#include "indicators/momentum/macd.hpp"
#include "indicators/momentum/momentum_index.hpp"
#include "indicators/momentum/percentage_price_oscillator.hpp"
#include "indicators/momentum/price_rate_of_change.hpp"
#include "indicators/momentum/qstick.hpp"
#include "indicators/momentum/revin_momentum_oscillator.hpp"
#include "indicators/momentum/rsi.hpp"
#include "indicators/momentum/stochastic.hpp"
#include "indicators/momentum/ultimate_oscillator.hpp"
#include "indicators/momentum/volume_oscillator.hpp"
#include "indicators/momentum/williams_r.hpp"
#include "indicators/utils/rolling.hpp"
#include "indicators/volatility/dispersion.hpp"

namespace velmoric::py {
namespace {

namespace m = indicators::momentum;
using config::PeriodConfig;

// The one-period records of these functions; their computations apply the
// defaults.
using MomentumIndexConfig = PeriodConfig<"MomentumIndexConfig", 14>;
using PriceRateOfChangeConfig = PeriodConfig<"PriceRateOfChangeConfig", 3>;
using QstickConfig = PeriodConfig<"QstickConfig", 14>;
using RSIIndicatorConfig = PeriodConfig<"RSIConfig", 14>;
using WilliamsRIndicatorConfig = PeriodConfig<"WilliamsRConfig", 14>;

// The output record for larsson. fields() pairs each key with its member, v1, v2 and signal, so
// the record writer can emit all three.
struct LarssonOutput {
  indicators::Series v1, v2;
  std::vector<std::string> signal;
  static constexpr auto fields() {
    return std::tuple{indicators::result_field("v1", &LarssonOutput::v1),
                      indicators::result_field("v2", &LarssonOutput::v2),
                      indicators::result_field("signal", &LarssonOutput::signal)};
  }
};

}  // namespace

VM_BODY(awesome_oscillator) {
  // The array count, 2, matches the entries of in used below.
  VM_TRY(in, indicator_inputs<m::AwesomeOscillatorConfig>(a, 2));
  return lift_series(m::awesome_oscillator(in[0], in[1], in.config));
}

VM_BODY(chaikin_oscillator) {
  VM_TRY(in, indicator_inputs<m::ChaikinOscillatorConfig>(a, 4, {"fast_period", "slow_period"}));
  return result_to_py(m::chaikin_oscillator(in[0], in[1], in[2], in[3], in.config));
}
// VM_ALIAS exposes cmo with the same body as chaikin_oscillator.
VM_ALIAS(cmo, chaikin_oscillator)

VM_BODY(ichimoku_cloud) {
  VM_TRY(in, indicator_inputs<m::IchimokuCloudConfig>(a, 3, {"short", "medium", "long", "close"}));
  return result_to_py(m::ichimoku_cloud(in[0], in[1], in[2], in.config));
}
// The name ichimoku runs the ichimoku_cloud body.
VM_ALIAS(ichimoku, ichimoku_cloud)

VM_BODY(kst) {
  VM_TRY(in, indicator_inputs<m::KSTIndicatorConfig>(
                 a, 1, {"roc1_period", "roc2_period", "roc3_period", "roc4_period", "sma1_period", "sma2_period",
                        "sma3_period", "sma4_period", "signal_period"}));
  return result_to_py(m::kst(in[0], in.config));
}

VM_BODY(larsson) {
  VM_TRY(in, indicator_inputs(a, 2));
  // The raw result is moved into LarssonOutput; only its signal codes are turned into strings.
  m::LarssonResult r = m::larsson(in[0], in[1]);
  // A static array, so the three labels are built once and not on every call.
  static const std::string labels[] = {"P1", "P2", "P3"};
  LarssonOutput out{std::move(r.v1), std::move(r.v2), {}};
  out.signal.reserve(r.signal.size());
  // Codes 0 to 2 index the labels directly. A code of 3 or more falls back to "P1", so code 2
  // gives "P3" and code 7 gives "P1".
  for (std::uint8_t code : r.signal) out.signal.push_back(labels[code < 3 ? code : 0]);
  return result_to_py(out);
}

// The record's three series computed straight into their arrays (one block,
// which the allocator hands back from call to call); infinities as NaN, as
// the record writer gives them.
VM_BODY(macd) {
  VM_TRY(in, indicator_inputs<m::MACDConfig>(a, 1));
  const std::size_t n = in[0].size();
  // Three arrays are reserved up front, one for each series of the record.
  ArraySink out(3);
  const indicators::SeriesSink sink = out.sink();
  // Declarators are initialised left to right, so the sink's arrays are made in line, signal,
  // histogram order.
  const std::span<double> line(sink.make(n), n), signal(sink.make(n), n), histogram(sink.make(n), n);
  // macd writes straight into the three spans and returns whether any infinity was produced. A
  // failure from compute becomes a Python error below.
  auto infinite = in.compute([&] { return m::macd(in[0], in.config, m::MACDSpans{line, signal, histogram}); });
  if (!infinite) return std::unexpected(indicator_error_to_py(infinite.error()));
  // The NaN pass runs only when macd reported an infinity, so finite results skip the extra scans.
  if (*infinite)
    for (double* s : {line.data(), signal.data(), histogram.data()}) indicators::utils::detail::nan_for_inf(s, n);
  return out.record<m::MACDResult>();
}

VM_BODY(momentum_index) {
  VM_TRY(in, indicator_inputs<MomentumIndexConfig>(a, 1, {"period"}));
  return series(m::momentum_index(in[0], given(in.config, &MomentumIndexConfig::period)));
}

VM_BODY(percentage_price_oscillator) {
  VM_TRY(in, indicator_inputs<m::PercentagePriceOscillatorConfig>(a, 1));
  return lift_record(m::percentage_price_oscillator(in[0], in.config));
}

VM_BODY(percentage_volume_oscillator) {
  VM_TRY(in, indicator_inputs<m::PercentageVolumeOscillatorConfig>(a, 1,
                                                                   {"fast_period", "slow_period", "signal_period"}));
  return result_to_py(m::percentage_volume_oscillator(in[0], in.config));
}
// pvo is another name for percentage_volume_oscillator.
VM_ALIAS(pvo, percentage_volume_oscillator)

VM_BODY(price_rate_of_change) {
  VM_TRY(in, indicator_inputs<PriceRateOfChangeConfig>(a, 1));
  // The NumPy array is allocated before computing, so the indicator writes into its buffer through
  // out.data; on error the array is dropped unreturned.
  VM_TRY(out, fresh_array(in[0].size()));
  if (auto ok = in.compute([&] {
        return m::price_rate_of_change(in[0], given(in.config, &PriceRateOfChangeConfig::period), out.data);
      });
      !ok)
    return std::unexpected(indicator_error_to_py(ok.error()));
  return std::move(out.array);
}

VM_BODY(qstick) {
  VM_TRY(in, indicator_inputs<QstickConfig>(a, 2, {"period"}));
  return series(m::qstick(in[0], in[1], given(in.config, &QstickConfig::period)));
}

VM_BODY(rsi) {
  VM_TRY(in, indicator_inputs<RSIIndicatorConfig>(a, 1, {"period"}));
  VM_TRY(out, fresh_array(in[0].size()));
  // rsi fills out.data in place, and the same array is then returned.
  in.compute([&] { m::rsi(in[0], given(in.config, &RSIIndicatorConfig::period), out.data); });
  return std::move(out.array);
}

VM_BODY(stochastic_oscillator) {
  VM_TRY(in, indicator_inputs<m::StochConfig>(a, 3));
  ArraySink out;
  // The stochastic series are written into sink arrays, then gathered into the StochResult
  // record's fields.
  in.compute([&] { m::stochastic_oscillator_into(in[0], in[1], in[2], in.config, out.sink()); });
  return out.record<m::StochResult>();
}

VM_BODY(ultimate_oscillator) {
  VM_TRY(in, indicator_inputs<m::UltimateOscillatorIndicatorConfig>(a, 3, {"period1", "period2", "period3"}));
  return series(m::ultimate_oscillator(in[0], in[1], in[2], in.config));
}
// uo is another name for ultimate_oscillator.
VM_ALIAS(uo, ultimate_oscillator)

VM_BODY(williams_r) {
  VM_TRY(in, indicator_inputs<WilliamsRIndicatorConfig>(a, 3));
  ArraySink out;
  // The computation result and the sink go together to lift_series_into, which builds the returned
  // series from them.
  return lift_series_into(in.compute([&] {
    return m::williams_r_into(in[0], in[1], in[2], given(in.config, &WilliamsRIndicatorConfig::period), out.sink(false));
  }), out);
}

VM_BODY(revin_momentum_oscillator) {
  VM_TRY(in, indicator_inputs<m::RevinMomentumOscillatorConfig>(a, 3));
  return lift_record(m::revin_momentum_oscillator(in[0], in[1], in[2], in.config));
}
// rmo runs the revin_momentum_oscillator body.
VM_ALIAS(rmo, revin_momentum_oscillator)

}  // namespace velmoric::py
