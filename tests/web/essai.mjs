// The browser page against volutra-script: the same input through real DOM
// events must give the same screen, pixel for pixel and colour for colour,
// and the page's own parts (library storage, end, snapshot) must hold.
//
//   node tests/web/essai.mjs SITE_DIR VOLUTRA_SCRIPT [NAME...]
//
// NAMEs run only the tests whose name contains one of them. The tests run
// in a shuffled order; VOLUTRA_GRAINE=N replays an order and the damaged
// files' bytes. Differences are saved as PNG under /tmp/volutra-web-ecarts.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as c from './commun.mjs';
import * as ch from './chargement.mjs';
import { HORS_LIGNE } from './horsligne.mjs';
import { essais_lien } from './lien.mjs';
import { tactiles } from './tactile.mjs';
import { essais_dessin } from './dessin.mjs';

const ici = path.dirname(fileURLToPath(import.meta.url));
const depot = path.resolve(ici, '..', '..');
const ECARTS = '/tmp/volutra-web-ecarts';

// The pointer readout above the plot area, inclusive.
const BARRE = { x0: 110, y0: 20, x1: 400, y1: 30 };

// ---------------------------------------------------------------------------
// Reporting
// ---------------------------------------------------------------------------

let echoue = false;
function verifie(nom, bon, raison) {
  if (!bon) echoue = true;
  console.log(bon ? `ok   ${nom}` : `FAIL ${nom}: ${raison || 'no reason given'}`);
  return bon;
}

