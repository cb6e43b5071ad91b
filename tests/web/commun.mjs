// What the page's tests and measures share: a static server for the site,
// headless Chromium, the page driven by lines of volutra-script's language,
// its stillness, its canvas, and indexed PNGs read and written.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const L = 640, H = 480;

export const attends = (ms) => new Promise((r) => setTimeout(r, ms));

// Folders made, so that a caller may remove those of a run that passed.
export const dossiers = [];
export function dossier_temp(prefixe) {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), prefixe));
  dossiers.push(d);
  return d;
}

// ---------------------------------------------------------------------------
// The site, served on 127.0.0.1
// ---------------------------------------------------------------------------

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.md': 'text/markdown; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Resolves to { url, ferme }: the site's address and how to stop serving it.
export function sert(site) {
  const racine = path.resolve(site);
  const serveur = http.createServer((req, rep) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const f = path.join(racine, path.normalize(p));
    if (!f.startsWith(racine + path.sep) || !fs.existsSync(f) || !fs.statSync(f).isFile()) {
      rep.writeHead(404, { 'Content-Type': 'text/plain' });
      rep.end('not found');
      return;
    }
    rep.writeHead(200, {
      'Content-Type': TYPES[path.extname(f)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(f).pipe(rep);
  });
  return new Promise((ok, ko) => {
    serveur.on('error', ko);
    serveur.listen(0, '127.0.0.1', () => {
      const { port } = serveur.address();
      ok({ url: `http://127.0.0.1:${port}/`, ferme: () => new Promise((r) => serveur.close(r)) });
    });
  });
}

// ---------------------------------------------------------------------------
// Chromium
// ---------------------------------------------------------------------------

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const d of (process.env.PATH || '').split(path.delimiter)) {
    for (const n of ['chromium', 'chromium-browser']) {
      const f = path.join(d, n);
      if (fs.existsSync(f)) return f;
    }
  }
  throw new Error('no Chromium found on PATH (or set CHROMIUM)');
}

// A headless Chromium with its own profile, removed at close.
export async function navigateur() {
  const profil = dossier_temp('volutra-chromium-');
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const b = await puppeteer.launch({
    executablePath: chromium(), headless: true, args, userDataDir: profil,
    // 2 x 640 by 2 x 480 with the bar of controls below: the screen shown at k = 2.
    defaultViewport: { width: 1400, height: 1100 },
  });
  const ferme = b.close.bind(b);
  b.close = async () => { await ferme(); fs.rmSync(profil, { recursive: true, force: true }); };
  return b;
}

