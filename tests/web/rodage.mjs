// A soak of the page, run by hand: random but plausible sessions of mouse,
// touch and key events in headless Chromium for a given time, with library
// files loaded (whole ones confirmed or cancelled, damaged ones that must be
// refused), reloads in the middle of saves and two tabs saving in turn. It
// reports page errors and unhandled rejections, hangs (no screen change and
// no answer for 10 s, the endless plot stopped by its Annuler as a person
// would), and after each session the library read back through the download
// control must be whole: 210 lines, 15 slots of 14.
//
//   node tests/web/rodage.mjs [--minutes M] [--seed N] [--session K]
//                             [--site DIR] [--outil VOLUTRA_SCRIPT]
//
// The seed is printed; --seed N replays a run, --session K only its session K.
// Screens of findings are saved under /tmp/volutra-rodage-SEED. Status 1 when
// anything was found. See tests/web/README.md.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as c from './commun.mjs';
import { stockee } from './chargement.mjs';
import { VUES } from './tactile.mjs';

const ici = path.dirname(fileURLToPath(import.meta.url));
const depot = path.resolve(ici, '..', '..');

// Silence longer than this, with no answer to a probe, is a hang.
const PENDU_MS = 10000;
// A plot that draws for longer than this is cancelled by its Annuler, as
// is one that shows Annuler and has drawn nothing for ANNULE_MS.
const LONG_MS = 30000;
const ANNULE_MS = 3000;
// Work that goes on longer than this, drawing or not, is a hang too.
const SANS_FIN_MS = 300000;

// ---------------------------------------------------------------------------
// Chance
// ---------------------------------------------------------------------------

// mulberry32, as essai.mjs: one generator a session, seeded from the run's.
function hasard(graine) {
  let a = graine >>> 0;
  const h = () => {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  h.entier = (n) => Math.floor(h() * n);
  h.entre = (a0, b0) => a0 + h() * (b0 - a0);
  h.un = (t) => t[h.entier(t.length)];
  h.si = (p) => h() < p;
  // One of [weight, value] rows.
  h.pese = (t) => {
    let s = 0;
    for (const [p] of t) s += p;
    let r = h() * s;
    for (const [p, v] of t) if ((r -= p) < 0) return v;
    return t[t.length - 1][1];
  };
  return h;
}

const graine_de = (graine, k) => (Math.imul(graine ^ 0x9E3779B9, 2654435761) + Math.imul(k + 1, 40503)) >>> 0;

// ---------------------------------------------------------------------------
// What is counted and found
// ---------------------------------------------------------------------------

const bilan = {
  seances: 0, evenements: 0, actions: 0,
  chargements: { confirmes: 0, annules: 0, refuses: 0, abimes_acceptes: 0 },
  ramenes: 0, recharges: 0, recharges_sauvegarde: { toutes: 0, ancienne: 0, nouvelle: 0, quand: {} }, deux_onglets: 0,
  traces_annules: 0, fins: 0, sauvegardes: 0, lectures: 0,
};
const trouvailles = [];
const lancement = Date.now();
const minute = () => `[${((Date.now() - lancement) / 60000).toFixed(1)} min]`;
const avertissements = new Map();  // the page's console warnings, told apart by text
let dossier_rapport = '';
let contexte_courant = '';  // the session and action, for a finding's replay
const journal = [];          // the session's last acts, told with a finding
const note = (quoi) => { journal.push(quoi); if (journal.length > 40) journal.shift(); };

function trouve(quoi, detail, rvb) {
  const n = trouvailles.length;
  let image = '';
  if (rvb) {
    fs.mkdirSync(dossier_rapport, { recursive: true });
    image = path.join(dossier_rapport, `trouvaille-${n}.png`);
    c.ecrit_png_rvb(image, rvb);
  }
  trouvailles.push({ quoi, detail, ou: contexte_courant, image });
  console.log(`${minute()} FINDING ${quoi} (${contexte_courant}): ${detail}${image ? ` [${image}]` : ''}`);
  console.log(`  the acts before it: ${journal.join(' | ')}`);
}

// A fault that ends the session, already reported: the page must be opened again.
const perdu = (pourquoi) => Object.assign(new Error(pourquoi), { perdu: true });

// ---------------------------------------------------------------------------
// Screens told apart by the shapes of their labels
// ---------------------------------------------------------------------------

// A label's shape: which pixels of the rectangle differ from its commonest
// colour, so that a palette changed by a shaded surface still matches.
function forme(pixel, [x1, y1, x2, y2]) {
  const compte = new Map();
  for (let y = y1; y <= y2; y++) for (let x = x1; x <= x2; x++) {
    const p = pixel(x, y);
    compte.set(p, (compte.get(p) || 0) + 1);
  }
  let fond = null, n = -1;
  for (const [p, k] of compte) if (k > n) { fond = p; n = k; }
  let s = '';
  for (let y = y1; y <= y2; y++) for (let x = x1; x <= x2; x++) s += pixel(x, y) === fond ? '.' : '#';
  return s;
}

// The label rectangles inside their buttons' bevels.
const ZONES = {
  quitter: [14, 404, 116, 426],
  tracer: [574, 404, 626, 426],
  disque: [514, 444, 626, 466],
  importer: [14, 444, 156, 466],
  sauver: [334, 444, 476, 466],
};
let formes = null;  // label shapes of the tool's screens

// The tool's start screen, library dialog and a plot at work, read once.
function formes_de_l_outil(outil) {
  const d = c.dossier_temp('volutra-rodage-');
  const r = c.volutra_script(outil, d, [
    'snap depart.png', 'click 570 455', 'snap disque.png', 'click 560 455',
    'click 315 410', 'type T', 'key ENTER', 'click 315 435', 'type T', 'key ENTER',
    'click 570 215', ...Array(10).fill('key BKSP'), 'type 0', 'key ENTER',
    'click 570 240', ...Array(10).fill('key BKSP'), 'type 0', 'key ENTER',
    'move 600 415', 'down', 'up', 'wait 5000', 'snap trace.png', 'click 65 415']);
  if (r.statut !== 0) throw new Error(`volutra-script ended with ${r.statut}: ${r.erreur}`);
  const f = {};
  for (const n of ['depart', 'disque', 'trace']) {
    const p = c.lit_png(fs.readFileSync(path.join(d, `${n}.png`)));
    const pixel = (x, y) => p.index[y * c.L + x];
    f[n] = {};
    for (const [z, r0] of Object.entries(ZONES)) f[n][z] = forme(pixel, r0);
  }
  return f;
}

// ---------------------------------------------------------------------------
// A tab: its page, its DevTools session, its input, guarded against hangs
// ---------------------------------------------------------------------------

// An answer of the page within the hang delay, or a finding that ends the session.
async function vif(t, f, ...args) {
  let minuterie;
  const delai = new Promise((_, ko) => {
    minuterie = setTimeout(() => ko(perdu('no answer')), PENDU_MS);
  });
  try {
    return await Promise.race([t.page.evaluate(f, ...args), delai]);
  } catch (e) {
    if (e.perdu) trouve('hang', `the page's main thread gave no answer for ${PENDU_MS / 1000} s`);
    throw e;
  } finally {
    clearTimeout(minuterie);
  }
}

// Page errors, unhandled rejections and console errors of a tab become
// findings; requests cut short by a reload are the reload's.
function surveille(t) {
  const page = t.page;
  page.on('pageerror', (e) => trouve('page error', e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') trouve('console error', m.text());
    // Chromium's advice on reading the canvas back is for this soak's reads.
    if (m.type() === 'warn' && !/willReadFrequently/.test(m.text()))
      avertissements.set(m.text(), (avertissements.get(m.text()) || 0) + 1);
  });
  page.on('requestfailed', (r) => {
    if (r.failure()?.errorText !== 'net::ERR_ABORTED') trouve('request failed', `${r.url()}: ${r.failure()?.errorText}`);
  });
  page.on('dialog', (d) => { d.dismiss().catch(() => {}); });
  page.on('error', (e) => trouve('page crashed', e.message));
}

async function onglet(contexte, url, vue, nom) {
  const page = await contexte.newPage();
  // doigts: a touch screen; touches: the fingers down now.
  const t = { page, vue, nom, doigts: !!vue.hasTouch, cdp: null, touches: [] };
  surveille(t);
  // What the page does not catch, as the program's own users would not see it.
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('unhandledrejection', (e) => {
      console.error(`unhandled rejection: ${e.reason && (e.reason.stack || e.reason.message || e.reason)}`);
    });
  });
  await page.setViewport(vue);
  t.cdp = await page.createCDPSession();
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  await demarre(t);
  return t;
}

