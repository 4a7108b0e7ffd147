// Scene sources that extend another scene: the edits on a small base, chains of bases, and
// the faults, each of which names the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/content/ContentPackFixture.h"
#include "tools/contentlib/SceneExtends.h"

namespace {

using namespace content_test;
using ZOLT::CORE::SceneExtends;
using Json = nlohmann::json;

// A camera, a canvas with a top bar and a popup, and a controller.
constexpr const char* kBase = R"({ "objects": [
  { "id": "camera", "name": "Camera" },
  { "id": "canvas", "name": "Canvas", "children": [
    { "id": "top", "name": "TopBar", "children": [
      { "id": "score", "name": "Score" },
      { "id": "best", "name": "Best" } ] },
    { "id": "popup", "name": "Popup", "active": false, "components": [
      { "type": "ResultA", "text": "t1", "delay": 1 },
      { "type": "Anim", "speed": 2 } ] } ] },
  { "id": "controller", "name": "Controller", "components": [ { "type": "Ctl", "speed": 3 } ] }
] })";

// Gives every test its own temporary folder, in which "scenes" is the root that base paths are
// resolved against. Tests write sources with Write or WriteExtending, then call Resolve for the
// raw bytes or Merged for the parsed scene. googletest creates a new fixture object per test, so
// files do not carry over between tests, though they do between the cases of one table.
class SceneExtendsTest : public ::testing::Test {
 protected:
  fs::path Scenes() const { return dir_.path() / "scenes"; }
  // Nothing here creates the folders of `relative`, so this counts on WriteText making them, also
  // after a test has deleted the whole scenes folder.
  void Write(const std::string& relative, const std::string& text) const {
    WriteText(Scenes() / relative, text);
  }
  /// Writes `edits` as "adv/Adv.json" extending "base/Base.json".
  void WriteExtending(const std::string& edits) const {
    // The text is pasted in unchanged, which lets a caller pass something that is not a list to
    // provoke a fault.
    Write("adv/Adv.json", R"({ "extends": "base/Base.json", "edits": )" + edits + " }");
  }
  // An empty result means failure, with the reason in `error`. The bytes are returned unparsed, so
  // tests can also look at spacing and the order of members.
  std::optional<std::vector<uint8_t>> Resolve(const std::string& relative, std::string& error) {
    return SceneExtends::Resolve(Scenes(), Scenes() / relative, error);
  }
  /// The merged scene of "adv/Adv.json"; a test failure and null when it does not resolve.
  Json Merged(std::string* error = nullptr) {
    std::string why;
    const auto bytes = Resolve("adv/Adv.json", why);
    if (error) *error = why;
    if (!bytes) {
      // Without an `error` pointer the caller expects success, so a failure is recorded here. With
      // one, the caller wants to examine the message, and a failure is no test failure by itself.
      if (!error) ADD_FAILURE() << why;
      // Becomes a JSON null, which callers tell from a merged scene with is_object or is_null.
      return nullptr;
    }
    return Json::parse(bytes->begin(), bytes->end());
  }

  TempDir dir_;
};

