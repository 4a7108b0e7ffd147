// The save folder (the home folder, where the game keeps its data and the store account)
// lives in the browser's IndexedDB: it is read in before the game starts, and the game writes
// it back after every save (engine/core/SavedFilesSyncBrowser.cpp).
if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const home = "/home/web_user";
  Module.savedFiles = { mounted: true, writing: false, again: false, written: 0 };
  FS.mount(IDBFS, {}, home);
  addRunDependency("saved-files");
  FS.syncfs(true, function (error) {
    if (error) console.warn("saves not read from IndexedDB:", error);
    removeRunDependency("saved-files");
  });
});
