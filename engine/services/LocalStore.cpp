/*
 * Plays a shop on the desktop: products come from one JSON file, owned items from another, and a
 * confirmation overlay takes the place of payment. Initialize has to succeed before Buy or
 * RestorePurchases can do anything but fail. Buy opens a purchase, and Accept or Cancel closes it,
 * called by the overlay's buttons or, in the scripted modes, by Tick. underWay_ marks a purchase
 * that blocks others, and confirming_ says that the overlay still waits for an answer; the two
 * part only when a purchase is left pending. Callbacks are handed to the engine's Post instead of
 * being called in place.
 */
#include "engine/services/LocalStore.h"

#include <algorithm>
#include <span>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/services/OverlayWidgets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

std::string_view ToString(Store::ProductType type) {
  switch (type) {
    case Store::ProductType::Consumable:
      return "consumable";
    case Store::ProductType::NonConsumable:
      return "nonconsumable";
    case Store::ProductType::Subscription:
      return "subscription";
  }
  return "consumable";
}

namespace {

const Color kPanel{0.97f, 0.96f, 0.93f, 1.0f};
const Color kBuy{0.16f, 0.55f, 0.25f, 1.0f};

std::optional<Store::ProductType> ParseType(const std::string& text) {
  // Compares against ToString's own words, so reading and writing cannot drift apart. A new type
  // must be added to this list as well, or its word is rejected.
  for (auto type : {Store::ProductType::Consumable, Store::ProductType::NonConsumable,
                    Store::ProductType::Subscription}) {
    if (text == ToString(type)) return type;
  }
  return std::nullopt;
}

}  // namespace

LocalStore::LocalStore(Engine& engine, Mode mode, fs::path productsFile, fs::path accountDir,
                       std::string fontName)
    : engine_(engine),
      mode_(mode),
      productsFile_(std::move(productsFile)),
      accountDir_(std::move(accountDir)),
      fontName_(std::move(fontName)) {}

LocalStore::~LocalStore() {
  // The screen lives on an engine object and may stay after the store. With store_ null, its
  // buttons and Update do nothing.
  if (LocalStoreScreen* screen = screen_.get()) screen->store_ = nullptr;
}

std::optional<LocalStore::Mode> LocalStore::ParseMode(std::string_view text) {
  for (Mode m : {Mode::Ask, Mode::Ok, Mode::Cancel, Mode::Fail, Mode::Pending, Mode::Offline}) {
    if (text == ModeName(m)) return m;
  }
  return std::nullopt;
}

std::string_view LocalStore::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Ask:
      return "ask";
    case Mode::Ok:
      return "ok";
    case Mode::Cancel:
      return "cancel";
    case Mode::Fail:
      return "fail";
    case Mode::Pending:
      return "pending";
    case Mode::Offline:
      return "offline";
  }
  return "ask";
}

const Store::Product* LocalStore::Find(std::string_view name) const {
  const auto it = std::find_if(products_.begin(), products_.end(),
                               [name](const Product& p) { return p.name == name; });
  return it == products_.end() ? nullptr : &*it;
}

bool LocalStore::LoadProducts(std::string& error) {
  products_.clear();
  const auto bytes = ReadFileBytes(productsFile_);
  if (!bytes) {
    error = "cannot read the product list " + productsFile_.string();
    return false;
  }
  const json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!doc.is_array()) {
    error = productsFile_.string() + " is not a JSON list of products";
    return false;
  }
  for (const json& entry : doc) {
    Product p;
    // The order of the tests matters: on a const object, indexing a key that is absent is
    // undefined, so contains has to come first.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      error = productsFile_.string() + ": a product has no name";
      return false;
    }
    p.name = entry["name"].get<std::string>();
    // No type given means consumable, whereas an unknown word fails the whole list, so a typo
    // cannot quietly change what a product is.
    const auto type = ParseType(entry.value("type", std::string("consumable")));
    if (!type) {
      error = productsFile_.string() + ": product '" + p.name + "' has an unknown type";
      return false;
    }
    p.type = *type;
    p.title = entry.value("title", p.name);
    p.price = entry.value("price", std::string());
    products_.push_back(std::move(p));
  }
  return true;
}

