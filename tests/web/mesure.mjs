// Measures of the browser page, run by hand (nothing is asserted):
//
//   node tests/web/mesure.mjs SITE_DIR VOLUTRA_SCRIPT [OTHER_SITE_DIR]
//
// the first screen after navigation (and in turns with another build of
// the page, when given), the 80 x 80 torus in each rendering in
// the page and in volutra-script, the CPU of an idle tab, the site's size,
// the share of each tested view the screen fills, and a tap's delay to the
// first pixel it changes.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import * as c from './commun.mjs';
import { VUES, ouvre_vue } from './tactile.mjs';

const FOIS = 5;
const REPOS_S = 30;

const mediane = (t) => { const s = [...t].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (v) => `${v.toFixed(1)} ms`;
const liste = (t) => t.map((v) => v.toFixed(1)).join(' ');

// The torus of examples/tore.txt framed by AutoY, the Div of space mode (80).
const TORE = [
  'click 535 415', 'click 300 410', 'type (3+COS(U))*COS(T)', 'key ENTER',
  'click 300 435', 'type (3+COS(U))*SIN(T)', 'key ENTER', 'click 300 460', 'type SIN(U)', 'key ENTER',
  'click 570 215', 'type 0', 'key ENTER', 'click 570 240', 'type 6.2832', 'key ENTER',
  'click 570 270', 'type 0', 'key ENTER', 'click 570 295', 'type 6.2832', 'key ENTER',
  'click 582 25',
];
const MODE = 'click 570 335', TRACER = 'click 600 415';
const RENDUS = ['wire frame', 'hidden faces', 'facets'];

// Navigation start to the first screen: performance.now() counts from it.
async function premiere(navig, url) {
  const ctx = await navig.createBrowserContext();
  const page = await c.ouvre(ctx, url);
  const t = await c.premiere(page);
  await ctx.close();
  return t;
}

async function premiere_image(navig, url) {
  const t = [];
  for (let i = 0; i < FOIS; i++) t.push(await premiere(navig, url));
  console.log(`first screen after navigation start: median ${ms(mediane(t))} (${liste(t)}), ` +
              `${FOIS} fresh contexts`);
}

// The same against another build of the page, in turns, in the same minutes.
const TOURS = 21;
async function premiere_contre(navig, url, autre) {
  const t = [[], []];
  for (let i = 0; i < TOURS; i++) {
    for (const k of i % 2 ? [0, 1] : [1, 0]) t[k].push(await premiere(navig, k ? autre : url));
  }
  console.log(`first screen, ${TOURS} fresh contexts each in turns: this site median ${ms(mediane(t[0]))} ` +
              `(${liste(t[0])}), the other median ${ms(mediane(t[1]))} (${liste(t[1])})`);
}

// The page: the sum of the pieces of work of one TRACER, FOIS times a mode.
async function tore_page(navig, url) {
  const ctx = await navig.createBrowserContext();
  const page = await c.ouvre(ctx, url);
  await c.calme(page);
  for (const l of TORE) await c.joue_ligne(page, l);
  // The browser's own record of tasks over 50 ms, the page's frames then late.
  await page.evaluate(() => {
    window.longues = [];
    new PerformanceObserver((l) => { for (const e of l.getEntries()) window.longues.push(e.duration); })
      .observe({ entryTypes: ['longtask'] });
  });
  const s = await page.createCDPSession();
  await s.send('Performance.enable');
  const script = async () => (await s.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'ScriptDuration').value * 1000;
  const res = [];
  for (let m = 0; m < RENDUS.length; m++) {
    if (m > 0) await c.joue_ligne(page, MODE);
    const t = [], js = [];
    let pieces = 0;
    for (let i = 0; i < FOIS; i++) {
      await page.evaluate(() => window.volutra.travaux());
      const j0 = await script();
      await c.joue_ligne(page, TRACER);
      js.push(await script() - j0);
      const tr = await page.evaluate(() => window.volutra.travaux());
      t.push(tr.reduce((s, w) => s + (w.fin - w.debut), 0));
      pieces = tr.length;
    }
    res.push({ t, js, pieces });
  }
  const longues = await page.evaluate(() => window.longues);
  console.log(`tasks over 50 ms while the torus drew ${FOIS * RENDUS.length} times: ${longues.length}` +
              (longues.length ? ` (longest ${ms(Math.max(...longues))})` : ''));
  await ctx.close();
  return res;
}

// volutra-script: the whole run with the TRACER click less the same run
// without it, each the median of FOIS runs taken in turn, in memory; and,
// less swayed by the cost of a start, a run of 5 TRACERs less none, by 5.
function tore_script(outil) {
  const base = fs.existsSync('/dev/shm') ? '/dev/shm' : os.tmpdir();
  const d = fs.mkdtempSync(path.join(base, 'volutra-mesure-'));
  const duree = (f) => {
    const t0 = process.hrtime.bigint();
    const r = spawnSync(outil, ['-C', d, f]);
    if (r.status !== 0) throw new Error(`volutra-script ${f} ended with ${r.status}: ${r.stderr}`);
    return Number(process.hrtime.bigint() - t0) / 1e6;
  };
  const res = [];
  for (let m = 0; m < RENDUS.length; m++) {
    const avant = [...TORE, ...Array(m).fill(MODE)];
    fs.writeFileSync(path.join(d, 'sans.txt'), avant.join('\n') + '\n');
    fs.writeFileSync(path.join(d, 'avec.txt'), [...avant, TRACER].join('\n') + '\n');
    fs.writeFileSync(path.join(d, 'cinq.txt'), [...avant, ...Array(5).fill(TRACER)].join('\n') + '\n');
    duree('avec.txt');  // warms the caches
    const avec = [], sans = [], cinq = [];
    for (let i = 0; i < FOIS; i++) {
      avec.push(duree('avec.txt')); sans.push(duree('sans.txt')); cinq.push(duree('cinq.txt'));
    }
    res.push({ avec, sans, cinq });
  }
  fs.rmSync(d, { recursive: true, force: true });
  return res;
}

// CPU of a tab left alone: the page's main-thread task time (CDP
// Performance TaskDuration) and the renderer process's user + system time
// (/proc/PID/stat), both over REPOS_S seconds.
async function repos(url) {
  const navig = await c.navigateur();
  try {
    const ctx = await navig.createBrowserContext();
    const page = await c.ouvre(ctx, url);
    await c.calme(page);
    const s = await page.createCDPSession();
    await s.send('Performance.enable');
    const navs = await navig.target().createCDPSession();
    const tache = async () => (await s.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    // The renderers' pids, from the browser; the page's is the one whose CPU
    // grows while the page spins for a moment.
    const info = await navs.send('SystemInfo.getProcessInfo').catch(() => null);
    const pids = info ? info.processInfo.filter((p) => p.type === 'renderer').map((p) => p.id) : [];
    const tic = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;
    const cpu = (p) => {
      try {
        const champs = fs.readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
        return (Number(champs[11]) + Number(champs[12])) / tic;  // utime, stime
      } catch { return 0; }
    };
    const avant = pids.map(cpu);
    await page.evaluate(() => { const f = performance.now() + 500; while (performance.now() < f); });
    const pid = pids.map((p, i) => [cpu(p) - avant[i], p]).sort((a, b) => b[0] - a[0])[0]?.[1];
    await c.calme(page);
    const t0 = await tache(), c0 = cpu(pid), h0 = Date.now();
    await c.attends(REPOS_S * 1000);
    const t1 = await tache(), c1 = cpu(pid), duree = (Date.now() - h0) / 1000;
    const pc = (v) => `${(100 * v / duree).toFixed(3)} %`;
    console.log(`idle tab over ${duree.toFixed(1)} s: main-thread tasks ${ms(1000 * (t1 - t0))} (${pc(t1 - t0)} of a core, ` +
                `CDP Performance.getMetrics TaskDuration); the page's renderer process ` +
                `${pid ?? '(none found)'} ${ms(1000 * (c1 - c0))} (${pc(c1 - c0)}, /proc/PID/stat ` +
                `utime + stime at ${tic} ticks a second); still asleep: ${await page.evaluate(() => window.volutra.dort())}`);
  } finally {
    await navig.close();
  }
}

function tailles(site) {
  let total = 0, gz = 0;
  const parts = ['volutra.wasm', 'volutra.js', 'index.html'].map((n) => {
    const o = fs.readFileSync(path.join(site, n));
    const z = zlib.gzipSync(o, { level: 9 }).length;
    total += o.length; gz += z;
    return `${n} ${o.length}`;
  });
  console.log(`site: ${parts.join(' + ')} = ${total} bytes (${(total / 1024).toFixed(1)} kB; ${gz} bytes gzipped -9)`);
  // The whole folder, the guide and its pictures with it.
  let tout = 0, toutgz = 0, n = 0;
  const parcourt = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const f = path.join(d, e.name);
      if (e.isDirectory()) { parcourt(f); continue; }
      const o = fs.readFileSync(f);
      tout += o.length; toutgz += zlib.gzipSync(o, { level: 9 }).length; n++;
    }
  };
  parcourt(site);
  console.log(`the whole folder: ${n} files, ${tout} bytes (${(tout / 1024).toFixed(1)} kB; ` +
              `${toutgz} bytes gzipped -9 file by file)`);
}

