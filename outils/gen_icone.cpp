// Build-time writer of the icons: the icon painted as indexed PNGs at the
// desktop's sizes (48, 256) and the browser page's (192, 512, and 512 with
// room for a mask), and its shapes at 256 as a scalable SVG.
// Usage: gen_icone DIR (writes DIR/volutra-48.png, -192, -256, -512,
// volutra-masque-512.png, volutra.svg)
#include <cstdio>  // fopen, fprintf, snprintf, remove
#include <cstdlib> // exit
#include <cstring> // memset, memcpy

#include "plateforme/hote.h"  // png_ecrit_image, and the host calls stubbed here
#include "plateforme/icone.h"

// The library's graphics device calls back into a host; this tool opens no
// screen and never polls, so its host does nothing.
void hote_sonde() {}
void hote_ouvre() {}
void hote_ferme() {}
void hote_fichier_ecrit() {}
void hote_fin(const char* message, int statut) {
  if (message != nullptr)
    std::fprintf(stderr, "gen_icone: %s\n", message);
  std::exit(statut);
}

// Ends the run with one line; a half-written file is not left behind.
static void echec(const char* fichier) {
  std::fprintf(stderr, "gen_icone: %s: cannot be written\n", fichier);
  std::remove(fichier);
  std::exit(1);
}

static void chemin(char* c, size_t n, const char* dossier, const char* nom) {
  int l = std::snprintf(c, n, "%s/%s", dossier, nom);
  if (l < 0 || static_cast<size_t>(l) >= n) {
    std::fprintf(stderr, "gen_icone: %s: folder name too long\n", dossier);
    std::exit(1);
  }
}

static unsigned char indices[ICONE_MAX * ICONE_MAX];

static void ecrit_png(const char* dossier, int taille, const unsigned char rvb[48]) {
  char nom[32], c[4096];
  std::snprintf(nom, sizeof nom, "volutra-%d.png", taille);
  chemin(c, sizeof c, dossier, nom);
  icone_dessine(taille, indices);
  if (png_ecrit_image(c, indices, taille, taille, rvb) != 0)
    echec(c);
}

// The icon for a launcher that cuts it to a circle or a rounded square: drawn
// at ICONE_MASQUE within ICONE_MAX, on index 0 (the program's black, the
// page's background), so that it lies inside the circle of 40 % of the side
// that every mask keeps.
const int ICONE_MASQUE = 288;

static void ecrit_masque(const char* dossier, const unsigned char rvb[48]) {
  static unsigned char dedans[ICONE_MASQUE * ICONE_MASQUE];
  char c[4096];
  chemin(c, sizeof c, dossier, "volutra-masque-512.png");
  icone_dessine(ICONE_MASQUE, dedans);
  std::memset(indices, 0, sizeof indices);
  const int o = (ICONE_MAX - ICONE_MASQUE) / 2;
  for (int y = 0; y < ICONE_MASQUE; y++)
    std::memcpy(indices + (o + y) * ICONE_MAX + o, dedans + y * ICONE_MASQUE, ICONE_MASQUE);
  if (png_ecrit_image(c, indices, ICONE_MAX, ICONE_MAX, rvb) != 0)
    echec(c);
}

// ---------------------------------------------------------------------------
// SVG: one element per shape, in the order they are painted
// ---------------------------------------------------------------------------

namespace {
struct svg {
  std::FILE* f;
  const unsigned char* rvb; // the palette, 16 x r, g, b
};
}  // namespace

static void couleur(std::FILE* f, const char* attribut, const unsigned char* rvb, int i) {
  const unsigned char* c = rvb + 3 * (i & 15);
  std::fprintf(f, " %s=\"#%02x%02x%02x\"", attribut, c[0], c[1], c[2]);
}

static void ecrit_forme(const forme& s, void* contexte) {
  const svg& v = *static_cast<const svg*>(contexte);
  std::FILE* f = v.f;
  std::fprintf(f, s.sorte == FORME_POLYGONE ? "<polygon points=\"" : "<polyline points=\"");
  for (int i = 0; i < s.n && i < FORME_POINTS; i++)
    std::fprintf(f, "%s%.2f,%.2f", i > 0 ? " " : "", static_cast<double>(s.x[i]),
                 static_cast<double>(s.y[i]));
  std::fprintf(f, "\"");
  if (s.sorte == FORME_POLYGONE) {
    couleur(f, "fill", v.rvb, s.couleur);
    if (s.bord >= 0) {
      couleur(f, "stroke", v.rvb, s.bord);
      std::fprintf(f, " stroke-width=\"%.2f\"", static_cast<double>(s.epaisseur));
    }
  } else {
    std::fprintf(f, " fill=\"none\"");
    couleur(f, "stroke", v.rvb, s.couleur);
    std::fprintf(f, " stroke-width=\"%.2f\"", static_cast<double>(s.epaisseur));
  }
  std::fprintf(f, "/>\n");
}

// The SVG's size, that of the desktop's largest PNG: the shapes at a size
// are that size's design, whole-pixel frames included.
const int ICONE_SVG = 256;

static void ecrit_svg(const char* dossier, const unsigned char rvb[48]) {
  char c[4096];
  chemin(c, sizeof c, dossier, "volutra.svg");
  std::FILE* f = std::fopen(c, "w");
  if (f == nullptr)
    echec(c);
  std::fprintf(f,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
               " width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n"
               "<title>VOLUTRA</title>\n"
               "<g fill-rule=\"evenodd\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n",
               ICONE_SVG, ICONE_SVG, ICONE_SVG, ICONE_SVG);
  svg v = {f, rvb};
  icone_formes(ICONE_SVG, ecrit_forme, &v);
  std::fprintf(f, "</g>\n</svg>\n");
  bool erreur = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || erreur)
    echec(c);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_icone DIR\n");
    return 2;
  }
  unsigned char rvb[48];
  icone_palette(rvb);
  const int tailles[] = {48, 192, 256, ICONE_MAX};
  for (int taille : tailles)
    ecrit_png(argv[1], taille, rvb);
  ecrit_masque(argv[1], rvb);
  ecrit_svg(argv[1], rvb);
  return 0;
}
