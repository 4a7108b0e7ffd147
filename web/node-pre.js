// Programs run under node see the environment node was started with (emscripten otherwise
// gives them a fixed one of its own): the tests' shard settings, ROLLAMARBLE_DATA_DIR.
if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (const name of Object.keys(process.env)) ENV[name] = process.env[name];
});
