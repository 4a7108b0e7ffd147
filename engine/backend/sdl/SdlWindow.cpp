/*
 * Opens an SDL window with a renderer and a render device on it, and translates SDL's event queue
 * into engine input and app events. PumpEvents drains the queue through Handle, which filters and
 * maps each event before pushing it. Mouse positions go from window points to output pixels and
 * then through Screen to game coordinates; finger positions skip the first step. Both paths read
 * the window size held by Screen, so RefreshScreenSize has to run before events are handled, and
 * Open does that.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Writes `key` only when it returns true; for an unmapped code the caller's variable stays as it
// was.
bool MapKey(SDL_Keycode code, Key* key) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      *key = Key::Escape;
      return true;
    case SDLK_SPACE:
      *key = Key::Space;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      *key = Key::Return;
      return true;
    case SDLK_LEFT:
      *key = Key::Left;
      return true;
    case SDLK_RIGHT:
      *key = Key::Right;
      return true;
    case SDLK_UP:
      *key = Key::Up;
      return true;
    case SDLK_DOWN:
      *key = Key::Down;
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlWindow> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // SDL counts subsystem starts, so this one is paired with the SDL_QuitSubSystem in the
  // destructor. A failure returns before the object exists, so the destructor does not run for it.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  // From here on a failing return destroys `w`, and its destructor releases whatever has been
  // created so far.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width > 0 ? options.width : 540,
                                options.height > 0 ? options.height : 960,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) return fail(std::string("cannot open the window: ") + SDL_GetError());
  if (!options.forceSoftware) {
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->renderer_)
      log::Warn("[SdlWindow] no accelerated renderer ({}), using software", SDL_GetError());
  }
  // Reached with no renderer either because software was asked for or because the accelerated one
  // could not be made.
  if (!w->renderer_) {
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w->renderer_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
  w->device_ = std::make_unique<SdlRenderDevice>(w->renderer_);
  w->RefreshScreenSize();
  log::Info("[SdlWindow] {}x{} with the {} renderer", Screen::windowWidth(), Screen::windowHeight(),
            w->rendererName());
  return w;
}

SdlWindow::~SdlWindow() {
  // Torn down in reverse order of creation: the device draws with the renderer, and the renderer
  // belongs to the window.
  device_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

bool SdlWindow::RefreshScreenSize() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Screen::SetWindowSize(w, h);
}

// Window coordinates (points, origin top-left) to output pixels, origin top-left: they differ
// on high-density displays.
Vec2 SdlWindow::WindowToOutput(float x, float y) const {
  // Starts at 1 and is checked again below, so a zero window size cannot cause a division by zero.
  // A window 540 points wide with 1080 output pixels gives sx = 2, so x = 100 becomes 200.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = static_cast<float>(Screen::windowWidth()) / static_cast<float>(ww > 0 ? ww : 1);
  const float sy = static_cast<float>(Screen::windowHeight()) / static_cast<float>(wh > 0 ? wh : 1);
  return {x * sx, y * sy};
}

// Engine fingers are the smallest free numbers, as touch screens number them.
int SdlWindow::FingerFor(std::int64_t sdlFinger, bool allocate) {
  // A finger already known keeps its number whatever `allocate` says; an unknown one gets -1
  // unless a number may be given out.
  if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  int id = 0;
  // Tries 0, 1, 2... until no finger holds the number. The break leaves before ++id, so `id` is
  // the free one: with 0 and 2 in use, 0 is taken, 1 is not, and 1 is returned.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& [sdl, engineId] : fingers_) taken = taken || engineId == id;
    if (!taken) break;
  }
  fingers_[sdlFinger] = id;
  return id;
}

void SdlWindow::PumpEvents(Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, engine);
}

void SdlWindow::Handle(const SDL_Event& e, Engine& engine) {
  Input& input = engine.input();
  switch (e.type) {
    case SDL_QUIT:
      engine.Quit();
      break;
    // Phones announce the trip to the background; a terminated app gets no later chance.
    case SDL_APP_WILLENTERBACKGROUND:
      engine.SendAppEvent(Engine::AppEvent::Pause);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine.SendAppEvent(Engine::AppEvent::Resume);
      break;
    case SDL_APP_TERMINATING:
      engine.SendAppEvent(Engine::AppEvent::Quit);
      engine.Quit();
      break;
    case SDL_WINDOWEVENT:
      // RefreshScreenSize is called for its effect as well as its answer: it updates Screen first,
      // so the engine sees the new size when ScreenResized arrives.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && RefreshScreenSize()) {
        engine.SendAppEvent(Engine::AppEvent::ScreenResized);
      }
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine.Quit();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        engine.SendAppEvent(Engine::AppEvent::FocusLost);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        engine.SendAppEvent(Engine::AppEvent::FocusGained);
      }
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SendAppEvent(Engine::AppEvent::Pause);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.SendAppEvent(Engine::AppEvent::Resume);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key key;
      // Auto-repeats are dropped, so a held key gives one KeyDown. The repeat test comes first,
      // and `key` is read only after MapKey has set it.
      if (e.key.repeat || !MapKey(e.key.keysym.sym, &key)) break;
      InputEvent ev;
      ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      ev.key = key;
      input.Push(ev);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive as finger events; their mouse copies would count twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Drops a press while one is already held, and a release whose press was never accepted,
      // such as one that began on a bar. TouchDown and TouchUp for the mouse therefore alternate.
      if (down == mouseHeld_) break;
      const Vec2 at =
          WindowToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const std::optional<Vec2> onScreen = Screen::WindowToScreen(at);
      if (down && !onScreen) break;  // a click on a bar
      mouseHeld_ = down;
      InputEvent ev;
      ev.type = down ? InputEvent::Type::TouchDown : InputEvent::Type::TouchUp;
      ev.finger = 0;
      // `onScreen` has a value for a press, since line of control above left otherwise. A release
      // is clamped instead of dropped, so a drag that ends on a bar still gets its TouchUp.
      ev.position = down ? *onScreen : Screen::WindowToScreenClamped(at);
      input.Push(ev);
      break;
    }
    case SDL_MOUSEMOTION: {
      // Without an accepted press, motion is only hovering and is not a touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
      InputEvent ev;
      ev.type = InputEvent::Type::TouchMove;
      ev.finger = 0;
      ev.position = Screen::WindowToScreenClamped(
          WindowToOutput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      input.Push(ev);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = e.type == SDL_FINGERDOWN;
      // Finger positions are 0..1 across the window.
      const Vec2 at{e.tfinger.x * static_cast<float>(Screen::windowWidth()),
                    e.tfinger.y * static_cast<float>(Screen::windowHeight())};
      const std::optional<Vec2> onScreen = Screen::WindowToScreen(at);
      // A finger put down on a bar gets no number, so its moves and lift are dropped too.
      const int finger = FingerFor(e.tfinger.fingerId, down && onScreen.has_value());
      if (finger < 0) break;
      InputEvent ev;
      ev.type = down                     ? InputEvent::Type::TouchDown
                : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                         : InputEvent::Type::TouchMove;
      ev.finger = finger;
      ev.position = down ? *onScreen : Screen::WindowToScreenClamped(at);
      input.Push(ev);
      // Forgotten only after the TouchUp has been pushed with its number. That number is then free
      // for the next finger put down.
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      break;
    }
    default:
      break;
  }
}

void SdlWindow::Present() {
  SDL_RenderPresent(renderer_);
}

}  // namespace engine
