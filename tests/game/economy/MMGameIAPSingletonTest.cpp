/*
 * Follows purchases from the press of a buy button to the gold in the saved settings. In most
 * tests a scripted store keeps the callbacks it is handed, and the test plays the store's part by
 * calling them with a chosen outcome, so connecting, buying and restoring finish exactly when the
 * test says. The purchase singleton then updates the player's data. The last test uses the desktop
 * store in a forked process instead, to show that a grant is on disk before the process dies.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/LocalStore.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMGameIAPSingleton.h"
#include "game/economy/MMRewards.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/game/economy/ScriptedStore.h"

namespace ZOLT::MARBLE {
namespace {

using Outcome = engine::Store::Outcome;
using ProductType = engine::Store::ProductType;
using test::EconomyFixture;
using test::ScriptedStore;

// The store is set on the class and not on one instance, so it stays in place when a test resets
// the singleton and asks for a new one. The destructor takes it out again to keep it from reaching
// later tests.
class GameIAPTest : public EconomyFixture {
 protected:
  GameIAPTest() { MMGameIAPSingleton::SetStore(store); }
  ~GameIAPTest() override { MMGameIAPSingleton::SetStore(nullptr); }

  // Member initialisers run before the constructor body, even when declared below it, so the
  // constructor already passes on a live store.
  std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
};

// Gives the next use of the data, purchase and reward classes a fresh start. The kill test needs
// this on both sides of the fork and once more before its engine is destroyed.
void ResetAll() {
  MMDataManager::ResetInstanceForTests();
  MMGameIAPSingleton::ResetInstanceForTests();
  MMRewards::ResetForTests();
}

engine::Store::Product Product(const char* name, ProductType type, bool owned) {
  engine::Store::Product p;
  p.name = name;
  p.type = type;
  p.owned = owned;
  return p;
}

TEST_F(GameIAPTest, TheStoresReportOfOwnedProductsDecidesTheRemoveAdsFlagAtStart) {
  for (const bool owned : {true, false}) {
    SCOPED_TRACE(owned);
    // Starts from the opposite value, so the flag can match only if the store's report wrote it; a
    // report of not owned must clear a flag that was set.
    data().IsRemoveAds(!owned);
    MMGameIAPSingleton::ResetInstanceForTests();
    MMGameIAPSingleton& iap = MMGameIAPSingleton::Instance();
    ASSERT_TRUE(store->init);
    store->init(Outcome::Success, "ok",
                {Product("RemoveAds", ProductType::NonConsumable, owned),
                 Product("PileOfGold", ProductType::Consumable, false)});
    EXPECT_EQ(data().IsRemoveAds(), owned);
    ASSERT_EQ(iap.nonCOnsumableProducts().size(), 1u);
    EXPECT_EQ(iap.nonCOnsumableProducts()[0].bought, owned);
    EXPECT_EQ(iap.consumableProduct().size(), 1u);
  }
}

TEST_F(GameIAPTest, ASecondConnectionIsTriedOnlyAfterAFailedFirstOne) {
  MMGameIAPSingleton::Instance();
  ASSERT_EQ(store->initializeCalls, 1);
  store->init(Outcome::Success, "ok", {});
  EXPECT_EQ(store->initializeCalls, 1);

  MMGameIAPSingleton::ResetInstanceForTests();
  MMGameIAPSingleton::Instance();
  store->init(Outcome::Failure, "unreachable", {});
  // The count belongs to the store and survives the reset: one call from the first instance, one
  // from the second and one retry after the failure make 3.
  EXPECT_EQ(store->initializeCalls, 3);
  store->init(Outcome::Failure, "unreachable", {});
  EXPECT_EQ(store->initializeCalls, 3) << "no further tries";
}

TEST_F(GameIAPTest, APaidPackIsGrantedOnceWrittenAndNamedByTheStoresAnswer) {
  MMGameIAPSingleton& iap = MMGameIAPSingleton::Instance();
  data().Gold(100);
  iap.OnClickBuyPileGold();
  ASSERT_EQ(store->bought, std::vector<std::string>{"PileOfGold"});
  // A second press while the store answers the first starts nothing.
  iap.OnClickBuyTreasureGold();
  EXPECT_EQ(store->bought.size(), 1u);
  // Still 2, the number of the pile of gold: the ignored press did not replace the running
  // purchase.
  EXPECT_EQ(iap._flagBuyGold(), 2);

  store->Answer(Outcome::Success, "PileOfGold");
  EXPECT_EQ(data().Gold(), 3100);
  EXPECT_FALSE(engine_.settings().HasUnsavedChanges()) << "the grant is written at once";
  EXPECT_EQ(iap._flagBuyGold(), 0);

  // The store answers for another pack than the one running: the one it names was paid for.
  iap.OnClickBuyPileGold();
  store->Answer(Outcome::Success, "BagOfGold");
  // 3100 + 12000: the bag's contents are paid although the pile was pressed.
  EXPECT_EQ(data().Gold(), 15100);
  EXPECT_EQ(data().TimesDestroy(), 5 + 3);

  // Cancelled: nothing granted, the pack's number goes with the not-completed event.
  iap.OnClickBuySackGold();
  store->Answer(Outcome::Failure, "SackOfGold");
  EXPECT_EQ(data().Gold(), 15100);
  EXPECT_EQ(iap._flagBuyGold(), 0);
  EXPECT_FALSE(iap.PurchaseUnderWay());

  // The special offer sells once.
  iap.OnClickBuySpecialGold();
  store->Answer(Outcome::Success, "SpecialOffer");
  EXPECT_TRUE(data().IsOneSpecialOffer());
  EXPECT_EQ(data().Gold(), 20100);
}

TEST_F(GameIAPTest, RemoveAdsBoughtAndRestored) {
  MMGameIAPSingleton& iap = MMGameIAPSingleton::Instance();
  iap.OnClickBuyRemoveAds();
  ASSERT_EQ(store->bought, std::vector<std::string>{"RemoveAds"});
  store->Answer(Outcome::Success, "RemoveAds", ProductType::NonConsumable);
  EXPECT_TRUE(data().IsRemoveAds());

  // Cleared by hand so that the check below proves the restore, and not the earlier purchase, set
  // it.
  data().IsRemoveAds(false);
  iap.OnClickRestore();
  ASSERT_TRUE(store->restore);
  store->restore(Outcome::Success, "restored",
                 Product("RemoveAds", ProductType::NonConsumable, true));
  EXPECT_TRUE(data().IsRemoveAds());
}

// A player who buys a pack and whose game is killed in the next frame keeps the gold: a child
// process buys through the desktop store and is killed right after the grant.
TEST(GameIAPKillTest, APurchaseSurvivesAKillInTheNextFrame) {
  engine::test::TempDir dir;
  std::ofstream(dir.path() / "store.json")
      << R"([{"name": "PileOfGold", "type": "consumable", "title": "Pile of gold", "price": "$2"}])";
  // The fork comes before any engine exists, so parent and child each build their own and share
  // just the files in the directory.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ResetAll();
    engine::Engine engine(
        engine::Engine::Options{1, TEST_CONTENT_DIR, (dir.path() / "data").string()});
    engine::test::FrameDriver frames(engine);
    MMDataManager::Instance().Gold(500);
    // Puts the 500 on disk first, so a lost grant would read back as 500 and a kept one as 500 +
    // 3000 = 3500.
    MMDataManager::Instance().Flush();
    MMGameIAPSingleton::SetStore(std::make_shared<engine::LocalStore>(
        engine, engine::LocalStore::Mode::Ok, dir.path() / "store.json", dir.path() / "account"));
    MMGameIAPSingleton& iap = MMGameIAPSingleton::Instance();
    frames.Step();
    iap.OnClickBuyPileGold();
    // Ends as soon as the gold changes. After 120 frames without a grant the child still kills
    // itself, and the parent's gold check reports the failure.
    for (int i = 0; i < 120 && MMDataManager::Instance().Gold() == 500; ++i) frames.Step();
    frames.Step();
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save anything
    // late.
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended otherwise";
  ResetAll();
  engine::Engine engine(
      engine::Engine::Options{1, TEST_CONTENT_DIR, (dir.path() / "data").string()});
  EXPECT_EQ(MMDataManager::Instance().Gold(), 3500);
  ResetAll();
}

}  // namespace
}  // namespace ZOLT::MARBLE