void LocalStore::LoadOwned() {
  owned_.clear();
  const auto bytes = ReadFileBytes(accountDir_ / kOwnedFile);
  if (!bytes) return;
  const json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!doc.is_array()) {
    log::Warn("[LocalStore] - {} is not a list of products; nothing is owned",
              (accountDir_ / kOwnedFile).string());
    return;
  }
  for (const json& name : doc) {
    if (name.is_string()) owned_.insert(name.get<std::string>());
  }
}

bool LocalStore::SaveOwned(std::string& error) {
  std::error_code ec;
  fs::create_directories(accountDir_, ec);
  const std::string text = json(std::vector<std::string>(owned_.begin(), owned_.end())).dump();
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  return WriteFileAtomically(accountDir_ / kOwnedFile, bytes, error);
}

void LocalStore::Deliver(std::function<void()> callback) {
  if (callback) engine_.Post(std::move(callback));
}

void LocalStore::Initialize(InitCallback done) {
  std::string error;
  if (mode_ == Mode::Offline) {
    error = "the store cannot be reached";
  } else if (LoadProducts(error)) {
    LoadOwned();
    initialized_ = true;
  }
  // Works on a copy, so owned is filled in for the caller only; products_ keeps the entries as
  // they were read, and ownership is looked up in owned_ when needed.
  std::vector<Product> products = products_;
  for (Product& p : products)
    p.owned = p.type == ProductType::NonConsumable && owned_.count(p.name);
  // Has to come before the capture below, which moves products away and would spoil the count.
  log::Info("[LocalStore] - [Initialize] - mode {}: {}", ModeName(mode_),
            initialized_ ? std::to_string(products.size()) + " products" : error);
  const Outcome outcome = initialized_ ? Outcome::Success : Outcome::Failure;
  const std::string message = initialized_ ? "ok" : error;
  if (done) {
    Deliver([done = std::move(done), outcome, message, products = std::move(products)] {
      done(outcome, message, products);
    });
  }
}

void LocalStore::Buy(std::string_view name, PurchaseCallback done) {
  // The entry is created even for a name that is not in the list, so a single such attempt shows
  // up in the report with started and failed at 1.
  Counts& counts = counts_[std::string(name)];
  ++counts.started;
  const Product* product = Find(name);
  const auto refuse = [&](const std::string& why, Product answer) {
    ++counts.failed;
    log::Info("[LocalStore] - [Buy] - '{}': {}", name, why);
    if (done)
      Deliver([done = std::move(done), why, answer] { done(Outcome::Failure, why, answer); });
  };
  Product unknown;
  unknown.name = std::string(name);
  // The order of the checks decides which reason is given: an unconnected store answers first,
  // even for an unknown name. product may be null here, hence the blank one that carries just the
  // name.
  if (!initialized_) return refuse("the store is not connected", product ? *product : unknown);
  if (product == nullptr) return refuse("no such product", unknown);
  if (underWay_) return refuse("another purchase is under way", *product);
  if (product->type == ProductType::NonConsumable && owned_.count(product->name)) {
    Product owned = *product;
    owned.owned = true;
    return refuse("already owned", owned);
  }
  // A copy, not the pointer, because the answer comes later and another Initialize could clear
  // products_ in between.
  underWay_ = *product;
  onAnswer_ = std::move(done);
  confirming_ = true;
  shownAt_ = engine_.clock().realNanos();
  if (LocalStoreScreen* screen = Screen()) screen->Show(*product);
}

void LocalStore::RestorePurchases(PurchaseCallback each) {
  if (!each) return;
  if (!initialized_) {
    Deliver([each] { each(Outcome::Failure, "the store is not connected", Product{}); });
    return;
  }
  bool any = false;
  // Sends one callback per owned product: with two of three owned, each is posted twice and the
  // failure after the loop is not sent. An owned name that is not in products_ is passed over.
  for (const Product& p : products_) {
    if (p.type != ProductType::NonConsumable || !owned_.count(p.name)) continue;
    Product answer = p;
    answer.owned = true;
    Deliver([each, answer] { each(Outcome::Success, "restored", answer); });
    any = true;
  }
  if (!any) Deliver([each] { each(Outcome::Failure, "nothing to restore", Product{}); });
}

