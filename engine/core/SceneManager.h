#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Template;

/// A scene load under way. The document is parsed on a worker thread during the rest of the
/// frame that starts the load; `progress` is 0.1 until the next frame, then 0.9. The scene
/// activates only once `allowSceneActivation` is set, at the start of a frame, and then
/// `isDone` turns true with progress 1. The frames on which this happens depend only on the
/// calls made, never on thread timing, so headless runs stay reproducible.
class AsyncOperation final {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  /// Set when the scene could not be loaded; the operation is then done and nothing changed.
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0.0f;
  bool done_ = false;
  std::string error_;
  std::string parseError_;  // written by the worker; declared first so it outlives the future
  std::future<std::shared_ptr<const Template>> parsing_;
  std::shared_ptr<const Template> document_;
};

/// Loads scenes by name from the asset database (bundles, then built-in resources).
class SceneManager final {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}
  ~SceneManager();

  /// Starts loading in the background; the old scene's objects go when the new one activates.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  /// Loads at the start of the next frame.
  void LoadScene(std::string_view name);
  /// Replaces the active scene now: destroys its objects (survivors stay) and builds `name`.
  bool LoadSceneNow(std::string_view name, std::string* error = nullptr);

  const std::string& activeSceneName() const { return activeName_; }
  /// Called by the frame loop at the start of each frame.
  void Tick();

 private:
  bool Activate(const std::string& name, const std::shared_ptr<const Template>& doc,
                std::string* error);

  Engine& engine_;
  std::string activeName_;
  std::shared_ptr<AsyncOperation> pending_;
  int nextHandle_ = 1;
};

}  // namespace engine