TEST_F(SceneExtendsTest, EachEditChangesTheBaseWhereItPoints) {
  struct Case {
    const char* what;
    std::string edits;
    std::string pointer;   // into the merged scene
    std::string expected;  // the JSON found there
  };
  // Pointers count from 0: "/objects/1/children/0/children" goes from the canvas to the top bar
  // and its list. In the large "set" case the retype has to come before the merge, as the
  // component entry already uses the new name ResultB; "text" turns from t1 to t2, "delay" stays
  // 1, Sound is appended and Anim goes. The swap case needs all types renamed from their old names
  // at once; one after the other, both components would end up with the same type.
  const std::vector<Case> cases = {
      {"remove a nested object", R"([ { "remove": "best" } ])", "/objects/1/children/0/children",
       R"([ { "id": "score", "name": "Score" } ])"},
      {"remove an object with its children", R"([ { "remove": "canvas" } ])", "/objects",
       R"([ { "id": "camera", "name": "Camera" },
            { "id": "controller", "name": "Controller",
              "components": [ { "type": "Ctl", "speed": 3 } ] } ])"},
      {"replace an object",
       R"([ { "replace": "controller", "with": { "id": "c2", "name": "C2" } } ])", "/objects/2",
       R"({ "id": "c2", "name": "C2" })"},
      {"add to an object's children",
       R"([ { "add": [ { "name": "Law" }, { "name": "Aim" } ], "to": "top" } ])",
       "/objects/1/children/0/children",
       R"([ { "id": "score", "name": "Score" }, { "id": "best", "name": "Best" },
            { "name": "Law" }, { "name": "Aim" } ])"},
      {"add before a sibling",
       R"([ { "add": [ { "name": "Law" } ], "to": "top", "before": "score" } ])",
       "/objects/1/children/0/children/0", R"({ "name": "Law" })"},
      {"add to the root list", R"([ { "add": [ { "name": "Boss", "template": "boss" } ] } ])",
       "/objects/3", R"({ "name": "Boss", "template": "boss" })"},
      {"add to the root list before a root object",
       R"([ { "add": [ { "name": "Boss" } ], "before": "controller" } ])", "/objects/2",
       R"({ "name": "Boss" })"},
      {"add to an object without children",
       R"([ { "add": [ { "name": "Dot" } ], "to": "score" } ])", "/objects/1/children/0/children/0",
       R"({ "id": "score", "name": "Score",
                                               "children": [ { "name": "Dot" } ] })"},
      {"set: retype, merge, append, remove components and overwrite own values",
       R"([ { "set": "popup", "retype": { "ResultA": "ResultB" },
              "components": [ { "type": "ResultB", "text": "t2", "extra": [1, 2] },
                              { "type": "Sound", "clip": "win" } ],
              "removeComponents": [ "Anim" ], "active": true, "name": "PopupB",
              "position": [1, 2], "tag": "T", "layer": "UI", "scale": 2, "rotation": 90 } ])",
       "/objects/1/children/1",
       R"({ "id": "popup", "name": "PopupB", "active": true, "position": [1, 2], "tag": "T",
            "layer": "UI", "scale": 2, "rotation": 90, "components": [
              { "type": "ResultB", "text": "t2", "delay": 1, "extra": [1, 2] },
              { "type": "Sound", "clip": "win" } ] })"},
      {"set a component on an object without components",
       R"([ { "set": "camera", "components": [ { "type": "Camera", "size": 9 } ] } ])",
       "/objects/0",
       R"({ "id": "camera", "name": "Camera", "components": [ { "type": "Camera", "size": 9 } ] })"},
      {"edits apply in order: a later edit finds what an earlier one added",
       R"([ { "add": [ { "id": "law", "name": "Law" } ], "to": "top" },
            { "set": "law", "active": false, "comment": "shown by the controller" },
            { "remove": "score" } ])",
       "/objects/1/children/0/children",
       R"([ { "id": "best", "name": "Best" }, { "id": "law", "name": "Law", "active": false } ])"},
      {"retype swaps two types at once",
       R"([ { "set": "popup", "retype": { "ResultA": "Anim", "Anim": "ResultA" } } ])",
       "/objects/1/children/1/components",
       R"([ { "type": "Anim", "text": "t1", "delay": 1 }, { "type": "ResultA", "speed": 2 } ])"},
      {"no edits: the base as it is", "[]", "", kBase},
  };
  // Written once for all cases, since resolving is not meant to change the base; the loop replaces
  // just adv/Adv.json.
  Write("base/Base.json", kBase);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteExtending(c.edits);
    const Json merged = Merged();
    // Fatal, because `at` would throw on the null that stands for a failed merge.
    ASSERT_TRUE(merged.is_object());
    // Members of an object compare without regard to order, while list elements must match in
    // sequence, which is what makes the "before" cases meaningful. An empty pointer selects the
    // whole scene.
    EXPECT_EQ(merged.at(Json::json_pointer(c.pointer)), Json::parse(c.expected));
  }
}

