/*
 * Keeps a renderer's layer rank and world box between reads and passes its geometry on to the
 * material's effect. Both kept values are filled lazily inside const getters, which compare a
 * stored version with the current one and recompute on a mismatch.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialEffects.h"
#include "engine/render/SortingLayers.h"

namespace engine {

void Renderer::Bind(Fields& fields) {
  fields("sortingLayerName", sortingLayerName_);
  fields("sortingOrder", sortingOrder_);
  fields("material", material_);
  // Loading may have replaced the layer name, so the rank worked out for the old one is marked
  // stale.
  if (fields.loading()) layerVersion_ = ~0u;
}

void Renderer::SetSortingLayerName(std::string name) {
  sortingLayerName_ = std::move(name);
  layerVersion_ = ~0u;
}

int Renderer::sortingLayerValue() const {
  if (layerVersion_ != SortingLayers::version()) {
    layerValue_ = SortingLayers::ValueOf(sortingLayerName_);
    layerVersion_ = SortingLayers::version();
  }
  return layerValue_;
}

Bounds Renderer::WorldBoundsOf(const Bounds& local) const {
  const Transform& t = transform();
  // boundsKept_ covers the first call, when the initial version and box could match without
  // anything having been computed.
  if (!boundsKept_ || keptBoundsVersion_ != t.version() || !(keptLocalBounds_ == local)) {
    keptWorldBounds_ = TransformBounds(local, t.localToWorldMatrix());
    keptLocalBounds_ = local;
    keptBoundsVersion_ = t.version();
    boundsKept_ = true;
  }
  return keptWorldBounds_;
}

void Renderer::Submit(DrawContext& ctx, TextureId texture, std::span<DrawVertex> vertices,
                      std::span<const int> indices, BlendMode blend) const {
  if (vertices.empty() || indices.empty()) return;
  SpriteDrawContext sprite{ctx, *this, texture, blend, vertices, indices};
  MaterialEffects::Apply(material_, sprite);
}

}  // namespace engine
