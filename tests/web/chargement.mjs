// Loading a library file on the page: a file that is no library text is
// refused and the stored library stays byte for byte; one that reads
// replaces it only once the person has confirmed, and the control that
// brings the previous one back does so byte for byte, across a reload.
// What is stored is read where the browser keeps it, in IndexedDB; a library
// the page's earlier runtime stored there is read as it was.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as c from './commun.mjs';

const depot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const BIBLI = '/volutra/VLT-14.DAT';
const AVANT = BIBLI + '.avant';

// ---------------------------------------------------------------------------
// Driving the control, for these tests and the damaged libraries' ones
// ---------------------------------------------------------------------------

// The file as the browser stores it (its IndexedDB record), or null.
export async function stockee(page, chemin = BIBLI) {
  const b64 = await page.evaluate((cle) => new Promise((ok, ko) => {
    const r = indexedDB.open('/volutra');
    r.onerror = () => ko(r.error);
    r.onsuccess = () => {
      const db = r.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); ok(null); return; }
      const q = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(cle);
      q.onerror = () => ko(q.error);
      q.onsuccess = () => {
        db.close();
        if (!q.result) { ok(null); return; }
        const o = q.result.contents;
        let s = '';
        for (let i = 0; i < o.length; i += 8192) s += String.fromCharCode.apply(null, o.subarray(i, i + 8192));
        ok(btoa(s));
      };
    };
  }), chemin);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

const message = (page) => page.$eval('#message', (e) => e.textContent);
const efface = (page) => page.$eval('#message', (e) => { e.textContent = ''; });

// Picks the file in the page's input: 'propose' when the page asks to
// confirm, 'refuse' when it says the file is no library.
export async function choisit(page, fichier) {
  await efface(page);
  await (await page.$('#charger-bibli')).uploadFile(fichier);
  await page.waitForFunction(() => document.getElementById('confirme-bibli').open ||
                                    /not a library/.test(document.getElementById('message').textContent),
                             { timeout: 30000 });
  return page.$eval('#confirme-bibli', (e) => (e.open ? 'propose' : 'refuse'));
}

// Answers the open dialog with its button 'remplacer' or 'annuler', once
// the page has said what came of it (a load is said once stored).
export async function repond(page, bouton) {
  await efface(page);
  await page.click(`#confirme-bibli button[value="${bouton}"]`);
  await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 30000 });
}

// The bytes put straight into the page's storage, as a damaged library
// written by other means would be found there.
export async function depose(page, octets) {
  await page.evaluate(async (b64, nom) => {
    const s = atob(b64);
    const o = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) o[i] = s.charCodeAt(i);
    await window.volutra.depose(nom, o);
  }, octets.toString('base64'), 'VLT-14.DAT');
}

// The pixels of the canvas (RGB bytes) whose colour is not the PNG's.
export function ecarts(rvb, png) {
  const p = c.lit_png(png);
  let n = 0;
  for (let i = 0; i < c.L * c.H; i++) {
    const q = 3 * p.index[i];
    n += p.palette[q] !== rvb[3 * i] || p.palette[q + 1] !== rvb[3 * i + 1] || p.palette[q + 2] !== rvb[3 * i + 2];
  }
  return n;
}

// ---------------------------------------------------------------------------
// The tests
// ---------------------------------------------------------------------------

// The page reloaded, then "Disque": the pixels that differ from
// volutra-script's "Disque" over the library a (-1 when the tool failed),
// and the tool's run.
async function disque_apres_rechargement(page, outil, a) {
  await page.reload({ waitUntil: 'load' });
  await c.premiere(page);
  await c.calme(page);
  const d = c.dossier_temp('volutra-web-');
  fs.writeFileSync(path.join(d, 'VLT-14.DAT'), a);
  const r = c.volutra_script(outil, d, ['click 570 455'], ['--png', 'disque.png']);
  await c.joue_ligne(page, 'click 570 455');
  const n = r.statut === 0 ? ecarts(await c.ecran(page), fs.readFileSync(path.join(d, 'disque.png'))) : -1;
  return [n, r];
}

