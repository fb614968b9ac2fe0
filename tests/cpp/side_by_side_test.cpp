#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#include "indicators/internal/window.hpp"

namespace {

struct Inputs {
  std::vector<double> x, k;
};

// y = y + k[i] (x[i] - y): an average whose forgetting varies from step to
// step, as an adaptive one's does.
struct VaryingChain {
  using State = double;
  const Inputs& in;
  std::vector<double>& out;
  State guess(std::size_t) const { return 0.0; }
  void step(State& y, std::size_t i) const { out[i] = y = y + in.k[i] * (in.x[i] - y); }
};

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

// Whatever warm-up the stretches are given, too short for their chains to
// meet the exact state or long enough, the result is the serial chain's.
TEST(SideBySide, AnyWarmUpGivesTheSerialChainsDoubles) {
  const std::size_t n = 200'000;
  std::mt19937_64 rng(7);
  std::normal_distribution<double> step(0.0, 1.0);
  std::uniform_real_distribution<double> fast(0.05, 0.4);
  Inputs in{std::vector<double>(n), std::vector<double>(n)};
  auto& x = in.x;
  auto& k = in.k;
  double level = 100.0;
  for (std::size_t i = 0; i < n; ++i) {
    level += step(rng);
    x[i] = level;
    // long quiet spans that forget slowly, between spans that forget fast
    k[i] = (i / 20'000) % 2 == 0 ? fast(rng) : 1e-4;
  }
  std::vector<double> serial(n, 0.0);
  double y = x[0];
  for (std::size_t i = 1; i < n; ++i) serial[i] = y = y + k[i] * (x[i] - y);
  // the longer warm-ups leave room for two stretches only, then for none
  for (std::size_t warm : {std::size_t{1}, std::size_t{40}, std::size_t{600}, std::size_t{5'000}, std::size_t{20'000},
                           std::size_t{60'000}}) {
    std::vector<double> got(n, 0.0);
    VaryingChain chain{in, got};
    const double last = velmoric::indicators::internal::run_side_by_side<4>(chain, x[0], 1, n, warm);
    EXPECT_TRUE(same_bits(got, serial)) << "warm-up " << warm;
    EXPECT_EQ(last, serial[n - 1]) << "warm-up " << warm;
  }
}
