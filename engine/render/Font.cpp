/*
 * Takes over the font's bytes by move and numbers fonts from an atomic counter starting at 1.
 */
#include "engine/render/Font.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextFontId{1};
}  // namespace

Font::Font(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)), id_(nextFontId++) {}

}  // namespace engine
