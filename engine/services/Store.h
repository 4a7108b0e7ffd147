#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A platform store as the game meets it (a phone's in-app purchase package, or the local
/// layer that stands in for one on the desktop). Every call is made on the main thread and
/// every callback arrives on it, at a later frame, never inside the call.
class Store {
 public:
  enum class ProductType : std::uint8_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };
  enum class Outcome : std::uint8_t { Success = 0, Failure = 1 };

  struct Product {
    std::string name;  // the game's product name ("RemoveAds", "PileOfGold", ...)
    ProductType type = ProductType::Consumable;
    /// A non-consumable the player owns; true in the answer to a completed purchase.
    bool owned = false;
    std::string title;  // for log lines
    std::string price;  // the localized price text
  };

  using InitCallback = std::function<void(Outcome, const std::string& message,
                                          const std::vector<Product>& products)>;
  using PurchaseCallback =
      std::function<void(Outcome, const std::string& message, const Product& product)>;

  virtual ~Store() = default;

  /// Connects to the store; `done` gets the configured products with what the player owns.
  virtual void Initialize(InitCallback done) = 0;
  virtual bool IsInitialized() const = 0;
  /// Buys the product named `product`; `done` runs once with the store's answer (the product
  /// it names is the one bought). One purchase at a time: a second one while the first is
  /// under way fails.
  virtual void Buy(std::string_view product, PurchaseCallback done) = 0;
  /// Gives back what the player owns: `each` runs once per owned non-consumable (a failure
  /// when there is nothing to give back).
  virtual void RestorePurchases(PurchaseCallback each) = 0;
  virtual bool PurchaseUnderWay() const = 0;
};

/// "consumable", "nonconsumable", "subscription".
std::string_view ToString(Store::ProductType type);

}  // namespace engine