async function demarre(t) {
  await t.page.waitForFunction(() => window.volutra, { timeout: 60000 });
  await vif(t, () => window.volutra.premiere_image);
  // A button or finger held through a reload is let go on the new page.
  await lache_tout(t);
  await repos(t);
}

// Where the screen is in the page, for its pixel's centres.
async function cadre(t) {
  t.cadre = await vif(t, () => {
    const b = document.getElementById('ecran').getBoundingClientRect();
    return { x: b.left, y: b.top, l: b.width, h: b.height };
  });
  return t.cadre;
}
const client = (t, x, y) => [t.cadre.x + (x + 0.5) * t.cadre.l / c.L, t.cadre.y + (y + 0.5) * t.cadre.h / c.H];

// The label shapes of the canvas, read in the page.
async function formes_page(t) {
  const rects = Object.entries(ZONES);
  const lu = await vif(t, (rs) => {
    const ctx = document.getElementById('ecran').getContext('2d');
    const o = {};
    for (const [z, [x1, y1, x2, y2]] of rs) {
      const d = ctx.getImageData(x1, y1, x2 - x1 + 1, y2 - y1 + 1).data;
      const px = [];
      for (let i = 0; i < d.length; i += 4) px.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      o[z] = px;
    }
    return o;
  }, rects);
  const o = {};
  for (const [z, r0] of rects) {
    const l = r0[2] - r0[0] + 1;
    o[z] = forme((x, y) => lu[z][(y - r0[1]) * l + (x - r0[0])], r0);
  }
  return o;
}

// Pixels where two shapes differ.
function ecart_formes(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i++) n += a[i] !== b[i];
  return n;
}
// A label as the tool's, up to a quarter of its pixels: a long text typed or
// loaded into a field runs over the buttons beside it.
const comme = (f, ref) => ecart_formes(f, ref) <= Math.max(10, [...ref].filter((p) => p === '#').length / 4);

// 'panneau', 'trace' (a plot at work: Annuler on Quitter), 'dialogue' or
// 'autre'. On the panel, Quitter's label is the nearer of its two.
async function ecran_vu(t) {
  const f = await formes_page(t);
  if (comme(f.importer, formes.disque.importer) && comme(f.sauver, formes.disque.sauver)) return 'dialogue';
  if (comme(f.tracer, formes.depart.tracer) || comme(f.disque, formes.depart.disque)) {
    const q = ecart_formes(f.quitter, formes.depart.quitter), a = ecart_formes(f.quitter, formes.trace.quitter);
    return q <= a ? 'panneau' : 'trace';
  }
  return 'autre';
}

const canvas = (t) => c.ecran(t.page);

// What the page shows around the screen, for a finding: the element under
// pixel (x, y), the focus, the dialog.
async function etat_page(t, x, y) {
  await cadre(t);
  const [cx, cy] = client(t, x, y);
  return vif(t, (px, py) => {
    const e = document.elementFromPoint(px, py);
    const nom = (n) => (n ? `${n.tagName.toLowerCase()}${n.id ? '#' + n.id : ''}` : 'nothing');
    return `under the press: ${nom(e)}; focus: ${nom(document.activeElement)}; ` +
           `dialog ${document.getElementById('confirme-bibli').open ? 'open' : 'closed'}`;
  }, cx, cy);
}

// ---------------------------------------------------------------------------
// Stillness, long plots and hangs
// ---------------------------------------------------------------------------

// Until the program sleeps waiting for the user (or has ended). A plot that
// draws on and on is stopped by its Annuler after LONG_MS, one that draws
// nothing (the endless plot) after ANNULE_MS; no change and no Annuler for
// PENDU_MS, and no answer to a key, is a hang. 'calme', or 'pendu' after a
// finding.
async function repos(t) {
  let vu = await vif(t, () => window.volutra.derniere_image());
  let change = Date.now(), debut = Date.now(), sonde = false, annule = 0;
  const entree = Date.now();
  for (;;) {
    if (Date.now() - entree >= SANS_FIN_MS) {
      trouve('hang', `at work for ${SANS_FIN_MS / 60000} minutes, Annuler pressed ${bilan.traces_annules} times in all`,
             await canvas(t));
      return 'pendu';
    }
    const e = await vif(t, () => ({ d: window.volutra.dort() || window.volutra.fini(), i: window.volutra.derniere_image() }));
    if (e.d) {
      await c.attends(40);
      if (await vif(t, () => window.volutra.dort() || window.volutra.fini())) return 'calme';
      continue;
    }
    // A change after Annuler: the plot stopped, or a key queued before it
    // plots again (each window key does); that one needs its own Annuler.
    if (e.i !== vu) { vu = e.i; change = Date.now(); annule = 0; }
    const muet = Date.now() - change >= PENDU_MS, long = Date.now() - debut >= LONG_MS;
    const peu = Date.now() - change >= ANNULE_MS;
    if (!peu && !long) { await c.attends(50); continue; }
    const vu_ecran = await ecran_vu(t);
    if (!muet && !long && vu_ecran !== 'trace') { await c.attends(200); continue; }
    if (vu_ecran === 'trace') {
      if (annule >= 3) {
        trouve('hang', `Annuler pressed three times on a plot at work, the screen unchanged: it goes on ` +
               `(${await etat_page(t, 65, 415)})`,
               await canvas(t));
        return 'pendu';
      }
      await lache_tout(t);
      await clic_souris(t, 65, 415);
      annule++;
      bilan.traces_annules++;
      change = debut = Date.now();
      continue;
    }
    if (long && !muet) { debut = Date.now(); continue; }  // drawing on, no Annuler: a framing
    if (!sonde) {
      await lache_tout(t);
      await touche(t, 'Enter');
      sonde = true;
      change = Date.now();
      continue;
    }
    trouve('hang', `no screen change, no sleep and no answer to a key for ${2 * PENDU_MS / 1000} s, ` +
           'and no Annuler on the Quitter button', await canvas(t));
    return 'pendu';
  }
}

