/*
 * Plays make-believe ads on the desktop, with a network half that keeps the state and counts and a
 * screen component that draws and drives them. A show call records the ad kind, placement, start
 * time and callback, then switches on the overlay. From there the component's Update calls Tick,
 * which ends a video by elapsed real time, while the buttons end ads through SkipPressed and
 * ClosePressed. Each ending counts the result, hides the overlay and posts the callback to the
 * engine. The halves refer to each other without ownership, so either may go first and the link is
 * tested before use.
 */
#include "engine/services/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/services/OverlayWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using overlay::AddButton;
using overlay::AddImage;
using overlay::AddText;
using overlay::kDarkText;
using overlay::kShade;
using overlay::Place;

const Color kAdArt{0.16f, 0.34f, 0.66f, 1.0f};
const Color kBannerStrip{0.94f, 0.93f, 0.89f, 1.0f};
const Color kBannerBadge{0.96f, 0.74f, 0.16f, 1.0f};

// The member pointer picks which counter grows. A std::string key is built only for a placement's
// first count; later lookups use the view directly.
void Count(LocalAdNetwork::CountsByPlacement& counts, std::string_view placement,
           int LocalAdNetwork::Counts::*field) {
  auto it = counts.find(placement);
  if (it == counts.end())
    it = counts.emplace(std::string(placement), LocalAdNetwork::Counts{}).first;
  ++(it->second.*field);
}

nlohmann::json CountsJson(const LocalAdNetwork::CountsByPlacement& counts) {
  // Starting from an explicit object makes an empty map report as {} instead of null.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [placement, c] : counts) {
    out[placement] = {{"shown", c.shown}, {"completed", c.completed}, {"skipped", c.skipped}};
  }
  return out;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(Engine& engine, Mode mode, std::string fontName)
    : engine_(engine), mode_(mode), fontName_(std::move(fontName)) {
  // None is carried out purely as an empty fill, so the availability checks need no test for it. A
  // later SetFill replaces this.
  if (mode_ == Mode::None) fill_ = Fill{false, false, false};
}

// The engine's object owns the screens, so they can outlive the network. Clearing their back
// pointer turns Update and the button handlers into no-ops.
LocalAdNetwork::~LocalAdNetwork() {
  if (LocalAdScreens* screens = screens_.get()) screens->network_ = nullptr;
}

// Matches against ModeName, so each spelling exists once. The match is exact: "skip" gives
// Mode::Skip, "Skip" gives nullopt.
std::optional<LocalAdNetwork::Mode> LocalAdNetwork::ParseMode(std::string_view text) {
  for (Mode m : {Mode::Fill, Mode::None, Mode::Fail, Mode::Skip}) {
    if (text == ModeName(m)) return m;
  }
  return std::nullopt;
}

std::string_view LocalAdNetwork::ModeName(Mode mode) {
  switch (mode) {
    case Mode::Fill:
      return "fill";
    case Mode::None:
      return "none";
    case Mode::Fail:
      return "fail";
    case Mode::Skip:
      return "skip";
  }
  return "fill";
}

void LocalAdNetwork::Initialize() {
  log::Info("[LocalAdNetwork] - [Initialize] - mode {}", ModeName(mode_));
}

// Builds the screens on first use and again if the weak reference no longer resolves. Paths that
// only hide something read screens_ directly, so they never build screens just to hide them.
LocalAdScreens* LocalAdNetwork::Screens() {
  if (LocalAdScreens* screens = screens_.get()) return screens;
  std::shared_ptr<Font> font = overlay::LoadFont(engine_, fontName_, "LocalAdNetwork");
  GameObject& root = engine_.CreateObject("LocalAdNetwork");
  engine_.DontDestroyOnLoad(root);
  auto& screens = root.AddComponent<LocalAdScreens>();
  screens.Build(*this, font);
  screens_ = &screens;
  return &screens;
}

double LocalAdNetwork::SecondsShown() const {
  // The subtraction is done in clock units and only the difference becomes a double, so a large
  // clock value costs no precision.
  return static_cast<double>(engine_.clock().realNanos() - shownAt_) / GameClock::kSecond;
}

