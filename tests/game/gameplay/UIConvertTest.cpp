/*
 * Checks UIConvert's translation between the two marble colour numberings and the display names.
 * One table drives both directions, so each row proves that going from UI to data and back returns
 * the same pair. A second test feeds numbers outside the table and expects the unknown colour
 * rather than a cast of the raw value.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "game/gameplay/UIConvert.h"

namespace ZOLT::MARBLE {
namespace {

// Numbers, not names: the level data stores UIColor numbers and the records compare
// MARMarbleColor numbers, so both numberings are part of the contract.
struct ColourRow {
  std::int32_t ui;
  std::int32_t data;
  const char* name;
};

// Red to Violet shift by one (UI 4 is data 5), but the tail does not: UI 7 is data 10 and UI 10 is
// data 0, so adding one is not a conversion.
constexpr ColourRow kMapping[] = {
    {0, 1, "Red"},     {1, 2, "Orange"},   {2, 3, "Yellow"},   {3, 4, "Green"},
    {4, 5, "Blue"},    {5, 6, "Indigo"},   {6, 7, "Violet"},   {7, 10, "Boom"},
    {8, 9, "Destroy"}, {9, 8, "UniColor"}, {10, 0, "Unknown"},
};

TEST(UIConvertTest, MapsEveryColourBothWaysWithItsName) {
  for (const ColourRow& row : kMapping) {
    SCOPED_TRACE(row.name);
    const auto ui = static_cast<UIColor>(row.ui);
    const auto data = static_cast<MARMarbleColor>(row.data);
    EXPECT_EQ(UIConvert::ConvertDataColor(ui), data);
    EXPECT_EQ(UIConvert::ConvertColor(data), ui);
    EXPECT_EQ(UIConvert::ConvertColorString(ui), row.name);
    EXPECT_EQ(UIConvert::ConvertColorString(data), row.name);
  }
  EXPECT_EQ(static_cast<std::int32_t>(UIColor::UNICOLOR), 9);
  EXPECT_EQ(static_cast<std::int32_t>(MARMarbleColor::Boom), 10);
}

TEST(UIConvertTest, ValuesOutsideTheTableFallBackToUnknown) {
  // Both numberings run from 0 to 10, so -1 and 11 are the nearest values outside.
  for (std::int32_t value : {-1, 11, 255, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(UIConvert::ConvertDataColor(static_cast<UIColor>(value)), MARMarbleColor::Unknown);
    const UIColor ui = UIConvert::ConvertColor(static_cast<MARMarbleColor>(value));
    EXPECT_EQ(ui, UIColor::UNKNOWN);
    EXPECT_EQ(static_cast<std::int32_t>(ui), 10);  // the sprite index of the unknown marble
    EXPECT_EQ(UIConvert::ConvertColorString(static_cast<UIColor>(value)), "Unknown");
    EXPECT_EQ(UIConvert::ConvertColorString(static_cast<MARMarbleColor>(value)), "Unknown");
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
