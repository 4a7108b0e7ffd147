/*
 * These tests feed hand-written replies, links and picture bytes straight to the parsing code,
 * with no server or engine running. Most bad inputs differ from a good one in a single point, so a
 * failure shows which rule gave way. Limits are taken from the classes' own constants and tried at
 * the edge, and the replies pass as text through the same FromJson() calls throughout.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/webservice/JSONAppInfo.h"
#include "game/webservice/JSONPromoteList.h"
#include "game/webservice/PromotePicture.h"
#include "game/webservice/WebServiceName.h"

namespace {

using namespace ZOLT::CORE;

// Builds a valid list reply with n items: for n = 2 the array holds the names "g0" and "g1", and
// for n = 0 it is empty.
std::string ItemsOf(std::size_t n) {
  std::string items;
  for (std::size_t i = 0; i < n; ++i) {
    items += (i ? "," : "") + std::string(R"({"GameName":"g)") + std::to_string(i) + R"("})";
  }
  return R"({"Result":1,"Code":1,"Data":{"Items":[)" + items + "]}}";
}

TEST(WebRepliesTest, AppInfoReadsTheWrapperAndWhetherDataIsThere) {
  // The unknown key "More" must not make the reply fail.
  const auto info = JSONAppInfo::FromJson(
      R"({"Result":1,"Code":1,"Token":"t","GameName":"g","DevName":"d","Data":{"x":1},"More":2})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Result, 1);
  EXPECT_EQ(info->Code, 1);
  EXPECT_EQ(info->Token, "t");
  EXPECT_EQ(info->GameName, "g");
  EXPECT_EQ(info->DevName, "d");
  EXPECT_TRUE(info->Data);
  // Missing numbers read as 0, and a null Data counts as no Data, yet the reply itself is still
  // accepted.
  const auto bare = JSONAppInfo::FromJson(R"({"Data":null})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->Result, 0);
  EXPECT_FALSE(bare->Data);
}

TEST(WebRepliesTest, RepliesThatBreakTheRulesAreRefusedWhole) {
  const std::string longText(JSONWrapper::kMaxTextBytes + 1, 't');
  // JSON allows trailing spaces, so a valid object followed by this padding can be refused for its
  // size alone.
  const std::string padding(JSONWrapper::kMaxReplyBytes, ' ');
  // The two large numbers lie one step outside the 32-bit range on either side. Wrong types are
  // refused and not converted, so "1" in quotes is no Result.
  const std::vector<std::string> refused = {
      "",
      "[1]",
      R"({"Result":"1"})",
      R"({"Code":2147483648})",
      R"({"Result":-2147483649})",
      R"({"Code":1.5})",
      R"({"Token":7})",
      R"({"Token":")" + longText + R"("})",
      R"({"Data":"x"})",
      R"({"Result":1})" + padding,
  };
  for (const std::string& text : refused) {
    EXPECT_FALSE(JSONAppInfo::FromJson(text)) << text.substr(0, 60);
    EXPECT_FALSE(JSONPromoteList::FromJson(text)) << text.substr(0, 60);
  }
  // One bad item, or one item too many, costs the whole list; the parser does not skip it and keep
  // the rest.
  const std::vector<std::string> refusedLists = {
      R"({"Data":{"Items":{}}})",
      R"({"Data":{"Items":[1]}})",
      R"({"Data":{"Items":[{"GameName":3}]}})",
      R"({"Data":{"Items":[{"LinkImage":[]}]}})",
      R"({"Data":{"Items":[{"GameName":")" + longText + R"("}]}})",
      ItemsOf(JSONPromoteList::kMaxItems + 1),
  };
  for (const std::string& text : refusedLists) {
    EXPECT_FALSE(JSONPromoteList::FromJson(text)) << text.substr(0, 60);
  }
  // The exact ends of the 32-bit range and a list of exactly kMaxItems must pass, which pins the
  // limits from the inside.
  EXPECT_TRUE(JSONAppInfo::FromJson(R"({"Code":-2147483648,"Result":2147483647})"));
  const auto full = JSONPromoteList::FromJson(ItemsOf(JSONPromoteList::kMaxItems));
  ASSERT_TRUE(full && full->Data);
  EXPECT_EQ(full->Data->Items.size(), JSONPromoteList::kMaxItems);
}

TEST(WebRepliesTest, PromoteItemsKeepOnlyHttpLinks) {
  const std::string longPath(JSONPromoteItem::kMaxLinkBytes, 'a');
  const std::pair<std::string, bool> links[] = {
      {"http://host/p.png", true},     {"HTTPS://host:8080/a/b.png?x=1", true},
      {"file:///etc/passwd", false},   {"ftp://host/p.png", false},
      {"javascript:alert(1)", false},  {"http://", false},
      {"http:///p.png", false},        {"http://host/a b.png", false},
      {"http://host/a\nb", false},     {"//host/p.png", false},
      {"http://h/" + longPath, false},
  };
  for (const auto& [link, accepted] : links) {
    EXPECT_EQ(JSONPromoteItem::IsAcceptedLink(link), accepted) << link;
    // Building the reply with the JSON library escapes the line break in one of the links, so the
    // text stays valid JSON and the link rule is what gets tested.
    nlohmann::json item = {{"GameName", "g"}, {"LinkImage", link}};
    nlohmann::json reply;
    reply["Data"]["Items"] = nlohmann::json::array({item});
    const auto list = JSONPromoteList::FromJson(reply.dump());
    ASSERT_TRUE(list && list->Data && list->Data->Items.size() == 1) << link;
    // A refused link does not cost the item: it stays in the list with an empty LinkImage.
    EXPECT_EQ(list->Data->Items[0].LinkImage, accepted ? link : "") << link;
  }
}

TEST(WebRepliesTest, PicturesMustBePngFilesOfBoundedSize) {
  // Signature, IHDR of 13 bytes with width and height, then anything (not decoded here).
  const auto png = [](std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (const std::uint32_t v : {w, h}) {
      // PNG stores numbers with the high byte first, so a width of 3 becomes 0, 0, 0, 3 at offsets
      // 16 to 19.
      for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    // The 9 bytes are the other 5 of the 13 in IHDR plus its 4-byte checksum, which makes 33 in
    // all. The checksum is left at zero.
    b.resize(b.size() + 9, 0);
    return b;
  };
  const auto ok = PromotePicture::FromPng(png(3, 2));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->width, 3u);
  EXPECT_EQ(ok->height, 2u);
  EXPECT_EQ(ok->png, png(3, 2));

  std::vector<std::uint8_t> badSignature = png(3, 2);
  badSignature[1] = 'Q';
  std::vector<std::uint8_t> badChunk = png(3, 2);
  // Offset 12 is the "I" of "IHDR", after the 8-byte signature and the 4-byte length.
  badChunk[12] = 'X';
  std::vector<std::uint8_t> tooLarge = png(3, 2);
  tooLarge.resize(PromotePicture::kMaxBytes + 1);
  std::vector<std::uint8_t> cut = png(3, 2);
  // At 20 bytes the width is complete but the height is missing.
  cut.resize(20);
  for (const auto& bytes : {badSignature, badChunk, tooLarge, cut, png(0, 2), png(3, 0),
                            png(PromotePicture::kMaxSide + 1, 1), std::vector<std::uint8_t>{}}) {
    EXPECT_FALSE(PromotePicture::FromPng(bytes)) << bytes.size();
  }
}

TEST(WebRepliesTest, QueryValuesAreEncodedAndLoggedNamesPrintable) {
  EXPECT_EQ(WebServiceName::PercentEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(WebServiceName::PercentEncode("a b&c=d/%\xc3\xa9"), "a%20b%26c%3Dd%2F%25%C3%A9");
  EXPECT_EQ(WebServiceName::FormatQuery(WebServiceName::GetAppInfo, {"x&y", "z"}),
            "AppInfo?GameName=x%26y&DevName=z");
  // Values go in by index, not by position, and a placeholder without a value stays as written.
  EXPECT_EQ(WebServiceName::FormatQuery("{1}{0}{2}", {"a", "b"}), "ba{2}");
  // The length of 6 is given because the text has a zero byte inside and would otherwise end after
  // "b".
  EXPECT_EQ(WebServiceName::Printable(std::string("a\nb\0c\x7f", 6)), "a?b?c?");
  EXPECT_EQ(WebServiceName::Printable(std::string(70, 'n')), std::string(64, 'n') + "...");
}

}  // namespace