void LocalAdNetwork::Deliver(std::function<void()> callback) {
  // An empty callback is dropped here, because invoking an empty std::function throws.
  if (callback) engine_.Post(std::move(callback));
}

void LocalAdNetwork::ShowBanner(BannerPosition /*position*/, BannerType /*type*/) {
  if (mode_ == Mode::Fail) {
    log::Info("[LocalAdNetwork] - [ShowBanner] - the banner failed to load");
    return;
  }
  if (!fill_.banner) {
    log::Debug("[LocalAdNetwork] - [ShowBanner] - no banner to show");
    return;
  }
  // A repeated call while the banner is up stops here, so bannersShown_ counts appearances, not
  // calls.
  if (bannerOnScreen_) return;
  bannerOnScreen_ = true;
  ++bannersShown_;
  if (LocalAdScreens* screens = Screens()) screens->SetBanner(true);
}

void LocalAdNetwork::HideBanner() {
  if (!bannerOnScreen_) return;
  bannerOnScreen_ = false;
  if (LocalAdScreens* screens = screens_.get()) screens->SetBanner(false);
}

// showing_ is shared by both full-screen kinds, so a running video makes interstitials unavailable
// too, and the reverse.
bool LocalAdNetwork::IsInterstitialAvailable() const {
  return fill_.interstitial && showing_ == Showing::Nothing;
}

bool LocalAdNetwork::IsRewardedVideoAvailable() const {
  return fill_.video && showing_ == Showing::Nothing;
}

void LocalAdNetwork::ShowInterstitial(std::string_view placement, std::function<void()> onClosed) {
  // Requests are counted before the availability check. A call made while another ad is up
  // therefore adds one shown and one skipped, and returns without touching the running ad's state
  // or callback.
  Count(interstitials_, placement, &Counts::shown);
  if (!IsInterstitialAvailable() || mode_ == Mode::Fail) {
    log::Info("[LocalAdNetwork] - [ShowInterstitial] - '{}': the interstitial failed to play",
              placement);
    Count(interstitials_, placement, &Counts::skipped);
    Deliver(std::move(onClosed));
    return;
  }
  // The state must be set before the screens are called: their ShowInterstitial ends in Refresh,
  // which reads showing_ and the start time.
  showing_ = Showing::Interstitial;
  placement_ = placement;
  shownAt_ = engine_.clock().realNanos();
  onInterstitialClosed_ = std::move(onClosed);
  if (LocalAdScreens* screens = Screens()) screens->ShowInterstitial();
}

void LocalAdNetwork::ShowRewardedVideo(std::string_view placement,
                                       std::function<void(bool)> onFinished) {
  Count(rewarded_, placement, &Counts::shown);
  if (!IsRewardedVideoAvailable() || mode_ == Mode::Fail) {
    log::Info("[LocalAdNetwork] - [ShowRewardedVideo] - '{}': the video failed to play", placement);
    Count(rewarded_, placement, &Counts::skipped);
    // The emptiness test has to come before wrapping, since the lambda itself is never empty and
    // Deliver's own test would let it through.
    if (onFinished) Deliver([done = std::move(onFinished)] { done(false); });
    return;
  }
  showing_ = Showing::Video;
  placement_ = placement;
  shownAt_ = engine_.clock().realNanos();
  onVideoFinished_ = std::move(onFinished);
  if (LocalAdScreens* screens = Screens()) screens->ShowVideo();
}

// Ends a video on time; an interstitial waits for its button instead. The skip test comes first,
// so in Skip mode even a long frame that jumps from 1 s to 6 s counts as skipped.
void LocalAdNetwork::Tick() {
  if (showing_ != Showing::Video) return;
  const double seconds = SecondsShown();
  if (mode_ == Mode::Skip && seconds >= kSkipAfterSeconds) {
    log::Info("[LocalAdNetwork] - '{}': the viewer closed the video early", placement_);
    EndVideo(false);
  } else if (seconds >= kVideoSeconds) {
    EndVideo(true);
  }
}

// The showing_ test ignores a press that arrives after the video has ended, so one video is not
// counted or reported twice.
void LocalAdNetwork::SkipPressed() {
  if (showing_ == Showing::Video) EndVideo(false);
}

