/*
 * Checks how MMVersionCheck::Evaluate decides on an update from a JSON version table, a link, a
 * platform, an app version and the stored number. It looks up the entry for that exact platform
 * and version and compares it with the stored number, and malformed input is reported through the
 * problem text. The second test covers what the result keeps: the table as text and the link
 * without its outer quotes.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/services/MMVersionCheck.h"

namespace ZOLT::MARBLE {
namespace {

TEST(MMVersionCheckTest, OnlyAGoodExactEntryThatDiffersAsksForAnUpdate) {
  struct Case {
    const char* what;
    const char* stable;
    const char* link;
    int stored;
    bool update;
    bool good;
  };
  // Having no matching entry is good input that asks for nothing, while one bad value spoils the
  // whole table: the null under "1.0.0" stops the update that "1.3.0" alone would ask for. The
  // int32 case uses 2^32, which would wrap to 0 and wrongly count as different from 4.
  const Case cases[] = {
      {"newer version", R"({"android": {"1.3.0": 5}})", "", 4, true, true},
      {"same version", R"({"android": {"1.3.0": 5}})", "", 5, false, true},
      {"version as text", R"({"android": {"1.3.0": "5"}, "ios": {"1.3.0": 9}})", "", 4, true, true},
      {"other app versions only", R"({"android": {"1.2.2": 5}})", "", 4, false, true},
      {"a key that only contains ours", R"({"android": {"1.3.0.1": 5, "11.3.0": 6}})", "", 4, false,
       true},
      {"only another platform", R"({"ios": {"1.3.0": 5}})", "", 4, false, true},
      {"not JSON", R"({"android": {"1.3.0": 5})", "", 4, false, false},
      {"not an object", R"([1, 2])", "", 4, false, false},
      {"a platform that is not an object", R"({"android": [5]})", "", 4, false, false},
      {"a word", R"({"android": {"1.3.0": "five"}})", "", 4, false, false},
      {"a fraction", R"({"android": {"1.3.0": 5.5}})", "", 4, false, false},
      {"a number with a tail", R"({"android": {"1.3.0": "5x"}})", "", 4, false, false},
      {"past int32", R"({"android": {"1.3.0": 4294967296}})", "", 4, false, false},
      {"a bad entry elsewhere", R"({"android": {"1.3.0": 5, "1.0.0": null}})", "", 4, false, false},
      {"a lone leading quote", R"({"android": {"1.3.0": 5}})", "\"http://cdn/", 4, false, false},
      {"a lone trailing quote", R"({"android": {"1.3.0": 5}})", "http://cdn/\"", 4, false, false},
      {"a quoted link", R"({"android": {"1.3.0": 5}})", "\"http://cdn/\"", 4, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MMVersionCheck check =
        MMVersionCheck::Evaluate(c.stable, c.link, "android", "1.3.0", c.stored);
    EXPECT_EQ(check.update, c.update);
    // An empty problem text is the sign of good input; otherwise it is printed if the check fails.
    EXPECT_EQ(check.problem.empty(), c.good) << check.problem;
  }
}

TEST(MMVersionCheckTest, TheTableAndTheLinkAreKeptInTextForm) {
  const MMVersionCheck check =
      MMVersionCheck::Evaluate(R"({"android": {"1.3.0": 5, "1.2.2": "1"}, "ios": {"1.3.0": 7}})",
                               "\"http://cdn/res/\"", "android", "1.3.0", 4);
  // The number 5 and the text "1" both end up as text, so readers of the table meet a single form.
  EXPECT_EQ(check.versionData.at("android").at("1.3.0"), "5");
  EXPECT_EQ(check.versionData.at("android").at("1.2.2"), "1");
  EXPECT_EQ(check.versionData.at("ios").at("1.3.0"), "7");
  EXPECT_EQ(check.pathRoot, "http://cdn/res/");

  // A lone quote is left as it is; a lone '"' is not a pair either.
  EXPECT_EQ(MMVersionCheck::Evaluate("{}", "\"abc", "android", "1", 1).pathRoot, "\"abc");
  EXPECT_EQ(MMVersionCheck::Evaluate("{}", "\"", "android", "1", 1).pathRoot, "\"");
  // Two quotes are the shortest real pair, and stripping them leaves an empty link.
  EXPECT_EQ(MMVersionCheck::Evaluate("{}", "\"\"", "android", "1", 1).pathRoot, "");
  // Text that cannot be parsed leaves the table empty, not partly filled.
  EXPECT_TRUE(MMVersionCheck::Evaluate("not json", "", "android", "1", 1).versionData.empty());
}

}  // namespace
}  // namespace ZOLT::MARBLE
