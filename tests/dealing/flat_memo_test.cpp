// The dealers' open-addressing memo: answers survive growth and colliding probes, and a key it
// never stored is never found.
#include "deal_model/flat_memo.hpp"

#include <gtest/gtest.h>

namespace dealing {
namespace {

// Every key starts at the table's last slot, so the probe chain wraps to the front.
struct EveryKeyCollides {
  std::size_t operator()(std::uint64_t) const { return ~std::size_t{0}; }
};
struct Spread {
  std::size_t operator()(std::uint64_t key) const { return mix_mask(key); }
};

template <class Hash>
void stores_and_finds(int count) {
  FlatMemo<std::uint64_t, int, Hash> memo;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t key = std::uint64_t(i) * 0x9E3779B97F4A7C15ULL;
    EXPECT_EQ(memo.find(key), nullptr) << i;
    EXPECT_EQ(memo.insert(key, i), i);
  }
  EXPECT_EQ(memo.size(), std::size_t(count));
  for (int i = 0; i < count; ++i) {
    const int* found = memo.find(std::uint64_t(i) * 0x9E3779B97F4A7C15ULL);
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(*found, i);
  }
  EXPECT_EQ(memo.find(1), nullptr);
  memo.clear();
  EXPECT_EQ(memo.find(0), nullptr);
  EXPECT_EQ(memo.size(), 0u);
}

TEST(FlatMemoTest, AnswersSurviveGrowthAndCollidingProbes) {
  stores_and_finds<Spread>(5000);           // grows many times
  stores_and_finds<EveryKeyCollides>(300);  // one probe chain, wrapping at the table's end
}

}  // namespace
}  // namespace dealing
