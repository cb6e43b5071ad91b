// The page on the screens a class has and by hand: the screen's size and
// place from a phone to a 4K monitor, each of the 23 buttons pressed by a tap
// or a click, a session typed as on-screen keyboards type, two-finger
// gestures, the wheel and the whole-pixels control; every screen against
// volutra-script's on the same input. essai.mjs runs them.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as c from './commun.mjs';

const ici = path.dirname(fileURLToPath(import.meta.url));
const depot = path.resolve(ici, '..', '..');

// The views tested, with a touch screen where a class has one.
export const VUES = [
  ['phone upright 390 x 844', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ['phone on its side 844 x 390', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ['tablet 1024 x 768', { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['laptop 1366 x 768', { width: 1366, height: 768, deviceScaleFactor: 1 }],
  ['monitor 1920 x 940', { width: 1920, height: 940, deviceScaleFactor: 1 }],
  ['4K monitor 3840 x 2000', { width: 3840, height: 2000, deviceScaleFactor: 1 }],
];

// The 23 buttons of the main panel (lbfonct/panneau.cpp, ORDER B_), each
// with the lines that bring the main panel back after its press.
const PANNEAU = [
  ['plot area', [10, 10, 500, 390], []],
  ['Quitter', [10, 400, 120, 430], null],
  ['VOLUTRA 1.4', [10, 440, 120, 470], ['key ESC']],
  ['x(t)=', [130, 400, 500, 420], ['key ENTER']],
  ['y(t)=', [130, 425, 500, 445], ['key ENTER']],
  ['z(t,u)=', [130, 450, 500, 470], ['key ENTER']],
  ['AutoX', [510, 10, 555, 40], []],
  ['AutoY', [560, 10, 605, 40], []],
  ['Xmin', [510, 55, 630, 75], ['key ENTER']],
  ['Xmax', [510, 80, 630, 100], ['key ENTER']],
  ['Ymin', [510, 110, 630, 130], ['key ENTER']],
  ['Ymax', [510, 135, 630, 155], ['key ENTER']],
  ['rendering', [510, 320, 630, 350], []],
  ['Div', [510, 165, 630, 195], ['key ENTER']],
  ['Effacer', [510, 360, 630, 390], []],
  ['TRACER', [570, 400, 630, 430], []],
  ['2-D', [510, 400, 560, 430], []],
  ['tmin', [510, 205, 630, 225], ['key ENTER']],
  ['tmax', [510, 230, 630, 250], ['key ENTER']],
  ['umin', [510, 260, 630, 280], ['key ENTER']],
  ['umax', [510, 285, 630, 305], ['key ENTER']],
  ['Disque', [510, 440, 630, 470], ['click 560 455']],
  ['O', [610, 10, 630, 40], []],
];
// Every button once, the mode switched halfway so that z(t,u) and the
// rendering are pressed in both modes; Quitter last.
const ORDRE = ['plot area', 'VOLUTRA 1.4', 'x(t)=', 'y(t)=', 'z(t,u)=', 'AutoX', 'AutoY', 'Xmin',
  'Xmax', 'Ymin', 'Ymax', 'rendering', 'Div', 'Effacer', 'TRACER', 'tmin', 'tmax', 'umin', 'umax',
  'O', '2-D', 'z(t,u)=', 'rendering', 'Disque', 'Quitter'];

const COURBE = ['click 315 410', 'type T', 'key ENTER', 'click 315 435', 'type SIN(T)*3', 'key ENTER',
                'click 600 415'];

// ---------------------------------------------------------------------------
// The page's geometry
// ---------------------------------------------------------------------------

async function geometrie(page) {
  return page.evaluate(() => {
    const r = (id) => {
      const b = document.getElementById(id).getBoundingClientRect();
      return { x: b.left, y: b.top, l: b.width, h: b.height };
    };
    const d = document.documentElement;
    return {
      ecran: r('ecran'), cadre: r('cadre'), commandes: r('commandes'), dpr: devicePixelRatio,
      vl: innerWidth, vh: innerHeight, sl: d.scrollWidth, sh: d.scrollHeight,
      tourne: !document.getElementById('tourne').hidden, echelle: visualViewport.scale,
      entiers: document.getElementById('entiers').checked,
    };
  });
}

const dedans = (a, v) => a.x >= -1e-6 && a.y >= -1e-6 && a.x + a.l <= v.vl + 1e-6 && a.y + a.h <= v.vh + 1e-6;
// Whole device pixels, to the 1/64 CSS px Chromium lays out in.
const entier = (v, r) => Math.abs(v - Math.round(v)) <= r / 64 + 1e-6;

// What is wrong with the screen's size and place, or null: inside the view
// and its frame, 4:3 on whole device pixels, and as large as the frame
// allows (fractional: no 4:3 rectangle of whole device pixels 4 wider fits;
// whole pixels: the largest whole factor that fits).
function taille_fautive(g) {
  const e = g.ecran, r = g.dpr;
  const fl = Math.floor((g.cadre.x + g.cadre.l) * r + 1e-6) - Math.ceil(g.cadre.x * r - 1e-6);
  const fh = Math.floor((g.cadre.y + g.cadre.h) * r + 1e-6) - Math.ceil(g.cadre.y * r - 1e-6);
  const l = e.l * r, h = e.h * r;
  if (!entier(l, r) || !entier(h, r) || !entier(e.x * r, r) || !entier(e.y * r, r))
    return `not on whole device pixels: ${l} x ${h} at ${e.x * r}, ${e.y * r}`;
  if (Math.round(l) * 3 !== Math.round(h) * 4) return `not 4:3: ${l} x ${h}`;
  const marge = 1 / 64 + 1e-6;
  if (e.x < g.cadre.x - marge || e.y < g.cadre.y - marge || e.x + e.l > g.cadre.x + g.cadre.l + marge ||
      e.y + e.h > g.cadre.y + g.cadre.h + marge) return `out of its frame ${JSON.stringify(g.cadre)}`;
  if (g.entiers) {
    const k = Math.floor(Math.min(fl / c.L, fh / c.H));
    if (k >= 1 && Math.round(l) !== k * c.L) return `whole pixels: ${l} device px wide, not ${k} x 640`;
    if (k >= 1) return null;
  }
  if (Math.round(l) + 4 <= fl && (Math.round(l) + 4) * 3 / 4 <= fh)
    return `${l} x ${h} device px in a frame of ${fl} x ${fh}: a larger one fits`;
  return null;
}

// The share of the view the screen fills.
export const part = (g) => 100 * (g.ecran.l * g.ecran.h) / (g.vl * g.vh);

// ---------------------------------------------------------------------------
// Input through the DevTools protocol
// ---------------------------------------------------------------------------

// Client coordinates of screen point (x, y), in pixels and their fractions.
async function client(page, x, y) {
  const g = await geometrie(page);
  return [g.ecran.x + x * g.ecran.l / c.L, g.ecran.y + y * g.ecran.h / c.H];
}
const centre = (page, x, y) => client(page, x + 0.5, y + 0.5);

// Fingers as CDP touch points: [[id, x, y], ...] in client coordinates,
// every finger still down at each event.
const touche = (s, type, doigts) => s.send('Input.dispatchTouchEvent', {
  type, touchPoints: doigts.map(([id, x, y]) => ({ id, x, y, radiusX: 1, radiusY: 1, force: 1 })),
});

// A tap at the centre of pixel (x, y): the finger down, stillness, up.
async function tape_bas(page, s, x, y) {
  const [cx, cy] = await centre(page, x, y);
  await touche(s, 'touchStart', [[0, cx, cy]]);
  await c.calme(page);
}
async function tape_haut(page, s) {
  await touche(s, 'touchEnd', []);
  await c.calme(page);
}

// How on-screen keyboards send text: [name, how].
const FRAPPES = [
  ['Input.insertText', (s, page, t) => s.send('Input.insertText', { text: t })],
  ['Input.imeSetComposition then its commit', async (s, page, t) => {
    for (let i = 1; i <= t.length; i++)
      await s.send('Input.imeSetComposition', { text: t.slice(0, i), selectionStart: i, selectionEnd: i });
    await s.send('Input.insertText', { text: t });
  }],
  ['"Unidentified" keys with their text', async (s, page, t) => {
    for (const ch of t) {
      const k = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
      await s.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...k });
      await s.send('Input.insertText', { text: ch });
      await s.send('Input.dispatchKeyEvent', { type: 'keyUp', ...k });
    }
  }],
  ['a physical keyboard into the typing field', (s, page, t) => page.keyboard.type(t)],
];
// How they end an entry.
const ENTREES = [
  ['a line break', (s) => s.send('Input.insertText', { text: '\n' })],
  ['the Enter key', (s, page) => page.keyboard.press('Enter')],
];

const focalise = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// ---------------------------------------------------------------------------
// Screens compared
// ---------------------------------------------------------------------------

// The canvas (RGB) against a PNG of volutra-script: null when equal.
function ecart(rvb, fichier) {
  const p = c.lit_png(fs.readFileSync(fichier));
  let n = 0, premier = null;
  for (let i = 0; i < c.L * c.H; i++) {
    const q = 3 * p.index[i], o = 3 * i;
    if (p.palette[q] === rvb[o] && p.palette[q + 1] === rvb[o + 1] && p.palette[q + 2] === rvb[o + 2]) continue;
    if (n++ === 0) premier = `(${i % c.L},${Math.floor(i / c.L)})`;
  }
  if (n === 0) return null;
  const base = path.join('/tmp/volutra-web-ecarts', path.basename(path.dirname(fichier)) + '-' + path.basename(fichier, '.png'));
  fs.mkdirSync(path.dirname(base), { recursive: true });
  c.ecrit_png_rvb(`${base}-page.png`, rvb);
  fs.copyFileSync(fichier, `${base}-script.png`);
  return `${n} pixels differ, the first at ${premier}: ${base}-page.png against ${base}-script.png`;
}

// A session of steps { script: lines, page: async fn, nom, voir }: the tool
// plays every step's lines with a snapshot after each step to see, then the
// page plays the steps, its canvas compared after each of those. Null when
// all are equal, else the reason.
async function seance(page, outil, etapes) {
  const d = c.dossier_temp('volutra-web-tactile-');
  const lignes = [];
  etapes.forEach((e, i) => {
    lignes.push(...e.script);
    if (e.voir !== false) lignes.push(`snap e${String(i).padStart(3, '0')}.png`);
  });
  const r = c.volutra_script(outil, d, lignes);
  if (r.statut !== 0) return `volutra-script ended with ${r.statut} ${r.erreur} (folder ${d})`;
  for (let i = 0; i < etapes.length; i++) {
    const e = etapes[i];
    const faute = await e.page();
    if (faute) return `step ${i} (${e.nom}): ${faute}`;
    if (e.voir === false) continue;
    const diff = ecart(await c.ecran(page), path.join(d, `e${String(i).padStart(3, '0')}.png`));
    if (diff) return `step ${i} (${e.nom}): ${diff}; script in ${d}/session.txt`;
  }
  return null;
}

// A step of script lines played on the page as the mouse and keys do.
const ligne = (page, l) => ({ nom: l, script: [l], page: () => c.joue_ligne(page, l) });

// A step of script lines played by touch: clicks as taps, text as an
// on-screen keyboard sends it (the way chosen by n), Enter likewise; each
// checks that the typing field has the focus while an entry runs only.
function au_doigt(page, s, l, n) {
  const [cmd, ...arg] = l.split(' ');
  if (cmd === 'click') {
    const [x, y] = arg.map(Number);
    return { nom: `tap ${x} ${y}`, script: [l], page: async () => {
      await tape_bas(page, s, x, y);
      await tape_haut(page, s);
    } };
  }
  if (cmd === 'type') {
    const [nom, f] = FRAPPES[n % FRAPPES.length];
    const texte = l.slice(5);
    return { nom: `${texte} by ${nom}`, script: [l], page: async () => {
      const f0 = await focalise(page);
      if (f0 !== 'frappe') return `the typing field has no focus (${f0} has)`;
      await f(s, page, texte);
      await c.calme(page);
      return null;
    } };
  }
  if (l === 'key ENTER') {
    const [nom, f] = ENTREES[n % ENTREES.length];
    return { nom: `Enter by ${nom}`, script: [l], page: async () => {
      await f(s, page);
      await c.calme(page);
      const f1 = await focalise(page);
      return f1 === 'frappe' ? 'the typing field kept the focus after the entry' : null;
    } };
  }
  throw new Error(`not for a finger: ${l}`);
}

// Lines played by touch, the ways of typing and of ending taken in turn.
function doigte(page, s, lignes) {
  let frappes = 0, entrees = 0;
  return lignes.map((l) => au_doigt(page, s, l, l === 'key ENTER' ? entrees++ : frappes++));
}

async function ouvre_vue(contexte, url, v) {
  const page = await contexte.newPage();
  page.erreurs = [];
  page.on('pageerror', (e) => page.erreurs.push(`pageerror: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') page.erreurs.push(`console: ${m.text()}`); });
  await page.setViewport(v);
  await page.goto(url, { waitUntil: 'load' });
  await c.premiere(page);
  await c.calme(page);
  return page;
}

// ---------------------------------------------------------------------------
// The tests
// ---------------------------------------------------------------------------

// Pixels where the mapping is checked, at the first and the last device
// pixel that shows each: the screen's corners and points of the plot area,
// where a press does nothing.
const CIBLES = [[0, 0], [639, 479], [11, 11], [499, 389], [137, 291], [250, 200]];

async function vue(nom, v, verifie, { contexte, url, outil }) {
  const page = await ouvre_vue(contexte, url, v);
  const g = await geometrie(page);
  const doigt = !!v.hasTouch;
  verifie(`${nom}: the screen and the bar inside the view, nothing to scroll`,
          dedans(g.ecran, g) && dedans(g.commandes, g) && g.sl <= g.vl && g.sh <= g.vh,
          JSON.stringify(g));
  const faute = taille_fautive(g);
  verifie(`${nom}: the screen ${g.ecran.l.toFixed(1)} x ${g.ecran.h.toFixed(1)} CSS px ` +
          `(${part(g).toFixed(1)} % of the view) is the largest that fits, sharp`, !faute, faute);
  // A message in the bar, which may take a line more: the screen makes room.
  await page.click('#telecharger-bibli');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '');
  await new Promise((ok) => setTimeout(ok, 100));
  const gm = await geometrie(page);
  const fm = taille_fautive(gm);
  verifie(`${nom}: with a message in the bar, the screen and the bar still fit`,
          !fm && dedans(gm.ecran, gm) && dedans(gm.commandes, gm) && gm.sh <= gm.vh, fm || JSON.stringify(gm));
  const droit = v.height > v.width && g.ecran.l < 0.75 * c.L;
  verifie(`${nom}: the notice to turn the device ${droit ? 'shown' : 'hidden'}`, g.tourne === droit,
          `notice ${g.tourne ? 'shown' : 'hidden'}`);

  // The pointer on the pixel drawn under it, by mouse or by finger.
  const s = await page.createCDPSession();
  const r = gm.dpr, k = gm.ecran.l * r / c.L;
  const bords = [];
  for (const [x, y] of CIBLES) {
    const d = (p, o) => [Math.ceil(p * k - 0.5), Math.ceil((p + 1) * k - 0.5) - 1].map((q) => (q + 0.5 + o) / r);
    const [x0, x1] = d(x, gm.ecran.x * r), [y0, y1] = d(y, gm.ecran.y * r);
    bords.push([x, y, x0, y0], [x, y, x1, y1]);
  }
  const mauvais = [];
  const script = [];
  for (let i = 0; i < bords.length; i++) {
    const [x, y, cx, cy] = bords[i];
    if (doigt) await touche(s, i === 0 ? 'touchStart' : 'touchMove', [[0, cx, cy]]);
    else await page.mouse.move(cx, cy);
    await c.calme(page);
    const p = await page.evaluate(() => window.volutra.pointeur());
    if (!p || p[0] !== x || p[1] !== y) mauvais.push(`(${cx.toFixed(3)}, ${cy.toFixed(3)}) gave ${p} for ${x},${y}`);
    script.push(`move ${x} ${y}`);
    if (doigt && i === 0) script.push('down');
  }
  if (doigt) {
    await touche(s, 'touchEnd', []);
    await c.calme(page);
    script.push('up');
  }
  verifie(`${nom}: the ${doigt ? 'finger' : 'mouse'} on the first and last device pixel of a screen pixel is on it`,
          mauvais.length === 0, mauvais.join('; '));

  // Every button pressed at its centre, each screen the tool's.
  const etapes = [{ nom: 'the pointer moved', script, page: async () => null, voir: false }];
  for (const b of ORDRE) {
    const [, [x1, y1, x2, y2], retour] = PANNEAU.find((p) => p[0] === b);
    const x = Math.floor((x1 + x2) / 2), y = Math.floor((y1 + y2) / 2);
    etapes.push({ nom: `${b} pressed`, script: [`move ${x} ${y}`, 'down'], page: async () => {
      if (doigt) return tape_bas(page, s, x, y);
      const [cx, cy] = await centre(page, x, y);
      await page.mouse.move(cx, cy);
      await c.calme(page);
      await page.mouse.down();
      await c.calme(page);
      return null;
    } });
    // Quitter's release ends the program, and the tool with it.
    etapes.push({ nom: `${b} let go`, script: ['up'], voir: retour !== null, page: async () => {
      if (doigt) return tape_haut(page, s);
      await page.mouse.up();
      await c.calme(page);
      return null;
    } });
    for (const l of retour || []) etapes.push(ligne(page, l));
  }
  const diff = await seance(page, outil, etapes);
  const statut = await page.evaluate(() => window.volutra.statut());
  verifie(`${nom}: each of the 23 buttons ${doigt ? 'tapped' : 'clicked'} at its centre gives volutra-script's screens`,
          !diff && statut === 0 && page.erreurs.length === 0,
          diff || `status ${statut}; ${page.erreurs.join('; ')}`);
}

// A curve, then the torus in its three renderings, by touch alone on a
// phone on its side: taps, and text as on-screen keyboards send it.
async function toucher({ contexte, url, outil }, verifie) {
  const page = await ouvre_vue(contexte, url, VUES[1][1]);
  const s = await page.createCDPSession();
  const lignes = [...COURBE, ...fs.readFileSync(path.join(depot, 'examples', 'tore.txt'), 'utf8').split('\n')
    .filter((l) => /^(click|type|key ENTER)/.test(l))];
  const etapes = doigte(page, s, lignes);
  const diff = await seance(page, outil, etapes);
  const echelle = await page.evaluate(() => visualViewport.scale);
  verifie(`by touch alone: ${etapes.length} screens of a curve and the torus equal volutra-script's, ` +
          'the typing field focused during the entries only', !diff && page.erreurs.length === 0,
          diff || page.erreurs.join('; '));
  verifie('by touch alone: the page never zoomed (visualViewport.scale 1)', echelle === 1, `scale ${echelle}`);

  // The Keyboard control focuses the typing field; a tap on the plot, no
  // entry field, takes the focus away; a long press opens no menu.
  const montre = await page.$eval('#clavier', (e) => !e.hidden && e.getBoundingClientRect().width > 0);
  await page.click('#clavier');
  const f1 = await focalise(page);
  await tape_bas(page, s, 250, 200);
  await tape_haut(page, s);
  const f2 = await focalise(page);
  const menu = await page.$eval('#ecran', (e) =>
    e.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
  verifie('the Keyboard control: shown on a touch screen, it brings the typing field up; a tap elsewhere ' +
          'puts it away; no menu on the screen', montre && f1 === 'frappe' && f2 !== 'frappe' && !menu,
          `shown ${montre}, focus ${f1} then ${f2}, context menu ${menu ? 'not ' : ''}prevented`);
}

// Two fingers on a curve: spread, pinched and moved together, against the
// zoom and arrow keys; the first finger's touch is a click where it lands.
async function deux_doigts({ contexte, url, outil }, verifie) {
  const page = await ouvre_vue(contexte, url, VUES[2][1]);
  const s = await page.createCDPSession();
  const etapes = doigte(page, s, COURBE);
  // From spread d0 to d1 and from centre (x0, y0) to (x1, y1), screen px,
  // in 12 moves.
  const geste = (nom, d0, d1, x0, y0, x1, y1, touches) => {
    const a = [Math.round(x0 - d0 / 2), Math.round(y0)];
    return { nom, script: [`click ${a[0]} ${a[1]}`, `key ${touches}`], page: async () => {
      const pts = async (t) => {
        const d = d0 + (d1 - d0) * t, x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        const [ax, ay] = await client(page, x - d / 2, y), [bx, by] = await client(page, x + d / 2, y);
        return [[0, ax, ay], [1, bx, by]];
      };
      const p0 = await pts(0);
      // The first finger at a's centre, as the tool's click.
      const [ax, ay] = await centre(page, a[0], a[1]);
      p0[0] = [0, ax, ay];
      await touche(s, 'touchStart', [p0[0]]);
      await touche(s, 'touchStart', p0);
      for (let i = 1; i <= 12; i++) await touche(s, 'touchMove', await pts(i / 12));
      await touche(s, 'touchEnd', []);
      await c.calme(page);
      return null;
    } };
  };
  // A tenth of the plot area: 46.6 px across, 33.6 px down.
  etapes.push(
    geste('spread out x1.75', 60, 105, 250, 200, 250, 200, 'PGDN PGDN'),
    geste('pinched in x1/2.2', 132, 60, 260, 210, 260, 210, 'PGUP PGUP PGUP'),
    geste('moved right 2.5 tenths', 80, 80, 200, 200, 200 + 2.5 * 46.6, 200, 'LEFT LEFT'),
    geste('moved up 1.6 tenths', 80, 80, 300, 250, 300, 250 - 1.6 * 33.6, 'DOWN'),
    geste('moved left 1.2 tenths and down 3.3', 80, 80, 300, 150, 300 - 1.2 * 46.6, 150 + 3.3 * 33.6,
          'RIGHT UP UP UP'));
  // A pen hovering moves the pointer; its tip is the left button.
  const stylo = (nom, type, x, y, script) => ({ nom, script, page: async () => {
    const [cx, cy] = await centre(page, x, y);
    const b = type === 'mouseMoved' ? {} : { button: 'left', clickCount: 1 };
    const boutons = type === 'mousePressed' ? 1 : 0;
    await s.send('Input.dispatchMouseEvent', { type, x: cx, y: cy, pointerType: 'pen', buttons: boutons, ...b });
    await c.calme(page);
    return null;
  } });
  etapes.push(
    stylo('a pen hovering over the plot', 'mouseMoved', 137, 291, ['move 137 291']),
    stylo('a pen hovering over AutoX', 'mouseMoved', 532, 25, ['move 532 25']),
    stylo('the pen on AutoX', 'mousePressed', 532, 25, ['down']),
    stylo('the pen lifted', 'mouseReleased', 532, 25, ['up']));
  const diff = await seance(page, outil, etapes);
  const vu = await page.evaluate(() => [visualViewport.scale, scrollX, scrollY]);
  verifie('two fingers: spread, pinch and moves give the screens of the zoom and arrow keys; a pen as a mouse',
          !diff && page.erreurs.length === 0, diff || page.erreurs.join('; '));
  verifie('two fingers: the page itself neither zooms nor scrolls', vu[0] === 1 && vu[1] === 0 && vu[2] === 0,
          `scale ${vu[0]}, scroll ${vu[1]}, ${vu[2]}`);
}

// The wheel over a curve: a notch a key, a trackpad's small steps added up,
// a turn back starting afresh.
async function molette({ contexte, url, outil }, verifie) {
  const page = await ouvre_vue(contexte, url, VUES[4][1]);
  const roule = (nom, deltas, touches) => ({ nom, script: touches ? [`key ${touches}`] : [], page: async () => {
    for (const d of deltas) await page.mouse.wheel({ deltaY: d });
    await c.calme(page);
    return null;
  } });
  const etapes = [...COURBE.map((l) => ligne(page, l)), ligne(page, 'move 250 200'),
    roule('two notches away', [-100, -100], 'PGUP PGUP'),
    roule('three notches towards', [100, 100, 100], 'PGDN PGDN PGDN'),
    roule('a trackpad: 40 + 40 + 30 px', [40, 40, 30], 'PGDN'),
    roule('turned back 30 px: less than a notch from where it turned', [-30], null),
    roule('then 80 px more', [-80], 'PGUP')];
  const diff = await seance(page, outil, etapes);
  const clavier = await page.$eval('#clavier', (e) => e.hidden);
  verifie('no Keyboard control without a touch screen', clavier, 'shown');
  verifie('the wheel over the screen: Page Up away, Page Down towards, a key a notch',
          !diff && page.erreurs.length === 0, diff || page.erreurs.join('; '));
}

// The whole-pixels control: the largest whole factor, kept across visits,
// and back to the largest scale.
async function pixels_entiers({ contexte, url }, verifie) {
  const page = await ouvre_vue(contexte, url, VUES[3][1]);
  const larg = async () => { const g = await geometrie(page); return [g.ecran.l, taille_fautive(g), g.entiers]; };
  const a = await larg();
  await page.click('#entiers');
  const b = await larg();
  await page.reload({ waitUntil: 'load' });
  await c.premiere(page);
  const e = await larg();
  await page.click('#entiers');
  const f = await larg();
  const vu = [a, b, e, f].map(([l, faute, x]) => `${l}${x ? ' whole' : ''}${faute ? ` (${faute})` : ''}`).join(', ');
  verifie('whole pixels: 640 x 480 at 1366 x 768, still after a reload, and back to the largest scale',
          !a[1] && !b[1] && !e[1] && !f[1] && a[0] > 900 && b[0] === 640 && b[2] && e[0] === 640 && e[2] &&
          f[0] === a[0] && !f[2], vu);
}

// The tests for essai.mjs's list: [name, run(options)], each reporting
// through verifie(name, good, reason).
export function tactiles(verifie) {
  return [
    ...VUES.map(([n, v]) => [`view: ${n}`, (o) => vue(n, v, verifie, o)]),
    ['touch: curve and torus', (o) => toucher(o, verifie)],
    ['touch: two fingers and a pen', (o) => deux_doigts(o, verifie)],
    ['wheel', (o) => molette(o, verifie)],
    ['whole pixels', (o) => pixels_entiers(o, verifie)],
  ];
}

// For mesure.mjs: the page's geometry in a view.
export { geometrie, ouvre_vue };