// The page in a fresh context at viewport v, its first screen shown and
// the program asleep.
async function vue_neuve(navig, url, v) {
  const ctx = await navig.createBrowserContext();
  return { ctx, page: await ouvre_vue(ctx, url, v) };
}

// The share of each tested view the screen fills (its part inside the
// view), and whether any of it is cut off; any version of the page.
async function remplissage(navig, url) {
  const lignes = [];
  for (const [nom, v] of VUES) {
    const { ctx, page } = await vue_neuve(navig, url, v);
    const g = await page.evaluate(() => {
      const b = document.getElementById('ecran').getBoundingClientRect();
      return { x: b.left, y: b.top, l: b.width, h: b.height, vl: innerWidth, vh: innerHeight };
    });
    const l = Math.max(0, Math.min(g.x + g.l, g.vl) - Math.max(g.x, 0));
    const h = Math.max(0, Math.min(g.y + g.h, g.vh) - Math.max(g.y, 0));
    const coupe = l < g.l - 0.01 || h < g.h - 0.01;
    lignes.push(`${nom}: ${g.l.toFixed(1)} x ${g.h.toFixed(1)} CSS px, ${(100 * l * h / (g.vl * g.vh)).toFixed(1)} %` +
                (coupe ? ` (cut off: ${(100 * (1 - l * h / (g.l * g.h))).toFixed(0)} % of the screen outside the view)` : ''));
    await ctx.close();
  }
  console.log(`the screen's share of the view:\n  ${lignes.join('\n  ')}`);
}