// Needs underWay_ to be set, as it is read without a check; Accept and Cancel test it first.
void LocalStore::Answer(Outcome outcome, const std::string& message) {
  confirming_ = false;
  if (LocalStoreScreen* screen = screen_.get()) screen->Hide();
  // Copied before the reset, which destroys the purchase. The callback is taken out with exchange,
  // so onAnswer_ is left empty and cannot be answered twice.
  Product answer = *underWay_;
  underWay_.reset();
  if (auto done = std::exchange(onAnswer_, nullptr)) {
    Deliver([done = std::move(done), outcome, message, answer] { done(outcome, message, answer); });
  }
}

void LocalStore::Accept() {
  // confirming_ is false after an answer and while a purchase is pending, so a second press or a
  // late Tick changes nothing.
  if (!underWay_ || !confirming_) return;
  Counts& counts = counts_[underWay_->name];
  if (mode_ == Mode::Fail) {
    ++counts.failed;
    Answer(Outcome::Failure, "the payment was declined");
    return;
  }
  if (mode_ == Mode::Pending) {
    // Waiting for someone else's approval: no answer in this run, and nothing else meanwhile.
    ++counts.pending;
    // underWay_ and onAnswer_ stay set: later Buy calls for a listed product are refused with
    // "another purchase is under way", and this purchase's callback is not posted.
    confirming_ = false;
    if (LocalStoreScreen* screen = screen_.get()) screen->Hide();
    log::Info("[LocalStore] - [Buy] - '{}': pending", underWay_->name);
    return;
  }
  if (underWay_->type == ProductType::NonConsumable) {
    // Ownership goes to disk before success is reported. If the write fails, the insert is undone,
    // so the product does not count as owned and can be bought again.
    owned_.insert(underWay_->name);
    std::string error;
    if (!SaveOwned(error)) {
      owned_.erase(underWay_->name);
      ++counts.failed;
      Answer(Outcome::Failure, "the purchase could not be recorded: " + error);
      return;
    }
  }
  ++counts.completed;
  underWay_->owned = true;
  Answer(Outcome::Success, "purchased");
}

void LocalStore::Cancel() {
  if (!underWay_ || !confirming_) return;
  ++counts_[underWay_->name].cancelled;
  Answer(Outcome::Failure, "the purchase was cancelled");
}

void LocalStore::Tick() {
  if (!confirming_ || mode_ == Mode::Ask) return;
  // The cast covers the difference, so the division is done in floating point: one and a half
  // times kSecond gives 1.5, not 1.
  const double seconds =
      static_cast<double>(engine_.clock().realNanos() - shownAt_) / GameClock::kSecond;
  if (seconds < kScriptedSeconds) return;
  if (mode_ == Mode::Cancel) {
    Cancel();
  } else {
    // Ok, Fail and Pending all go through Accept, which branches on the mode itself.
    Accept();
  }
}

// Creates the screen on first use, or anew if the old object is gone. Answer and Accept use
// screen_.get() instead, so hiding never creates one.
LocalStoreScreen* LocalStore::Screen() {
  if (LocalStoreScreen* screen = screen_.get()) return screen;
  std::shared_ptr<Font> font = overlay::LoadFont(engine_, fontName_, "LocalStore");
  GameObject& root = engine_.CreateObject("LocalStore");
  engine_.DontDestroyOnLoad(root);
  auto& screen = root.AddComponent<LocalStoreScreen>();
  screen.Build(*this, font);
  screen_ = &screen;
  return &screen;
}

json LocalStore::ReportSection() const {
  json purchases = json::object();
  for (const auto& [name, c] : counts_) {
    purchases[name] = {{"started", c.started},
                       {"completed", c.completed},
                       {"cancelled", c.cancelled},
                       {"failed", c.failed},
                       {"pending", c.pending}};
  }
  return {{"mode", std::string(ModeName(mode_))},
          {"initialized", initialized_},
          {"purchases", purchases},
          {"owned", std::vector<std::string>(owned_.begin(), owned_.end())}};
}

