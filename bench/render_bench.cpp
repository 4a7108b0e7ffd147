// Frame cost of the renderer on a busy scene: 1,000 sprites, 2 textured roads and 50 world
// texts at 1080x1920. Offscreen with the software renderer always; in a real window too when
// DISPLAY is set (run under `xvfb-run -s "-screen 0 1080x1920x24"`). Each runs five
// repetitions and reports mean, median and spread of the real time per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A round marble-like picture: a shaded disc with soft edges.
std::shared_ptr<Image> Disc(int size, Color tint) {
  auto img = std::make_shared<Image>();
  img->width = img->height = size;
  img->rgba.resize(static_cast<std::size_t>(size) * size * 4);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const float d = std::sqrt(dx * dx + dy * dy) / r;
      const float shade = 1.0f - 0.5f * d;
      const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
      img->rgba[i] = static_cast<std::uint8_t>(255 * tint.r * shade);
      img->rgba[i + 1] = static_cast<std::uint8_t>(255 * tint.g * shade);
      img->rgba[i + 2] = static_cast<std::uint8_t>(255 * tint.b * shade);
      img->rgba[i + 3] = static_cast<std::uint8_t>(255 * std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f));
    }
  }
  return img;
}

std::shared_ptr<Image> Stripes(int size) {
  auto img = std::make_shared<Image>();
  img->width = img->height = size;
  img->rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
      const bool dark = (y / 8) % 2 == 0;
      img->rgba[i] = dark ? 90 : 140;
      img->rgba[i + 1] = dark ? 70 : 110;
      img->rgba[i + 2] = 60;
      img->rgba[i + 3] = 255;
    }
  }
  return img;
}

/// The benchmark scene in its own engine, with a render system that is driven by hand.
struct Scene {
  Engine engine{Engine::Options{42, "", ""}};
  RenderSystem system{engine, nullptr};
  bool hasFont = false;

