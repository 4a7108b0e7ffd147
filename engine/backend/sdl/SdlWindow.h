#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlRenderDevice.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

/// The game's window: portrait, resizable, with an accelerated renderer (software when none
/// can be had). It turns SDL events into engine input: the left mouse button is finger 0,
/// touches are fingers by arrival, positions are screen pixels from the bottom-left corner
/// of the game's screen (a press on a letterbox bar is dropped, and a touch that slides onto
/// one stays at the screen's edge); Escape and the platform back key are Key::Escape;
/// closing the window asks the engine to quit. The Screen follows the drawable size, and a
/// change of it is sent to the engine as AppEvent::ScreenResized.
class SdlWindow final {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    std::string title = "Roll a Marble";
    bool vsync = true;
    bool forceSoftware = false;
  };

  /// Opens the window (initialising SDL video); null and `error` when it cannot.
  static std::unique_ptr<SdlWindow> Open(const Options& options, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// The device to hand to the RenderSystem.
  SdlRenderDevice& device() { return *device_; }
  /// Name of the SDL renderer in use ("opengl", "software", ...).
  std::string rendererName() const;

  /// Moves every pending SDL event into `engine` (input, quit, screen size).
  void PumpEvents(Engine& engine);
  /// Shows the frame drawn since the last Present.
  void Present();

 private:
  SdlWindow() = default;
  void Handle(const SDL_Event& e, Engine& engine);
  /// Reads the drawable size into Screen; true when it changed.
  bool RefreshScreenSize();
  Vec2 WindowToOutput(float x, float y) const;
  int FingerFor(std::int64_t sdlFinger, bool allocate);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
  bool mouseHeld_ = false;
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> engine finger
};

}  // namespace engine