TEST_F(SceneExtendsTest, OnlyExtendingSourcesAreRewritten) {
  // A plain scene, and a file that is not even JSON, come back byte for byte.
  for (const std::string& text :
       {std::string("{ \"objects\" : [ ]   }\n\n"), std::string("{ nope")}) {
    // Both texts would change if they were parsed and written again, or could not be parsed at
    // all, so getting them back shows that a source without "extends" is passed through.
    Write("plain/P.json", text);
    std::string error;
    const auto bytes = Resolve("plain/P.json", error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
  }

  // A chain: each source's edits apply on the merged scene below it; members keep the order
  // they were written in; a base path may wander inside the folder.
  Write("base/Base.json", kBase);
  // The base path leaves its own folder and returns, but stays below the scenes folder, and is
  // accepted. After this step the top bar holds just the score, now tagged "S".
  Write("mid/Mid.json", R"({ "comment": "the middle", "extends": "base/../base/Base.json",
                             "edits": [ { "remove": "best" }, { "set": "score", "tag": "S" } ] })");
  Write("top/Top.json", R"({ "extends": "mid/Mid.json",
                             "edits": [ { "add": [ { "zeta": 1, "alpha": 2, "name": "Z" } ], "to": "top" } ] })");
  std::string error;
  // Resolving the last source has to work up the whole chain: the base, then the edits of Mid,
  // then those of Top, which append one more object to the top bar.
  const auto bytes = Resolve("top/Top.json", error);
  ASSERT_TRUE(bytes) << error;
  const std::string text(bytes->begin(), bytes->end());
  const Json merged = Json::parse(text);
  EXPECT_EQ(merged.at(Json::json_pointer("/objects/1/children/0/children")),
            Json::parse(R"([ { "id": "score", "name": "Score", "tag": "S" },
                             { "zeta": 1, "alpha": 2, "name": "Z" } ])"));
  // The result is a plain scene. If "extends" were left in it, a reader would take it for a source
  // that still has to be merged.
  EXPECT_FALSE(merged.contains("extends"));
  EXPECT_FALSE(merged.contains("edits"));
  // Checked in the raw text, because the parsed `merged` sorts its members by name and would put
  // "alpha" first in either case.
  EXPECT_LT(text.find("\"zeta\""), text.find("\"alpha\""));
}