  Scene() {
    Screen::SetSize(kWidth, kHeight);
    SortingLayers::SetLayers({"Track", "Default", "Marbles", "Labels"});
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().SetOrthographicSize(9.6f);

    // Two winding roads across the screen.
    auto road = Sprite::FromImage(Stripes(64), {}, {0.5f, 0.5f}, 64.0f);
    for (int k = 0; k < 2; ++k) {
      GameObject& track = engine.CreateObject("Track");
      std::vector<Vec3> points;
      for (int i = 0; i <= 16; ++i) {
        const float t = static_cast<float>(i) / 16.0f;
        points.push_back(
            {-5.0f + 10.0f * t, (k == 0 ? 4.0f : -4.0f) + 2.5f * std::sin(t * 12.0f), 0});
      }
      track.AddComponent<BezierPath>().SetPoints(points);
      auto& mesh = track.AddComponent<MeshRenderer>();
      mesh.SetSprite(road);
      mesh.SetSortingLayerName("Track");
    }

    // 1,000 marbles of six colours, 0.6 units (about 60 px) across, spread over the view.
    const Color tints[] = {{1, 0.2f, 0.2f, 1}, {0.2f, 1, 0.2f, 1}, {0.2f, 0.4f, 1, 1},
                           {1, 1, 0.2f, 1},    {1, 0.3f, 1, 1},    {0.3f, 1, 1, 1}};
    std::vector<std::shared_ptr<Sprite>> marbles;
    for (const Color& c : tints)
      marbles.push_back(Sprite::FromImage(Disc(64, c), {}, {0.5f, 0.5f}, 106.0f));
    Random& random = engine.random();
    for (int i = 0; i < 1000; ++i) {
      GameObject& o = engine.CreateObject("Marble");
      o.transform().SetPosition({random.Range(-5.2f, 5.2f), random.Range(-9.3f, 9.3f), 0});
      auto& r = o.AddComponent<SpriteRenderer>();
      r.SetSprite(marbles[static_cast<std::size_t>(i) % marbles.size()]);
      r.SetSortingLayerName("Marbles");
      r.SetSortingOrder(i % 7);
    }

    // 50 score labels.
    std::ifstream in(kFontPath, std::ios::binary);
    if (in) {
      hasFont = true;
      auto font = std::make_shared<Font>(std::vector<std::uint8_t>(
          std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
      for (int i = 0; i < 50; ++i) {
        GameObject& o = engine.CreateObject("Label");
        o.transform().SetPosition({random.Range(-4.5f, 4.5f), random.Range(-9.0f, 9.0f), 0});
        auto& t = o.AddComponent<TextMesh>();
        t.SetFont(font);
        t.SetText("+" + std::to_string(100 * (i + 1)));
        t.SetFontSize(5);
        t.SetAnchor(TextAnchor::MiddleCenter);
        t.SetSortingLayerName("Labels");
      }
    }
  }
};

// Milliseconds a frame spent in a phase, summed over the iterations.
struct PhaseClock {
  double total = 0.0;
  template <class F>
  void Time(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  double PerFrame(const benchmark::State& state) const {
    return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0.0;
  }
};

void Report(benchmark::State& state, const Scene& scene, const SdlRenderDevice& device, int drawn,
            const std::string& label) {
  state.counters["renderers"] = static_cast<double>(drawn);
  state.counters["sdlGeometryCalls"] = static_cast<double>(device.geometryCalls());
  state.SetLabel(label + (scene.hasFont ? "" : " (no font: texts skipped)"));
}

void BM_FrameOffscreenSoftware(benchmark::State& state) {
  Scene scene;
  std::string error;
  auto offscreen = SdlOffscreen::Create(kWidth, kHeight, &error);
  if (!offscreen) {
    state.SkipWithError(error.c_str());
    return;
  }
  TextCache text;
  scene.system.DrawFrame(offscreen->device(), text);  // uploads textures, rasterises texts
  for (auto _ : state) {
    scene.system.DrawFrame(offscreen->device(), text);
    benchmark::ClobberMemory();
  }
  Report(state, scene, offscreen->device(), static_cast<int>(scene.system.lastDrawn().size()),
         "software, offscreen");
}
BENCHMARK(BM_FrameOffscreenSoftware)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor under any scene: clearing and presenting an empty frame in the window.
void BM_EmptyFrameWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("DISPLAY is not set (run under xvfb-run)");
    return;
  }
  SdlWindow::Options options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.forceSoftware = state.range(0) == 1;
  std::string error;
  auto window = SdlWindow::Open(options, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine engine{Engine::Options{42, "", ""}};
  for (auto _ : state) {
    window->PumpEvents(engine);
    window->device().BeginFrame(Color::Black());
    window->device().EndFrame();
    window->Present();
  }
  state.SetLabel("window, " + window->rendererName() + ", clear and present only");
}
BENCHMARK(BM_EmptyFrameWindow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// arg 0: the renderer SDL picks (accelerated when it can), arg 1: software in the window.
void BM_FrameWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("DISPLAY is not set (run under xvfb-run)");
    return;
  }
  Scene scene;
  SdlWindow::Options options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;  // measure the work, not the display's refresh
  options.forceSoftware = state.range(0) == 1;
  std::string error;
  auto window = SdlWindow::Open(options, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  TextCache text;
  scene.system.DrawFrame(window->device(), text);
  window->Present();
  // Drawing queues work; with an accelerated renderer most of the pixel work happens when
  // the frame is presented, so the split shows engine-side cost against rasterising.
  PhaseClock draw, present;
  for (auto _ : state) {
    window->PumpEvents(scene.engine);
    draw.Time([&] { scene.system.DrawFrame(window->device(), text); });
    present.Time([&] { window->Present(); });
  }
  state.counters["draw_ms"] = draw.PerFrame(state);
  state.counters["present_ms"] = present.PerFrame(state);
  Report(state, scene, window->device(), static_cast<int>(scene.system.lastDrawn().size()),
         "window, " + window->rendererName());
  text.Clear();
}
BENCHMARK(BM_FrameWindow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