// A library of volutra-script's: a curve with its formulas in slot 0, saved.
function bibli_du_script(outil, formule) {
  const d = c.dossier_temp('volutra-web-');
  c.volutra_script(outil, d, ['click 315 410', 'type T', 'key ENTER', 'click 315 435', `type ${formule}`,
                              'key ENTER', 'click 570 455', 'click 85 455', 'click 405 455']);
  return fs.readFileSync(path.join(d, 'VLT-14.DAT'));
}

function ecrit_temp(nom, octets) {
  const f = path.join(c.dossier_temp('volutra-web-charge-'), nom);
  fs.writeFileSync(f, octets);
  return f;
}

const avec_octet = (v, b) => Buffer.concat([v.subarray(0, 40), Buffer.from([b]), v.subarray(40)]);

// Files that are no library text, each with the name it is picked under.
const REFUSES = [
  ['a PNG picture', 'courbe.png', () => fs.readFileSync(path.join(depot, 'docs', 'images', 'courbe.png'))],
  ['a library with a NUL byte', 'VLT-14.DAT', (v) => avec_octet(v, 0)],
  ['a library with an escape byte', 'VLT-14.DAT', (v) => avec_octet(v, 27)],
  ['a library with a DEL byte', 'VLT-14.DAT', (v) => avec_octet(v, 127)],
  ['a text of 2 MB', 'grand.dat', () => Buffer.alloc(2 << 20, 'VIDE\r\n')],
  ['a text of 1 MB and one byte', 'grand.dat', () => Buffer.alloc((1 << 20) + 1, 'VIDE\r\n')],
];

// Each refused with a message naming it, the dialog closed, the library and
// the one kept before it unchanged byte for byte.
async function refus({ contexte, url, outil }, verifie) {
  const a = bibli_du_script(outil, 'SIN(T)');
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  const propose = await choisit(page, ecrit_temp('VLT-14.DAT', a));
  if (propose === 'propose') await repond(page, 'remplacer');
  const stockee_a = await stockee(page);
  if (!verifie('a library loaded once confirmed is stored byte for byte', propose === 'propose' &&
               stockee_a?.equals(a), `${propose}; stored ${stockee_a?.length} bytes against ${a.length}`)) return;
  const avant = await stockee(page, AVANT);
  for (const [cas, nom, fabrique] of REFUSES) {
    const octets = fabrique(a);
    const r = await choisit(page, ecrit_temp(nom, octets));
    const m = await message(page);
    const b = await stockee(page), k = await stockee(page, AVANT);
    const memoire = await page.evaluate(() => Array.from(window.volutra.fichier('VLT-14.DAT') || []));
    verifie(`${cas} (${octets.length} bytes) is refused: the stored library is unchanged byte for byte`,
            r === 'refuse' && m.includes(`"${nom}"`) && b?.equals(a) && Buffer.from(memoire).equals(a) &&
            (k === null ? avant === null : avant?.equals(k)),
            `${r}, message "${m}", stored ${b?.length} bytes, in memory ${memoire.length}, ` +
            `kept ${k?.length} (was ${avant?.length})`);
  }
  verifie('refusals leave no error in the page', page.erreurs.length === 0, page.erreurs.join('; '));
}

// Files that read as library texts, each loaded in turn.
const ACCEPTES = [
  ['another library of volutra-script\'s', (o) => bibli_du_script(o, 'COS(T)*T')],
  ['a library with tabs, LF line ends and code page 850 letters',
   () => Buffer.from('\x82t\x82\tT\nSIN(T)\n\x85\x87\x99\xff\n', 'latin1')],
  ['an empty file', () => Buffer.alloc(0)],
  ['a text of exactly 1 MB', () => Buffer.alloc(1 << 20, 'VIDE\r\n')],
];

