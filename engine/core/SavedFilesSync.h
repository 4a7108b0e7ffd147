#pragma once

namespace engine {

/// Called after files of the save folder were written and flushed, so that they are kept. A
/// desktop's file system keeps them already; in the browser the save folder is a copy in
/// memory of the page's IndexedDB store and is written back to it from here.
void KeepSavedFiles();

}  // namespace engine