// Must run before Show and Hide, which use the pointers it stores without a check. The overlay is
// a child of this component's object and is the part that gets switched off, so hiding it does not
// deactivate the component that runs Update.
void LocalStoreScreen::Build(LocalStore& store, std::shared_ptr<Font> font) {
  store_ = &store;
  Engine& e = engine();
  GameObject& overlay = e.CreateObject("StoreOverlay", &transform());
  overlay.AddComponent<ui::Canvas>().SetSortingOrder(LocalStore::kOverlayOrder);
  // The shade takes every tap: the game below waits for the answer.
  GameObject& shade = e.CreateObject("Shade", &overlay.transform());
  overlay::Place(shade, {0.0f, 0.0f}, {1.0f, 1.0f});
  overlay::AddImage(shade, Color{0.0f, 0.0f, 0.0f, 0.6f}, true);

  GameObject& panel = e.CreateObject("Panel", &overlay.transform());
  overlay::Place(panel, {0.08f, 0.32f}, {0.92f, 0.68f});
  overlay::AddImage(panel, kPanel, true);
  // The rows stack by their second coordinate inside the panel: title 0.78 to 0.95, product 0.56
  // to 0.74, price 0.40 to 0.54, note 0.29 to 0.38, with the buttons placed at 0.13. A further row
  // needs a gap of its own.
  GameObject& title = e.CreateObject("TitleBox", &panel.transform());
  overlay::Place(title, {0.0f, 0.78f}, {1.0f, 0.95f});
  overlay::AddText(e, title.transform(), "Title", "Confirm your purchase", 60, overlay::kDarkText,
                   font);
  GameObject& productBox = e.CreateObject("ProductBox", &panel.transform());
  overlay::Place(productBox, {0.05f, 0.56f}, {0.95f, 0.74f});
  product_ =
      &overlay::AddText(e, productBox.transform(), "Product", "", 52, overlay::kDarkText, font);
  GameObject& priceBox = e.CreateObject("PriceBox", &panel.transform());
  overlay::Place(priceBox, {0.05f, 0.40f}, {0.95f, 0.54f});
  price_ = &overlay::AddText(e, priceBox.transform(), "Price", "", 64, kBuy, font);
  GameObject& note = e.CreateObject("NoteBox", &panel.transform());
  overlay::Place(note, {0.05f, 0.29f}, {0.95f, 0.38f});
  overlay::AddText(e, note.transform(), "Note", "Desktop test store: no money is charged", 36,
                   Color{0.4f, 0.4f, 0.42f, 1.0f}, font);

  GameObject& buy = overlay::AddButton(
      e, panel.transform(), "BtnStoreBuy", "Buy", font,
      [this] {
        if (store_) store_->Accept();
      },
      kBuy);
  overlay::Place(buy, {0.73f, 0.13f}, {0.73f, 0.13f}, {360.0f, 130.0f});
  GameObject& cancel =
      overlay::AddButton(e, panel.transform(), "BtnStoreCancel", "Cancel", font, [this] {
        if (store_) store_->Cancel();
      });
  overlay::Place(cancel, {0.27f, 0.13f}, {0.27f, 0.13f}, {360.0f, 130.0f});
  overlay.SetActive(false);
  overlay_ = &overlay;
}

void LocalStoreScreen::Show(const Store::Product& product) {
  product_->SetText(product.title);
  price_->SetText(product.price);
  overlay_->SetActive(true);
}

void LocalStoreScreen::Hide() {
  overlay_->SetActive(false);
}

// Gives the scripted modes their clock: Tick returns at once unless a purchase waits for an answer
// and the mode is not Ask.
void LocalStoreScreen::Update() {
  if (store_) store_->Tick();
}

void LocalStoreScreen::OnDestroy() {
  store_ = nullptr;
}

}  // namespace engine
