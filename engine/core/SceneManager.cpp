#include "engine/core/SceneManager.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Template.h"

namespace engine {

namespace {

// The browser build has no threads: there the parse runs on the main thread, in the frame
// that takes the scene (the next one, as when a worker is slower than the frame).
#if defined(__EMSCRIPTEN__)
constexpr std::launch kParseLaunch = std::launch::deferred;
#else
constexpr std::launch kParseLaunch = std::launch::async;
#endif

}  // namespace

SceneManager::~SceneManager() {
  if (pending_ && pending_->parsing_.valid()) pending_->parsing_.wait();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = std::string(name);
  // Bytes are looked up here on the main thread (bundles are not thread-safe); the parse,
  // the slow part, runs on a worker.
  auto bytes = engine_.assets().FindBytes(name, AssetKind::Scene);
  if (!bytes) {
    op->error_ = "no scene named '" + std::string(name) + "'";
    op->done_ = true;
    log::Error("[SceneManager] - [LoadSceneAsync] - {}", op->error_);
    return op;
  }
  op->progress_ = 0.1f;
  auto* parseError = &op->parseError_;
  op->parsing_ = std::async(kParseLaunch,
                            [b = std::move(*bytes), n = std::string(name),
                             parseError]() -> std::shared_ptr<const Template> {
                              auto doc = nlohmann::json::parse(b.begin(), b.end(), nullptr, false);
                              if (doc.is_discarded() || !doc.is_object()) {
                                *parseError = "scene '" + n + "' is not a valid JSON document";
                                return nullptr;
                              }
                              return std::make_shared<Template>(n, std::move(doc));
                            });
  if (pending_ && !pending_->done_) {
    log::Warn("[SceneManager] - [LoadSceneAsync] - '{}' replaces the pending load of '{}'", name,
              pending_->scene_);
    if (pending_->parsing_.valid()) pending_->parsing_.wait();
    pending_->error_ = "replaced by a later load";
    pending_->done_ = true;
  }
  pending_ = op;
  return op;
}

void SceneManager::LoadScene(std::string_view name) {
  LoadSceneAsync(name);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string* error) {
  std::string err;
  auto doc = engine_.assets().LoadSceneDocument(name, &err);
  if (!doc) {
    log::Error("[SceneManager] - [LoadScene] - {}", err);
    if (error) *error = err;
    return false;
  }
  return Activate(std::string(name), doc, error);
}

void SceneManager::Tick() {
  if (!pending_) return;
  AsyncOperation& op = *pending_;
  // The parse overlaps the rest of the frame that started it; the next frame waits for it if
  // it is not done, so the frame a scene arrives on never depends on thread timing.
  if (op.parsing_.valid()) {
    op.document_ = op.parsing_.get();
    op.progress_ = 0.9f;
  }
  if (!op.allowSceneActivation) return;
  auto keepAlive = pending_;
  pending_.reset();
  auto doc = std::move(op.document_);
  if (!doc) {
    op.error_ = op.parseError_.empty() ? "scene could not be read" : op.parseError_;
    op.done_ = true;
    log::Error("[SceneManager] - [LoadSceneAsync] - {}", op.error_);
    return;
  }
  std::string err;
  if (!Activate(op.scene_, doc, &err)) op.error_ = err;
  op.progress_ = 1.0f;
  op.done_ = true;
}

bool SceneManager::Activate(const std::string& name, const std::shared_ptr<const Template>& doc,
                            std::string* error) {
  const int oldHandle = engine_.activeSceneHandle();
  const int handle = nextHandle_++;
  engine_.DestroySceneObjects(oldHandle);
  engine_.SetActiveSceneHandle(handle);
  activeName_ = name;
  SceneBuilder builder(engine_, handle);
  std::string err;
  if (!builder.BuildScene(*doc, &err)) {
    log::Error("[SceneManager] - [Activate] - {}", err);
    if (error) *error = err;
    return false;
  }
  return true;
}

}  // namespace engine
