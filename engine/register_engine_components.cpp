/*
 * Hands the engine's component types to the given registry, one Register call per type, grouped by
 * area. The function keeps no state of its own, and its only effect is on that registry. Each type
 * is passed as a template argument, so adding a component takes both its header in the includes
 * and a line in the matching group.
 */
#include "engine/register_engine_components.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/BezierPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& r) {
  // Paths the tracks are laid on.
  r.Register<BezierPath>();

  // Animation of any object's fields.
  r.Register<Animator>();

  // Sound.
  r.Register<AudioSource>();

  // Drawing in the world: the camera and the renderers.
  r.Register<Camera>();
  r.Register<MeshRenderer>();
  r.Register<ParticleSystem>();
  r.Register<SkeletonAnimation>();
  r.Register<SpriteRenderer>();
  r.Register<TextMesh>();
  r.Register<TrailRenderer>();

  // Screen-space interface.
  r.Register<ui::Button>();
  // Interface types live in the nested ui namespace and need the prefix, unlike the other groups.
  r.Register<ui::Canvas>();
  r.Register<ui::CanvasGroup>();
  r.Register<ui::Image>();
  r.Register<ui::RectMask>();
  r.Register<ui::RectTransform>();
  r.Register<ui::ScrollRect>();
  r.Register<ui::Text>();

  // 2D physics.
  r.Register<BoxCollider2D>();
  r.Register<CircleCollider2D>();
  // Collider2D, the base of this type, is not registered itself.
  r.Register<PolygonCollider2D>();
  r.Register<Rigidbody2D>();
}

}  // namespace engine