// ---------------------------------------------------------------------------
// Input: the mouse, fingers, keys and text, each event counted
// ---------------------------------------------------------------------------

// A client point as the screen pixel it falls on, for the journal.
const pixel_de = (t, cx, cy) => [Math.floor((cx - t.cadre.x) * c.L / t.cadre.l), Math.floor((cy - t.cadre.y) * c.H / t.cadre.h)];

async function souris(t, quoi, ...a) {
  bilan.evenements++;
  note(quoi === 'move' ? `move ${pixel_de(t, a[0], a[1])}` : quoi === 'wheel' ? `wheel ${a[0].deltaY}`
    : `${quoi} ${a[0]?.button || 'left'}`);
  await t.page.mouse[quoi](...a);
}

async function clic_souris(t, x, y, bouton = 'left') {
  await cadre(t);
  await souris(t, 'move', ...client(t, x, y));
  await souris(t, 'down', { button: bouton });
  await souris(t, 'up', { button: bouton });
}

// The fingers as they are now: [[id, x, y] ...] in client coordinates.
async function doigts(t, type, pts) {
  bilan.evenements++;
  note(`${type} ${pts.map(([id, x, y]) => `${id}@${pixel_de(t, x, y)}`).join(' ')}`);
  await t.cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: pts.map(([id, x, y]) => ({ id, x, y, radiusX: 1, radiusY: 1, force: 1 })),
  });
  t.touches = type === 'touchEnd' || type === 'touchCancel' ? [] : pts;
}

async function tape(t, x, y) {
  await cadre(t);
  const [cx, cy] = client(t, x, y);
  await doigts(t, 'touchStart', [[0, cx, cy]]);
  await doigts(t, 'touchEnd', []);
}

async function touche(t, cle, modif) {
  bilan.evenements++;
  note(`key ${modif ? modif + '+' : ''}${cle}`);
  if (modif) await t.page.keyboard.down(modif);
  await t.page.keyboard.press(cle);
  if (modif) await t.page.keyboard.up(modif);
}

async function texte(t, s, comment) {
  bilan.evenements += [...s].length;
  note(`text ${JSON.stringify(s)} by ${comment || 'keys'}`);
  if (comment === 'insertText') {
    await t.cdp.send('Input.insertText', { text: s });
  } else if (comment === 'composition') {
    for (let i = 1; i <= s.length; i++)
      await t.cdp.send('Input.imeSetComposition', { text: s.slice(0, i), selectionStart: i, selectionEnd: i });
    await t.cdp.send('Input.insertText', { text: s });
  } else if (comment === 'inconnue') {
    const k = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
    for (const ch of s) {
      await t.cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...k });
      await t.cdp.send('Input.insertText', { text: ch });
      await t.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
    }
  } else {
    await t.page.keyboard.type(s);
  }
}

// Every button and finger let go, as a hand off the device.
async function lache_tout(t) {
  if (t.touches.length) await doigts(t, 'touchEnd', []);
  for (const b of ['left', 'right', 'middle']) {
    // Puppeteer refuses to let go of a button it does not hold.
    if (await t.page.mouse.up({ button: b }).then(() => true, () => false)) bilan.evenements++;
  }
}

// ---------------------------------------------------------------------------
// What a person does
// ---------------------------------------------------------------------------

// Button centres of the main panel and the library dialog.
const PANNEAU = {
  quitter: [65, 415], info: [65, 455], x: [315, 410], y: [315, 435], z: [315, 460],
  autox: [532, 25], autoy: [582, 25], xmin: [570, 65], xmax: [570, 90], ymin: [570, 120],
  ymax: [570, 145], rendu: [570, 335], div: [570, 180], effacer: [570, 375], tracer: [600, 415],
  mode: [535, 415], tmin: [570, 215], tmax: [570, 240], umin: [570, 270], umax: [570, 295],
  disque: [570, 455], o: [620, 25],
};
const DIALOGUE = { importer: [85, 455], exporter: [245, 455], sauver: [405, 455], annuler: [560, 455] };
const emplacement = (k) => [165, 20 + 28 * k];
const CIBLES = [
  ...Object.entries(PANNEAU).filter(([n]) => n !== 'quitter').map(([, p]) => p),
  ...Object.values(DIALOGUE), ...Array.from({ length: 15 }, (_, k) => emplacement(k)),
];

const FORMULES_2D = ['T', 'SIN(T)', 'COS(T)*T', 'SQRT(T)', 'T^2', 'LN(T)', '1/T', 'EXP(T)', 'ABS(T)',
  '5*COS(T)', 'T/2*SIN(T)', 'SIN(3*T)', 'ATAN(T)', '(0-8)^(1/3)', 'SIN(T', '))((', 'T*T*T-T', 'EXP(100)'];
const FORMULES_3D = ['T', 'U', 'T*U', 'SIN(T)*COS(U)', '(2+COS(U))*COS(T)', '(2+COS(U))*SIN(T)', 'SIN(U)',
  'T^2-U^2', 'SQRT(T*U)', 'COS(T+U)'];
const NOMBRES = ['-10', '10', '0', '1', '-1', '3.14159', '1e38', '-1e39', '0.0001', 'abc', '-0', '2.5', '100'];
const DIVS = ['5', '20', '80', '500', '2000', '100000', '9999999', '2', '0', 'x'];
const CARACTERES = 'ABCTUXYZ0123456789+-*/^().,=éèàç ;:!?#@_';
const CLES = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Enter', 'Backspace',
  'Escape', 'Tab', 'Home', 'End', 'Delete', 'Insert', 'F1', 'F2', 'F3', 'F9', 'F10', ' '];

