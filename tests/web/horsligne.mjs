// The page offline and installed, and the server of scripts/web.sh: once
// visited, the page starts and draws with the server stopped; a new build's
// files replace the cache whole; Chromium finds the page installable; and
// scripts/serveur.py sends each file with its type and character set, on
// 127.0.0.1 alone. Each test has its own browser and profile: installing is
// not offered in the tests' private contexts.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as c from './commun.mjs';
import { ecarts } from './chargement.mjs';

const depot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const SERVEUR = path.join(depot, 'scripts', 'serveur.py');

// ---------------------------------------------------------------------------
// scripts/serveur.py
// ---------------------------------------------------------------------------

// The server on the folder; resolves to { url, port, arrete } once it
// listens, or rejects with what it said.
export function serveur(dossier, port = 0) {
  const p = spawn('python3', [SERVEUR, dossier, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let dit = '';
  p.stderr.on('data', (d) => { if (dit.length < 4000) dit += d; });
  const fin = new Promise((r) => p.once('exit', r));
  return new Promise((ok, ko) => {
    p.stdout.once('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (!m) { p.kill(); ko(new Error(`serveur.py said "${d}"`)); return; }
      ok({ url: m[0], port: Number(m[1]), arrete: () => { p.kill(); return fin; } });
    });
    fin.then((s) => ko(new Error(`serveur.py ended with ${s}: ${dit}`)));
  });
}

// { statut, type, corps } of a GET.
function demande(url) {
  return new Promise((ok, ko) => {
    http.get(url, (r) => {
      const morceaux = [];
      r.on('data', (d) => morceaux.push(d));
      r.on('end', () => ok({ statut: r.statusCode, type: r.headers['content-type'], corps: Buffer.concat(morceaux) }));
    }).on('error', ko);
  });
}

// ---------------------------------------------------------------------------
// The service worker seen from the page
// ---------------------------------------------------------------------------

// The page held by this build's worker, its cache the one whose name the
// folder's sw.js gives, alone: waited for, then { caches, fichiers }.
async function tenue(page, dossier) {
  const sw = fs.readFileSync(path.join(dossier, 'sw.js'), 'utf8');
  const empreinte = /const NOM = PREFIXE \+ '([0-9a-f]+)'/.exec(sw)[1];
  return page.evaluate(async (e) => {
    const fin = Date.now() + 60000;
    const cle = (n) => n.endsWith(' ' + e);
    for (;;) {
      const noms = await caches.keys();
      const controle = navigator.serviceWorker.controller;
      // The worker that holds the page is the one that cleared the caches.
      const actif = (await navigator.serviceWorker.getRegistration())?.active;
      if (controle && controle === actif && noms.length === 1 && cle(noms[0])) {
        const fichiers = (await (await caches.open(noms[0])).keys()).map((r) => new URL(r.url).pathname);
        return { caches: noms, fichiers };
      }
      if (Date.now() > fin) return { caches: noms, fichiers: [], controle: !!controle };
      await new Promise((r) => setTimeout(r, 20));
    }
  }, empreinte);
}

// The files of the folder, as the cache lists them (paths under /).
function fichiers_de(dossier) {
  const liste = ['/'];
  const parcours = (d, base) => {
    for (const n of fs.readdirSync(d, { withFileTypes: true })) {
      if (n.isDirectory()) parcours(path.join(d, n.name), `${base}${n.name}/`);
      else if (n.name !== 'sw.js') liste.push(`/${base}${n.name}`);
    }
  };
  parcours(dossier, '');
  return liste.sort();
}

const COURBE = ['click 315 410', 'type T', 'key ENTER', 'click 315 435', 'type SIN(T)*3', 'key ENTER',
                'click 600 415'];

// The page plays the curve; the pixels that differ from volutra-script's.
async function dessine(page, outil) {
  const d = c.dossier_temp('volutra-web-');
  const r = c.volutra_script(outil, d, COURBE, ['--png', 'courbe.png']);
  if (r.statut !== 0) return `volutra-script ended with ${r.statut}`;
  for (const l of COURBE) await c.joue_ligne(page, l);
  return ecarts(await c.ecran(page), fs.readFileSync(path.join(d, 'courbe.png')));
}

async function recharge(page) {
  await page.reload({ waitUntil: 'load' });
  await c.premiere(page);
  await c.calme(page);
}

// ---------------------------------------------------------------------------
// The tests
// ---------------------------------------------------------------------------

// Visited once, installable; the server stopped, the page starts and
// draws; a new build served, its files replace the cache, and the page
// starts from them with the server stopped again.
async function hors_ligne({ site, outil }, verifie) {
  const dossier = c.dossier_temp('volutra-web-site-');
  fs.cpSync(site, dossier, { recursive: true });
  let s = await serveur(dossier);
  const navig = await c.navigateur();
  try {
    const page = await c.ouvre(navig.defaultBrowserContext(), s.url);
    await c.calme(page);
    const t = await tenue(page, dossier);
    const attendus = fichiers_de(dossier);
    verifie('after one visit the service worker holds every file of the page in one cache of this build',
            JSON.stringify(t.fichiers.sort()) === JSON.stringify(attendus),
            `caches ${JSON.stringify(t.caches)} holding ${t.fichiers.join(' ')}; expected ${attendus.join(' ')}`);

    const cdp = await page.createCDPSession();
    const inst = await cdp.send('Page.getInstallabilityErrors');
    const manifeste = await cdp.send('Page.getAppManifest');
    verifie('Chromium finds the page installable, its manifest without errors',
            inst.installabilityErrors.length === 0 && manifeste.errors.length === 0,
            JSON.stringify([inst.installabilityErrors, manifeste.errors]));

    await s.arrete();
    await recharge(page);
    const n = await dessine(page, outil);
    verifie('the server stopped, the page starts and draws the curve as volutra-script does',
            n === 0 && page.erreurs.length === 0, `${n} pixels differ; ${page.erreurs.join('; ')}`);

    // Another build: one file changed, the worker written again as the build writes it.
    const repere = '<!-- another build -->';
    const index = path.join(dossier, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', `${repere}\n</body>`));
    const ancien = fs.readFileSync(path.join(dossier, 'sw.js'), 'utf8');
    const r = spawnSync('cmake', [`-DSITE=${dossier}`, `-DMODELE=${path.join(depot, 'hotes', 'web', 'sw.js.in')}`,
                                  '-P', path.join(depot, 'hotes', 'web', 'hors_ligne.cmake')], { encoding: 'utf8' });
    const nouveau = fs.readFileSync(path.join(dossier, 'sw.js'), 'utf8');
    if (!verifie('a changed file gives the service worker a new cache name', r.status === 0 && nouveau !== ancien,
                 `cmake ${r.status} ${r.stderr}`)) return;
    s = await serveur(dossier, s.port);
    await recharge(page);
    const t2 = await tenue(page, dossier);
    const garde = await page.evaluate(async (n) => (await (await caches.open(n)).match('index.html')).text(),
                                      t2.caches[0] ?? '');
    const dit = await page.$eval('#message', (e) => e.textContent);
    verifie('a new build\'s files replace the cache whole, and the page says a reload takes them',
            t2.fichiers.length === attendus.length && garde.includes(repere) && /new version/.test(dit),
            `caches ${JSON.stringify(t2.caches)} holding ${t2.fichiers.length} files; message "${dit}"`);
    await s.arrete();
    await recharge(page);
    const html = await page.evaluate(() => document.documentElement.outerHTML);
    const n2 = await dessine(page, outil);
    verifie('the server stopped again, the page is the new build\'s, and draws',
            html.includes(repere) && n2 === 0 && page.erreurs.length === 0,
            `${html.includes(repere) ? 'new' : 'old'} page; ${n2} pixels differ; ${page.erreurs.join('; ')}`);
  } finally {
    await navig.close();
    await s.arrete();
  }
}

// What scripts/serveur.py sends for each file, and for what it must not.
const TYPES = [
  ['', 'text/html; charset=utf-8', 'index.html'],
  ['index.html', 'text/html; charset=utf-8'],
  ['guide.md', 'text/markdown; charset=utf-8'],
  ['guide.html', 'text/html; charset=utf-8'],
  ['volutra.js', 'text/javascript; charset=utf-8'],
  ['sw.js', 'text/javascript; charset=utf-8'],
  ['volutra.wasm', 'application/wasm'],
  ['volutra.webmanifest', 'application/manifest+json'],
  ['volutra.png', 'image/png'],
  ['volutra-512.png', 'image/png'],
  ['images/courbe.png', 'image/png'],
];
const ABSENTS = ['absent.html', 'images/', '..%2f..%2fCMakeLists.txt', '%2e%2e/%2e%2e/CMakeLists.txt'];

async function types({ site }, verifie) {
  const s = await serveur(path.resolve(site));
  const navig = await c.navigateur();
  try {
    for (const [chemin, type, fichier = chemin] of TYPES) {
      const f = path.join(site, fichier);
      if (!fs.existsSync(f)) continue;  // guide.html, where the build makes it
      const r = await demande(s.url + chemin);
      verifie(`serveur.py sends /${chemin} as ${type}, byte for byte`,
              r.statut === 200 && r.type === type && r.corps.equals(fs.readFileSync(f)),
              `status ${r.statut}, type ${r.type}, ${r.corps.length} bytes`);
    }
    for (const chemin of ABSENTS) {
      const r = await demande(s.url + chemin);
      verifie(`serveur.py has nothing at /${chemin}`, r.statut === 404, `status ${r.statut}, type ${r.type}`);
    }
    // The guide in the browser: its accented text as written, no "Ã".
    const contexte = await navig.createBrowserContext();
    const page = await contexte.newPage();
    for (const guide of ['guide.md', 'guide.html']) {
      if (!fs.existsSync(path.join(site, guide))) continue;
      await page.goto(s.url + guide, { waitUntil: 'load' });
      const texte = await page.evaluate(() => document.body.innerText);
      verifie(`${guide} through serveur.py reads in its character set ("640 × 480", no "Ã")`,
              texte.includes('640 × 480') && !texte.includes('Ã'), texte.slice(0, 200));
    }
  } finally {
    await navig.close();
    await s.arrete();
  }
  // 127.0.0.1 alone: not on another address of the machine.
  const autres = Object.values(os.networkInterfaces()).flat()
    .filter((i) => i.family === 'IPv4' && i.address !== '127.0.0.1').map((i) => i.address);
  const s2 = await serveur(path.resolve(site));
  try {
    for (const a of ['127.0.0.2', ...autres]) {
      const r = await demande(`http://${a}:${s2.port}/`).catch((e) => ({ erreur: e.code }));
      verifie(`serveur.py does not answer on ${a}`, r.erreur === 'ECONNREFUSED', JSON.stringify(r.erreur ?? r.statut));
    }
  } finally {
    await s2.arrete();
  }
}

// A bad call says how to call it; a port taken is one line and status 1.
async function appels({ site }, verifie) {
  const s = await serveur(path.resolve(site));
  try {
    const cas = [[[], 2], [[site, 'huit'], 2], [[site, '1', '2'], 2], [[site, String(s.port)], 1]];
    for (const [args, statut] of cas) {
      const r = spawnSync('python3', [SERVEUR, ...args], { encoding: 'utf8', timeout: 10000 });
      verifie(`serveur.py ${args.join(' ')} ends with ${statut} and a line on stderr`,
              r.status === statut && r.stderr.trim().split('\n').length === 1 && r.stdout === '',
              `status ${r.status}, stderr "${r.stderr}", stdout "${r.stdout}"`);
    }
  } finally {
    await s.arrete();
  }
}

export const HORS_LIGNE = [
  ['hors ligne: offline, a new build, installable', hors_ligne],
  ['hors ligne: the server\'s types', types],
  ['hors ligne: the server\'s calls', appels],
];
