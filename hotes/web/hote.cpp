// Host 3, the browser page: the screen drawn into a <canvas> the page
// scales, the page's mouse, touch and keys turned into the driver's state and
// the key queue, the library kept in the browser's storage (IndexedDB). The
// program keeps its polling loops: a poll hands control back to the browser
// through Asyncify, about once a display period while the program works,
// and sleeps until the next DOM event while it waits for the user; a link's
// drawing is opened before it reads any input (lien.cpp). The page's side is
// page.js beside this file; the calls below and in lien.cpp are all that
// crosses.
#include <emscripten.h>

#include <cmath>   // floor
#include <cstdint> // uint32_t
#include <cstdio>  // open_memstream
#include <cstdlib> // free
#include <cstring> // memcmp, memcpy

#include "hotes/commun.h"
#include "hotes/web/entree.h"
#include "fenetre/fenetre.h" // bt, the panel shown
#include "hotes/web/lien.h"
#include "lbfonct/lbfonct.h" // zone_trace; zone_cadre, the plot area of the drawing
#include "plateforme/hote.h"

// ---------------------------------------------------------------------------
// The page's side
// ---------------------------------------------------------------------------

// The numbers the page's events carry (kinds, modifier bits) and the arrow
// as an image, handed over before the first event is read, so that they are
// written here alone.
EM_JS(void, web_accorde, (const int* nombres, const unsigned char* fleche, int l, int h), {
  Module.volutra.accorde({
    position: HEAP32[nombres >> 2], boutons: HEAP32[(nombres >> 2) + 1],
    touche: HEAP32[(nombres >> 2) + 2], focus_perdu: HEAP32[(nombres >> 2) + 3],
    ctrl: HEAP32[(nombres >> 2) + 4], alt: HEAP32[(nombres >> 2) + 5],
    altgr: HEAP32[(nombres >> 2) + 6], meta: HEAP32[(nombres >> 2) + 7],
  }, HEAPU8.slice(fleche, fleche + 4 * l * h), l, h);
});
// Rows y0..y1 (excluded) of the screen into the canvas, from the image of it
// as the canvas takes it: 640 x 480 pixels of four bytes, r g b and 255.
EM_JS(void, web_image, (const unsigned char* rvba, int y0, int y1),
      { Module.volutra.image(rvba, y0, y1); });
// The driver's arrow, shown at (x, y) or hidden.
EM_JS(void, web_fleche, (int visible, int x, int y), { Module.volutra.fleche(visible, x, y); });
// The oldest event of the page into e (its kind first, then its values) and
// a key's name into cle; 0 when none waits.
EM_JS(int, web_evenement, (int* e, char* cle, int taille), {
  return Module.volutra.evenement(e, cle, taille);
});
// Hands control back to the browser until the next event (attendre 1) or
// at once after the browser has had its turn (attendre 0).
EM_JS(void, web_cede, (int attendre), {
  Asyncify.handleSleep(function(reveil) { Module.volutra.cede(attendre, reveil); });
});
EM_JS(double, web_maintenant, (), { return performance.now(); });
// The program has ended: the page says so and lets nothing run on.
EM_JS(void, web_fin, (int statut, const char* message), {
  Module.volutra.fin(statut, message ? UTF8ToString(message) : "");
});
// Where the page's taps start typing (n rectangles of four shorts) and the
// plot rectangle that two fingers pan (four ints, or null off the main
// panel), as the panel shown now has them.
EM_JS(void, web_zones, (const short* champs, int n, const int* trace), {
  Module.volutra.zones(HEAP16.slice(champs >> 1, (champs >> 1) + 4 * n),
                       trace ? HEAP32.slice(trace >> 2, (trace >> 2) + 4) : null);
});
// The program starts (1) or ends (0) a piece of work, for the page's measures.
EM_JS(void, web_travail, (int travail), { Module.volutra.travail(travail); });
// The program's files, which the page keeps (and the library in the
// browser's storage): a file's size or -1, its bytes, a new content for it
// (1 when kept), then the store of what changed.
EM_JS(int, web_fichier_taille, (const char* nom), {
  return Module.volutra.taille(UTF8ToString(nom));
});
EM_JS(void, web_fichier_copie, (const char* nom, unsigned char* dst, int n), {
  const o = Module.volutra.lit(UTF8ToString(nom));
  if (o) HEAPU8.set(o.subarray(0, n), dst);
});
EM_JS(int, web_fichier_pose, (const char* nom, const unsigned char* octets, size_t n), {
  return Module.volutra.pose(UTF8ToString(nom), HEAPU8.slice(octets, octets + n));
});
EM_JS(void, web_garde, (), { Module.volutra.garde(); });
// A picture made for the page: its bytes, which the page takes at once.
EM_JS(void, web_remet, (const char* octets, size_t n), {
  Module.volutra.recu = HEAPU8.slice(octets, octets + n);
});

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