const chaine_au_hasard = (h, n) => Array.from({ length: n }, () => h.un([...CARACTERES])).join('');

function comment_taper(t, h) {
  return t.doigts ? h.un(['insertText', 'composition', 'inconnue', 'clavier']) : h.pese([[8, 'clavier'], [1, 'insertText']]);
}

// A press where (x, y) is, by the tab's mouse or finger.
async function appuie(t, h, x, y) {
  if (t.doigts && h.si(0.6)) await tape(t, x, y);
  else await clic_souris(t, x, y, h.pese([[20, 'left'], [1, 'right'], [1, 'middle']]));
}

// An entry: the field pressed, its text erased or not, text typed, ended.
async function saisie(t, h, [x, y], texte_saisi) {
  await appuie(t, h, x, y);
  await repos(t);
  const n = h.pese([[3, 12], [1, h.entier(4)], [1, 0]]);
  for (let i = 0; i < n; i++) await touche(t, 'Backspace');
  await texte(t, texte_saisi, comment_taper(t, h));
  if (h.si(0.85)) {
    if (t.doigts && h.si(0.5)) { bilan.evenements++; await t.cdp.send('Input.insertText', { text: '\n' }); }
    else await touche(t, 'Enter');
  } else {
    await appuie(t, h, ...h.un(CIBLES));  // a press elsewhere ends it too
  }
}

// A drag of the mouse, a button held over some moves.
async function glisse(t, h) {
  await cadre(t);
  const b = h.pese([[6, 'left'], [1, 'right']]);
  let [x, y] = [h.entier(c.L), h.entier(c.H)];
  await souris(t, 'move', ...client(t, x, y));
  await souris(t, 'down', { button: b });
  for (let i = h.entier(12); i >= 0; i--) {
    x = Math.max(-20, Math.min(c.L + 20, x + h.entre(-60, 60)));
    y = Math.max(-20, Math.min(c.H + 20, y + h.entre(-60, 60)));
    await souris(t, 'move', ...client(t, x, y), { steps: 1 + h.entier(3) });
    if (h.si(0.2)) await c.attends(h.entier(300));
  }
  await souris(t, 'up', { button: b });
}

// A finger drawn over the screen, or two fingers zooming and panning.
async function geste(t, h) {
  await cadre(t);
  const pt = () => [h.entre(15, 495), h.entre(15, 385)];
  if (h.si(0.5)) {
    let [x, y] = pt();
    await doigts(t, 'touchStart', [[0, ...client(t, x, y)]]);
    for (let i = h.entier(10); i >= 0; i--) {
      x += h.entre(-40, 40); y += h.entre(-40, 40);
      await doigts(t, 'touchMove', [[0, ...client(t, x, y)]]);
    }
    await doigts(t, h.si(0.9) ? 'touchEnd' : 'touchCancel', []);
    return;
  }
  const [x0, y0] = pt(), d0 = h.entre(20, 200), d1 = h.entre(20, 300), [x1, y1] = pt();
  const pts = (s) => {
    const d = d0 + (d1 - d0) * s, x = x0 + (x1 - x0) * s, y = y0 + (y1 - y0) * s;
    return [[0, ...client(t, x - d / 2, y)], [1, ...client(t, x + d / 2, y)]];
  };
  await doigts(t, 'touchStart', [pts(0)[0]]);
  await doigts(t, 'touchStart', pts(0));
  const n = 3 + h.entier(12);
  for (let i = 1; i <= n; i++) await doigts(t, 'touchMove', pts(i / n));
  if (h.si(0.5)) await doigts(t, 'touchEnd', [pts(1)[1]]);
  await doigts(t, 'touchEnd', []);
}

// A drawing set up: formulas, maybe ranges, Div, then TRACER.
async function dessin(t, h) {
  const espace = h.si(0.35);
  if (espace) await appuie(t, h, ...PANNEAU.mode);  // may come back to plane mode: both are plausible
  await repos(t);
  const f = espace ? FORMULES_3D : FORMULES_2D;
  await saisie(t, h, PANNEAU.x, h.un(f));
  await repos(t);
  await saisie(t, h, PANNEAU.y, h.un(f));
  await repos(t);
  if (espace) { await saisie(t, h, PANNEAU.z, h.un(f)); await repos(t); }
  if (h.si(0.3)) { await saisie(t, h, PANNEAU.div, h.un(DIVS)); await repos(t); }
  if (h.si(0.15)) {  // t from 0 to 0: the endless plot
    await saisie(t, h, PANNEAU.tmin, '0');
    await repos(t);
    await saisie(t, h, PANNEAU.tmax, '0');
    await repos(t);
  }
  if (h.si(0.2)) await appuie(t, h, ...h.un([PANNEAU.autox, PANNEAU.autoy, PANNEAU.rendu, PANNEAU.o]));
  await repos(t);
  await appuie(t, h, ...PANNEAU.tracer);
}

// One small random act of a person at the screen.
async function geste_au_hasard(t, h) {
  const quoi = h.pese([
    [30, 'appui'], [8, 'point'], [6, 'glisse'], [t.doigts ? 10 : 0, 'geste'], [14, 'cles'],
    [6, 'texte'], [5, 'roue'], [10, 'saisie'], [6, 'dessin'], [2, 'tient'],
    [0.6, 'quitter'], [0.3, 'alt-x'], [1, 'controles'], [1, 'ailleurs'],
  ]);
  switch (quoi) {
    case 'appui': await appuie(t, h, ...h.un(CIBLES)); break;
    case 'point': await appuie(t, h, h.entier(c.L), h.entier(c.H)); break;
    case 'glisse': await glisse(t, h); break;
    case 'geste': await geste(t, h); break;
    case 'cles':
      for (let i = 1 + h.entier(4); i > 0; i--) {
        const m = h.pese([[12, undefined], [1, 'Control'], [1, 'Alt'], [1, 'Shift']]);
        // Alt+X and Ctrl+W end the program or the tab: they are acts of their own.
        const cle = h.un(CLES);
        await touche(t, cle, m === 'Control' && /^F/.test(cle) ? undefined : m);
      }
      break;
    case 'texte': await texte(t, chaine_au_hasard(h, 1 + h.entier(12)), comment_taper(t, h)); break;
    case 'roue': {
      await cadre(t);
      await souris(t, 'move', ...client(t, h.entier(500), h.entier(390)));
      for (let i = 1 + h.entier(5); i > 0; i--) await souris(t, 'wheel', { deltaY: h.un([-100, 100, -40, 40, 30, -250]) });
      break;
    }
    case 'saisie': {
      const [nom, p] = h.un(Object.entries(PANNEAU).filter(([n]) => /^(x|y|z|[xytu](min|max)|div)$/.test(n)));
      const s = nom === 'div' ? h.un(DIVS) : /min|max/.test(nom) ? h.un(NOMBRES)
        : h.un([...FORMULES_2D, ...FORMULES_3D, chaine_au_hasard(h, 1 + h.entier(60))]);
      await saisie(t, h, p, s);
      break;
    }
    case 'dessin': await dessin(t, h); break;
    case 'tient': {
      await cadre(t);
      await souris(t, 'move', ...client(t, ...h.un(CIBLES)));
      await souris(t, 'down');
      await c.attends(200 + h.entier(2000));
      await souris(t, 'up');
      break;
    }
    case 'quitter': await appuie(t, h, ...PANNEAU.quitter); break;
    case 'alt-x': await touche(t, 'x', 'Alt'); break;
    case 'controles': {
      // The page's own controls, which must leave the program alone.
      const id = h.un(['entiers', 'telecharger-png', 'copier-lien', 'clavier']);
      if (await vif(t, (i) => !document.getElementById(i).hidden, id)) {
        bilan.evenements++;
        await t.page.click(`#${id}`).catch(() => {});
      }
      break;
    }
    case 'ailleurs': {
      // The focus away and back, as a click in another window.
      bilan.evenements++;
      await t.page.evaluate(() => window.dispatchEvent(new Event('blur')));
      break;
    }
    default: break;
  }
  bilan.actions++;
  note(`[${quoi}]`);
  return quoi;
}

