#include <gtest/gtest.h>

#include "engine/core/RecyclingPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_ASAN 1
#endif
#endif

namespace engine {
namespace {

TEST(RecyclingPool, ABlockGivenBackIsHandedOutAgainAndIsOffLimitsUntilThen) {
  // 40 and 48 bytes share a size class: the block comes back for either.
  void* first = recycling_pool::Allocate(40);
  static_cast<char*>(first)[39] = 1;
  recycling_pool::Release(first, 40);
  void* again = recycling_pool::Allocate(48);
  EXPECT_EQ(again, first);
  static_cast<char*>(again)[47] = 2;  // the whole size is usable again
  recycling_pool::Release(again, 48);
#ifdef POOL_TEST_ASAN
  EXPECT_DEATH(static_cast<volatile char*>(again)[16] = 3, "use-after-poison");
#endif
}

}  // namespace
}  // namespace engine
