// The program's own JavaScript, linked into every program of the browser build (emcc
// --js-library); the C++ side declares each function extern "C".
mergeInto(LibraryManager.library, {
  // SDL2's audio calls emscripten's autoResumeAudioContext and dynCall from its own
  // JavaScript, which the linker does not see; this entry, always kept, brings them in
  // (emscripten's own SDL2 port adds them alike).
  rollamarble_sdl_needs__deps: ["$autoResumeAudioContext", "$dynCall"],
  rollamarble_sdl_needs: function () {},

  // The address opened in a new tab, cut off from this one (no window.opener); 0 under node,
  // where there is no window.
  rollamarble_open_url: function (url) {
    if (typeof window === "undefined" || !window.open) return 0;
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  },

  rollamarble_online: function () {
    return typeof navigator !== "undefined" && navigator.onLine ? 1 : 0;
  },

  // The address as the page's URL parser reads it. 1 for an http(s) address with a host and
  // no name or password; with `loopback`, 1 for a loopback host (any scheme).
  rollamarble_check_url: function (text, loopback) {
    let url;
    try {
      url = new URL(UTF8ToString(text));
    } catch (e) {
      return 0;
    }
    const host = url.hostname.toLowerCase();
    if (loopback) {
      const numeric127 = host.startsWith("127.") && /^[0-9.]+$/.test(host);
      return host === "localhost" || host.endsWith(".localhost") || host === "[::1]" ||
        numeric127 ? 1 : 0;
    }
    return (url.protocol === "http:" || url.protocol === "https:") && host !== "" &&
      url.username === "" && url.password === "" ? 1 : 0;
  },

  // The save folder written back to IndexedDB (web/pre.js mounts it). One write-back at a
  // time; files changed while one runs are written by one more after it. Without the mount
  // (under node the machine's own files are used) there is nothing to do.
  rollamarble_write_back_saves: function () {
    const state = Module.savedFiles;
    if (!state || !state.mounted) return;
    if (state.writing) {
      state.again = true;
      return;
    }
    state.writing = true;
    const run = function () {
      FS.syncfs(false, function (error) {
        if (error) console.warn("saves not written to IndexedDB:", error);
        if (state.again) {
          state.again = false;
          run();
          return;
        }
        state.writing = false;
        state.written += 1;
      });
    };
    run();
  },
});
