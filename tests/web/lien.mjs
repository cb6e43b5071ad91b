// Links to a drawing in the page: a table of drawings, each link opening the
// screen volutra-script gives after Disque, Exporter and TRACER with that
// slot stored, and the link the tool's `link` command makes for it; damaged,
// cut, oversized and hostile fragments giving their one line and the usual
// start; the page's "Copy a link" control; the guide as HTML beside the page.
import fs from 'node:fs';
import path from 'node:path';
import * as c from './commun.mjs';

// ---------------------------------------------------------------------------
// Slots and fragments, as the library file and the C++ writer make them
// ---------------------------------------------------------------------------

// A slot's fourteen lines; texts are code page 850 bytes, one char a byte.
const lignes = (d) => [d.nom, d.x, d.y, d.z, ...d.nombres, String(d.pas), String(d.rendu)]
  .map((l) => l + '\r\n').join('');
const VIDE = { nom: 'VIDE', x: 'VIDE', y: 'VIDE', z: 'VIDE', nombres: Array(8).fill('0.000000'), pas: 0, rendu: 0 };

// The bytes a link's writer leaves as they are.
const TEL_QUEL = /^[A-Za-z0-9\-._~!()*+,/:=@]$/;
function fragment_de(octets) {
  let f = 'v1=';
  for (const o of octets) {
    const ch = String.fromCharCode(o);
    f += TEL_QUEL.test(ch) ? ch : '%' + o.toString(16).toUpperCase().padStart(2, '0');
  }
  return f;
}
const fragment = (d) => fragment_de(Buffer.from(lignes(d), 'latin1'));

// The bytes of a fragment "v1=..." that reads.
const octets_de = (f) => Buffer.from(
  f.slice(3).replace(/%([0-9A-Fa-f]{2})|(.)/gs, (m, h, ch) => (h ? String.fromCharCode(parseInt(h, 16)) : ch)),
  'latin1');

const DISQUE = 'click 570 455', EXPORTER = 'click 245 455', TRACER = 'click 600 415';

// volutra-script with the slot's bytes in slot 0 of its library: the screen
// after Disque, Exporter and TRACER in ref.png, and the link its `link`
// command gives for the state Exporter leaves (name in UTF-8, or none).
function reference(outil, octets, nom) {
  const d = c.dossier_temp('volutra-web-lien-');
  const vide = Buffer.from(lignes(VIDE), 'latin1');
  fs.writeFileSync(path.join(d, 'VLT-14.DAT'), Buffer.concat([octets, ...Array(14).fill(vide)]));
  const r = c.volutra_script(outil, d, [DISQUE, EXPORTER, `link index.html${nom ? ' ' + nom : ''}`, TRACER],
                             ['--png', 'ref.png']);
  return { dossier: d, png: path.join(d, 'ref.png'), r };
}

const message = (page) => page.$eval('#message', (e) => e.textContent);

