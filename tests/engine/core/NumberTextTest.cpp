#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/NumberText.h"

namespace engine {
namespace {

// The numbers the game writes (panel targets, web service values): the shortest text that
// reads back the same, alike in the desktop build (to_chars) and the browser build (fmt).
TEST(NumberText, ShortestTextReadsBackTheSameFloat) {
  const std::pair<float, std::string> kCases[] = {
      {60.5f, "60.5"},
      {0.1f, "0.1"},
      {-2.25f, "-2.25"},
      {1.0f / 3.0f, "0.33333334"},
      {150.0f, "150"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {123456.5f, "123456.5"},
      {16777216.0f, "16777216"},
      {1e-7f, "1e-07"},
      {3.4028235e38f, "3.4028235e+38"},
  };
  for (const auto& [value, text] : kCases) {
    EXPECT_EQ(ShortestText(value), text) << value;
    EXPECT_EQ(std::stof(ShortestText(value)), value) << text;
  }
}

}  // namespace
}  // namespace engine
