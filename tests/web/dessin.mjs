// The plot as a worksheet's picture in the page: the SVG download is the
// very file volutra-script writes for the same session (the plot area on
// paper colours), and printing, through Chromium's page.pdf(), gives one
// sheet with the plot area alone, as large as it allows, and no controls.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import * as c from './commun.mjs';

// A PPM (P6) as { l, h, p } (RGB bytes), as pdftoppm writes it.
function lit_ppm(octets) {
  const tete = octets.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!tete) throw new Error('not a PPM');
  return { l: Number(tete[1]), h: Number(tete[2]), p: octets.subarray(tete[0].length) };
}

// A session played by the tool and by the page, then the page's SVG
// downloaded; null when both files are the same, else why not.
async function telecharge_dessin(page, navig, contexte, outil, lignes) {
  const d = c.dossier_temp('volutra-web-');
  const r = c.volutra_script(outil, d, [...lignes, 'svg script.svg'],
                             ['--frame', 'plot', '--colours', 'paper']);
  if (r.statut !== 0) return `volutra-script ended with ${r.statut} ${r.erreur}`;
  for (const l of lignes) await c.joue_ligne(page, l);
  await c.calme(page);
  const recus = c.dossier_temp('volutra-web-dl-');
  await c.telechargements(navig, contexte, recus);
  await page.click('#telecharger-svg');
  let f;
  try { f = await c.telecharge(recus, /^volutra-\d{8}-\d{6}\.svg$/, 15000); } catch (e) {
    return `${e.message}; the page says "${await page.$eval('#message', (m) => m.textContent)}"`;
  }
  const natif = path.join(d, 'script.svg');
  return fs.readFileSync(f).equals(fs.readFileSync(natif)) ? null : `${f} and ${natif} differ`;
}

export function essais_dessin({ verifie, lignes_de, depot }) {
  const image = (nom) => lignes_de(path.join(depot, 'docs', 'images', `${nom}.txt`));

  async function telechargement({ navig, contexte, url, outil }) {
    for (const nom of ['courbe', 'tore-facettes']) {
      const page = await c.ouvre(contexte, url);
      await c.calme(page);
      const diff = await telecharge_dessin(page, navig, contexte, outil, image(nom));
      verifie(`${nom}: the SVG download is volutra-script's, byte for byte`,
              !diff && page.erreurs.length === 0, diff || page.erreurs.join('; '));
      await page.close();
    }
  }

  // The curve printed on an A4 sheet, upright: pdftotext finds no text (no
  // control, no label), pdftoppm's image of the one page is white but for
  // the plot, whose x axis spans the width the margins leave.
  async function impression({ contexte, url }) {
    const page = await c.ouvre(contexte, url);
    await c.calme(page);
    for (const l of image('courbe')) await c.joue_ligne(page, l);
    await c.calme(page);
    const d = c.dossier_temp('volutra-web-pdf-');
    const pdf = path.join(d, 'page.pdf');
    await page.pdf({ path: pdf, format: 'A4', margin: { top: '1cm', bottom: '1cm', left: '1cm', right: '1cm' } });
    const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8' });
    const texte = spawnSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    spawnSync('pdftoppm', ['-r', '50', '-f', '1', '-l', '1', pdf, path.join(d, 'page')]);
    const ppm = fs.readdirSync(d).find((f) => f.endsWith('.ppm'));
    const pages = /Pages:\s+(\d+)/.exec(info.stdout || '');
    if (!ppm || !pages) {
      verifie('printing gives a PDF', false, `pdfinfo: ${info.stderr || info.error}; folder ${d}`);
      return;
    }
    const img = lit_ppm(fs.readFileSync(path.join(d, ppm)));
    let x0 = img.l, x1 = -1, encre = 0, noir = 0;
    for (let y = 0; y < img.h; y++)
      for (let x = 0; x < img.l; x++) {
        const o = 3 * (y * img.l + x), s = img.p[o] + img.p[o + 1] + img.p[o + 2];
        if (s > 3 * 250) continue;
        encre++;
        if (s < 3 * 20) noir++;
        x0 = Math.min(x0, x);
        x1 = Math.max(x1, x);
      }
    const marge = Math.round(50 / 2.54);  // 1 cm at 50 dpi
    const large = x1 - x0 + 1 >= 0.95 * (img.l - 2 * marge);
    verifie('printing gives one sheet with no text on it', pages[1] === '1' && texte.stdout.trim() === '',
            `${pages[1]} pages, text "${texte.stdout.trim().slice(0, 80)}"; ${pdf}`);
    verifie('the sheet holds the plot on paper, as wide as the margins allow',
            large && encre > 0 && encre < 0.1 * img.l * img.h && noir > 0,
            `ink over x ${x0}..${x1} of ${img.l}, ${encre} inked pixels, ${noir} black; ${pdf}`);
    verifie('printing leaves no error in the page', page.erreurs.length === 0, page.erreurs.join('; '));
  }

  return [['dessin: telechargement', telechargement], ['dessin: impression', impression]];
}
