/*
 * Drives a LocalStore through purchases, restores and restarts, frame by frame, and checks the
 * answers and what reaches the account folder. The fixture writes a two-product catalogue, Open
 * builds a store over it, and Buy collects callbacks in answers while driver steps let time pass.
 * The catalogue and account paths stay the same for a test's whole life, so reopening acts as a
 * new run on the same account. A test that needs a fresh account deletes the folder before calling
 * Open.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalStore.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/TempDir.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

using Mode = LocalStore::Mode;
using Outcome = Store::Outcome;

struct Answer {
  Outcome outcome;
  std::string message;
  Store::Product product;
};

class LocalStoreTest : public UiFixture {
 protected:
  LocalStoreTest() {
    // The stream is a temporary, so the catalogue is flushed and closed at the end of this
    // statement, before a store can read it.
    std::ofstream(dir.path() / "store.json")
        << R"([{"name": "RemoveAds", "type": "nonconsumable", "title": "Remove ads", "price": "$2"},
               {"name": "PileOfGold", "type": "consumable", "title": "Pile of gold", "price": "$2"}])";
  }

  LocalStore& Open(Mode mode) {
    // The new store is built before the assignment destroys the previous one, and it starts from
    // whatever is in the account folder at that moment.
    store = std::make_unique<LocalStore>(engine, mode, dir.path() / "store.json",
                                         dir.path() / "account");
    store->Initialize(
        [this](Outcome o, const std::string& m, const std::vector<Store::Product>& products) {
          initOutcome = o;
          initMessage = m;
          initProducts = products;
        });
    // The callback gets one frame to arrive; callers read initOutcome straight after Open.
    driver.Step();
    return *store;
  }
  void Buy(const char* product) {
    store->Buy(product, [this](Outcome o, const std::string& m, const Store::Product& p) {
      answers.push_back({o, m, p});
    });
  }
  /// Frames of 1/60 s for `seconds` of real time.
  void Wait(double seconds) { driver.Step(static_cast<int>(seconds * 60) + 2); }
  // Searches the raw file for the name as a substring; a file that cannot be read counts as not
  // owned.
  bool OwnedStored(const std::string& name) const {
    const auto bytes = ReadFileBytes(dir.path() / "account" / LocalStore::kOwnedFile);
    return bytes && std::string(bytes->begin(), bytes->end()).find(name) != std::string::npos;
  }
  void TapOn(const char* path) {
    GameObject* obj = engine.Find(path);
    // A failed assertion leaves only this helper, not the test, but it keeps the null object from
    // being used below.
    ASSERT_NE(obj, nullptr) << path;
    Tap(obj->GetComponent<ui::RectTransform>()->screenRect().center());
  }

  // Declared before store, so the store is destroyed first, while the folder object still exists.
  TempDir dir;
  std::unique_ptr<LocalStore> store;
  std::optional<Outcome> initOutcome;
  std::string initMessage;
  std::vector<Store::Product> initProducts;
  std::vector<Answer> answers;
};

TEST_F(LocalStoreTest, ScriptedAnswersAndWhatTheAccountKeeps) {
  struct Case {
    Mode mode;
    const char* product;
    Outcome outcome;
    const char* message;
    bool removeAdsOwned;  // in the account afterwards
  };
  const Case cases[] = {
      {Mode::Ok, "RemoveAds", Outcome::Success, "purchased", true},
      {Mode::Ok, "PileOfGold", Outcome::Success, "purchased", false},
      {Mode::Cancel, "RemoveAds", Outcome::Failure, "the purchase was cancelled", false},
      {Mode::Fail, "RemoveAds", Outcome::Failure, "the payment was declined", false},
      {Mode::Ok, "Nothing", Outcome::Failure, "no such product", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(LocalStore::ModeName(c.mode)) + " " + c.product);
    // The first row buys RemoveAds for good; without this the Cancel and Fail rows would start
    // with it already owned.
    std::filesystem::remove_all(dir.path() / "account");
    answers.clear();
    Open(c.mode);
    ASSERT_EQ(initOutcome, Outcome::Success);
    Buy(c.product);
    driver.Step();
    // Rows that fail may answer in the first frame, so just the successful ones are held to
    // waiting.
    if (c.outcome == Outcome::Success) {
      EXPECT_TRUE(answers.empty()) << "answered before the confirmation";
    }
    Wait(LocalStore::kScriptedSeconds);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].outcome, c.outcome);
    EXPECT_EQ(answers[0].message, c.message);
    EXPECT_EQ(answers[0].product.name, c.product);
    EXPECT_EQ(OwnedStored("RemoveAds"), c.removeAdsOwned);
    EXPECT_FALSE(store->PurchaseUnderWay());
  }
}

TEST_F(LocalStoreTest, OwnershipOutlivesTheStoreAndComesBackAtStartAndOnRestore) {
  Open(Mode::Ok);
  Buy("RemoveAds");
  Wait(LocalStore::kScriptedSeconds);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].product.owned);

  // A new run (a fresh install keeps the same account): owned at start, refused again, restored.
  answers.clear();
  Open(Mode::Ok);
  ASSERT_EQ(initProducts.size(), 2u);
  // The indexes follow the order of store.json: 0 is RemoveAds, 1 is PileOfGold.
  EXPECT_TRUE(initProducts[0].owned);
  EXPECT_FALSE(initProducts[1].owned);
  Buy("RemoveAds");
  // A refusal needs no scripted wait: one frame is enough for it to arrive.
  driver.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].message, "already owned");
  EXPECT_TRUE(answers[0].product.owned);
  answers.clear();
  store->RestorePurchases([this](Outcome o, const std::string& m, const Store::Product& p) {
    answers.push_back({o, m, p});
  });
  driver.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, Outcome::Success);
  EXPECT_EQ(answers[0].product.name, "RemoveAds");

  // Nothing owned: a restore fails once.
  std::filesystem::remove_all(dir.path() / "account");
  Open(Mode::Ok);
  answers.clear();
  store->RestorePurchases([this](Outcome o, const std::string& m, const Store::Product& p) {
    answers.push_back({o, m, p});
  });
  driver.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].message, "nothing to restore");
}

TEST_F(LocalStoreTest, APendingPurchaseBlocksTheNextAndAnOfflineStoreRefusesAll) {
  Open(Mode::Pending);
  Buy("PileOfGold");
  // Four times the scripted wait shows that the purchase is held open and not merely slow.
  Wait(LocalStore::kScriptedSeconds * 4);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(store->PurchaseUnderWay());
  Buy("RemoveAds");
  driver.Step();
  // The single answer belongs to RemoveAds; the pending PileOfGold purchase is still unanswered.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].message, "another purchase is under way");
  EXPECT_EQ(store->ReportSection()["purchases"]["PileOfGold"]["pending"], 1);

  answers.clear();
  Open(Mode::Offline);
  EXPECT_EQ(initOutcome, Outcome::Failure);
  EXPECT_FALSE(store->IsInitialized());
  Buy("PileOfGold");
  driver.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].outcome, Outcome::Failure);
}

TEST_F(LocalStoreTest, ThePlayerAnswersTheConfirmationWithItsButtons) {
  Open(Mode::Ask);
  Buy("PileOfGold");
  Wait(LocalStore::kScriptedSeconds * 4);
  EXPECT_TRUE(store->confirming()) << "asking waits for the player";
  TapOn("LocalStore/StoreOverlay/Panel/BtnStoreCancel");
  driver.Step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].message, "the purchase was cancelled");

  // answers is not cleared, so the result of this second purchase lands at index 1.
  Buy("PileOfGold");
  driver.Step();
  TapOn("LocalStore/StoreOverlay/Panel/BtnStoreBuy");
  driver.Step();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].outcome, Outcome::Success);
  EXPECT_FALSE(store->confirming());
}

}  // namespace
}  // namespace engine::test
