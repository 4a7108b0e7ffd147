#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

// Counts the pointer events an object receives, optionally marking them handled.
class PointerLog final : public Component {
 public:
  void OnPointerDown(const PointerEvent& e) override { Note(e, downs); }
  void OnPointerUp(const PointerEvent& e) override { Note(e, ups); }
  void OnPointerClick(const PointerEvent& e) override { Note(e, clicks); }
  int downs = 0, ups = 0, clicks = 0;
  bool use = false;

 private:
  void Note(const PointerEvent& e, int& n) {
    ++n;
    if (use) e.Use();
  }
};

class UiButton : public UiFixture {
 protected:
  void SetUp() override {
    auto& rt = Box("Button", {540, 960}, {300, 120});
    image = &rt.gameObject().AddComponent<ui::Image>();
    button = &rt.gameObject().AddComponent<ui::Button>();
    button->SetPressedColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    button->onClick().AddListener([this] { ++clicks; });
  }

  ui::Image* image = nullptr;
  ui::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(UiButton, ClickNeedsPressAndReleaseOverTheButton) {
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);

  // Pressed, dragged off and released: no click, and the press is let go.
  Down({540, 960});
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(image->tint(), button->pressedColor());
  Move({100, 100});
  Up({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(image->tint(), button->normalColor());

  // Pressed elsewhere and released over it: no click either.
  Down({100, 100});
  Move({540, 960});
  Up({540, 960});
  EXPECT_EQ(clicks, 1);

  // Moving about without leaving the button still clicks (no scroll view to take it).
  Down({450, 940});
  Move({630, 990});
  Up({630, 990});
  EXPECT_EQ(clicks, 2);

  // Press and release within one frame.
  Push(InputEvent::Type::TouchDown, {540, 960});
  Push(InputEvent::Type::TouchUp, {540, 960});
  driver.Step();
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiButton, NotInteractableTakesThePointerButDoesNotReact) {
  GameObject& behind = engine.CreateObject("Behind", &canvasObject->transform());
  // A full-screen catcher under the button: must not see the taps the button swallows.
  auto& back = Rect("Back", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &behind);
  back.gameObject().AddComponent<ui::Image>();
  auto& backLog = back.gameObject().AddComponent<PointerLog>();
  button->transform().SetAsLastSibling();

  button->SetInteractable(false);
  EXPECT_EQ(image->tint(), button->disabledColor());
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(backLog.clicks, 0);

  button->SetInteractable(true);
  auto& group = canvasObject->AddComponent<ui::CanvasGroup>();
  group.SetInteractable(false);
  driver.Step();  // the tint follows the group on the next frame
  EXPECT_EQ(image->tint(), button->disabledColor());
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);

  group.SetInteractable(true);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->tint(), button->normalColor());

  group.SetInteractable(false);
  engine.Destroy(group);
  driver.Step();
  Tap({540, 960});
  EXPECT_EQ(clicks, 2) << "a group that is gone holds nothing back";
}

TEST_F(UiButton, EventsBubbleFromAChildGraphicToTheButton) {
  // An icon over the button catches the pointer; the click still belongs to the button.
  auto& icon = Box("Icon", {150, 60}, {80, 80}, &button->gameObject());
  icon.gameObject().AddComponent<ui::Image>();
  auto& iconLog = icon.gameObject().AddComponent<PointerLog>();
  auto& canvasLog = canvasObject->AddComponent<PointerLog>();

  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(iconLog.downs, 1);    // seen on the way up, not used
  EXPECT_EQ(iconLog.clicks, 0);   // up and click go to the button that took the press
  EXPECT_EQ(canvasLog.downs, 0);  // the button used them
  EXPECT_EQ(canvasLog.clicks, 0);

  // A child that uses the down takes the press: up and click start (and stop) there.
  iconLog.use = true;
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(iconLog.ups, 1);
  EXPECT_EQ(iconLog.clicks, 1);
}

TEST_F(UiButton, ListenersCanBeRemovedAndChangedDuringAClick) {
  int extra = 0;
  ui::UiEvent::ListenerId id = 0;
  id = button->onClick().AddListener([&] {
    ++extra;
    button->onClick().RemoveListener(id);                 // a one-shot listener
    button->onClick().AddListener([&] { extra += 10; });  // runs from the next click on
  });
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(extra, 1);
  Tap({540, 960});
  EXPECT_EQ(extra, 11);

  button->onClick().RemoveAllListeners();
  Tap({540, 960});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(extra, 11);
  EXPECT_EQ(button->onClick().AddListener(nullptr), 0);
  EXPECT_EQ(button->onClick().listenerCount(), 0u);
}

TEST_F(UiButton, DisablingWhilePressedLetsGo) {
  Down({540, 960});
  ASSERT_TRUE(button->pressed());
  button->gameObject().SetActive(false);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(image->tint(), Color::White());
  Up({540, 960});
  EXPECT_EQ(clicks, 0);
  button->gameObject().SetActive(true);
  EXPECT_EQ(image->tint(), button->normalColor());
}

}  // namespace
}  // namespace engine::test
