/*
 * Loads UI objects from JSON templates and checks that the fields reach the components. The first
 * template is a whole popup, instantiated through the engine and then read back through getters,
 * so a wrong field name, enum number or object reference shows up as a wrong value. Some checks
 * also look at what the fields cause together, such as the screen rectangle, the button's
 * interactable state and the scroll position. A second, small template covers values outside their
 * range.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

class UiFields : public UiFixture {};

// A popup as a content file writes it: every UI type by its registered name, with fields
// and references between objects of the file.
TEST_F(UiFields, PopupLoadsFromATemplate) {
  // Objects carry two kinds of name. The "id" values are what reference fields such as
  // targetGraphic and content point to, while the "name" values form the paths used with Find
  // below. Enum fields are written as plain numbers, so renumbering an enum would change what
  // existing content means.
  const Template popup("Popup", nlohmann::json::parse(R"({
    "objects": [{
      "id": "root", "name": "Popup",
      "components": [
        {"type": "Canvas", "sortingOrder": 30, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": true}
      ],
      "children": [
        {"id": "ok", "name": "Ok",
         "components": [
           {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
            "anchoredPosition": [0, 100], "sizeDelta": [300, 120]},
           {"type": "Image", "color": "#FF8000", "imageType": 3, "fillMethod": 0, "fillOrigin": 1,
            "fillAmount": 0.25, "fillClockwise": false, "preserveAspect": true, "raycastTarget": true},
           {"type": "Button", "targetGraphic": "ok", "pressedColor": [0.5, 0.5, 0.5, 1]}
         ],
         "children": [
           {"name": "Label", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "Text", "text": "OK", "fontSize": 50, "alignment": 4, "wrap": false, "raycastTarget": false}
           ]}
         ]},
        {"id": "list", "name": "List",
         "components": [
           {"type": "RectTransform", "sizeDelta": [600, 800]},
           {"type": "ScrollRect", "content": "content", "movementType": 2, "inertia": false,
            "decelerationRate": 0.2, "elasticity": 0.3}
         ],
         "children": [
           {"id": "content", "name": "Content", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 2000]}
           ]}
         ]}
      ]
    }]
  })"));
  GameObject* root = engine.Instantiate(popup);
  // Fatal on failure, because the checks below dereference the root.
  ASSERT_NE(root, nullptr);

  auto* c = root->GetComponent<ui::Canvas>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->sortingOrder(), 30);
  EXPECT_EQ(c->matchWidthOrHeight(), 0.5f);
  auto* group = root->GetComponent<ui::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha(), 0.5f);
  EXPECT_FALSE(group->interactable());

  GameObject* ok = engine.Find("Popup/Ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->GetComponent<ui::Button>()->IsInteractable()) << "the loaded group holds it";
  auto* rt = ok->GetComponent<ui::RectTransform>();
  EXPECT_EQ(rt->pivot(), (Vec2{0.5f, 0.0f}));
  EXPECT_EQ(rt->sizeDelta(), (Vec2{300, 120}));
  // On the reference screen: bottom-centre, 100 up.
  EXPECT_NEAR(rt->screenRect().min.x, 390.0f, 1e-3f);
  // The anchor is at x 540 and the pivot takes off half of the 300 width, so the left edge is 390.
  // With pivot y at 0, the bottom edge sits right at the anchored 100.
  EXPECT_NEAR(rt->screenRect().min.y, 100.0f, 1e-3f);
  auto* img = ok->GetComponent<ui::Image>();
  // The file's imageType 3 must keep meaning Filled, just as fillMethod 0 must stay Horizontal.
  EXPECT_EQ(img->type(), ui::Image::Type::Filled);
  EXPECT_EQ(img->fillMethod(), ui::Image::FillMethod::Horizontal);
  EXPECT_EQ(img->fillOrigin(), 1);
  EXPECT_EQ(img->fillAmount(), 0.25f);
  EXPECT_FALSE(img->fillClockwise());
  EXPECT_TRUE(img->preserveAspect());
  // The hex pairs FF, 80 and 00 are 255, 128 and 0. No alpha is written, and the result must equal
  // a colour made from three bytes.
  EXPECT_EQ(img->color(), Color::Bytes(255, 128, 0));
  auto* button = ok->GetComponent<ui::Button>();
  // The file names an object, but the field holds a component: the id "ok" resolves to the Image
  // on that object, here the button's own.
  EXPECT_EQ(button->targetGraphic(), img);
  EXPECT_FALSE(button->IsInteractable());  // the group says no
  auto* text = engine.Find("Popup/Ok/Label")->GetComponent<ui::Text>();
  EXPECT_EQ(text->text(), "OK");
  EXPECT_EQ(text->fontSize(), 50);
  EXPECT_EQ(text->alignment(), ui::Text::Alignment::MiddleCenter);
  EXPECT_FALSE(text->wrap());
  EXPECT_FALSE(text->raycastTarget());

  auto* scroll = engine.Find("Popup/List")->GetComponent<ui::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  // The content object appears in the file after the ScrollRect that refers to it, so references
  // must also resolve to objects further down. The id yields that object's RectTransform.
  EXPECT_EQ(scroll->content(),
            engine.Find("Popup/List/Content")->GetComponent<ui::RectTransform>());
  EXPECT_EQ(scroll->movementType(), ui::ScrollRect::MovementType::Clamped);
  EXPECT_FALSE(scroll->inertia());
  // An exact comparison works because 0.2 from the file, stored as a float, is the same value as
  // the literal.
  EXPECT_EQ(scroll->decelerationRate(), 0.2f);
  // The template lists no RectMask on List, so it has to come with the ScrollRect.
  EXPECT_NE(scroll->gameObject().GetComponent<ui::RectMask>(), nullptr);
  // Content 2000 high hangs from the top of an 800 high view, leaving 1200 below. Position 1 means
  // scrolled to the top, the state right after loading.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);

  // Out-of-range values from a file are brought into range.
  const Template bad("Bad", nlohmann::json::parse(R"({"objects": [{"name": "B", "components": [
      {"type": "CanvasGroup", "alpha": 4}, {"type": "Canvas", "matchWidthOrHeight": -1},
      {"type": "Image", "fillAmount": 9}]}]})"));
  GameObject* b = engine.Instantiate(bad);
  ASSERT_NE(b, nullptr);
  // Each value moves to the nearer end of 0..1 and the object still loads: alpha 4 becomes 1,
  // matchWidthOrHeight -1 becomes 0 and fillAmount 9 becomes 1.
  EXPECT_EQ(b->GetComponent<ui::CanvasGroup>()->alpha(), 1.0f);
  EXPECT_EQ(b->GetComponent<ui::Canvas>()->matchWidthOrHeight(), 0.0f);
  EXPECT_EQ(b->GetComponent<ui::Image>()->fillAmount(), 1.0f);
}

}  // namespace
}  // namespace engine::test