// ---------------------------------------------------------------------------
// Back to a known screen
// ---------------------------------------------------------------------------

// The program ended: its page's Start again.
async function recommence(t) {
  bilan.fins++;
  bilan.evenements++;
  await Promise.all([t.page.waitForNavigation({ waitUntil: 'load', timeout: 60000 }), t.page.click('#recommencer')]);
  await demarre(t);
}

// The main panel, idle, by the ways a person finds: Enter for an entry, a
// message or the information screen, Annuler for the dialog and for a plot.
// The keys go to the screen, not to a control of the page that has kept
// the focus (the link field, the box of whole pixels), as a person sees to.
async function au_panneau(t) {
  for (let essai = 0; essai < 8; essai++) {
    await lache_tout(t);
    await vif(t, () => {
      const f = document.activeElement;
      if (f !== document.getElementById('frappe')) document.getElementById('ecran').focus({ preventScroll: true });
    });
    if (await repos(t) === 'pendu') throw perdu('hang');
    if (await vif(t, () => window.volutra.fini())) { await recommence(t); continue; }
    const e = await ecran_vu(t);
    if (e === 'panneau' && essai > 0) return;
    if (e === 'dialogue') await clic_souris(t, ...DIALOGUE.annuler);
    else if (e === 'trace') { await clic_souris(t, ...PANNEAU.quitter); bilan.traces_annules++; }
    else await touche(t, 'Enter');
  }
  trouve('hang', 'the main panel did not come back after 8 tries of Enter and Annuler', await canvas(t));
  throw perdu('lost');
}

// Disque opened from the main panel: the dialog, or a finding.
async function ouvre_disque(t) {
  await au_panneau(t);
  await clic_souris(t, ...PANNEAU.disque);
  await repos(t);
  const e = await ecran_vu(t);
  if (e === 'dialogue') return;
  trouve('library', `Disque did not open its dialog (${e} shown)`, await canvas(t));
  throw perdu('lost');
}

// A slot renamed in the open dialog: selected, pressed again, erased, typed.
async function renomme(t, k, nom) {
  if (k !== 0) { await clic_souris(t, ...emplacement(k)); await repos(t); }
  await clic_souris(t, ...emplacement(k));
  await repos(t);
  // A name typed has 34 characters at most, one loaded up to 79.
  for (let i = 0; i < 80; i++) await touche(t, 'Backspace');
  await texte(t, nom);
  await touche(t, 'Enter');
  await repos(t);
}

// Sauver in the open dialog: the dialog again after it, or a finding.
async function sauve(t) {
  await clic_souris(t, ...DIALOGUE.sauver);
  await repos(t);
  const e = await ecran_vu(t);
  if (e !== 'dialogue') {
    trouve('library', `after Sauver the dialog did not come back (${e} shown): a disk message?`, await canvas(t));
    throw perdu('lost');
  }
  bilan.sauvegardes++;
}

// ---------------------------------------------------------------------------
// Libraries: whole ones, damaged ones, and the check of what is stored
// ---------------------------------------------------------------------------

const CRLF = '\r\n';
const NOMBRE_BIBLI = /^-?(\d+\.\d{6}|inf|nan)$/;

// What is wrong with the bytes as the program's library, or null: 210 lines
// ended by CR LF, each slot's texts one word, its numbers written by %f and
// %d.
function faute_bibli(o) {
  if (!o) return 'no library';
  const s = o.toString('latin1');
  if (!s.endsWith(CRLF)) return `${o.length} bytes not ended by CR LF`;
  const l = s.slice(0, -2).split(CRLF);
  if (l.length !== 210) return `${l.length} lines`;
  for (let i = 0; i < 210; i++) {
    const k = i % 14;
    const bon = k < 4 ? /^[\x21-\x7e\x80-\xff]+$/.test(l[i]) : k < 12 ? NOMBRE_BIBLI.test(l[i]) : /^-?\d+$/.test(l[i]);
    if (!bon) return `line ${i + 1} is "${l[i].slice(0, 60)}"`;
  }
  return null;
}

const noms_bibli = (o) => o.toString('latin1').split(CRLF).filter((_, i) => i % 14 === 0).slice(0, 15);

// A whole library of the program's shape, with drawings of its own.
function bibli_entiere(h) {
  const l = [];
  for (let k = 0; k < 15; k++) {
    const vide = h.si(0.5);
    const plan = h.si(0.6);
    l.push(vide ? 'VIDE' : `DESSIN${k}${h.entier(1000)}`,
           vide ? 'VIDE' : `${plan ? 'x(t)=' : 'x(t,u)='}${h.un(plan ? FORMULES_2D : FORMULES_3D)}`,
           vide ? 'VIDE' : `${plan ? 'y(t)=' : 'y(t,u)='}${h.un(plan ? FORMULES_2D : FORMULES_3D)}`,
           vide || plan ? 'VIDE' : `z(t,u)=${h.un(FORMULES_3D)}`);
    for (let i = 0; i < 8; i++) l.push(vide ? '0.000000' : (h.entre(-20, 20) * (i % 2 ? 1 : -1)).toFixed(6));
    l.push(vide ? '0' : String(h.un([5, 20, 50, 80, 500])), vide ? '0' : String(h.entier(3)));
  }
  return Buffer.from(l.join(CRLF) + CRLF, 'latin1');
}

