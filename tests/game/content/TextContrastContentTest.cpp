// Every UI text drawn over a picture reads against it: the contrast between the text colour and
// the mean colour of the pictures under the text (WCAG relative luminance) is at least 4.5.
//
// The scenes are the sources as the packer resolves them, laid out on their canvas's reference
// resolution; the pictures are the rasterised art of the build, sampled through their 9-slice
// borders and tinted by the image colour, the images of the text's ancestors composited in
// drawing order. Only the band where the glyphs sit is sampled (one line of the font size, about
// as wide as the string), since a label spans its whole button, rim and shadow included. Texts
// whose pictures leave more than a tenth of the scene behind showing through are over the game's
// own picture, not a panel, and are not judged here; nor is a drop-shadow copy of a label
// ("Shadow").

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/FileBytes.h"
#include "tests/game/content/PackedGameContent.h"
#include "tools/contentlib/SceneExtends.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr float kMinContrast = 4.5f;

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas units, y up
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
};

float Channel(const std::string& hex, size_t at) {
  return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f;
}

// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] as content files write colours; white when absent.
Rgba ParseColor(const Json& c) {
  if (c.is_string()) {
    const std::string s = c.get<std::string>();
    Rgba out{Channel(s, 1), Channel(s, 3), Channel(s, 5), 1.0f};
    if (s.size() >= 9) out.a = Channel(s, 7);
    return out;
  }
  if (c.is_array()) {
    return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
            c.size() > 3 ? c.at(3).get<float>() : 1.0f};
  }
  return {};
}