// A small seeded generator (mulberry32), for replayable random bytes.
function hasard(graine) {
  let a = graine >>> 0;
  return () => {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// ---------------------------------------------------------------------------
// Screens compared
// ---------------------------------------------------------------------------

const hors = (x, y, z) => !z || x < z.x0 || x > z.x1 || y < z.y0 || y > z.y1;

// The canvas (RGB) against a PNG of volutra-script, outside the zone z;
// null when equal, else what differs, both images saved under /tmp.
function ecart(rvb, fichier_png, z, nom) {
  const p = c.lit_png(fs.readFileSync(fichier_png));
  const pal = p.palette;
  const index_de = (o) => {
    for (let i = 0; i < pal.length / 3; i++)
      if (pal[3 * i] === rvb[o] && pal[3 * i + 1] === rvb[o + 1] && pal[3 * i + 2] === rvb[o + 2]) return i;
    return '-';
  };
  let n = 0, x0 = c.L, y0 = c.H, x1 = -1, y1 = -1;
  const exemples = [];
  for (let y = 0; y < c.H; y++)
    for (let x = 0; x < c.L; x++) {
      const i = y * c.L + x, o = 3 * i, q = 3 * p.index[i];
      if (!hors(x, y, z) || (pal[q] === rvb[o] && pal[q + 1] === rvb[o + 1] && pal[q + 2] === rvb[o + 2])) continue;
      n++;
      x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y);
      if (exemples.length < 6)
        exemples.push(`(${x},${y}) script ${p.index[i]} page ${index_de(o)} [${rvb[o]},${rvb[o + 1]},${rvb[o + 2]}]`);
    }
  if (n === 0) return null;
  fs.mkdirSync(ECARTS, { recursive: true });
  const base = path.join(ECARTS, nom.replace(/[^A-Za-z0-9_.-]+/g, '_'));
  c.ecrit_png_rvb(`${base}-page.png`, rvb);
  fs.copyFileSync(fichier_png, `${base}-script.png`);
  return `${n} pixels differ in x ${x0}..${x1}, y ${y0}..${y1}; index script/page: ` +
         `${exemples.join('; ')}; images ${base}-page.png and ${base}-script.png`;
}

// A session: each step a line of volutra-script's language, or RECHARGE
// (the page reloaded, the tool going on). The tool plays all the lines with
// a snapshot after each, then the page plays them through the DOM and its
// canvas is compared after each. Stops at the first difference; null when
// all are equal, else the reason.
const RECHARGE = 'RECHARGE';
async function compare_seance(page, outil, dossier, etapes, z, nom) {
  const lignes = [], snaps = [];
  etapes.forEach((e, i) => {
    if (e === RECHARGE) return;
    const f = `etape${String(i).padStart(3, '0')}.png`;
    lignes.push(e, `snap ${f}`);
    snaps[i] = path.join(dossier, f);
  });
  const r = c.volutra_script(outil, dossier, lignes);
  if (r.statut !== 0) return `volutra-script ended with ${r.statut} ${r.erreur} (folder ${dossier})`;
  for (let i = 0; i < etapes.length; i++) {
    if (etapes[i] === RECHARGE) {
      await page.reload({ waitUntil: 'load' });
      await c.premiere(page);
      await c.calme(page);
      continue;
    }
    await c.joue_ligne(page, etapes[i]);
    const d = ecart(await c.ecran(page), snaps[i], z, `${nom}-${i}`);
    if (d) return `step ${i} "${etapes[i]}" (after ${i} equal screens): ${d}; script in ${dossier}/session.txt`;
  }
  return null;
}

// Script lines without their comments, snapshots and waits.
function lignes_de(fichier) {
  return fs.readFileSync(fichier, 'utf8').split('\n')
    .map((l) => (/^\s*type /.test(l) ? l : l.replace(/#.*/, '')).trimEnd())
    // wait times the tool's polls: the page has none to count.
    .filter((l) => l.trim() !== '' && !/^\s*(snap|wait)\b/.test(l));
}

// ---------------------------------------------------------------------------
// The tests: each gets its own browser context (empty storage)
// ---------------------------------------------------------------------------

const COURBE = ['click 315 410', 'type T', 'key ENTER', 'click 315 435', 'type SIN(T)*3', 'key ENTER',
                'click 600 415'];

// An empty script's screen and the page's first one.
async function demarrage({ contexte, url, outil }) {
  const d = c.dossier_temp('volutra-web-');
  const r = c.volutra_script(outil, d, [], ['--png', 'depart.png']);
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  const diff = r.statut === 0 ? ecart(await c.ecran(page), path.join(d, 'depart.png'), BARRE, 'demarrage')
                              : `volutra-script ended with ${r.statut}`;
  verifie('start-up screen equals volutra-script\'s', !diff && page.erreurs.length === 0,
          diff || page.erreurs.join('; '));
}

// Keys typed while the program draws wait in its queue; once Annuler has
// stopped the drawing it reads them one a pass, and does not sleep before
// the last (a pan) is answered: here the endless plot of t from 0 to 0,
// stopped again by a second Annuler.
async function rafale({ contexte, url, outil }) {
  const d = c.dossier_temp('volutra-web-');
  const prepare = ['click 570 215', 'type 0', 'key ENTER', 'click 570 240', 'type 0', 'key ENTER',
                   'click 300 410', 'type T', 'key ENTER', 'click 300 435', 'type T', 'key ENTER'];
  const r = c.volutra_script(outil, d, [...prepare, 'click 600 415', 'type ' + 'a'.repeat(24), 'key LEFT',
                                        'click 65 415', 'click 65 415'], ['--png', 'rafale.png']);
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  for (const l of prepare) await c.joue_ligne(page, l);
  await c.calme(page);
  // Clicks without waiting for stillness, which a drawing at work never gives.
  const clic = async (x, y) => {
    const [px, py] = await c.point(page, x, y);
    await page.mouse.move(px, py);
    await page.mouse.down();
    await c.attends(100);
    await page.mouse.up();
  };
  await clic(600, 415);
  await c.attends(300);
  await page.evaluate(() => {
    for (const k of [...'a'.repeat(24), 'ArrowLeft'])
      window.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  });
  await c.attends(300);
  await clic(65, 415);
  await c.attends(1000);
  const repris = await page.evaluate(() => !window.volutra.dort() && !window.volutra.fini());
  await clic(65, 415);
  await c.calme(page);
  const diff = r.statut !== 0 ? `volutra-script ended with ${r.statut} ${r.erreur}`
             : !repris ? 'the program slept with the keys typed during the drawing still queued'
             : ecart(await c.ecran(page), path.join(d, 'rafale.png'), BARRE, 'rafale');
  verifie('keys typed during a drawing are all answered once it is stopped', !diff && page.erreurs.length === 0,
          diff || page.erreurs.join('; '));
}

// A curve, then the torus of examples/tore.txt in its three renderings.
async function seance({ contexte, url, outil }) {
  const etapes = [...COURBE, ...lignes_de(path.join(depot, 'examples', 'tore.txt'))];
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  const d = c.dossier_temp('volutra-web-');
  const diff = await compare_seance(page, outil, d, etapes, BARRE, 'seance');
  verifie(`curve and torus: ${etapes.length} screens equal volutra-script's`,
          !diff && page.erreurs.length === 0, diff || page.erreurs.join('; '));
}

// A slot named, imported and saved, then the page reloaded: the slot is
// read back from the browser's storage, and the library downloaded is the
// tool's file byte for byte.
async function bibliotheque({ navig, contexte, url, outil }) {
  const etapes = [
    'click 315 410', 'type T', 'key ENTER', 'click 315 435', 'type SIN(T)*T', 'key ENTER',
    'click 570 455',                               // Disque
    'click 165 104', 'click 165 104',              // slot 3, then renamed
    'key BKSP BKSP BKSP BKSP', 'type essai', 'key ENTER',
    'click 85 455', 'click 405 455', 'click 560 455', // Importer, Sauver, Annuler
    RECHARGE,
    'click 570 455', 'click 165 104',              // Disque, slot 3
  ];
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  const recus = c.dossier_temp('volutra-web-dl-');
  await c.telechargements(navig, contexte, recus);
  await page.click('#telecharger-bibli');
  const message = await page.$eval('#message', (e) => e.textContent);
  verifie('no library to download before "Disque"', /no library/i.test(message) &&
          fs.readdirSync(recus).length === 0, `message "${message}"`);

  const d = c.dossier_temp('volutra-web-');
  const diff = await compare_seance(page, outil, d, etapes, null, 'bibliotheque');
  verifie('a saved slot survives a reload: screens equal volutra-script\'s',
          !diff && page.erreurs.length === 0, diff || page.erreurs.join('; '));
  if (diff) return;
  await page.click('#telecharger-bibli');
  const f = await c.telecharge(recus, /^VLT-14\.DAT$/);
  const a = fs.readFileSync(f), b = fs.readFileSync(path.join(d, 'VLT-14.DAT'));
  verifie('the library downloaded is volutra-script\'s VLT-14.DAT', a.equals(b),
          `${a.length} bytes against ${b.length}: ${f} and ${path.join(d, 'VLT-14.DAT')}`);
}

// Two tabs of the page, both open, each naming a slot and saving in turn,
// as two programs on one folder: the second's Disque shows the first's save,
// and what is stored at the end is the file of two runs of the tool in turn.
async function deux_onglets({ contexte, url, outil }) {
  const nomme = (y, nom) => ['click 570 455', `click 165 ${y}`, `click 165 ${y}`, 'key BKSP BKSP BKSP BKSP',
                             `type ${nom}`, 'key ENTER', 'click 405 455', 'click 560 455'];
  const a = nomme(104, 'premier'), b = nomme(160, 'second');
  const d = c.dossier_temp('volutra-web-');
  const ra = c.volutra_script(outil, d, a);
  const rb = c.volutra_script(outil, d, [b[0], 'snap disque-b.png', ...b.slice(1)]);
  if (!verifie('volutra-script saves twice in one folder', ra.statut === 0 && rb.statut === 0,
               `${ra.statut} ${ra.erreur} / ${rb.statut} ${rb.erreur}`)) return;
  const attendu = fs.readFileSync(path.join(d, 'VLT-14.DAT'));
  const pa = await c.ouvre(contexte, url), pb = await c.ouvre(contexte, url);
  await c.calme(pa);
  await c.calme(pb);
  for (const l of a) await c.joue_ligne(pa, l);
  // Stored, then known to the other tab, as a moment later for a person.
  const tient = (page, nom, lire) => page.waitForFunction(lire, { timeout: 10000 }, nom).then(() => true, () => false);
  const dans_b = await tient(pb, 'premier', (n) => {
    const o = window.volutra.fichier('VLT-14.DAT');
    return o !== null && new TextDecoder('latin1').decode(o).includes(n);
  });
  await c.joue_ligne(pb, b[0]);
  const diff = ecart(await c.ecran(pb), path.join(d, 'disque-b.png'), null, 'deux-onglets');
  for (const l of b.slice(1)) await c.joue_ligne(pb, l);
  const fin = Date.now() + 10000;
  let stocke = await ch.stockee(pb);
  while (Date.now() < fin && !stocke?.equals(attendu)) {
    await c.attends(100);
    stocke = await ch.stockee(pb);
  }
  verifie('two tabs saving in turn: the second\'s Disque shows the first\'s save (volutra-script\'s screen)',
          dans_b && !diff, diff || 'the first tab\'s save never reached the second');
  verifie('two tabs saving in turn: the library stored is that of two volutra-script runs in turn, byte for byte',
          stocke?.equals(attendu) && pa.erreurs.length === 0 && pb.erreurs.length === 0,
          `${stocke?.length} bytes stored against ${attendu.length} (${d}/VLT-14.DAT); ` +
          [...pa.erreurs, ...pb.erreurs].join('; '));
}

// A valid library, written by the tool: a curve in slot 0, saved.
function bibli_valide(outil) {
  const d = c.dossier_temp('volutra-web-');
  c.volutra_script(outil, d, [...COURBE.slice(0, 6), 'click 570 455', 'click 85 455', 'click 405 455']);
  return fs.readFileSync(path.join(d, 'VLT-14.DAT'));
}

// Damaged libraries, each loaded through the page's file input.
const ABIMES = [
  ['garbage bytes', (h) => Buffer.from(Array.from({ length: 1000 }, () => Math.floor(h() * 256)))],
  ['a library cut in the middle of a line', (h, v) => v.subarray(0, Math.floor(v.length * 0.55))],
  ['a library of 100 whole lines', (h, v) => v.subarray(0, v.toString('latin1').split('\r\n', 100).join('\r\n').length + 2)],
  ['an empty file', () => Buffer.alloc(0)],
  ['200 kB of random bytes', (h) => Buffer.from(Array.from({ length: 200 * 1024 }, () => Math.floor(h() * 256)))],
];

async function abime(cas, fabrique, { contexte, url, outil, graine }) {
  const d = c.dossier_temp('volutra-web-');
  const octets = fabrique(hasard(graine), bibli_valide(outil));
  const fichier = path.join(d, 'abime.dat');
  fs.writeFileSync(fichier, octets);
  fs.copyFileSync(fichier, path.join(d, 'VLT-14.DAT'));
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  // What the page takes is loaded as a person loads it, confirmed; what it
  // refuses is put in its storage straight, as a library damaged there.
  if (await ch.choisit(page, fichier) === 'propose') await ch.repond(page, 'remplacer');
  else await ch.depose(page, octets);
  // Disque, a key for a message that waits for one, then Annuler's place.
  const diff = await compare_seance(page, outil, d, ['click 570 455', 'key ENTER', 'click 560 455'],
                                    null, `abime-${cas}`);
  const fini = await page.evaluate(() => window.volutra.fini());
  const statut = fini ? await page.evaluate(() => window.volutra.statut()) : null;
  const raisons = [diff, fini && `the program ended with ${statut}`, ...page.erreurs].filter(Boolean);
  verifie(`${cas} (${octets.length} bytes): the page goes on as volutra-script does`, raisons.length === 0,
          [...raisons, `file ${fichier}`].join('; '));
}

// How the program ends: the status on the page and the tool's.
const FINS = [['Quitter', 'click 65 415', 0], ['Alt+X', 'key ALT-X', 1]];

async function fin(nom, ligne, attendu, { contexte, url, outil }) {
  const d = c.dossier_temp('volutra-web-');
  const r = c.volutra_script(outil, d, [ligne]);
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  await c.joue_ligne(page, ligne);
  await page.waitForFunction(() => window.volutra.fini(), { timeout: 30000 });
  const vu = await page.evaluate(() => ({
    statut: window.volutra.statut(),
    visible: !document.getElementById('fin').hidden,
    texte: document.getElementById('fin-statut').textContent,
  }));
  verifie(`${nom} ends the program with ${attendu}, shown on the page as volutra-script ends`,
          vu.statut === attendu && vu.visible && vu.texte === String(attendu) && r.statut === attendu,
          `page ${vu.statut}, overlay ${vu.visible ? 'shown' : 'hidden'} with "${vu.texte}", ` +
          `volutra-script ${r.statut}`);
  verifie(`${nom}: the end leaves no error in the page`, page.erreurs.length === 0, page.erreurs.join('; '));
}

// The snapshot button, on the shaded torus: its PNG is the canvas, and
// the very file volutra-script writes for the same session.
async function instantane({ navig, contexte, url, outil }) {
  const lignes = lignes_de(path.join(depot, 'docs', 'images', 'tore-facettes.txt'));
  const d = c.dossier_temp('volutra-web-');
  const r = c.volutra_script(outil, d, lignes, ['--png', 'script.png']);
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  for (const l of lignes) await c.joue_ligne(page, l);
  const recus = c.dossier_temp('volutra-web-dl-');
  await c.telechargements(navig, contexte, recus);
  await page.click('#telecharger-png');
  let f;
  try { f = await c.telecharge(recus, /^volutra-\d{8}-\d{6}\.png$/, 15000); } catch (e) {
    const m = await page.$eval('#message', (e) => e.textContent);
    verifie('the snapshot button downloads a PNG', false, `${e.message}; the page says "${m}"`);
    return;
  }
  await c.calme(page);
  const rvb = await c.ecran(page);
  let p;
  try { p = c.lit_png(fs.readFileSync(f)); } catch (e) {
    verifie('the snapshot button\'s PNG is the canvas', false, `${e.message}: ${f}`);
    return;
  }
  const forme = p.largeur === c.L && p.hauteur === c.H && p.palette.length === 48 &&
                p.filtres.size === 1 && p.filtres.has(0);
  const diff = ecart(rvb, f, null, 'instantane');
  verifie('the snapshot button\'s PNG is the canvas (640 x 480, 16 colours, filter 0)', forme && !diff,
          diff || `${p.largeur} x ${p.hauteur}, ${p.palette.length / 3} colours, filters ${[...p.filtres]}: ${f}`);
  const natif = path.join(d, 'script.png');
  verifie('the snapshot button\'s PNG is volutra-script\'s, byte for byte',
          r.statut === 0 && fs.readFileSync(f).equals(fs.readFileSync(natif)), `${f} and ${natif}`);
}

const ESSAIS = [
  ['demarrage', demarrage],
  ['seance', seance],
  ['rafale', rafale],
  ['bibliotheque', bibliotheque],
  ['bibliotheque: two tabs saving in turn', deux_onglets],
  ...ABIMES.map(([cas, f]) => [`abime: ${cas}`, (o) => abime(cas, f, o)]),
  ...FINS.map(([n, l, s]) => [`fin: ${n}`, (o) => fin(n, l, s, o)]),
  ['instantane', instantane],
  ...ch.CHARGEMENT.map(([n, f]) => [n, (o) => f(o, verifie)]),
  ...HORS_LIGNE.map(([n, f]) => [n, (o) => f(o, verifie)]),
  ...essais_lien({ verifie, ecart, BARRE, depot }),
  ...tactiles(verifie),
  ...essais_dessin({ verifie, lignes_de, depot }),
];

// ---------------------------------------------------------------------------

async function main() {
  const [site, outil_arg, ...filtres] = process.argv.slice(2);
  if (!site || !outil_arg) {
    console.error('usage: node tests/web/essai.mjs SITE_DIR VOLUTRA_SCRIPT [NAME...]');
    process.exit(2);
  }
  const outil = path.resolve(outil_arg);
  const env = process.env.VOLUTRA_GRAINE;
  const graine = env && /^\d+$/.test(env) ? Number(env) : Math.floor(Math.random() * 100000);
  const choisis = ESSAIS.filter(([n]) => filtres.length === 0 || filtres.some((f) => n.includes(f)));
  const h = hasard(graine);
  for (let i = choisis.length - 1; i > 0; i--) {
    const j = Math.floor(h() * (i + 1));
    [choisis[i], choisis[j]] = [choisis[j], choisis[i]];
  }
  console.log(`seed ${graine} (replay: VOLUTRA_GRAINE=${graine} node tests/web/essai.mjs ${site} ${outil_arg})`);
  console.log(`order: ${choisis.map(([n]) => n).join(', ')}`);

  const serveur = await c.sert(site);
  const navig = await c.navigateur();
  try {
    for (const [nom, essai] of choisis) {
      const avant = echoue;
      echoue = false;
      const contexte = await navig.createBrowserContext();
      let minuterie;
      const delai = new Promise((_, ko) => { minuterie = setTimeout(() => ko(new Error('hung for 10 minutes')), 600000); });
      try {
        await Promise.race([essai({ navig, contexte, url: serveur.url, outil, graine, site }), delai]);
      } catch (e) {
        verifie(nom, false, `${e.message} (seed ${graine})`);
      } finally {
        clearTimeout(minuterie);
        await contexte.close().catch(() => {});
        // A failure's folders stay, for its replay.
        for (const d of c.dossiers.splice(0)) if (!echoue) fs.rmSync(d, { recursive: true, force: true });
        echoue ||= avant;
      }
    }
  } finally {
    await navig.close();
    await serveur.ferme();
  }
  console.log(echoue ? `some failed (seed ${graine}): see FAIL above` : 'all passed');
  process.exit(echoue ? 1 : 0);
}

await main();