// Files that read as library texts though not whole ones: the page takes
// them, the program reads what it can.
const ABIMES_TEXTE = [
  ['cut in the middle of a line', (h, v) => v.subarray(0, 1 + h.entier(v.length - 1))],
  ['its first 100 lines', (h, v) => Buffer.from(v.toString('latin1').split(CRLF).slice(0, 100).join(CRLF), 'latin1')],
  ['empty', () => Buffer.alloc(0)],
  ['LF line ends and tabs', (h, v) => Buffer.from(v.toString('latin1').replace(/\r\n/g, h.si(0.5) ? '\n' : '\t'), 'latin1')],
  ['printable junk', (h) => Buffer.from(Array.from({ length: 1 + h.entier(5000) }, () => 32 + h.entier(95)).filter((b) => b !== 127))],
  ['words of 300 characters', (h) => Buffer.from(Array.from({ length: 220 }, () => 'W'.repeat(300)).join(CRLF))],
  ['numbers out of range', (h, v) => Buffer.from(v.toString('latin1').replace(/-?\d+\.\d{6}/g, () => h.un(['1e999', '-1e40', '99999999999999999999', 'nan', 'x'])), 'latin1')],
];
// Files that are no library text: the page must refuse them.
const ABIMES_REFUSES = [
  ['a NUL byte', (h, v) => insere(h, v, 0)],
  ['a control byte', (h, v) => insere(h, v, 1 + h.entier(8))],
  ['an escape byte', (h, v) => insere(h, v, 27)],
  ['a DEL byte', (h, v) => insere(h, v, 127)],
  ['random bytes', (h) => Buffer.from(Array.from({ length: 200 + h.entier(20000) }, () => h.entier(256)).concat([0]))],
  ['a PNG picture', () => fs.readFileSync(path.join(depot, 'docs', 'images', 'courbe.png'))],
  ['over 1 MB', (h) => Buffer.alloc((1 << 20) + 1 + h.entier(1 << 20), 'VIDE\r\n')],
];
function insere(h, v, b) {
  const i = h.entier(v.length + 1);
  return Buffer.concat([v.subarray(0, i), Buffer.from([b]), v.subarray(i)]);
}

// What the tab's storage holds now, as the browser keeps it.
const stocke = (t, chemin) => stockee(t.page, chemin);

// The library read back through the download control: the file it gives,
// or null when the page has none to give.
async function telechargee(s, t) {
  for (const f of fs.readdirSync(s.recus)) fs.rmSync(path.join(s.recus, f), { force: true });
  await vif(t, () => { document.getElementById('message').textContent = ''; });
  bilan.evenements++;
  await t.page.click('#telecharger-bibli');
  const fin = Date.now() + 15000;
  while (Date.now() < fin) {
    const n = fs.readdirSync(s.recus).find((f) => f === 'VLT-14.DAT');
    if (n) {
      await c.attends(100);
      return fs.readFileSync(path.join(s.recus, n));
    }
    const m = await vif(t, () => document.getElementById('message').textContent);
    if (/No library/.test(m)) return null;
    await c.attends(50);
  }
  trouve('library', 'the download control gave no file and no message in 15 s');
  return null;
}

// A file through the page's load control: a whole library or a damaged
// text confirmed or cancelled, or a file that must be refused.
async function charge(s, t, h) {
  const sorte = h.pese([[4, 'entiere'], [3, 'texte'], [3, 'refuse']]);
  let octets, cas;
  if (sorte === 'entiere') { octets = bibli_entiere(h); cas = 'a whole library'; }
  else {
    const [n, f] = h.un(sorte === 'texte' ? ABIMES_TEXTE : ABIMES_REFUSES);
    octets = f(h, bibli_entiere(h));
    cas = `a library with ${n}`;
  }
  const nom = h.un(['VLT-14.DAT', 'bibli.dat', 'classe 4B.DAT', 'sauvegarde']);
  const fichier = path.join(s.dossier, nom);
  fs.writeFileSync(fichier, octets);
  const avant = await stocke(t), avant_k = await stocke(t, '/volutra/VLT-14.DAT.avant');
  await vif(t, () => { document.getElementById('message').textContent = ''; });
  bilan.evenements++;
  await (await t.page.$('#charger-bibli')).uploadFile(fichier);
  await t.page.waitForFunction(() => document.getElementById('confirme-bibli').open ||
                                     /not a library/.test(document.getElementById('message').textContent),
                               { timeout: PENDU_MS }).catch(() => {});
  const ouvert = await vif(t, () => document.getElementById('confirme-bibli').open);
  const message = await vif(t, () => document.getElementById('message').textContent);
  if (sorte === 'refuse') {
    const apres = await stocke(t);
    if (ouvert || !/not a library/.test(message) || !message.includes(`"${nom}"`) ||
        !(avant === null ? apres === null : avant.equals(apres))) {
      trouve('load', `${cas} (${octets.length} bytes) was not refused as it should be: ` +
             `dialog ${ouvert ? 'open' : 'closed'}, message "${message}", stored ${apres?.length} bytes, was ${avant?.length}`);
      if (ouvert) await t.page.click('#confirme-bibli button[value="annuler"]').catch(() => {});
    } else {
      bilan.chargements.refuses++;
    }
    return;
  }
  if (!ouvert) {
    trouve('load', `${cas} (${octets.length} bytes) was refused: "${message}"`);
    return;
  }
  const reponse = h.pese([[6, 'remplacer'], [2, 'annuler'], [1, 'echap']]);
  await vif(t, () => { document.getElementById('message').textContent = ''; });
  bilan.evenements++;
  if (reponse === 'echap') await t.page.keyboard.press('Escape');
  else await t.page.click(`#confirme-bibli button[value="${reponse}"]`);
  await t.page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: PENDU_MS })
    .catch(() => {});
  const m2 = await vif(t, () => document.getElementById('message').textContent);
  const apres = await stocke(t), apres_k = await stocke(t, '/volutra/VLT-14.DAT.avant');
  if (reponse !== 'remplacer') {
    if (!/not loaded/.test(m2) || !(avant === null ? apres === null : avant.equals(apres)))
      trouve('load', `${cas} cancelled: message "${m2}", stored ${apres?.length} bytes, was ${avant?.length}`);
    else bilan.chargements.annules++;
    return;
  }
  const garde = avant === null ? (apres_k === null || apres_k.equals(avant_k ?? Buffer.alloc(0))) : avant.equals(apres_k);
  if (!/Library loaded/.test(m2) || !octets.equals(apres) || !garde) {
    trouve('load', `${cas} (${octets.length} bytes) confirmed: message "${m2}", stored ${apres?.length} bytes, ` +
           `kept ${apres_k?.length} bytes (the replaced one had ${avant?.length})`);
    return;
  }
  bilan.chargements.confirmes++;
  if (sorte === 'texte') bilan.chargements.abimes_acceptes++;
  s.entiere = sorte === 'entiere';
}