void LocalAdNetwork::ClosePressed() {
  if (showing_ == Showing::Interstitial) EndInterstitial(true);
}

void LocalAdNetwork::EndVideo(bool watched) {
  Count(rewarded_, placement_, watched ? &Counts::completed : &Counts::skipped);
  // Cleared before the callback is posted, so a callback that asks for another ad finds the
  // network free.
  showing_ = Showing::Nothing;
  if (LocalAdScreens* screens = screens_.get()) screens->HideOverlay();
  // exchange empties the member as it takes the callback, so each callback is delivered once and
  // the next ad starts with a clean slot.
  if (auto done = std::exchange(onVideoFinished_, nullptr)) {
    Deliver([done = std::move(done), watched] { done(watched); });
  }
}

void LocalAdNetwork::EndInterstitial(bool closedByViewer) {
  Count(interstitials_, placement_, closedByViewer ? &Counts::completed : &Counts::skipped);
  showing_ = Showing::Nothing;
  if (LocalAdScreens* screens = screens_.get()) screens->HideOverlay();
  Deliver(std::exchange(onInterstitialClosed_, nullptr));
}

nlohmann::json LocalAdNetwork::ReportSection() const {
  return {{"mode", std::string(ModeName(mode_))},
          {"rewarded", CountsJson(rewarded_)},
          {"interstitial", CountsJson(interstitials_)},
          {"banner", {{"shown", bannersShown_}, {"onScreen", bannerOnScreen_}}}};
}

// Creates both canvases below this component's object and leaves them inactive. It must run before
// the show and hide methods, which use the stored pointers without a null test.
void LocalAdScreens::Build(LocalAdNetwork& network, std::shared_ptr<Font> font) {
  network_ = &network;
  Engine& e = engine();

  GameObject& overlay = e.CreateObject("AdOverlay", &transform());
  overlay.AddComponent<ui::Canvas>().SetSortingOrder(LocalAdNetwork::kOverlayOrder);
  // The shade takes every tap, so nothing of the game below reacts while an ad is up.
  GameObject& shade = e.CreateObject("Shade", &overlay.transform());
  Place(shade, {0.0f, 0.0f}, {1.0f, 1.0f});
  AddImage(shade, kShade, true);

  GameObject& titleBox = e.CreateObject("TitleBox", &overlay.transform());
  Place(titleBox, {0.05f, 0.8f}, {0.95f, 0.9f});
  title_ = &AddText(e, titleBox.transform(), "Title", "", 72, Color::White(), font);

  GameObject& art = e.CreateObject("AdArt", &overlay.transform());
  Place(art, {0.1f, 0.38f}, {0.9f, 0.72f});
  AddImage(art, kAdArt, false);
  ui::Text& body =
      AddText(e, art.transform(), "Body", "Your ad could be here.\n\nClose it to go on.", 52,
              Color::White(), font);
  // The negative delta makes the text box 100 units narrower and 80 units shorter than the area
  // its anchors span, which leaves a margin inside the art.
  body.GetComponent<ui::RectTransform>()->SetSizeDelta({-100.0f, -80.0f});
  adArt_ = &art;

  // This box overlaps the art's area (0.42 to 0.7 against 0.38 to 0.72 in height); the show
  // methods switch on only one of the two.
  GameObject& countdownBox = e.CreateObject("CountdownBox", &overlay.transform());
  Place(countdownBox, {0.2f, 0.42f}, {0.8f, 0.7f});
  countdown_ = &AddText(e, countdownBox.transform(), "Countdown", "", 320, Color::White(), font);
  countdownBox_ = &countdownBox;

  GameObject& noteBox = e.CreateObject("NoteBox", &overlay.transform());
  Place(noteBox, {0.08f, 0.3f}, {0.92f, 0.38f});
  note_ = &AddText(e, noteBox.transform(), "Note", "", 44, Color{0.8f, 0.8f, 0.82f, 1.0f}, font);

  // The handler reads network_ at the moment of the press, not when the button is made, so a
  // network destroyed since then is noticed.
  skip_ = &AddButton(e, overlay.transform(), "BtnAdSkip", "Skip", font, [this] {
    if (network_) network_->SkipPressed();
  });
  Place(*skip_, {0.5f, 0.16f}, {0.5f, 0.16f}, {420.0f, 140.0f});
  close_ = &AddButton(e, overlay.transform(), "BtnAdClose", "Close", font, [this] {
    if (network_) network_->ClosePressed();
  });
  // Anchored to the top right corner. With a centred pivot the offset leaves 40 units on both
  // sides: 190 - 300/2 and 100 - 120/2.
  Place(*close_, {1.0f, 1.0f}, {1.0f, 1.0f}, {300.0f, 120.0f}, {-190.0f, -100.0f});
  overlay.SetActive(false);
  overlay_ = &overlay;

  GameObject& banner = e.CreateObject("AdBanner", &transform());
  // The banner's order is below the overlay's (29000 against 32000), so a full-screen ad covers
  // it.
  banner.AddComponent<ui::Canvas>().SetSortingOrder(LocalAdNetwork::kBannerOrder);
  // A strip along the bottom that lets taps through to the game under it.
  GameObject& strip = e.CreateObject("Strip", &banner.transform());
  auto& stripRect = Place(strip, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, LocalAdNetwork::kBannerHeight});
  // Both anchors lie on the bottom edge, so the height comes from kBannerHeight alone; the bottom
  // pivot makes the strip grow upwards from that edge.
  stripRect.SetPivot({0.5f, 0.0f});
  AddImage(strip, kBannerStrip, false);
  GameObject& badge = e.CreateObject("Badge", &strip.transform());
  Place(badge, {0.0f, 0.5f}, {0.0f, 0.5f}, {110.0f, 90.0f}, {90.0f, 0.0f});
  AddImage(badge, kBannerBadge, false);
  AddText(e, badge.transform(), "Label", "Ad", 48, kDarkText, font);
  GameObject& line = e.CreateObject("Line", &strip.transform());
  Place(line, {0.18f, 0.0f}, {0.98f, 1.0f});
  AddText(e, line.transform(), "Label", "A banner of the local ad network", 40, kDarkText, font);
  banner.SetActive(false);
  banner_ = &banner;
}

