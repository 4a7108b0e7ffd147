#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/Store.h"

namespace ZOLT::MARBLE::test {

/// A store whose answers the test gives when it says: the purchase controller's rules are
/// tested against it; the desktop's local store has tests of its own.
class ScriptedStore final : public engine::Store {
 public:
  int initializeCalls = 0;
  std::vector<std::string> bought;
  InitCallback init;
  PurchaseCallback purchase;
  PurchaseCallback restore;

  void Initialize(InitCallback done) override {
    ++initializeCalls;
    init = std::move(done);
  }
  bool IsInitialized() const override { return initialized; }
  void Buy(std::string_view product, PurchaseCallback done) override {
    bought.emplace_back(product);
    purchase = std::move(done);
  }
  void RestorePurchases(PurchaseCallback each) override { restore = std::move(each); }
  bool PurchaseUnderWay() const override { return static_cast<bool>(purchase); }

  /// Answers the running purchase for `product` (another name than asked for, if the test says).
  void Answer(Outcome outcome, const std::string& product,
              ProductType type = ProductType::Consumable) {
    Product p;
    p.name = product;
    p.type = type;
    p.owned = outcome == Outcome::Success;
    auto done = std::exchange(purchase, nullptr);
    done(outcome, outcome == Outcome::Success ? "purchased" : "cancelled", p);
  }

  bool initialized = false;
};

}  // namespace ZOLT::MARBLE::test