// "Bring back the previous library", when shown.
async function ramene(s, t) {
  if (!(await vif(t, () => !document.getElementById('ramener-bibli').hidden))) return;
  bilan.evenements++;
  await vif(t, () => { document.getElementById('message').textContent = ''; });
  await t.page.click('#ramener-bibli');
  await t.page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: PENDU_MS })
    .catch(() => {});
  bilan.ramenes++;
  s.entiere = false;  // what came back may be a damaged text loaded before
}

// ---------------------------------------------------------------------------
// Saves cut short by a reload, and two tabs saving in turn
// ---------------------------------------------------------------------------

// Disque, a slot imported and maybe renamed, Sauver, and the page reloaded
// at a random moment of it: the library stored after the reload is the one
// before or the one saved, whole either way.
async function recharge_en_sauvant(s, t, h) {
  await ouvre_disque(t);
  const k = h.entier(15);
  if (h.si(0.5)) await renomme(t, k, `R${s.numero}X${h.entier(100000)}`);
  else if (k) { await clic_souris(t, ...emplacement(k)); await repos(t); }
  await clic_souris(t, ...DIALOGUE.importer);
  await repos(t);
  const avant = await stocke(t);
  const entiere = s.entiere && avant !== null;
  // The press and its release, then the reload: at once, after a few ms, or
  // after the program is still again (the browser's store may still be busy).
  await cadre(t);
  await souris(t, 'move', ...client(t, ...DIALOGUE.sauver));
  await souris(t, 'down');
  const quand = h.pese([[2, 'avant'], [3, 'aussitot'], [4, 'ms'], [2, 'calme']]);
  if (quand !== 'avant') await souris(t, 'up');
  if (quand === 'ms') await c.attends(h.entier(60));
  if (quand === 'calme') { await repos(t); await c.attends(h.entier(30)); }
  bilan.recharges++;
  bilan.recharges_sauvegarde.toutes++;
  await t.page.reload({ waitUntil: 'load', timeout: 60000 });
  await demarre(t);
  const apres = await telechargee(s, t);
  bilan.lectures++;
  const faute = faute_bibli(apres);
  if (avant === null || !entiere) {
    if (apres !== null && faute) {
      // Only a whole library can come out of a save; the damaged text it replaced is kept otherwise.
      if (!avant || !avant.equals(apres)) trouve('library', `after a reload in the middle of a save: ${faute}`);
    }
  } else if (faute) {
    trouve('library', `after a reload in the middle of a save (${quand}): ${faute}`);
  }
  const r = bilan.recharges_sauvegarde;
  r.quand[quand] = r.quand[quand] || { ancienne: 0, nouvelle: 0 };
  if (apres && avant && apres.equals(avant)) { r.ancienne++; r.quand[quand].ancienne++; }
  else if (apres && !faute) { r.nouvelle++; r.quand[quand].nouvelle++; s.entiere = true; }
}

// Two tabs of the page: each opens Disque, names a slot of its own and
// saves, in turn, the second tab opened before the first save or while it
// is made. As two programs on one folder, each opening reads the library as
// the other saved it: every name saved stays.
async function deux_onglets(s, h) {
  const a = s.onglets[0];
  const ouvre_b = onglet(s.contexte, s.url, a.vue, a.nom === 'A' ? 'B' : 'A');
  ouvre_b.catch(() => {});  // its failure is met where it is awaited
  let b = h.si(0.7) ? await ouvre_b : null;
  if (b) s.onglets.push(b);
  const tours = 2 + h.entier(3);
  const ks = [];
  while (ks.length < tours) { const k = h.entier(15); if (!ks.includes(k)) ks.push(k); }
  const attendus = [];
  for (let i = 0; i < tours; i++) {
    if (!b && i === 1) {
      b = await ouvre_b;
      s.onglets.push(b);
    }
    const t = i % 2 ? b : a;
    await t.page.bringToFront();
    const nom = `${t.nom}${s.numero}T${i}N${h.entier(100000)}`;
    await ouvre_disque(t);
    await renomme(t, ks[i], nom);
    await sauve(t);
    await clic_souris(t, ...DIALOGUE.annuler);
    await repos(t);
    attendus.push([ks[i], nom]);
    bilan.deux_onglets++;
    // The browser's store written, as any other tab then finds it.
    const fin = Date.now() + PENDU_MS;
    let o = null;
    while (Date.now() < fin) {
      o = await stocke(t);
      if (o && noms_bibli(o)[ks[i]] === nom) break;
      await c.attends(100);
    }
    const noms = o ? noms_bibli(o) : [];
    const perdus = attendus.filter(([k, n]) => noms[k] !== n);
    if (perdus.length) {
      trouve('two tabs', `after tab ${t.nom}'s save (turn ${i + 1} of ${tours}) the library lacks ` +
             perdus.map(([k, n]) => `"${n}" in slot ${k}`).join(', ') + ` (it holds ${JSON.stringify(noms)})`);
      break;
    }
  }
  s.entiere = true;
  // One tab goes, the other stays on.
  const part = h.si(0.5) ? a : b;
  s.onglets = s.onglets.filter((x) => x !== part);
  await part.page.close();
  await s.onglets[0].page.bringToFront();
}

// ---------------------------------------------------------------------------
// A session
// ---------------------------------------------------------------------------

