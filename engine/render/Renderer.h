#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace engine {

/// Base of components drawn in the world. The render system collects the enabled renderers
/// of active objects each frame, culls them by worldBounds against each camera's view, and
/// draws them by sorting layer, then sortingOrder, then creation order.
///
/// Visibility: each frame a renderer is visible when its bounds meet the view of any active
/// camera; on a change every component of its object gets OnBecameVisible/OnBecameInvisible.
/// A renderer starts unseen, and one that is disabled or on an inactive object gets no
/// calls and counts as unseen again.
class Renderer : public Component {
 public:
  Renderer() : Component(Kind::Renderer) {}

  /// Binds "sortingLayerName", "sortingOrder" and "material"; subclasses call it from theirs.
  void Bind(Fields& fields) override;

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name);
  /// Rank of the sorting layer (SortingLayers::ValueOf), cached.
  int sortingLayerValue() const;
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  Material& material() { return material_; }
  const Material& material() const { return material_; }
  void SetMaterial(Material material) { material_ = std::move(material); }

  /// Whether the last visibility pass saw it.
  bool isVisible() const { return visible_; }

  /// World-space box around what Draw would cover.
  virtual Bounds worldBounds() const = 0;
  /// Draws into the context's device.
  virtual void Draw(DrawContext& ctx) = 0;

 protected:
  /// `local` taken to world space by the object's matrix (TransformBounds), kept until the
  /// transform or `local` changes: most renderers stand still, and the visibility pass asks
  /// every one of them every frame.
  Bounds WorldBoundsOf(const Bounds& local) const;
  /// Draws device-space geometry through the material's effect.
  void Submit(DrawContext& ctx, TextureId texture, std::span<DrawVertex> vertices,
              std::span<const int> indices, BlendMode blend = BlendMode::Alpha) const;

 private:
  friend class RenderSystem;

  std::string sortingLayerName_{"Default"};
  int sortingOrder_ = 0;
  Material material_;
  mutable int layerValue_ = 0;
  mutable std::uint32_t layerVersion_ = ~0u;
  mutable Bounds keptLocalBounds_;
  mutable Bounds keptWorldBounds_;
  mutable std::uint32_t keptBoundsVersion_ = 0;
  mutable bool boundsKept_ = false;
  bool visible_ = false;
};

}  // namespace engine
