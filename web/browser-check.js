// The page played in headless Chromium (scripts/web --browser-check): it loads and reaches the
// menu, a tap on PLAY starts level 1, and the gold the player has is still there after a
// reload. Screenshots of the menu and of level 1 in play go to the folder given; the figures
// (frame times, memory) are printed.
//   node web/browser-check.js <page address> <screenshot folder> <chromium>
"use strict";
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [address, screens, chromium] = process.argv.slice(2);
// Where the buttons are, as shares of the game's frame: Claim on the daily gift a first
// launch shows, and PLAY on the menu.
const kClaim = { x: 0.5, y: 0.605 };
const kPlay = { x: 0.5, y: 0.86 };
// The close button of the how-to-play panel level 1 opens with.
const kCloseHowToPlay = { x: 0.896, y: 0.195 };
const kMenuScene = /menu/i;
const kGameScene = /game/i;

function log(text) {
  console.error(`browser-check: ${text}`);
}

async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const status = await page.evaluate(() => window.rollamarble && window.rollamarble.status());
    if (status && test(status)) return status;
    if (Date.now() > until) {
      throw new Error(`no ${what} within ${seconds} s (last status ${JSON.stringify(status)})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

// Frame intervals of the page over `seconds`, from its animation frames.
async function frameTimes(page, seconds) {
  return page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        const times = [];
        let last = performance.now();
        const end = last + ms;
        function tick(now) {
          times.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(tick);
          else resolve(times);
        }
        requestAnimationFrame(tick);
      }),
    seconds * 1000,
  );
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function tapFrame(page, share) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  await page.touchscreen.tap(box.x + box.width * share.x, box.y + box.height * share.y);
}

async function main() {
  fs.mkdirSync(screens, { recursive: true });
  const profile = fs.mkdtempSync(path.join(require("os").tmpdir(), "rollamarble-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: "new",
    userDataDir: profile,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--no-first-run", "--mute-audio"],
  });
  let failed = false;
  try {
    const page = await browser.newPage();
    const errors = [];
    const lines = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    page.on("console", (m) => {
      lines.push(m.text());
      if (m.type() === "error") errors.push(m.text());
    });
    process.on("exit", () => {
      if (failed) console.error(`the page's last lines:\n  ${lines.slice(-30).join("\n  ")}\nerrors: ${errors.join("\n  ")}`);
    });
    await page.emulate({
      viewport: { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
      userAgent: "Mozilla/5.0 (Linux; Android 13) Mobile",
    });
    const started = Date.now();
    await page.goto(address, { waitUntil: "load" });
    await waitFor(page, "menu", (s) => kMenuScene.test(s.scene), 90);
    log(`menu reached ${((Date.now() - started) / 1000).toFixed(1)} s after the page was asked for`);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    await page.screenshot({ path: path.join(screens, "menu.png") });

    // The first launch's daily gift: claimed, it changes the gold the reload must keep.
    const fresh = await waitFor(page, "player data", (s) => s.player, 10);
    await tapFrame(page, kClaim);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const claimed = await waitFor(page, "player data", (s) => s.player, 10);
    log(`gold ${fresh.player.Gold} at the first launch, ${claimed.player.Gold} after Claim`);

    await tapFrame(page, kPlay);
    const game = await waitFor(page, "level 1", (s) => kGameScene.test(s.scene), 60);
    log(`PLAY opened ${game.scene}`);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    await tapFrame(page, kCloseHowToPlay);
    // The chain rolls in for a few seconds first.
    await new Promise((resolve) => setTimeout(resolve, 6000));
    // Two shots, so that the level is seen in play.
    await tapFrame(page, { x: 0.3, y: 0.25 });
    await new Promise((resolve) => setTimeout(resolve, 800));
    await tapFrame(page, { x: 0.7, y: 0.3 });
    await new Promise((resolve) => setTimeout(resolve, 700));
    await page.screenshot({ path: path.join(screens, "level1.png") });
    const frames = await frameTimes(page, 5);
    const memory = await page.evaluate(() => Module.HEAP8.length);
    log(`level 1: median frame ${median(frames).toFixed(1)} ms over ${frames.length} frames; ` +
        `memory ${(memory / 1048576).toFixed(0)} MB`);

    const before = await waitFor(page, "player data", (s) => s.player, 10);
    const written = await page.evaluate(async () => {
      // Whatever the game saved last is in IndexedDB once no write-back runs.
      while (window.rollamarble.savesPending()) await new Promise((r) => setTimeout(r, 100));
      return window.rollamarble.savesWritten();
    });
    log(`gold ${before.player.Gold} before the reload; ${written} write-backs to IndexedDB`);
    if (written === 0) throw new Error("the game wrote nothing back to IndexedDB");

    await page.reload({ waitUntil: "load" });
    const after = await waitFor(page, "menu after the reload", (s) => kMenuScene.test(s.scene), 180);
    log(`gold ${after.player.Gold} after the reload`);
    if (after.player.Gold !== before.player.Gold) {
      throw new Error(`gold ${before.player.Gold} became ${after.player.Gold} over a reload`);
    }
    if (errors.length) log(`page errors: ${errors.join(" | ")}`);
    log(`passed; screenshots ${path.join(screens, "menu.png")} and ${path.join(screens, "level1.png")}`);
  } catch (e) {
    failed = true;
    log(`failed: ${e.message}`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main();
