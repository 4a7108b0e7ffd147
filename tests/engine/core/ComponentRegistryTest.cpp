#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"

struct GlobalProbe : engine::Component {};
namespace outer::inner {
struct NestedProbe : engine::Component {};
}  // namespace outer::inner

namespace {

// Scenes name components by their unqualified class name; the registry reads it off the type.
static_assert(engine::ClassName<engine::ui::Canvas>() == "Canvas");
static_assert(engine::ClassName<GlobalProbe>() == "GlobalProbe");
static_assert(engine::ClassName<outer::inner::NestedProbe>() == "NestedProbe");

TEST(ComponentRegistryTest, RegistersATypeUnderItsOwnClassName) {
  engine::ComponentRegistry registry;
  registry.Register<outer::inner::NestedProbe>();
  std::unique_ptr<engine::Component> made = registry.Create("NestedProbe");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(registry.NameOf(*made), "NestedProbe");
  EXPECT_FALSE(registry.Has("outer::inner::NestedProbe"));
}

}  // namespace
