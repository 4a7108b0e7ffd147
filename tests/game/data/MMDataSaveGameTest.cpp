/*
 * Checks the JSON form of one saved level record and of the list that holds many of them. A record
 * is written as a flat object and read back by FromJson, which answers an empty optional for text
 * it refuses. The list stores its records as JSON strings inside JSON, so a reader parses twice:
 * first the list, then the element it wants.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/data/MMDataSaveGame.h"
#include "game/data/MMListDataSaveGame.h"

namespace ZOLT::MARBLE {
namespace {

TEST(MMDataSaveGameTest, WritesCompactJsonWithFieldsInDeclarationOrder) {
  EXPECT_EQ(MMDataSaveGame{}.ToJson(), R"({"Score":0,"Star":0})");
  const MMDataSaveGame record{800, 2};
  EXPECT_EQ(record.ToJson(), R"({"Score":800,"Star":2})");
  EXPECT_EQ(MMDataSaveGame::FromJson(record.ToJson()), record);
}

TEST(MMDataSaveGameTest, ReadsWhatTheWriterAcceptsAndRefusesTheRest) {
  struct Case {
    const char* json;
    std::optional<MMDataSaveGame> expected;
  };
  // An absent member stays 0 and an unknown one is ignored, but a wrong type, a fraction or a
  // number outside int refuses the whole record. 4294967296 is 2^32, so cutting it down to 32 bits
  // would give a believable score of 0.
  const Case cases[] = {
      {R"({"Score":5})", MMDataSaveGame{5, 0}},
      {R"({"Star":3,"Score":1,"Extra":true})", MMDataSaveGame{1, 3}},
      {R"({"Score":-2147483648,"Star":2147483647})",
       MMDataSaveGame{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}},
      {"", std::nullopt},
      {"garbage", std::nullopt},
      {"[]", std::nullopt},
      {R"({"Score":"5"})", std::nullopt},
      {R"({"Score":1.5})", std::nullopt},
      {R"({"Score":4294967296})", std::nullopt},
      {R"({"Star":-2147483649})", std::nullopt},
      {R"({"Score":1)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(MMDataSaveGame::FromJson(c.json), c.expected);
  }
}

TEST(MMDataSaveGameTest, ListIsAnObjectOfRecordTexts) {
  const auto list = MMListDataSaveGame::FromRecords({{1, 2}, {0, 0}});
  const std::string json = list.ToJson();
  EXPECT_EQ(json, R"({"ListData":["{\"Score\":1,\"Star\":2}","{\"Score\":0,\"Star\":0}"]})");
  const auto back = MMListDataSaveGame::FromJson(json);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->ListData, list.ListData);
}

TEST(MMDataSaveGameTest, ListRefusesOtherShapesButKeepsPositions) {
  // An object without ListData is refused too, so a caller can tell a damaged save from a list
  // that is present.
  for (const char* bad : {"", "{}", "[1]", R"({"ListData":5})", R"({"ListData":"x"})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(MMListDataSaveGame::FromJson(bad).has_value());
  }
  // An element that is not a string still takes its place, so later levels keep their index.
  const auto list = MMListDataSaveGame::FromJson(R"({"ListData":[7,"{\"Score\":3,\"Star\":1}"]})");
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->ListData.size(), 2u);
  EXPECT_FALSE(MMDataSaveGame::FromJson(list->ListData[0]).has_value());
  EXPECT_EQ(MMDataSaveGame::FromJson(list->ListData[1]), (MMDataSaveGame{3, 1}));
}

}  // namespace
}  // namespace ZOLT::MARBLE