// A page of the site in the context, with its errors gathered in page.erreurs,
// after its first screen.
export async function ouvre(contexte, url) {
  const page = await contexte.newPage();
  page.erreurs = [];
  page.on('pageerror', (e) => page.erreurs.push(`pageerror: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') page.erreurs.push(`console: ${m.text()}`); });
  page.on('requestfailed', (r) => page.erreurs.push(`request failed: ${r.url()}`));
  await page.goto(url, { waitUntil: 'load' });
  await premiere(page);
  return page;
}

export async function premiere(page) {
  await page.waitForFunction(() => window.volutra, { timeout: 60000 });
  return page.evaluate(() => window.volutra.premiere_image);
}

// Downloads of the context's pages go to the folder.
export async function telechargements(navig, contexte, dossier) {
  const s = await navig.target().createCDPSession();
  await s.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: dossier, browserContextId: contexte.id, eventsEnabled: true,
  });
  return s;
}

// The first complete file of the folder whose name matches, waited for.
export async function telecharge(dossier, motif, delai = 30000) {
  const fin = Date.now() + delai;
  while (Date.now() < fin) {
    const n = fs.readdirSync(dossier).find((f) => motif.test(f) && !f.endsWith('.crdownload'));
    if (n) return path.join(dossier, n);
    await attends(50);
  }
  throw new Error(`no download matching ${motif} in ${dossier}`);
}

// ---------------------------------------------------------------------------
// Driving the page
// ---------------------------------------------------------------------------

// Still: the program sleeps waiting for the user, and still does a moment
// later. A program that has ended is still too.
export async function calme(page, delai = 120000) {
  const fin = Date.now() + delai;
  for (;;) {
    const reste = fin - Date.now();
    if (reste <= 0) throw new Error('the page never became still');
    await page.waitForFunction(() => window.volutra.dort() || window.volutra.fini(),
                               { timeout: reste, polling: 10 });
    await attends(40);
    if (await page.evaluate(() => window.volutra.dort() || window.volutra.fini())) return;
  }
}

// The centre of program pixel (x, y) in the page's coordinates.
export async function point(page, x, y) {
  const r = await page.$eval('#ecran', (e) => {
    const b = e.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + (x + 0.5) * r.width / L, r.top + (y + 0.5) * r.height / H];
}

// Names of the script's keys as DOM keys ([key, modifier]).
const TOUCHES = {
  ENTER: ['Enter'], ESC: ['Escape'], BKSP: ['Backspace'], TAB: ['Tab'], SPACE: ['Space'],
  UP: ['ArrowUp'], DOWN: ['ArrowDown'], LEFT: ['ArrowLeft'], RIGHT: ['ArrowRight'],
  PGUP: ['PageUp'], PGDN: ['PageDown'], HOME: ['Home'], END: ['End'],
  DEL: ['Delete'], INS: ['Insert'], 'ALT-X': ['x', 'Alt'],
};
for (let i = 1; i <= 12; i++) TOUCHES[`F${i}`] = [`F${i}`];

async function touche(page, mot) {
  const n = mot.toUpperCase();
  let [cle, modif] = TOUCHES[n] || [];
  if (!cle && /^CTRL-[A-Z]$/.test(n)) [cle, modif] = [n.slice(5).toLowerCase(), 'Control'];
  if (!cle && [...mot].length === 1) { await page.keyboard.type(mot); return; }
  if (!cle) throw new Error(`no such key: ${mot}`);
  if (modif) await page.keyboard.down(modif);
  await page.keyboard.press(cle);
  if (modif) await page.keyboard.up(modif);
}

const BOUTONS = { 1: 'left', 2: 'right', 4: 'middle' };

// One line of volutra-script's language played on the page through DOM
// events, each step followed by stillness, as the tool's hold does. `snap`
// and `wait` are not for the page.
export async function joue_ligne(page, ligne) {
  const l = ligne.replace(/^\s+/, '');
  const mots = l.split(/[ \t]+/).filter((m) => m !== '');
  const c = (mots[0] || '').toLowerCase();
  if (c === '' || c.startsWith('#')) return;
  if (c === 'type') {
    await page.keyboard.type(l.slice(5));
    await calme(page);
    return;
  }
  const arg = [];
  for (const m of mots.slice(1)) { if (m.startsWith('#')) break; arg.push(m); }
  const bouton = (b) => {
    const n = BOUTONS[b ?? 1];
    if (!n) throw new Error(`only one button at a time on the page: ${ligne}`);
    return { button: n };
  };
  if (c === 'move' || c === 'click') {
    const [x, y] = await point(page, Number(arg[0]), Number(arg[1]));
    await page.mouse.move(x, y);
    await calme(page);
    if (c === 'click') {
      await page.mouse.down(bouton(arg[2]));
      await calme(page);
      await page.mouse.up(bouton(arg[2]));
      await calme(page);
    }
  } else if (c === 'down') {
    await page.mouse.down(bouton(arg[0]));
    await calme(page);
  } else if (c === 'up') {
    for (const n of Object.values(BOUTONS)) await page.mouse.up({ button: n }).catch(() => {});
    await calme(page);
  } else if (c === 'key') {
    for (const m of arg) await touche(page, m);
    await calme(page);
  } else {
    throw new Error(`not playable on the page: ${ligne}`);
  }
}

// ---------------------------------------------------------------------------
// The canvas
// ---------------------------------------------------------------------------

// The canvas as 640 x 480 RGB bytes.
export async function ecran(page) {
  const b64 = await page.$eval('#ecran', (e) => {
    const d = e.getContext('2d').getImageData(0, 0, 640, 480).data;
    let s = '';
    const t = new Uint8Array(640 * 3);
    for (let y = 0; y < 480; y++) {
      for (let x = 0; x < 640; x++) {
        const o = 4 * (y * 640 + x);
        t[3 * x] = d[o]; t[3 * x + 1] = d[o + 1]; t[3 * x + 2] = d[o + 2];
      }
      s += String.fromCharCode.apply(null, t);
    }
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// ---------------------------------------------------------------------------
// PNG
// ---------------------------------------------------------------------------

// An indexed 4-bit PNG as { largeur, hauteur, index (one byte a pixel),
// palette (RGB bytes), filtres (the set of row filter types) }.
export function lit_png(octets) {
  const sig = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (!octets.subarray(0, 8).equals(sig)) throw new Error('not a PNG');
  let o = 8, ihdr = null, palette = null;
  const idat = [];
  while (o < octets.length) {
    const n = octets.readUInt32BE(o), type = octets.toString('latin1', o + 4, o + 8);
    const d = octets.subarray(o + 8, o + 8 + n);
    if (type === 'IHDR') ihdr = d;
    else if (type === 'PLTE') palette = Buffer.from(d);
    else if (type === 'IDAT') idat.push(d);
    o += 12 + n;
    if (type === 'IEND') break;
  }
  const largeur = ihdr.readUInt32BE(0), hauteur = ihdr.readUInt32BE(4);
  const profondeur = ihdr[8], couleur = ihdr[9];
  if (profondeur !== 4 || couleur !== 3) throw new Error(`not 4-bit indexed (depth ${profondeur}, colour type ${couleur})`);
  const brut = zlib.inflateSync(Buffer.concat(idat));
  const ligne = Math.ceil(largeur / 2);
  if (brut.length !== hauteur * (ligne + 1)) throw new Error(`image data of ${brut.length} bytes`);
  const index = Buffer.alloc(largeur * hauteur);
  const filtres = new Set();
  for (let y = 0; y < hauteur; y++) {
    const r = y * (ligne + 1);
    filtres.add(brut[r]);
    for (let x = 0; x < largeur; x++) {
      const b = brut[r + 1 + (x >> 1)];
      index[y * largeur + x] = x & 1 ? b & 15 : b >> 4;
    }
  }
  return { largeur, hauteur, index, palette, filtres };
}

function morceau(type, d) {
  const t = Buffer.from(type, 'latin1');
  const n = Buffer.alloc(4); n.writeUInt32BE(d.length);
  const c = Buffer.alloc(4); c.writeUInt32BE(zlib.crc32(Buffer.concat([t, d])));
  return Buffer.concat([n, t, d, c]);
}

// 640 x 480 RGB bytes as an 8-bit RGB PNG, for the lead to look at.
export function ecrit_png_rvb(fichier, rvb) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(L, 0); ihdr.writeUInt32BE(H, 4);
  ihdr[8] = 8; ihdr[9] = 2;
  const brut = Buffer.alloc(H * (1 + 3 * L));
  for (let y = 0; y < H; y++) rvb.copy(brut, y * (1 + 3 * L) + 1, 3 * L * y, 3 * L * (y + 1));
  fs.writeFileSync(fichier, Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    morceau('IHDR', ihdr), morceau('IDAT', zlib.deflateSync(brut)), morceau('IEND', Buffer.alloc(0)),
  ]));
}

// ---------------------------------------------------------------------------
// volutra-script
// ---------------------------------------------------------------------------

// Runs the tool in the folder on the script's lines; { statut, erreur, sortie }.
export function volutra_script(outil, dossier, lignes, options = []) {
  fs.writeFileSync(path.join(dossier, 'session.txt'), lignes.join('\n') + '\n');
  const r = spawnSync(outil, ['-C', dossier, ...options, 'session.txt'], { encoding: 'utf8', timeout: 300000 });
  if (r.error) throw r.error;
  return { statut: r.status, erreur: r.stderr, sortie: r.stdout };
}