// A page opened on the link, with the dialogs it may have opened.
async function ouvre_lien(contexte, url, frag) {
  const page = await contexte.newPage();
  page.erreurs = [];
  page.dialogues = [];
  page.on('pageerror', (e) => page.erreurs.push(`pageerror: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') page.erreurs.push(`console: ${m.text()}`); });
  page.on('dialog', async (dl) => { page.dialogues.push(dl.message()); await dl.dismiss(); });
  await page.goto(`${url}index.html#${frag}`, { waitUntil: 'load' });
  await c.premiere(page);
  await c.calme(page);
  return page;
}

// ---------------------------------------------------------------------------
// The table of drawings
// ---------------------------------------------------------------------------

const TORE = { x: 'x(t,u)=(3+COS(U))*COS(T)', y: 'y(t,u)=(3+COS(U))*SIN(T)', z: 'z(t,u)=SIN(U)',
               nombres: ['0.000000', '6.283200', '0.000000', '6.283200', '-4.898836', '4.898836', '-3.345964', '3.345964'] };
const PLEIN = '340282346638528859811704183484516925440.000000';
// Names and formulas in code page 850 bytes (\x82 é, \x85 à, \x80 Ç, \x90 É, \x9e ×,
// \x9f ƒ, \xfa ·, \xe1 ß), with the name as the page says it.
const DESSINS = [
  { cas: 'a plane curve', nom: 'cercle', dit: 'cercle', x: 'x(t)=5*COS(T)', y: 'y(t)=5*SIN(T)', z: 'VIDE',
    nombres: ['0.000000', '6.283200', '-10.000000', '10.000000', '-13.500000', '13.500000', '-10.000000', '10.000000'],
    pas: 500, rendu: 0 },
  { cas: 'accented name and formulas', nom: 'M\x82nage_\x85_3_\x80\x9e\x9f\xfa\xe1', dit: 'Ménage_à_3_Ç×ƒ·ß',
    x: 'x(t)=T*\x82', y: 'y(t)=SIN(T)-\x85+(T^2)/3', z: 'VIDE',
    nombres: ['-3.000000', '3.000000', '-10.000000', '10.000000', '-4.000000', '4.000000', '-5.000000', '5.000000'],
    pas: 50, rendu: 2 },
  { cas: 'odd characters a link must escape', nom: '%0D%0A&amp;#?\'"`$;<>', dit: '%0D%0A&amp;#?\'"`$;<>',
    x: 'x(t)=T%2', y: 'y(t)=ABS(T)^0.5#', z: 'VIDE',
    nombres: ['-10.000000', '10.000000', '-10.000000', '10.000000', '-10.000000', '10.000000', '-1.000000', '4.000000'],
    pas: 200, rendu: 1 },
  { cas: 'a name that is markup', nom: '<script>alert(1)</script><img/src=x/onerror=alert(2)>',
    dit: '<script>alert(1)</script><img/src=x/onerror=alert(2)>',
    x: 'x(t)=T', y: 'y(t)=COS(T)*3', z: 'VIDE',
    nombres: ['-10.000000', '10.000000', '-10.000000', '10.000000', '-10.000000', '10.000000', '-10.000000', '10.000000'],
    pas: 500, rendu: 0 },
  { cas: 'a surface, wire frame', nom: 'tore_fil', dit: 'tore_fil', ...TORE, pas: 24, rendu: 0 },
  { cas: 'a surface, hidden faces', nom: 'tore_faces', dit: 'tore_faces', ...TORE, pas: 30, rendu: 1 },
  { cas: 'a surface, facets', nom: 'tore_facettes', dit: 'tore_facettes', ...TORE, pas: 80, rendu: 2 },
  { cas: 'a saddle, hidden faces, unnamed', nom: 'VIDE', dit: null, x: 'x(t,u)=T', y: 'y(t,u)=U',
    z: 'z(t,u)=(T*T-U*U)/4',
    nombres: ['-3.000000', '3.000000', '-3.000000', '3.000000', '-6.000000', '6.000000', '-4.500000', '4.500000'],
    pas: 20, rendu: 1 },
  { cas: 'the longest fields', nom: ('\x90<b>' + 'n\x82'.repeat(40)).slice(0, 79), dit: null,
    x: ('x(t)=T+' + '0*T+'.repeat(20)).slice(0, 78) + '0', y: ('y(t)=SIN(T)+' + '0*T+'.repeat(20)).slice(0, 78) + '0',
    z: 'VIDE', nombres: [`-${PLEIN}`, PLEIN, `-${PLEIN}`, PLEIN, `-${PLEIN}`, PLEIN, `-${PLEIN}`, PLEIN],
    pas: 32767, rendu: -32768 },
];
// The longest name, as the page says it: É, then "<b>", then né repeated.
DESSINS[DESSINS.length - 1].dit = ('É<b>' + 'né'.repeat(40)).slice(0, 79);

// The name in UTF-8 for the tool's `link` command, or none for VIDE.
const nom_utf8 = (d) => (d.nom === 'VIDE' ? '' : d.dit);

async function aller_retour(d, { contexte, url, outil }, { verifie, ecart }) {
  const octets = Buffer.from(lignes(d), 'latin1');
  const f = fragment(d);
  const ref = reference(outil, octets, nom_utf8(d));
  if (!verifie(`link of ${d.cas}: volutra-script runs`, ref.r.statut === 0,
               `status ${ref.r.statut} ${ref.r.erreur} (folder ${ref.dossier})`)) return;
  const tool = ref.r.sortie.trim();
  verifie(`link of ${d.cas}: the link command gives the slot's link (${f.length} characters)`,
          tool === `index.html#${f}`, `tool "${tool}", expected "index.html#${f}"`);
  const page = await ouvre_lien(contexte, url, f);
  const diff = ecart(await c.ecran(page), ref.png, null, `lien-${d.cas}`);
  const m = await message(page);
  const attendu = d.dit === null ? 'The drawing of the link is open.' : `The drawing "${d.dit}" of the link is open.`;
  const raisons = [diff, m !== attendu && `message "${m}", expected "${attendu}"`,
                   ...page.dialogues.map((t) => `a dialog opened: ${t}`), ...page.erreurs].filter(Boolean);
  verifie(`link of ${d.cas}: the screen of Exporter then TRACER, the name said`, raisons.length === 0,
          [...raisons, `folder ${ref.dossier}`].join('; '));
  await page.close();
}

// ---------------------------------------------------------------------------
// Fragments that do not read
// ---------------------------------------------------------------------------

const BON = fragment(DESSINS[0]);
const FIN_LIGNE = '%0D%0A';
// [case, fragment as typed in the address, what the message says]
const MAUVAIS = [
  ['a script tag', '<script>alert(1)</script>', /holds no VOLUTRA drawing/],
  ['markup after the version', 'v1=<img src=x onerror=alert(1)>', /not one whole drawing/],
  ['javascript: after the version', 'v1=javascript:alert(1)', /not one whole drawing/],
  ['another fragment', 'top', /holds no VOLUTRA drawing/],
  ['a later version', 'v2=' + BON.slice(3), /another version/],
  ['version 0', 'v0=' + BON.slice(3), /another version/],
  ['the version in capitals', 'V1=' + BON.slice(3), /holds no VOLUTRA drawing/],
  ['no slot at all', 'v1=', /not one whole drawing/],
  ['cut after its 12th line', BON.split(FIN_LIGNE).slice(0, 12).join(FIN_LIGNE) + FIN_LIGNE, /not one whole drawing/],
  ['cut in an escape', BON.slice(0, BON.lastIndexOf('%') + 2), /damaged/],
  ['cut to half', BON.slice(0, Math.floor(BON.length / 2)), /not one whole drawing|damaged/],
  ['a bad escape', BON.replace('%0D', '%0G'), /damaged/],
  ['a percent sign alone', BON.replace('cercle', 'cer%cle'), /damaged/],
  ['a word where a number belongs', BON.replace('6.283200', 'six'), /not one whole drawing/],
  ['a line too many', BON + 'encore' + FIN_LIGNE, /not one whole drawing/],
  ['a blank in the name', BON.replace('cercle', 'cer%20cle'), /not one whole drawing/],
  ['a NUL byte', BON.replace('cercle', 'cer%00cle'), /control character/],
  ['an escape sequence of the terminal', BON.replace('cercle', '%1B[2J'), /control character/],
  ['a second #', BON.replace('cercle', 'cer#cle'), /damaged/],
  ['one character over the cap', 'v1=' + 'a'.repeat(4094), /too long/],
  ['a megabyte', 'v1=' + 'A'.repeat(1 << 20), /too long/],
];

async function mauvais(cas, frag, motif, { contexte, url, outil }, { verifie, ecart, BARRE }) {
  const d = c.dossier_temp('volutra-web-lien-');
  const r = c.volutra_script(outil, d, [], ['--png', 'depart.png']);
  const page = await ouvre_lien(contexte, url, frag);
  const m = await message(page);
  const diff = r.statut === 0 ? ecart(await c.ecran(page), path.join(d, 'depart.png'), BARRE, `lien-mauvais-${cas}`)
                              : `volutra-script ended with ${r.statut}`;
  const une_ligne = /^This link's drawing cannot be opened: .*\. VOLUTRA starts as usual\.$/.test(m) && motif.test(m);
  const raisons = [diff, !une_ligne && `message "${m}"`, ...page.dialogues.map((t) => `a dialog opened: ${t}`),
                   ...page.erreurs].filter(Boolean);
  verifie(`bad link, ${cas} (${frag.length} characters): the message and the usual start`, raisons.length === 0,
          raisons.join('; '));
  // The usual start indeed: a click on TRACER with no formula draws nothing new.
  await c.joue_ligne(page, TRACER);
  const apres = ecart(await c.ecran(page), path.join(d, 'depart.png'), BARRE, `lien-mauvais-apres-${cas}`);
  verifie(`bad link, ${cas}: the program goes on as at its start`, !apres && !(await page.evaluate(() => window.volutra.fini())),
          apres || 'the program ended');
  await page.close();
}

// No fragment, or "#" alone: no message.
async function sans_fragment({ contexte, url }, { verifie }) {
  for (const adresse of [url, `${url}index.html#`]) {
    const page = await c.ouvre(contexte, adresse);
    await c.calme(page);
    const m = await message(page);
    verifie(`no link in "${adresse.slice(url.length)}": no message`, m === '' && page.erreurs.length === 0,
            `message "${m}" ${page.erreurs.join('; ')}`);
    await page.close();
  }
}

// ---------------------------------------------------------------------------
// The page's control
// ---------------------------------------------------------------------------

const SEANCE = ['click 535 415', 'click 300 410', 'type (2+COS(U))*COS(T)', 'key ENTER',
                'click 300 435', 'type (2+COS(U))*SIN(T)', 'key ENTER', 'click 300 460', 'type SIN(U)',
                'key ENTER', 'click 570 335', 'click 570 335', 'click 600 415'];

// A session played on the page, then "Copy a link": the link is the
// page's address and the fragment volutra-script's `link` gives for the same
// session, through the clipboard or, without one, in the text field; the
// link opened gives the drawing, and the library stays as it was (none).
async function copie({ navig, contexte, url, outil }, { verifie, ecart }) {
  const d = c.dossier_temp('volutra-web-lien-');
  const r = c.volutra_script(outil, d, [...SEANCE, 'link LIEN']);
  const attendu = r.sortie.trim().replace(/^LIEN#/, `${url}index.html#`);
  if (!verifie('copy: volutra-script runs the session', r.statut === 0 && attendu.startsWith(url),
               `${r.statut} ${r.erreur} ${r.sortie}`)) return;

  await contexte.overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await c.ouvre(contexte, `${url}index.html`);
  await c.calme(page);
  for (const l of SEANCE) await c.joue_ligne(page, l);
  await page.click('#copier-lien');
  await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 10000 });
  const presse = await page.evaluate(() => navigator.clipboard.readText());
  const champ = await page.$eval('#lien', (e) => e.hidden);
  verifie('copy: the clipboard holds the link volutra-script makes', presse === attendu && champ,
          `clipboard "${presse}", expected "${attendu}"; field ${champ ? 'hidden' : 'shown'}`);

  // Without a clipboard (a page served over plain HTTP from another host).
  const sans = await contexte.newPage();
  await sans.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'clipboard', { value: undefined }));
  await sans.goto(`${url}index.html`, { waitUntil: 'load' });
  await c.premiere(sans);
  await c.calme(sans);
  for (const l of SEANCE) await c.joue_ligne(sans, l);
  await sans.click('#copier-lien');
  const vu = await sans.$eval('#lien', (e) => ({ cache: e.hidden, valeur: e.value,
                                                 choisi: e.selectionEnd - e.selectionStart }));
  verifie('copy: without a clipboard the link shows, selected, in the text field',
          !vu.cache && vu.valeur === attendu && vu.choisi === attendu.length,
          `field ${vu.cache ? 'hidden' : 'shown'} with "${vu.valeur}" (${vu.choisi} selected)`);
  await sans.close();

  // The link opened, against Exporter and TRACER with its slot stored.
  const f = attendu.slice(attendu.indexOf('#') + 1);
  const ref = reference(outil, octets_de(f), '');
  const ouverte = await ouvre_lien(contexte, url, f);
  const diff = ecart(await c.ecran(ouverte), ref.png, null, 'lien-copie');
  await ouverte.click('#telecharger-bibli');
  const m = await message(ouverte);
  verifie('copy: the copied link opens the drawing, and no library is made',
          !diff && /no library/i.test(m) && ouverte.erreurs.length === 0,
          [diff, `message "${m}"`, ...ouverte.erreurs].filter(Boolean).join('; '));
}