// Events the page sends, as web_evenement gives them.
enum { EV_RIEN, EV_POSITION, EV_BOUTONS, EV_TOUCHE, EV_FOCUS_PERDU };

// Work between two turns of the browser, ms: a frame at 60 Hz.
const double TRANCHE_MS = 15;

struct etat_web {
  int ouvert = 0;                 // the screen is shown
  unsigned long dessins = 0;      // ecran_dessins at the last poll
  int ecran_neuf = 1;             // drawn into since the last present
  int travail = 0;                // au_travail at the last poll
  unsigned long calmes = 0;       // waiting polls with nothing new
  unsigned long lus = 0;          // clavier_lus at the last poll
  unsigned long sonde_bouton = 0; // sondes at the last press or release
  unsigned char rvb[16][3];       // the palette as last shown
  int px = -1, py = -1, pvisible = -1; // the arrow as last shown
  short champs[NB_CHAMPS][4];     // the entry fields as last told to the page
  int nb_champs = -1;             // how many; -1 before the first
  int trace[4];                   // the plot rectangle as last told
  int principal = -1;             // whether the main panel was shown
  double t_cede = 0;              // the last turn given to the browser
  pas_horloge horloge;            // when the clock is read at work
};
static etat_web web;
static unsigned char vu[ECRAN_H][ECRAN_L]; // the screen as last presented
// The screen through the palette, as the canvas takes it: made here, where
// the first screen's 300,000 pixels cost a tenth of a loop in the page.
static uint32_t rvba[ECRAN_H][ECRAN_L];

// ---------------------------------------------------------------------------
// Start and end
// ---------------------------------------------------------------------------

void hote_debut(int, char**) {
  const int nombres[8] = {EV_POSITION, EV_BOUTONS, EV_TOUCHE, EV_FOCUS_PERDU,
                          WEB_CTRL,    WEB_ALT,    WEB_ALTGR, WEB_META};
  static unsigned char fleche[FLECHE_H * FLECHE_L * 4];
  fleche_rvba(fleche);
  web_accorde(nombres, fleche, FLECHE_L, FLECHE_H);
  lit_lien_page();
}

void hote_ouvre() {
  web.ouvert = 1;
  web.ecran_neuf = 1;
  web.pvisible = -1;
  web.nb_champs = -1;
  web.dessins = ecran_dessins;
}

void hote_ferme() { web.ouvert = 0; }

long hote_fichier_taille(const char* nom) { return web_fichier_taille(nom); }

void hote_fichier_copie(const char* nom, unsigned char* dst, long n) {
  web_fichier_copie(nom, dst, static_cast<int>(n));
}

int hote_fichier_pose(const char* nom, const unsigned char* octets, size_t n) {
  return web_fichier_pose(nom, octets, n);
}

void hote_fichier_ecrit() { web_garde(); }

// The page keeps the status and lets go of every event: the program sleeps
// for good, with nothing left to wake it or to run.
void hote_fin(const char* message, int statut) {
  web_fin(statut, message);
  for (;;)
    web_cede(1);
}

// ---------------------------------------------------------------------------
// Presenting
// ---------------------------------------------------------------------------

// The panel's entry fields and plot rectangle, when they changed.
static void zones() {
  short champs[NB_CHAMPS][4] = {};
  const int n = web_champs(champs);
  const int principal = bt[0].x1 == NB_BOUTONS;
  const zone z = zone_trace();
  const int trace[4] = {z.x1, z.y1, z.x2, z.y2};
  if (n == web.nb_champs && principal == web.principal &&
      memcmp(champs, web.champs, sizeof champs[0] * static_cast<size_t>(n)) == 0 &&
      memcmp(trace, web.trace, sizeof trace) == 0)
    return;
  memcpy(web.champs, champs, sizeof champs);
  memcpy(web.trace, trace, sizeof trace);
  web.nb_champs = n, web.principal = principal;
  web_zones(&champs[0][0], n, principal ? trace : nullptr);
}

