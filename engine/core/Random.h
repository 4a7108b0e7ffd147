#pragma once

#include <cstdint>

namespace engine {

/// Seeded random ranges, the same on every compiler (the standard distributions are not).
class Random final {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  /// Whole number in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  /// Float in [min, maxInclusive].
  float Range(float min, float maxInclusive);
  /// Float in [0, 1].
  float Value();
  std::uint64_t NextU64();

 private:
  std::uint64_t s_[4];
};

}  // namespace engine
