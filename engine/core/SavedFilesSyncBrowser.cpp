/*
 * Passes each request on to a JavaScript function that writes back saves.
 */
#include "engine/core/SavedFilesSync.h"

// web/library.js
extern "C" void rollamarble_write_back_saves();

namespace engine {

void KeepSavedFiles() {
  rollamarble_write_back_saves();
}

}  // namespace engine
