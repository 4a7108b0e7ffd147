/*
 * Fills the registry it is given with the engine's component classes, pairing each C++ type with a
 * text name. The names are separate literals, so renaming a class leaves its registered name
 * unchanged until the literal is edited too.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/BezierPath.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Works only on the registry passed in and keeps no state of its own.
void RegisterEngineComponents(ComponentRegistry& r) {
  r.Register<BezierPath>("BezierPath");
  r.Register<Animator>("Animator");
  r.Register<AudioSource>("AudioSource");
  r.Register<Camera>("Camera");
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<TextMesh>("TextMesh");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<TrailRenderer>("TrailRenderer");
  r.Register<ParticleSystem>("ParticleSystem");
  r.Register<SkeletonAnimation>("SkeletonAnimation");
  // The ui types are entered without their namespace, so they share one set of names with the
  // others: ui::Text is "Text", next to "TextMesh" above. A new entry needs a name not yet used in
  // this list.
  r.Register<ui::Canvas>("Canvas");
  r.Register<ui::RectTransform>("RectTransform");
  r.Register<ui::Image>("Image");
  r.Register<ui::Text>("Text");
  r.Register<ui::Button>("Button");
  r.Register<ui::ScrollRect>("ScrollRect");
  r.Register<ui::CanvasGroup>("CanvasGroup");
  r.Register<ui::RectMask>("RectMask");
  r.Register<Rigidbody2D>("Rigidbody2D");
  r.Register<CircleCollider2D>("CircleCollider2D");
  r.Register<BoxCollider2D>("BoxCollider2D");
  r.Register<PolygonCollider2D>("PolygonCollider2D");
}

}  // namespace engine
