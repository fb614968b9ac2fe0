// Wilder's average y[i] = (y[i - 1] * (p - 1) + v[i]) / p is one long chain
// of dependent divisions. It forgets its start at the rate (p - 1) / p, so a
// chain started anywhere from a guess reaches, after enough steps, exactly
// the values of the chain started at the beginning (same doubles, not merely
// close ones): from the first index where the two states are equal they are
// the same computation. Chains over several stretches of the series therefore
// run side by side, each begun early from a guess, and each is kept only when
// its state where the previous stretch ends is that stretch's exact state;
// a stretch whose chain has not met is recomputed from that state. The
// values are always those of the one serial chain.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace velmoric::indicators::trend::detail {

// Steps an average needs to forget its start, as a count the stretches must
// exceed several times over for running them side by side to pay.
inline std::size_t forgetting_steps(std::size_t period) { return 64 * period + 256; }

template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Chain provides
//   using State = ...;                                 trivially copyable
//   State guess(std::size_t i) const;                  a state to start at i from
//   void step(State& s, std::size_t i);                advances s through index i
//   void run(std::array<State, K>& s, const std::array<std::size_t, K>& at, std::size_t count);
//       advances each s[k] through at[k], at[k] + 1, ... (count steps)
// and writes its outputs at the index it steps through. Given the exact state
// before `from`, runs through [from, to) and returns the exact state after
// to - 1; `warm` is the number of steps a guessed start is given.
template <std::size_t K, class Chain>
typename Chain::State run_forgetting(Chain& chain, typename Chain::State exact, std::size_t from, std::size_t to,
                                     std::size_t warm) {
  using State = typename Chain::State;
  if (to <= from) return exact;
  const std::size_t len = to - from;
  if (warm > len / (4 * K)) {
    for (std::size_t i = from; i < to; ++i) chain.step(exact, i);
    return exact;
  }
  // Stretch k covers [b_k, b_k + stride), b_k = from + warm + k * stride; its
  // chain starts warm steps earlier, so the chains of stretches k - 1 and k
  // both write the warm indices before b_k, the earlier one last.
  const std::size_t stride = (len - warm) / K;
  std::array<State, K> s;
  std::array<std::size_t, K> at;
  s[0] = exact;
  at[0] = from;
  for (std::size_t k = 1; k < K; ++k) {
    at[k] = from + k * stride;
    s[k] = chain.guess(at[k]);
  }
  chain.run(s, at, warm);
  for (auto& a : at) a += warm;
  const std::array<State, K> met = s;  // each chain's state before its stretch
  chain.run(s, at, stride);
  exact = s[0];
  for (std::size_t k = 1; k < K; ++k) {
    if (!same_bits(met[k], exact)) {
      State t = exact;
      const std::size_t b = from + warm + k * stride;
      for (std::size_t i = b; i < b + stride; ++i) chain.step(t, i);
      s[k] = t;
    }
    exact = s[k];
  }
  for (std::size_t i = from + warm + K * stride; i < to; ++i) chain.step(exact, i);
  return exact;
}

}  // namespace velmoric::indicators::trend::detail
