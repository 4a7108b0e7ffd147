#pragma once

namespace engine {

class AssetDatabase;

/// Registers the asset factories that need SDL: sprites from PNG/JPEG bytes (decoded on the
/// CPU, so sizes are known without a window) and fonts from TrueType bytes.
///
/// A sprite's metadata may come from a text asset "<name>.meta":
/// {"pivot": [0.5, 0.5], "ppu": 100, "border": [left, bottom, right, top]} (each optional).
/// A picture that cannot be decoded, or a malformed .meta, is logged and loads as null.
void RegisterSdlAssetFactories(AssetDatabase& assets);

}  // namespace engine