// Cancel changes nothing; Replace stores the file and keeps the library it
// replaced; "Bring back the previous library" swaps the two, byte for byte,
// and what it brought back is the program's library, after a reload too.
async function confirmation({ contexte, url, outil }, verifie) {
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  const a = bibli_du_script(outil, 'SIN(T)');
  const visible = () => page.$eval('#ramener-bibli', (e) => !e.hidden);
  const r0 = await choisit(page, ecrit_temp('VLT-14.DAT', a));
  const texte0 = await page.$eval('#confirme-texte', (e) => e.textContent);
  if (r0 === 'propose') await repond(page, 'remplacer');
  verifie('with no library yet, the page says so, stores the file and keeps nothing to bring back',
          r0 === 'propose' && /none yet/.test(texte0) && (await stockee(page))?.equals(a) &&
          (await stockee(page, AVANT)) === null && !(await visible()), `${r0}, "${texte0}"`);

  let actuel = a;
  for (const [cas, fabrique] of ACCEPTES) {
    const octets = fabrique(outil);
    const nom = `essai ${cas.length}.dat`;
    const r1 = await choisit(page, ecrit_temp(nom, octets));
    const texte = await page.$eval('#confirme-texte', (e) => e.textContent);
    if (r1 === 'propose') await repond(page, 'annuler');
    const m1 = await message(page);
    const s1 = await stockee(page);
    const r2 = await choisit(page, ecrit_temp(nom, octets));
    if (r2 === 'propose') await repond(page, 'remplacer');
    const m2 = await message(page);
    const s2 = await stockee(page), k2 = await stockee(page, AVANT);
    verifie(`${cas} (${octets.length} bytes): the dialog names the file and the library it replaces; ` +
            'Cancel keeps the library, Replace stores the file and keeps the replaced one',
            r1 === 'propose' && texte.includes(`"${nom}"`) && texte.includes('VLT-14.DAT') &&
            /not loaded/.test(m1) && s1?.equals(actuel) &&
            r2 === 'propose' && /loaded/.test(m2) && s2?.equals(octets) && k2?.equals(actuel) && await visible(),
            `${r1} "${texte}", then "${m1}" with ${s1?.length} bytes stored; ${r2} "${m2}" with ` +
            `${s2?.length} bytes stored and ${k2?.length} kept`);
    actuel = octets;
  }

  // The last two swapped, then swapped back, then the first brought back
  // for the program to read after a reload.
  const avant = await stockee(page, AVANT);
  const ramene = async () => {
    await efface(page);
    await page.click('#ramener-bibli');
    await page.waitForFunction(() => /is back/.test(document.getElementById('message').textContent),
                               { timeout: 30000 });
    return [await stockee(page), await stockee(page, AVANT)];
  };
  const [b1, k1] = await ramene();
  const [b2, k2] = await ramene();
  verifie('"Bring back the previous library" restores it byte for byte, and again the other',
          b1?.equals(avant) && k1?.equals(actuel) && b2?.equals(actuel) && k2?.equals(avant),
          `stored ${b1?.length} / ${b2?.length}, kept ${k1?.length} / ${k2?.length}; ` +
          `expected ${avant?.length} / ${actuel.length}`);

  // a is brought back by loading it again and swapping: the program's Disque
  // dialog then shows what volutra-script shows for a.
  await choisit(page, ecrit_temp('VLT-14.DAT', a));
  await repond(page, 'remplacer');
  const b = bibli_du_script(outil, 'T*T');
  await choisit(page, ecrit_temp('VLT-14.DAT', b));
  await repond(page, 'remplacer');
  await ramene();
  const [n, r] = await disque_apres_rechargement(page, outil, a);
  verifie('the library brought back is the program\'s after a reload: "Disque" shows volutra-script\'s',
          n === 0 && (await stockee(page))?.equals(a) && (await stockee(page, AVANT))?.equals(b) &&
          await visible() && page.erreurs.length === 0,
          `${n} pixels differ (volutra-script ${r.statut}); ${page.erreurs.join('; ')}`);
}

// The records as the page's earlier runtime (Emscripten's IDBFS) kept its
// folder: the folder's own, then each file's, a date, a mode and the bytes.
async function stocke_ancien(page, octets) {
  await page.evaluate((b64) => new Promise((ok, ko) => {
    const s = atob(b64);
    const o = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) o[i] = s.charCodeAt(i);
    const r = indexedDB.open('/volutra');
    r.onerror = () => ko(r.error);
    r.onsuccess = () => {
      const t = r.result.transaction('FILE_DATA', 'readwrite');
      const m = t.objectStore('FILE_DATA');
      const date = new Date(Date.now() - 86400000);
      m.put({ timestamp: date, mode: 0o40777 }, '/volutra');
      m.put({ timestamp: date, mode: 0o100644, contents: o }, '/volutra/VLT-14.DAT');
      t.oncomplete = () => { r.result.close(); ok(); };
      t.onerror = () => ko(t.error);
    };
  }), octets.toString('base64'));
}

