#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameClock.h"
#include "engine/core/Object.h"
#include "engine/services/Store.h"

namespace engine {

class Engine;
class Font;
class GameObject;
class LocalStoreScreen;
namespace ui {
class Text;
}

/// The desktop's store: it answers the game the way a phone's store does, with a plain
/// purchase confirmation of its own.
///
/// The products come from a configuration file (a JSON list of {"name", "type", "title",
/// "price"}). What the player owns (the non-consumables bought) is kept in "owned.json" of an
/// account folder outside the game's data folder, as a store account outlives an install: a
/// fresh data folder gets its remove-ads back. A purchase shows a confirmation over the game
/// ("Confirm your purchase", the product and its price, "Buy" and "Cancel"); a non-consumable
/// is recorded as owned before the game hears of it.
///
/// Modes script the answers: `Ask` waits for the player's press; `Ok`, `Cancel`, `Fail` and
/// `Pending` show the confirmation for kScriptedSeconds of real time and then accept, cancel,
/// fail the payment or leave the purchase pending (no answer this run, and no second purchase
/// while it waits); `Offline` cannot connect (Initialize fails, every purchase fails).
class LocalStore final : public Store {
 public:
  enum class Mode { Ask, Ok, Cancel, Fail, Pending, Offline };
  struct Counts {
    int started = 0;
    int completed = 0;
    int cancelled = 0;
    int failed = 0;
    int pending = 0;
  };

  static constexpr double kScriptedSeconds = 0.5;
  /// Above every canvas of the game, like the ad screens.
  static constexpr int kOverlayOrder = 32000;
  static constexpr const char* kOwnedFile = "owned.json";

  LocalStore(Engine& engine, Mode mode, std::filesystem::path productsFile,
             std::filesystem::path accountDir, std::string fontName = "DejaVuSans");
  ~LocalStore() override;
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  static std::optional<Mode> ParseMode(std::string_view text);
  static std::string_view ModeName(Mode mode);

  void Initialize(InitCallback done) override;
  bool IsInitialized() const override { return initialized_; }
  void Buy(std::string_view product, PurchaseCallback done) override;
  void RestorePurchases(PurchaseCallback each) override;
  bool PurchaseUnderWay() const override { return underWay_.has_value(); }

  /// The confirmation is on screen.
  bool confirming() const { return confirming_; }
  const std::set<std::string>& owned() const { return owned_; }
  /// The report's "store" section: mode, counts by product, what is owned.
  nlohmann::json ReportSection() const;

 private:
  friend class LocalStoreScreen;

  const Product* Find(std::string_view name) const;
  bool LoadProducts(std::string& error);
  void LoadOwned();
  bool SaveOwned(std::string& error);
  void Deliver(std::function<void()> callback);
  void Answer(Outcome outcome, const std::string& message);
  /// The confirmation's end: the player (or the mode) accepted or cancelled.
  void Accept();
  void Cancel();
  void Tick();
  LocalStoreScreen* Screen();

  Engine& engine_;
  Mode mode_;
  std::filesystem::path productsFile_;
  std::filesystem::path accountDir_;
  std::string fontName_;
  std::vector<Product> products_;
  std::set<std::string> owned_;
  bool initialized_ = false;
  std::map<std::string, Counts, std::less<>> counts_;

  std::optional<Product> underWay_;
  PurchaseCallback onAnswer_;
  bool confirming_ = false;
  GameClock::Nanos shownAt_ = 0;
  WeakRef<LocalStoreScreen> screen_;
};

/// The local store's confirmation screen, on a canvas of its own above the game.
class LocalStoreScreen final : public Component {
 public:
  void Build(LocalStore& store, std::shared_ptr<Font> font);
  void Show(const Store::Product& product);
  void Hide();
  void Update() override;
  void OnDestroy() override;

 private:
  friend class LocalStore;

  LocalStore* store_ = nullptr;
  GameObject* overlay_ = nullptr;
  ui::Text* product_ = nullptr;
  ui::Text* price_ = nullptr;
};

}  // namespace engine