TEST_F(SceneExtendsTest, FaultsNameTheFileTheEditAndWhatFailed) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // beside base/Base.json; adv/Adv.json is resolved
    std::vector<std::string> expected;         // all in the message
  };
  // Shortens the cases in which the edits alone are at fault. The text goes in as it stands, so
  // one case can hand over an object where a list is required.
  const auto adv = [](const std::string& edits) {
    return std::map<std::string, std::string>{
        {"adv/Adv.json", R"({ "extends": "base/Base.json", "edits": )" + edits + " }"}};
  };
  // Edits are numbered from 0 in messages. Adding a second "score" is accepted, and the fault is
  // reported by the next edit, edits[1], when it looks the id up. The path
  // "base/../../scenes/base/Base.json" ends at the real base but is refused because it leaves the
  // scenes folder on the way. In a chain, the message names the file that holds the fault, so a
  // bad edit in Mid is reported for mid/Mid.json although Adv was resolved.
  const std::vector<Case> cases = {
      {"an id nobody has",
       adv(R"([ { "set": "top", "active": false }, { "remove": "nope" } ])"),
       {"adv/Adv.json", "edits[1]", "remove", "no object has the id \"nope\""}},
      {"an id two objects have",
       {{"adv/Adv.json",
         R"({ "extends": "base/Base.json", "edits": [ { "add": [ { "id": "score" } ] },
                                                        { "set": "score", "active": true } ] })"}},
       {"adv/Adv.json", "edits[1]", "2 objects have the id \"score\""}},
      {"a missing \"to\"",
       adv(R"([ { "add": [ { "name": "X" } ], "to": "gone" } ])"),
       {"edits[0]", "\"gone\""}},
      {"\"before\" outside the list",
       adv(R"([ { "add": [ { "name": "X" } ], "to": "top", "before": "popup" } ])"),
       {"edits[0]", "\"popup\"", "not in the children of \"top\""}},
      {"retype of a type the object lacks",
       adv(R"([ { "set": "popup", "retype": { "Nope": "X" } } ])"),
       {"edits[0]", "set \"popup\"", "\"Nope\""}},
      {"removing a component the object lacks",
       adv(R"([ { "set": "popup", "removeComponents": [ "Ctl" ] } ])"),
       {"edits[0]", "\"Ctl\"", "remove"}},
      {"merging into one of two components of a type",
       adv(R"([ { "set": "popup", "retype": { "Anim": "ResultA" } },
                { "set": "popup", "components": [ { "type": "ResultA", "text": "x" } ] } ])"),
       {"edits[1]", "2 components of type \"ResultA\""}},
      {"an unknown key",
       adv(R"([ { "set": "popup", "colour": "red" } ])"),
       {"edits[0]", "\"colour\""}},
      {"two verbs in one edit",
       adv(R"([ { "remove": "top", "set": "top" } ])"),
       {"edits[0]", "exactly one"}},
      {"no verb", adv(R"([ { "to": "top" } ])"), {"edits[0]", "exactly one"}},
      {"\"with\" missing", adv(R"([ { "replace": "top" } ])"), {"edits[0]", "\"with\""}},
      {"\"add\" not a list",
       adv(R"([ { "add": { "name": "X" } } ])"),
       {"edits[0]", "list of objects"}},
      {"edits not a list",
       adv(R"({ "remove": "top" })"),
       {"adv/Adv.json", "\"edits\" must be a list"}},
      {"an unknown key beside extends",
       {{"adv/Adv.json", R"({ "extends": "base/Base.json", "objects": [] })"}},
       {"adv/Adv.json", "\"objects\""}},
      {"a climbing base path",
       {{"adv/Adv.json", R"({ "extends": "../secret/Base.json" })"}},
       {"adv/Adv.json", "climbs out"}},
      {"a climbing base path hidden in the middle",
       {{"adv/Adv.json", R"({ "extends": "base/../../scenes/base/Base.json" })"}},
       {"adv/Adv.json", "climbs out"}},
      {"an absolute base path",
       {{"adv/Adv.json", R"({ "extends": "/etc/Base.json" })"}},
       {"adv/Adv.json", "climbs out"}},
      {"a missing base",
       {{"adv/Adv.json", R"({ "extends": "base/Gone.json" })"}},
       {"adv/Adv.json", "base/Gone.json", "cannot be read"}},
      {"a base that is not JSON",
       {{"adv/Adv.json", R"({ "extends": "bad/Bad.json" })"}, {"bad/Bad.json", "{ nope"}},
       {"bad/Bad.json", "extended by", "adv/Adv.json", "not a JSON object"}},
      {"extends not a text",
       {{"adv/Adv.json", R"({ "extends": 3 })"}},
       {"adv/Adv.json", "\"extends\""}},
      {"a scene that extends itself",
       {{"adv/Adv.json", R"({ "extends": "adv/Adv.json" })"}},
       {"adv/Adv.json", "circle"}},
      {"a circle of two",
       {{"adv/Adv.json", R"({ "extends": "mid/Mid.json" })"},
        {"mid/Mid.json", R"({ "extends": "adv/Adv.json" })"}},
       {"mid/Mid.json", "circle", "adv/Adv.json -> mid/Mid.json -> adv/Adv.json"}},
      {"a failing edit of a base names the base",
       {{"adv/Adv.json", R"({ "extends": "mid/Mid.json" })"},
        {"mid/Mid.json", R"({ "extends": "base/Base.json", "edits": [ { "remove": "nope" } ] })"}},
       {"mid/Mid.json", "edits[0]", "\"nope\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some cases write additional files such as mid/Mid.json or bad/Bad.json. Clearing the folder
    // keeps them from serving a later case, so each starts with the base and its own files.
    fs::remove_all(Scenes());
    Write("base/Base.json", kBase);
    for (const auto& [file, text] : c.files) Write(file, text);
    std::string error;
    // Passing `error` tells Merged that a failure is expected, so it hands over the message and
    // records no test failure.
    const Json merged = Merged(&error);
    EXPECT_TRUE(merged.is_null());
    for (const std::string& part : c.expected) {
      // The parts are looked for one by one, so the wording around them may change as long as the
      // file, the edit and the cause are still named.
      EXPECT_NE(error.find(part), std::string::npos) << "no \"" << part << "\" in: " << error;
    }
    // A message has to stay on a single line, even when it lists a circle of files or the source
    // that extends a broken base.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