// The rows where the screen differs from what was shown, and the palette
// when it changed; then the arrow.
static void montre() {
  unsigned char rvb[16][3];
  for (int i = 0; i < 16; i++)
    couleur_rvb(i, rvb[i]);
  int y0 = 0, y1 = ECRAN_H;
  if (memcmp(rvb, web.rvb, sizeof rvb) != 0) {
    memcpy(web.rvb, rvb, sizeof rvb);
  } else if (web.ecran_neuf) {
    while (y0 < ECRAN_H && memcmp(ecran[y0], vu[y0], ECRAN_L) == 0)
      y0++;
    while (y1 > y0 && memcmp(ecran[y1 - 1], vu[y1 - 1], ECRAN_L) == 0)
      y1--;
  } else {
    y0 = y1 = 0;
  }
  if (y1 > y0) {
    uint32_t couleurs[16]; // each colour's four bytes in the order of memory
    for (int i = 0; i < 16; i++) {
      const unsigned char o[4] = {web.rvb[i][0], web.rvb[i][1], web.rvb[i][2], 255};
      memcpy(&couleurs[i], o, sizeof o);
    }
    for (int py = y0; py < y1; py++)
      for (int px = 0; px < ECRAN_L; px++)
        rvba[py][px] = couleurs[ecran[py][px] & 15];
    web_image(reinterpret_cast<const unsigned char*>(&rvba[0][0]), y0, y1);
    memcpy(vu[y0], ecran[y0], static_cast<size_t>(y1 - y0) * ECRAN_L);
  }
  web.ecran_neuf = 0;
  const int v = souris_visible(), x = souris_x(), y = souris_y();
  if (v != web.pvisible || (v && (x != web.px || y != web.py)))
    web_fleche(v, x, y);
  web.pvisible = v, web.px = x, web.py = y;
  zones();
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// One event of the page on the driver or the key queue; 1 when one came.
static int lit_un() {
  int e[4] = {0, 0, 0, 0};
  char cle[64];
  const int sorte = web_evenement(e, cle, static_cast<int>(sizeof cle));
  switch (sorte) {
    case EV_POSITION: souris_pose(e[1], e[2]); break;
    case EV_BOUTONS:
      souris_pose(e[1], e[2]);
      souris_presse(static_cast<unsigned char>(e[3]));
      web.sonde_bouton = sondes;
      break;
    case EV_TOUCHE: {
      unsigned char codes[2];
      const int n = web_touche(cle, e[1], codes);
      if (n > 0)
        clavier_pousse_touche(codes, n);
      break;
    }
    case EV_FOCUS_PERDU: souris_presse(0); break;  // a release outside is never seen
    default: return 0;
  }
  return 1;
}

// The events waiting, up to the first press or release.
static int lit() {
  int lus = 0;
  while (bouton_libre(web.sonde_bouton) && lit_un())
    lus++;
  return lus;
}

// ---------------------------------------------------------------------------
// Polls
// ---------------------------------------------------------------------------

// At work: a turn to the browser once a slice of work is done, the screen
// shown before it.
static void sonde_travail() {
  if (!horloge_due(web.horloge))
    return;
  const double t = web_maintenant();
  horloge_lue(web.horloge, std::floor(t));  // in whole ms, as the window's clock
  if (t - web.t_cede < TRANCHE_MS)
    return;
  lit();
  montre();
  web_cede(0);
  web.t_cede = web_maintenant();
}

// Waiting: every event read at once; once the program has had two passes
// of its loop with nothing new, the screen is shown and the page sleeps
// until the next event.
static void sonde_attente(int fini) {
  if (fini)
    montre();
  if (lit() > 0) {
    web.calmes = 0;
    return;
  }
  if (++web.calmes < SONDES_CALME || !bouton_libre(web.sonde_bouton))
    return;
  montre();
  web_cede(1);
  web.t_cede = web_maintenant();
  if (lit() > 0)
    web.calmes = 0;
}

void hote_sonde() {
  if (!web.ouvert)
    return;
  ouvre_lien_page();
  const int fini = web.travail && !au_travail;
  if (au_travail != web.travail)
    web_travail(au_travail);
  web.travail = au_travail;
  if (ecran_dessins != web.dessins) {
    web.dessins = ecran_dessins;
    web.ecran_neuf = 1;
    web.calmes = 0;
  }
  if (touches_lues(&web.lus))
    web.calmes = 0;
  if (au_travail)
    sonde_travail();
  else
    sonde_attente(fini);
}

// ---------------------------------------------------------------------------
// Called by the page
// ---------------------------------------------------------------------------

// A picture written by ecrit into memory, then handed to the page; 0, or -1.
static int remet(int (*ecrit)(FILE*, const vue_image&), const vue_image& v) {
  char* octets = nullptr;
  size_t n = 0;
  FILE* f = open_memstream(&octets, &n);
  if (f == nullptr)
    return -1;
  const int r = ecrit(f, v);
  if (r == 0)
    web_remet(octets, n);
  free(octets);
  return r;
}

static int png_flux(FILE* f, const vue_image& v) { return png_vue_flux(f, 1, v); }

// A snapshot of the screen, as a PNG file's bytes.
extern "C" EMSCRIPTEN_KEEPALIVE int web_instantane() { return remet(png_flux, vue_image()); }

// The plot area on paper colours as SVG, for the download and the print.
extern "C" EMSCRIPTEN_KEEPALIVE int web_dessin() {
  vue_image v;
  const zone trace = zone_cadre();
  v.x1 = trace.x1, v.y1 = trace.y1, v.x2 = trace.x2, v.y2 = trace.y2;
  v.papier = 1;
  return remet(svg_flux, v);
}