// A tap (phone on its side) and a click (monitor) on AutoX, which the
// program shows pressed at once: from the input event's time stamp to the
// first change of the canvas after it.
async function tape(navig, url) {
  for (const [nom, v, doigt] of [[VUES[1][0], VUES[1][1], true], [VUES[4][0], VUES[4][1], false]]) {
    const { ctx, page } = await vue_neuve(navig, url, v);
    if (!(await page.evaluate(() => !!window.volutra.derniere_image))) {
      console.log('(this page tells no time of its canvas changes: no tap measure)');
      await ctx.close();
      return;
    }
    await page.evaluate(() => {
      window.appuis = [];
      document.getElementById('cadre').addEventListener('pointerdown', (e) => window.appuis.push(e.timeStamp), true);
    });
    const s = await page.createCDPSession();
    const [x, y] = await page.$eval('#ecran', (e) => {
      const b = e.getBoundingClientRect();
      return [b.left + 532.5 * b.width / 640, b.top + 25.5 * b.height / 480];
    });
    const t = [];
    for (let i = 0; i < FOIS; i++) {
      if (doigt) await s.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      else { await page.mouse.move(x, y); await c.calme(page); await page.mouse.down(); }
      await page.waitForFunction(() => window.volutra.derniere_image() > window.appuis[window.appuis.length - 1],
                                 { polling: 'raf' });
      t.push(await page.evaluate(() => window.volutra.derniere_image() - window.appuis[window.appuis.length - 1]));
      await c.calme(page);
      if (doigt) await s.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      else await page.mouse.up();
      await c.calme(page);
    }
    console.log(`${doigt ? 'a tap' : 'a click'} on AutoX to the first changed pixel, ${nom}: ` +
                `median ${ms(mediane(t))} (${liste(t)})`);
    await ctx.close();
  }
}

async function main() {
  const [site, outil_arg, autre_site] = process.argv.slice(2);
  if (!site || !outil_arg) {
    console.error('usage: node tests/web/mesure.mjs SITE_DIR VOLUTRA_SCRIPT [OTHER_SITE_DIR]');
    process.exit(2);
  }
  const outil = path.resolve(outil_arg);
  console.log(`${os.cpus()[0].model}, ${os.cpus().length} CPUs; node ${process.version}`);
  tailles(site);
  const serveur = await c.sert(site);
  const autre = autre_site ? await c.sert(autre_site) : null;
  const navig = await c.navigateur();
  try {
    console.log(`Chromium ${await navig.version()}`);
    await premiere_image(navig, serveur.url);
    if (autre) await premiere_contre(navig, serveur.url, autre.url);
    await remplissage(navig, serveur.url);
    await tape(navig, serveur.url);
    const page = await tore_page(navig, serveur.url);
    const natif = tore_script(outil);
    for (let m = 0; m < RENDUS.length; m++) {
      const p = mediane(page[m].t), a = mediane(natif[m].avec), s = mediane(natif[m].sans);
      console.log(`torus 80 x 80, ${RENDUS[m]}: page ${ms(p)} (${liste(page[m].t)}; volutra.travaux() of one TRACER; ` +
                  `pieces of work: ${page[m].pieces}; script time of the whole click ${ms(mediane(page[m].js))}); ` +
                  `volutra-script ${ms(a - s)} (run ${ms(a)} - run without TRACER ${ms(s)}; ` +
                  `(run of 5 TRACERs - run without) / 5: ${ms((mediane(natif[m].cinq) - s) / 5)}); ratio ${(p / (a - s)).toFixed(2)}`);
    }
  } finally {
    await navig.close();
  }
  await repos(serveur.url);
  await serveur.ferme();
  if (autre) await autre.ferme();
}

await main();
