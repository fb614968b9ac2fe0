// The volume indicator functions: bar series and volumes in, one value per bar
// out (a flag per bar for the volume surge, a dict for the volume profile).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bindings/python/body.hpp"
#include "bindings/python/indicator_body.hpp"
#include "indicators/volume/accumulation_distribution.hpp"
#include "indicators/volume/anchored_vwap.hpp"
#include "indicators/volume/flow.hpp"
#include "indicators/volume/volume_profile.hpp"
#include "indicators/volume/vwap.hpp"

namespace velmoric::py {
namespace {

namespace v = indicators::volume;
using U = std::uint32_t;

// A plain count parameter: its default when not given, refused when 0.
Result<U> count_or(const std::optional<U>& given, U fallback, std::string_view name) {
  // A given 0 is refused; an absent value passes and becomes the fallback, so a call with no
  // period uses the default.
  VM_CHECK(require_nonzero(given, name));
  return given.value_or(fallback);
}

}  // namespace

VM_BODY(accumulation_distribution) {
  // Four arrays and no scalars; the output has one slot per bar.
  VM_TRY(in, indicator_inputs(a, 4));
  VM_TRY(out, fresh_array(in[0].size()));
  // The into function returns nothing, so the result of compute is not inspected.
  in.compute([&] { v::accumulation_distribution_into(in[0], in[1], in[2], in[3], out.data); });
  return std::move(out.array);
}
VM_ALIAS(ad, accumulation_distribution)

VM_BODY(anchored_vwap) {
  VM_TRY(in, scalar_inputs<U>(a, 4));
  // With no anchor given, 0 is used.
  const auto& [anchor] = in.scalars;
  return series(v::anchored_vwap(in[0], in[1], in[2], in[3], anchor.value_or(0)));
}

VM_BODY(chaikin_money_flow) {
  VM_TRY(in, scalar_inputs<U>(a, 4));
  // The period is the fifth argument, after the four arrays, so its name is taken from index 4;
  // for example, an omitted period gives 20.
  VM_TRY(period, count_or(std::get<0>(in.scalars), 20, a.name(4)));
  return series(v::chaikin_money_flow(in[0], in[1], in[2], in[3], period));
}
VM_ALIAS(cmf, chaikin_money_flow)

VM_BODY(ease_of_movement) {
  VM_TRY(in, scalar_inputs<U>(a, 3));
  // Fourth argument after three arrays; the default is 14.
  VM_TRY(period, count_or(std::get<0>(in.scalars), 14, a.name(3)));
  return series(v::ease_of_movement(in[0], in[1], in[2], period));
}
VM_ALIAS(emv, ease_of_movement)

VM_BODY(force_index) {
  // The config may be absent entirely, in which case the period passed is nullopt.
  VM_TRY(in, indicator_inputs<v::FIConfig>(a, 2, {"period"}));
  return series(v::force_index(in[0], in[1], in.config ? in.config->period : std::nullopt));
}
VM_ALIAS(fi, force_index)

VM_BODY(mfi) {
  VM_TRY(in, indicator_inputs<v::MFIConfig>(a, 4, {"period"}));
  VM_TRY(out, fresh_array(in[0].size()));
  // Writes into the fresh array; the return of compute is not used.
  in.compute([&] { v::mfi_into(in[0], in[1], in[2], in[3], in.config, out.data); });
  return std::move(out.array);
}
VM_ALIAS(money_flow_index, mfi)

VM_BODY(negative_volume_index) {
  VM_TRY(in, scalar_inputs<double>(a, 2));
  // The start value stays optional when passed to the library.
  const auto& [start] = in.scalars;
  return series(v::negative_volume_index(in[0], in[1], start));
}
VM_ALIAS(nvi, negative_volume_index)

VM_BODY(obv) {
  // Two arrays, filled in place into one output array.
  VM_TRY(in, indicator_inputs(a, 2));
  VM_TRY(out, fresh_array(in[0].size()));
  in.compute([&] { v::obv_into(in[0], in[1], out.data); });
  return std::move(out.array);
}
VM_ALIAS(on_balance_volume, obv)

VM_BODY(volume_price_trend) {
  VM_TRY(in, indicator_inputs(a, 2));
  // Two arrays; the plain Series is wrapped directly.
  return series(v::volume_price_trend(in[0], in[1]));
}
VM_ALIAS(vpt, volume_price_trend)

VM_BODY(volume_profile) {
  VM_TRY(in, scalar_inputs<U>(a, 3));
  VM_TRY(bins, count_or(std::get<0>(in.scalars), 50, a.name(3)));
  // The default bin count is 50; a library error is thrown here rather than returned.
  auto profile = v::volume_profile(in[0], in[1], in[2], bins);
  if (!profile) throw profile.error();
  // Levels and volumes travel as JSON numbers, where only finite ones exist.
  for (indicators::Series* s : {&profile->price_levels, &profile->volumes})
    std::ranges::replace_if(*s, [](double x) { return !std::isfinite(x); }, indicators::kNaN);
  return result_to_py(std::move(*profile));
}

VM_BODY(volume_surge) {
  VM_TRY(in, indicator_inputs<v::VolumeSurgeConfig>(a, 1, {"period"}));
  // std::vector<bool> has no contiguous bool storage, so the flags are copied into bytes before
  // building the boolean array.
  const std::vector<bool> flags = v::volume_surge(in[0], in.config);
  return bool_array(std::vector<std::uint8_t>(flags.begin(), flags.end()));
}
VM_ALIAS(vs, volume_surge)

VM_BODY(vwap) {
  VM_TRY(in, indicator_inputs<v::VWAPConfig>(a, 4));
  // The config is moved into the library call since it is not used afterwards.
  return series(v::vwap(in[0], in[1], in[2], in[3], std::move(in.config)));
}
VM_ALIAS(volume_weighted_average_price, vwap)

}  // namespace velmoric::py
