#pragma once

namespace engine {

class AssetDatabase;

/// Registers the asset factories that need SDL: sprites from PNG/JPEG bytes (a PNG's size is
/// read from its header and its pixels decoded on the CPU when first drawn) and fonts from
/// TrueType bytes.
///
/// A sprite's metadata may come from a text asset "<name>.meta":
/// {"pivot": [0.5, 0.5], "ppu": 100, "border": [left, bottom, right, top]} (each optional).
/// Bytes that are no picture, or a malformed .meta, are logged and load as null; a PNG damaged
/// past its header loads, is logged when first drawn and draws nothing.
void RegisterSdlAssetFactories(AssetDatabase& assets);

}  // namespace engine