// Sets every part that differs between the two ad kinds, because they share one overlay and the
// last ad left its own setup. The closing Refresh replaces the old countdown before it can be
// seen.
void LocalAdScreens::ShowVideo() {
  title_->SetText("Rewarded video");
  note_->SetText("Watch to the end for your reward");
  countdownBox_->SetActive(true);
  adArt_->SetActive(false);
  skip_->SetActive(true);
  close_->SetActive(false);
  overlay_->SetActive(true);
  Refresh();
}

void LocalAdScreens::ShowInterstitial() {
  title_->SetText("Advertisement");
  note_->SetText("");
  countdownBox_->SetActive(false);
  adArt_->SetActive(true);
  skip_->SetActive(false);
  close_->SetActive(false);
  overlay_->SetActive(true);
  Refresh();
}

void LocalAdScreens::HideOverlay() {
  overlay_->SetActive(false);
}

void LocalAdScreens::SetBanner(bool shown) {
  banner_->SetActive(shown);
}

void LocalAdScreens::Refresh() {
  if (!network_) return;
  const double seconds = network_->SecondsShown();
  if (network_->showing_ == LocalAdNetwork::Showing::Video) {
    const double left = LocalAdNetwork::kVideoSeconds - seconds;
    // Rounding up shows 5 at the start, 5 with 4.2 s left and 1 with 0.3 s left. The floor of 1
    // covers a clock that has just passed the end.
    countdown_->SetText(std::to_string(std::max(1, static_cast<int>(std::ceil(left)))));
  } else if (network_->showing_ == LocalAdNetwork::Showing::Interstitial) {
    close_->SetActive(seconds >= LocalAdNetwork::kCloseAfterSeconds);
  }
}

void LocalAdScreens::Update() {
  if (!network_ || network_->showing_ == LocalAdNetwork::Showing::Nothing) return;
  // Tick goes first because it may end the ad; Refresh then finds Nothing showing and leaves the
  // hidden overlay alone.
  network_->Tick();
  Refresh();
}

void LocalAdScreens::OnDestroy() {
  network_ = nullptr;
}

}  // namespace engine
