#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#include "indicators/internal/primitives.hpp"
#include "indicators/internal/window.hpp"
#include "indicators/trend/running_sums.hpp"

namespace {

struct Inputs {
  std::vector<double> x, k;
};

// y = y + k[i] (x[i] - y): an average whose forgetting varies from step to
// step, as an adaptive one's does.
struct VaryingChain {
  using State = double;
  static constexpr double kStretchCost = 0.3;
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
  // the longest warm-ups leave room for two stretches only, then for none
  for (std::size_t warm : {std::size_t{1}, std::size_t{40}, std::size_t{600}, std::size_t{5'000}, std::size_t{20'000},
                           std::size_t{60'000}, std::size_t{150'000}, std::size_t{190'000}}) {
    std::vector<double> got(n, 0.0);
    VaryingChain chain{in, got};
    const double last = velmoric::indicators::internal::run_side_by_side<4>(chain, x[0], 1, n, warm);
    EXPECT_TRUE(same_bits(got, serial)) << "warm-up " << warm;
    EXPECT_EQ(last, serial[n - 1]) << "warm-up " << warm;
  }
}

#if defined(VELMORIC_FOUR_LANES)

// Four stretches in the lanes of one register give the doubles and the
// verdicts of the same stretches two by two, the road of processors
// without four lanes: spikes and a crossing of zero included.
TEST(SideBySide, FourLanesGiveThePairsDoubles) {
  if (!velmoric::indicators::internal::four_lanes()) GTEST_SKIP() << "no four-lane registers here";
  namespace d = velmoric::indicators::trend::detail;
  const std::size_t period = 20, len = 640, n = period + 4 * len + 5;
  std::mt19937_64 rng(3);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<double> v(n);
  double x = 1e5;
  for (double& e : v) e = x += step(rng);
  v[period + len + 100] *= 40.0;  // a spike in the second stretch
  for (std::size_t i = period + 3 * len; i < n; ++i) v[i] -= 1e5;  // the fourth crosses zero
  const double divisor = static_cast<double>(period * (period + 1) / 2);
  auto value = [=](auto, auto w) { return w / divisor; };
  std::vector<double> four(n, 0.0), pairs(n, 0.0);
  const auto got = d::plain_four_stretches(v.data(), period, period, len, 4.0, 1e300, value, four.data());
  std::array<bool, 4> want{};
  for (std::size_t k = 0; k < 4; k += 2) {
    const std::size_t a = period + k * len;
    const auto fine = d::plain_stretches<d::Pair, 2>(v.data(), period, {a, a + len}, len, 4.0, 1e300, value,
                                                     pairs.data());
    want[k] = fine[0];
    want[k + 1] = fine[1];
  }
  EXPECT_EQ(got, want);
  EXPECT_TRUE(want[0] && want[2]);
  EXPECT_FALSE(want[1] || want[3]);
  EXPECT_TRUE(same_bits(four, pairs));
}
#endif