async function seance(navig, url, graine, numero, duree_ms) {
  const h = hasard(graine);
  const contexte = await navig.createBrowserContext();
  const s = {
    numero, contexte, url, onglets: [], entiere: false,
    dossier: c.dossier_temp('volutra-rodage-'), recus: c.dossier_temp('volutra-rodage-dl-'),
  };
  await c.telechargements(navig, contexte, s.recus);
  const [nom_vue, vue] = h.un(VUES);
  contexte_courant = `session ${numero} (seed ${graine}), ${nom_vue}`;
  journal.length = 0;
  console.log(`${minute()} session ${numero}: seed ${graine}, ${nom_vue}, ${Math.round(duree_ms / 1000)} s`);
  const fin = Date.now() + duree_ms;
  const avant = { evenements: bilan.evenements, annules: bilan.traces_annules, debut: Date.now() };
  let actes = 0;
  try {
    s.onglets.push(await onglet(contexte, url, vue, 'A'));
    while (Date.now() < fin) {
      const t = s.onglets[0];
      const quoi = h.pese([
        [90, 'geste'], [2, 'charge'], [0.7, 'ramene'], [2, 'disque'], [1.2, 'recharge-sauve'],
        [0.6, 'deux-onglets'], [0.8, 'recharge'],
      ]);
      contexte_courant = `session ${numero} (seed ${graine}), ${nom_vue}, act ${actes} (${quoi})`;
      actes++;
      if (quoi === 'geste') {
        if (await vif(t, () => window.volutra.fini())) await recommence(t);
        else {
          await geste_au_hasard(t, h);
          if (await repos(t) === 'pendu') throw perdu('hang');
        }
      } else if (quoi === 'charge') {
        await charge(s, t, h);
      } else if (quoi === 'ramene') {
        await ramene(s, t);
      } else if (quoi === 'disque') {
        // A save in the dialog, as the guide says to keep a drawing.
        await ouvre_disque(t);
        const k = h.entier(15);
        await renomme(t, k, `S${numero}K${k}N${h.entier(1000)}`);
        await clic_souris(t, ...DIALOGUE.importer);
        await repos(t);
        await sauve(t);
        s.entiere = true;
        await clic_souris(t, ...h.un([DIALOGUE.annuler, DIALOGUE.exporter]));
        await repos(t);
      } else if (quoi === 'recharge-sauve') {
        await recharge_en_sauvant(s, t, h);
      } else if (quoi === 'deux-onglets') {
        await deux_onglets(s, h);
      } else {
        bilan.recharges++;
        await t.page.reload({ waitUntil: 'load', timeout: 60000 });
        await demarre(t);
      }
    }
    // A library the program has written last, unless it is whole already.
    contexte_courant = `session ${numero} (seed ${graine}), ${nom_vue}, the end`;
    const t = s.onglets[0];
    if (!s.entiere) {
      await ouvre_disque(t);
      await sauve(t);
      await clic_souris(t, ...DIALOGUE.annuler);
      await repos(t);
      // Stored before the tab goes, as a person waits a moment.
      const limite = Date.now() + PENDU_MS;
      while (Date.now() < limite && faute_bibli(await stocke(t))) await c.attends(100);
    }
    // Read back in a tab of its own, as the next visit finds it.
    for (const o of s.onglets) await o.page.close();
    s.onglets = [];
    const l = await onglet(contexte, url, vue, 'L');
    s.onglets.push(l);
    const o = await telechargee(s, l);
    bilan.lectures++;
    const faute = faute_bibli(o);
    if (faute) trouve('library', `the library read back at the session's end: ${faute}`);
  } catch (e) {
    if (!e?.perdu) trouve('harness', (e.stack || e.message).split('\n').slice(0, 4).join(' / '));
  } finally {
    await contexte.close().catch(() => {});
    bilan.seances++;
    for (const d of c.dossiers.splice(0)) fs.rmSync(d, { recursive: true, force: true });
    console.log(`${minute()} session ${numero} done: ${actes} acts, ${bilan.evenements - avant.evenements} input ` +
                `events, ${bilan.traces_annules - avant.annules} plots stopped by Annuler in ` +
                `${Math.round((Date.now() - avant.debut) / 1000)} s`);
  }
  return actes;
}

// ---------------------------------------------------------------------------

function options() {
  const o = { minutes: 30, graine: Math.floor(Math.random() * 100000), seance: null,
              site: path.join(depot, 'build-web', 'site'), outil: path.join(depot, 'build-test', 'volutra-script') };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) {
    const v = a[i + 1];
    if (a[i] === '--minutes' && Number(v) > 0) o.minutes = Number(v);
    else if (a[i] === '--seed' && /^\d+$/.test(v || '')) o.graine = Number(v);
    else if (a[i] === '--session' && /^\d+$/.test(v || '')) o.seance = Number(v);
    else if (a[i] === '--site' && v) o.site = path.resolve(v);
    else if (a[i] === '--outil' && v) o.outil = path.resolve(v);
    else {
      console.error('usage: node tests/web/rodage.mjs [--minutes M] [--seed N] [--session K] [--site DIR] [--outil VOLUTRA_SCRIPT]');
      process.exit(2);
    }
  }
  return o;
}

async function main() {
  const o = options();
  dossier_rapport = `/tmp/volutra-rodage-${o.graine}`;
  console.log(`seed ${o.graine} (replay: node tests/web/rodage.mjs --minutes ${o.minutes} --seed ${o.graine})`);
  formes = formes_de_l_outil(o.outil);
  for (const d of c.dossiers.splice(0)) fs.rmSync(d, { recursive: true, force: true });
  const serveur = await c.sert(o.site);
  const navig = await c.navigateur();
  const debut = Date.now(), fin = debut + o.minutes * 60000;
  try {
    for (let k = o.seance ?? 0; Date.now() < fin - 20000; k++) {
      const h = hasard(graine_de(o.graine, k));
      const duree = Math.min(fin - Date.now(), h.entre(60000, 240000));
      await seance(navig, serveur.url, graine_de(o.graine, k) ^ 0x5EED, k, duree);
      if (o.seance !== null) break;
    }
  } finally {
    await navig.close().catch(() => {});
    await serveur.ferme();
  }
  const minutes = (Date.now() - debut) / 60000;
  const ch = bilan.chargements;
  console.log(`\n${minutes.toFixed(1)} minutes, seed ${o.graine}: ${bilan.seances} sessions, ${bilan.actions} random acts, ` +
              `${bilan.evenements} input events`);
  console.log(`loads: ${ch.confirmes} confirmed (${ch.abimes_acceptes} of them damaged texts), ${ch.annules} cancelled, ` +
              `${ch.refuses} damaged files refused; ${bilan.ramenes} brought back`);
  console.log(`saves: ${bilan.sauvegardes} in the dialog; ${bilan.recharges} reloads, ` +
              `${bilan.recharges_sauvegarde.toutes} of them in the middle of a save ` +
              `(the library before kept ${bilan.recharges_sauvegarde.ancienne}, the one saved ${bilan.recharges_sauvegarde.nouvelle}); ` +
              `${bilan.deux_onglets} saves of two tabs in turn`);
  console.log(`reloads in the middle of a save, by moment (the one before kept / the one saved): ` +
              Object.entries(bilan.recharges_sauvegarde.quand).map(([q, v]) => `${q} ${v.ancienne}/${v.nouvelle}`).join(', '));
  console.log(`${bilan.traces_annules} plots stopped by Annuler, ${bilan.fins} ends of the program started again, ` +
              `${bilan.lectures} libraries read back`);
  for (const [m, n] of avertissements) console.log(`console warning x ${n}: ${m}`);
  console.log(`${trouvailles.length} findings`);
  for (const t of trouvailles) console.log(`  ${t.quoi} (${t.ou}): ${t.detail}${t.image ? ` [${t.image}]` : ''}`);
  process.exit(trouvailles.length ? 1 : 0);
}

await main();
