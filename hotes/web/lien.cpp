// A link to a drawing in the page. The fragment is data for the library's
// own reader, never anything else: read by lien_lit (hotes/commun) and
// lit_emplacement_texte (app), then opened the way the library dialog's
// Exporter leaves the program, and plotted by a press on TRACER.
#include "hotes/web/lien.h"

#include <emscripten.h>

#include <cstdio>  // snprintf
#include <cstring> // strcmp

#include "app/vlt14.h"       // emplacement, exporte
#include "fenetre/fenetre.h" // bt, affiche
#include "hotes/commun.h"
#include "lbfonct/lbfonct.h" // the main panel's buttons and labels
#include "plateforme/hote.h"

// The page's fragment (what follows '#' in its address) into f, taille bytes
// at most; its whole length in bytes, which may be more.
EM_JS(int, web_fragment, (char* f, int taille), { return Module.volutra.fragment(f, taille); });
// One line into the page's message.
EM_JS(void, web_dit, (const char* texte), { Module.volutra.dit(UTF8ToString(texte)); });
// A press and a release of the left button at (px, py), before any event waiting.
EM_JS(void, web_clic, (int px, int py), { Module.volutra.clic(px, py); });

static emplacement lien;       // the drawing of the page's link
static int a_ouvrir = 0;       // it read, and the program has not polled yet

// Code page 850 text as UTF-8, cut where taille would be passed.
static void en_utf8(const char* s, char* dst, size_t taille) {
  size_t j = 0;
  for (; *s != 0; s++) {
    const unsigned long u = cp850_unicode(static_cast<unsigned char>(*s));
    const size_t n = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    if (j + n >= taille)
      break;
    if (n == 1) {
      dst[j++] = static_cast<char>(u);
    } else if (n == 2) {
      dst[j++] = static_cast<char>(0xC0 | (u >> 6));
      dst[j++] = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      dst[j++] = static_cast<char>(0xE0 | (u >> 12));
      dst[j++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      dst[j++] = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  dst[j] = 0;
}

void lit_lien_page() {
  static char fragment[LIEN_MAX];
  const int n = web_fragment(fragment, static_cast<int>(sizeof fragment));
  if (n <= 0)
    return;
  static char octets[LIEN_MAX];
  size_t lus = 0;
  int faute = static_cast<size_t>(n) > LIEN_MAX
                  ? LIEN_LONG
                  : lien_lit(fragment, static_cast<size_t>(n), octets, &lus);
  if (faute == LIEN_LU && !lit_emplacement_texte(octets, lus, lien))
    faute = LIEN_INCOMPLET;
  if (faute != LIEN_LU) {
    char message[200];
    snprintf(message, sizeof message, "This link's drawing cannot be opened: %s. VOLUTRA starts as usual.",
             lien_faute(faute));
    web_dit(message);
    return;
  }
  a_ouvrir = 1;
}

// As the dialog's closing then the end of the Disque command in the main
// loop leave the program after Exporter: the panel built again with the
// slot's fields, all of it drawn.
void ouvre_lien_page() {
  if (!a_ouvrir)
    return;
  a_ouvrir = 0;
  pose_emplacement(0, lien);  // the dialog reads the library again when it opens
  initialise();
  exporte(0);
  etiquette(B_X, x);
  etiquette(B_Y, y);
  etiquette(B_Z, z);
  MAJ_FEN(0);
  MAJ_TU(0);
  DESS_PAS(0);
  affiche(bt);
  dessine_axes();
  // The pointer already on TRACER at this poll, so that no readout is drawn.
  const elem& b = bt[B_TRACER];
  const int cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
  souris_pose(cx, cy);
  web_clic(cx, cy);
  char nom_utf8[3 * sizeof(chaine)], message[300];
  en_utf8(lien.texte[0], nom_utf8, sizeof nom_utf8);
  if (strcmp(lien.texte[0], "VIDE") == 0)
    snprintf(message, sizeof message, "The drawing of the link is open.");
  else
    snprintf(message, sizeof message, "The drawing \"%s\" of the link is open.", nom_utf8);
  web_dit(message);
}

// The fragment of a link to the working state, as Importer would store it
// into a slot named VIDE; "" when it cannot be made. Called by the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_lien() {
  static char fragment[LIEN_MAX + 1];
  emplacement e;
  copie(e.texte[0], "VIDE", sizeof(chaine));
  emplacement_etat(e);
  char texte[EMPLACEMENT_MAX];
  const size_t n = ecrit_emplacement_texte(e, texte, sizeof texte);
  if (n == 0 || lien_ecrit(texte, n, fragment, sizeof fragment) == 0)
    return "";
  return fragment;
}