// Whether a record has the shape that runtime reads a file from.
const forme_ancienne = (page, chemin) => page.evaluate((cle) => new Promise((ok, ko) => {
  const r = indexedDB.open('/volutra');
  r.onerror = () => ko(r.error);
  r.onsuccess = () => {
    const q = r.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(cle);
    q.onsuccess = () => {
      r.result.close();
      const e = q.result;
      ok(!!e && e.timestamp instanceof Date && e.mode === 0o100644 && e.contents instanceof Uint8Array);
    };
  };
}), chemin);

// A library that page stored is the program's after the update; one loaded
// then is stored in that same shape, which a tab of the earlier page still
// open reads.
async function ancienne({ contexte, url, outil }, verifie) {
  const a = bibli_du_script(outil, 'SIN(T)*T');
  const page = await c.ouvre(contexte, url);
  await c.calme(page);
  await stocke_ancien(page, a);
  const [n, r] = await disque_apres_rechargement(page, outil, a);
  verifie('a library the earlier runtime stored is the program\'s: "Disque" shows volutra-script\'s',
          n === 0 && page.erreurs.length === 0,
          `${n} pixels differ (volutra-script ${r.statut}); ${page.erreurs.join('; ')}`);
  const b = bibli_du_script(outil, 'T*T');
  await choisit(page, ecrit_temp('VLT-14.DAT', b));
  await repond(page, 'remplacer');
  verifie('a library loaded after it is stored as the earlier runtime stored its files',
          (await stockee(page))?.equals(b) && (await stockee(page, AVANT))?.equals(a) &&
          await forme_ancienne(page, BIBLI) && await forme_ancienne(page, AVANT),
          `stored ${(await stockee(page))?.length} bytes, kept ${(await stockee(page, AVANT))?.length}`);
}

// A browser that refuses the page its storage, as a private window may: the
// page starts all the same and keeps the library for the visit, a slot saved
// there at the next "Disque" as volutra-script shows it; a library file
// loaded is said not to be stored.
async function sans_stockage({ contexte, url, outil }, verifie) {
  const page = await contexte.newPage();
  page.erreurs = [];
  page.on('pageerror', (e) => page.erreurs.push(`pageerror: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/^volutra: cannot (read the stored|keep the) library/.test(m.text()))
      page.erreurs.push(`console: ${m.text()}`);
  });
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  await page.goto(url, { waitUntil: 'load' });
  await c.premiere(page);
  await c.calme(page);
  // Disque, slot 3 renamed, Sauver, Annuler, Disque again.
  const lignes = ['click 570 455', 'click 165 104', 'click 165 104', 'key BKSP BKSP BKSP BKSP', 'type essai',
                  'key ENTER', 'click 405 455', 'click 560 455', 'click 570 455'];
  const d = c.dossier_temp('volutra-web-');
  const r = c.volutra_script(outil, d, lignes, ['--png', 'disque.png']);
  for (const l of lignes) await c.joue_ligne(page, l);
  const n = r.statut === 0 ? ecarts(await c.ecran(page), fs.readFileSync(path.join(d, 'disque.png'))) : -1;
  verifie('with no storage, the page starts and a saved slot is there at the next "Disque", as volutra-script shows it',
          n === 0 && page.erreurs.length === 0,
          `${n} pixels differ (volutra-script ${r.statut}); ${page.erreurs.join('; ')}`);
  await c.joue_ligne(page, 'click 560 455');
  const a = bibli_du_script(outil, 'SIN(T)');
  const propose = await choisit(page, ecrit_temp('VLT-14.DAT', a));
  if (propose === 'propose') await repond(page, 'remplacer');
  const m = await message(page);
  verifie('with no storage, a library file loaded is said not to be stored',
          propose === 'propose' && /could not be stored/.test(m) && page.erreurs.length === 0,
          `${propose}, message "${m}"; ${page.erreurs.join('; ')}`);
}

export const CHARGEMENT = [
  ['chargement: refused files', refus],
  ['chargement: confirmation and bringing back', confirmation],
  ['chargement: a library stored by the earlier runtime', ancienne],
  ['chargement: no storage in this browser', sans_stockage],
];