float Linear(float c) {
  return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(const Rgba& c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(const Rgba& a, const Rgba& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Rgba Over(const Rgba& top, const Rgba& below) {
  return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
          top.b * top.a + below.b * (1 - top.a), top.a + below.a * (1 - top.a)};
}

const Json* Component(const Json& obj, const std::string& type) {
  if (!obj.contains("components")) return nullptr;
  for (const Json& c : obj.at("components"))
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

float At(const Json* c, const char* key, int i, float fallback) {
  if (c == nullptr || !c->contains(key)) return fallback;
  return c->at(key).at(i).get<float>();
}

// The element's rectangle inside its parent's, as RectTransform lays it out.
Rect Layout(const Json& obj, const Rect& parent) {
  const Json* t = Component(obj, "RectTransform");
  Rect r;
  const float size[2] = {parent.w(), parent.h()};
  const float origin[2] = {parent.x0, parent.y0};
  float lo[2], hi[2];
  for (int i = 0; i < 2; ++i) {
    const float amin = origin[i] + At(t, "anchorMin", i, 0.5f) * size[i];
    const float amax = origin[i] + At(t, "anchorMax", i, 0.5f) * size[i];
    const float pivot = At(t, "pivot", i, 0.5f);
    const float extent = amax - amin + At(t, "sizeDelta", i, 100.0f);
    const float at = amin + (amax - amin) * pivot + At(t, "anchoredPosition", i, 0.0f);
    lo[i] = at - extent * pivot;
    hi[i] = lo[i] + extent;
  }
  r.x0 = lo[0], r.y0 = lo[1], r.x1 = hi[0], r.y1 = hi[1];
  return r;
}

// A rasterised picture and its 9-slice border (left, bottom, right, top, picture pixels).
struct Picture {
  engine::Image image;
  float border[4] = {0, 0, 0, 0};
};

class Pictures {
 public:
  static fs::path File(const std::string& name) {
    return game_test::GameContent().parent_path() / "content-stage" / "resources" / (name + ".png");
  }

  const Picture* Get(const std::string& name) {
    auto found = cache_.find(name);
    if (found != cache_.end()) return found->second.get();
    auto& slot = cache_[name];
    const fs::path png = File(name);
    auto bytes = engine::ReadFileBytes(png);
    if (!bytes) {
      ADD_FAILURE() << png << " is missing (build the content target first)";
      return nullptr;
    }
    auto picture = std::make_unique<Picture>();
    std::string error;
    if (!engine::DecodeImage(*bytes, &picture->image, &error)) {
      ADD_FAILURE() << png << ": " << error;
      return nullptr;
    }
    std::ifstream meta(fs::path(GAME_CONTENT_SOURCE_DIR) / "resources" / (name + ".meta"));
    if (meta) {
      const Json m = Json::parse(meta);
      if (m.contains("border"))
        for (int i = 0; i < 4; ++i) picture->border[i] = m.at("border").at(i).get<float>();
    }
    slot = std::move(picture);
    return slot.get();
  }

 private:
  std::map<std::string, std::unique_ptr<Picture>> cache_;
};

// A picture coordinate for a position `d` along an image side of length `length`: the borders
// (shrunk together when they do not fit) keep their size, the middle stretches.
float Slice(float d, float length, float lo, float hi, float pixels) {
  const float fit = lo + hi > length && lo + hi > 0 ? length / (lo + hi) : 1.0f;
  const float a = lo * fit, b = hi * fit;
  if (d < a) return d / fit;
  if (d > length - b) return pixels - (length - d) / fit;
  const float middle = length - a - b;
  return middle > 0 ? lo + (d - a) / middle * (pixels - lo - hi) : lo;
}

// One image as drawn: its rectangle, colour and picture.
struct Layer {
  Rect rect;
  Rgba color;
  const Picture* picture = nullptr;
  bool sliced = false;
  bool preserveAspect = false;
  // Pictures the image's own components put in its place while the game runs (a level
  // button's played, locked and current faces).
  std::vector<std::pair<std::string, const Picture*>> alternates;

  Rgba Sample(float x, float y) const {
    Rect r = rect;
    if (picture != nullptr && preserveAspect && !sliced) {
      // Fitted inside the rectangle about its centre (the images that use it are centred).
      const float aspect = static_cast<float>(picture->image.width) / picture->image.height;
      const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
      const float w = std::min(r.w(), r.h() * aspect), h = w / aspect;
      r = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
    }
    if (x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1) return {0, 0, 0, 0};
    if (picture == nullptr) return color;
    const auto& img = picture->image;
    const float* bd = picture->border;
    float u, v;  // picture pixels, v up
    if (sliced) {
      u = Slice(x - r.x0, r.w(), bd[0], bd[2], static_cast<float>(img.width));
      v = Slice(y - r.y0, r.h(), bd[1], bd[3], static_cast<float>(img.height));
    } else {
      u = (x - r.x0) / r.w() * img.width;
      v = (y - r.y0) / r.h() * img.height;
    }
    const int px = std::clamp(static_cast<int>(u), 0, img.width - 1);
    const int py = std::clamp(img.height - 1 - static_cast<int>(v), 0, img.height - 1);
    const std::uint32_t p = img.PixelAt(px, py);
    return {((p >> 24) & 0xff) / 255.0f * color.r, ((p >> 16) & 0xff) / 255.0f * color.g,
            ((p >> 8) & 0xff) / 255.0f * color.b, (p & 0xff) / 255.0f * color.a};
  }
};

struct Finding {
  std::string where;
  std::string text;
  Rgba color;
  Rgba behind;
  float coverage = 0;  // how much of the sample the pictures cover (1: opaque)
  float contrast = 0;
};

// The band of the text's rectangle where its glyphs are drawn.
Rect GlyphBand(const Rect& r, const Json& text) {
  const float size = text.value("fontSize", 40.0f);
  const int alignment = text.value("alignment", 0);
  const std::string s = text.value("text", "");
  const float h = std::min(r.h(), size);
  // A DejaVu Sans letter is about 0.6 em wide; a text filled in by the game spans its box.
  const float w = s.empty() ? r.w() : std::min(r.w(), 0.6f * size * static_cast<float>(s.size()));
  Rect band = r;
  switch (alignment % 3) {
    case 0:
      band.x1 = r.x0 + w;
      break;
    case 1:
      band.x0 = (r.x0 + r.x1 - w) / 2, band.x1 = band.x0 + w;
      break;
    default:
      band.x0 = r.x1 - w;
      break;
  }
  switch (alignment / 3) {
    case 0:
      band.y0 = r.y1 - h;
      break;
    case 1:
      band.y0 = (r.y0 + r.y1 - h) / 2, band.y1 = band.y0 + h;
      break;
    default:
      band.y1 = r.y0 + h;
      break;
  }
  return band;
}

class Walker {
 public:
  explicit Walker(std::string file) : file_(std::move(file)) {}

  void Walk(const Json& obj, const Rect& parent, std::vector<Layer> layers,
            const std::string& path) {
    const std::string here = path + "/" + obj.value("name", obj.value("id", "?"));
    const Rect rect = Component(obj, "Canvas") != nullptr
                          ? Rect{0, 0, At(Component(obj, "Canvas"), "referenceResolution", 0, 1080),
                                 At(Component(obj, "Canvas"), "referenceResolution", 1, 1920)}
                          : Layout(obj, parent);
    if (const Json* image = Component(obj, "Image")) {
      Layer layer;
      layer.rect = rect;
      layer.color = image->contains("color") ? ParseColor(image->at("color")) : Rgba{};
      if (image->contains("sprite") && image->at("sprite").is_string())
        layer.picture = pictures_.Get(image->at("sprite").get<std::string>());
      layer.sliced = image->value("imageType", 0) == 1;
      layer.preserveAspect = image->value("preserveAspect", false);
      for (const Json& c : obj.at("components")) {
        if (&c == image) continue;
        for (const auto& [key, value] : c.items()) {
          if (key == "type" || !value.is_string()) continue;
          const std::string name = value.get<std::string>();
          if (name.empty() || !fs::exists(Pictures::File(name))) continue;
          if (const Picture* alternate = pictures_.Get(name))
            if (alternate != layer.picture) layer.alternates.emplace_back(name, alternate);
        }
      }
      layers.push_back(layer);
    }
    const Json* text = Component(obj, "Text");
    if (text != nullptr && !layers.empty() && obj.value("name", "") != "Shadow") {
      Judge(*text, rect, layers, here);
      for (size_t i = 0; i < layers.size(); ++i) {
        for (const auto& [name, picture] : layers[i].alternates) {
          std::vector<Layer> shown = layers;
          shown[i].picture = picture;
          Judge(*text, rect, shown, here + " (on " + name + ")");
        }
      }
    }
    if (obj.contains("children"))
      for (const Json& child : obj.at("children")) Walk(child, rect, layers, here);
  }

  std::vector<Finding> findings;

 private:
  void Judge(const Json& text, const Rect& rect, const std::vector<Layer>& layers,
             const std::string& where) {
    const Rect band = GlyphBand(rect, text);
    constexpr int kSteps = 24;
    Rgba sum{0, 0, 0, 0};
    for (int j = 0; j < kSteps; ++j) {
      for (int i = 0; i < kSteps; ++i) {
        const float x = band.x0 + (i + 0.5f) / kSteps * band.w();
        const float y = band.y0 + (j + 0.5f) / kSteps * band.h();
        Rgba c{0, 0, 0, 0};
        for (const Layer& layer : layers) c = Over(layer.Sample(x, y), c);
        // Premultiplied, so the mean weighs each sample by how much picture it holds.
        sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += c.a;
      }
    }
    Finding f;
    f.where = file_ + ":" + where;
    f.text = text.value("text", "");
    f.coverage = sum.a / (kSteps * kSteps);
    f.behind = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1} : Rgba{0, 0, 0, 0};
    f.color = text.contains("color") ? ParseColor(text.at("color")) : Rgba{};
    f.contrast = Contrast(Over(f.color, f.behind), f.behind);
    findings.push_back(f);
  }

  std::string file_;
  Pictures pictures_;
};

std::string Hex(const Rgba& c) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return out;
}

std::vector<Finding> FindTexts() {
  const fs::path content(GAME_CONTENT_SOURCE_DIR);
  std::vector<Finding> all;
  auto walkDocument = [&](const std::string& label, const Json& doc) {
    Walker walker(label);
    const Rect screen{0, 0, 1080, 1920};
    for (const Json& obj : doc.at("objects")) walker.Walk(obj, screen, {}, "");
    all.insert(all.end(), walker.findings.begin(), walker.findings.end());
  };
  for (const auto& entry : fs::recursive_directory_iterator(content / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::string error;
    const auto bytes = CORE::SceneExtends::Resolve(content / "scenes", entry.path(), error);
    EXPECT_TRUE(bytes.has_value()) << error;
    if (!bytes) continue;
    walkDocument(entry.path().filename().string(), Json::parse(bytes->begin(), bytes->end()));
  }
  for (const auto& entry : fs::directory_iterator(content / "templates")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    walkDocument(entry.path().filename().string(), Json::parse(in));
  }
  return all;
}

TEST(TextContrastContentTest, EveryTextOnAPanelReadsAgainstIt) {
  const std::vector<Finding> texts = FindTexts();
  int judged = 0;
  for (const Finding& f : texts) {
    if (f.coverage < 0.9f) continue;
    ++judged;
    EXPECT_GE(f.contrast, kMinContrast)
        << f.where << " \"" << f.text << "\": " << Hex(f.color) << " on " << Hex(f.behind);
  }
  // The popups, the shop and the buttons on them: far more than a handful.
  EXPECT_GE(judged, 60);
}

// The texts that were once white on cream, by where they sit: each must be found and judged,
// so a renamed object or a panel that stops being found cannot let the check above pass idly.
TEST(TextContrastContentTest, TheTextsOnTheCreamPanelsAreJudged) {
  const std::vector<std::string> wanted = {
      "SceneGame.json:/Canvas/PopupPause/PanelUnfinished/Box/Message",
      "SceneGame.json:/Canvas/PopupPause/PanelPause/Box/BtnPauseRestart/Label",
      "SceneGame.json:/Canvas/PopupResult/PopupLose/Charge/Heart",
      "SceneGame.json:/Canvas/PopupResult/PopupLose/Charge/Gold",
      "SceneGame.json:/Canvas/PopupTutorial/PanelTutorial/Box/Info",
      "MenuScene.json:/Canvas/Economy/PanelShop/Body/Gold",
      "MenuScene.json:/Canvas/Economy/PanelShop/Body/Lives",
      "MenuScene.json:/Canvas/Economy/PanelShop/PopupBuyGold/Body/Ok/Label",
  };
  const std::vector<Finding> texts = FindTexts();
  for (const std::string& where : wanted) {
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&](const Finding& f) { return f.where == where; });
    ASSERT_NE(found, texts.end()) << where;
    EXPECT_GE(found->coverage, 0.9f) << where;
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