// ---------------------------------------------------------------------------
// The guide as HTML
// ---------------------------------------------------------------------------

// The page's guide link, its text, pictures and anchors; each picture of a
// drawing linked to the very link its script gives, which opens it.
async function guide({ contexte, url, outil }, { verifie, ecart, depot }) {
  const page = await c.ouvre(contexte, url);
  const href = await page.$eval('#aide', (e) => e.getAttribute('href'));
  verifie('the page links to the guide as HTML', href === 'guide.html', `href "${href}"`);
  for (const nom of ['guide.html', 'script.html']) {
    const g = await contexte.newPage();
    const rep = await g.goto(url + nom, { waitUntil: 'load' });
    const vu = await g.evaluate(() => {
      const texte = document.body.innerText;
      const ids = new Set([...document.querySelectorAll('[id]')].map((e) => e.id));
      return {
        jeu: document.characterSet, titre: document.title, mojibake: /Ã|Â|â€/.test(texte), fois: /640 × 480/.test(texte),
        images: [...document.images].map((i) => ({ src: i.getAttribute('src'), ok: i.complete && i.naturalWidth > 0 })),
        ancres: [...document.querySelectorAll('a[href^="#"]')].map((a) => a.getAttribute('href').slice(1))
          .filter((a) => !ids.has(decodeURIComponent(a))),
        liens: [...document.querySelectorAll('a')].filter((a) => a.querySelector('img'))
          .map((a) => ({ href: a.getAttribute('href'), src: a.querySelector('img').getAttribute('src') })),
        tables: document.querySelectorAll('table').length,
        vers: [...document.querySelectorAll('a[href$=".md"]')].map((a) => a.getAttribute('href')),
      };
    });
    const mauvaises = vu.images.filter((i) => !i.ok).map((i) => i.src);
    verifie(`${nom}: UTF-8, no mojibake, its tables, its pictures and anchors all there`,
            rep.status() === 200 && vu.jeu === 'UTF-8' && !vu.mojibake && vu.tables > 0 &&
            mauvaises.length === 0 && vu.ancres.length === 0 && vu.vers.length === 0 &&
            (nom !== 'guide.html' || (vu.fois && vu.images.length >= 9)),
            `status ${rep.status()}, ${vu.jeu}, mojibake ${vu.mojibake}, "640 × 480" ${vu.fois}, ` +
            `${vu.tables} tables, ${vu.images.length} pictures, not loaded: ${mauvaises.join(' ')}; ` +
            `dangling anchors: ${vu.ancres.join(' ')}; links to Markdown: ${vu.vers.join(' ')}`);
    if (nom !== 'guide.html') { await g.close(); continue; }
    const images = path.join(depot, 'docs', 'images');
    const attendus = fs.readdirSync(images).filter((f) => f.endsWith('.lien')).sort();
    const trouves = vu.liens.map((l) => path.basename(l.src, '.png') + '.lien').sort();
    const faux = vu.liens.filter((l) =>
      l.href !== fs.readFileSync(path.join(images, path.basename(l.src, '.png') + '.lien'), 'utf8').trim());
    verifie('guide.html: each picture of a drawing links to its script\'s link',
            attendus.length >= 4 && JSON.stringify(trouves) === JSON.stringify(attendus) && faux.length === 0,
            `linked ${trouves.join(' ')}, expected ${attendus.join(' ')}; differing: ${faux.map((l) => l.src).join(' ')}`);
    // The first picture's link, followed as a reader would.
    const premier = vu.liens[0];
    await Promise.all([g.waitForNavigation({ waitUntil: 'load' }), g.click(`a[href="${premier.href}"]`)]);
    g.erreurs = [];
    await c.premiere(g);
    await c.calme(g);
    const f = premier.href.slice(premier.href.indexOf('#') + 1);
    const ref = reference(outil, octets_de(f), '');
    const diff = ecart(await c.ecran(g), ref.png, null, 'lien-guide');
    const m = await message(g);
    const nom_image = path.basename(premier.src, '.png');
    verifie(`guide.html: the picture ${nom_image} opens its drawing in the page`,
            !diff && m === `The drawing "${nom_image}" of the link is open.`, diff || `message "${m}"`);
    await g.close();
  }
}

// The tests, for essai.mjs's list; h: its verifie, ecart, BARRE and depot.
export function essais_lien(h) {
  return [
    ...DESSINS.map((d) => [`lien: ${d.cas}`, (o) => aller_retour(d, o, h)]),
    ...MAUVAIS.map(([cas, f, m]) => [`lien mauvais: ${cas}`, (o) => mauvais(cas, f, m, o, h)]),
    ['lien: no fragment', (o) => sans_fragment(o, h)],
    ['lien: copy', (o) => copie(o, h)],
    ['lien: guide', (o) => guide(o, h)],
  ];
}
