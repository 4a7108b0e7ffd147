#include "engine/core/SavedFilesSync.h"

namespace engine {

void KeepSavedFiles() {}

}  // namespace engine
