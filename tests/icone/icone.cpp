// The icon: its colours are the ones the program shows, it is drawn in them at
// every size it accepts and nowhere else, and the build tool's files are that
// same drawing (PNG, read back through libpng) and a well-formed SVG.
#include <stdlib.h>   // mkdtemp
#include <sys/wait.h> // WEXITSTATUS

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/vlt14.h" // palette_16
#include "plateforme/hote.h"
#include "plateforme/icone.h"
#include "tests/couche.h"
#include "tests/e2e/rejeu.h"

namespace {

using Icone = Couche;

const unsigned char GARDE = 0xA5; // a byte the drawing never writes

TEST_F(Icone, SesCouleursSontCellesDuProgramme) {
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  palette_16();
  unsigned char rvb[48];
  icone_palette(rvb);
  for (int i = 0; i < 16; i++) {
    unsigned char c[3];
    couleur_rvb(i, c);
    EXPECT_EQ(rvb[3 * i], c[0]) << "index " << i;
    EXPECT_EQ(rvb[3 * i + 1], c[1]) << "index " << i;
    EXPECT_EQ(rvb[3 * i + 2], c[2]) << "index " << i;
  }
}

// Every accepted size fills exactly its square with palette indices, among
// them the plot area's blue, the curve's yellow and several greys.
TEST_F(Icone, ChaqueTailleEstDessineeDansSonCarre) {
  std::vector<unsigned char> p(ICONE_MAX * ICONE_MAX + 16);
  for (int taille = 16; taille <= ICONE_MAX; taille++) {
    std::fill(p.begin(), p.end(), GARDE);
    icone_dessine(taille, p.data());
    size_t n = static_cast<size_t>(taille) * taille;
    int vus[16] = {};
    bool dans_la_palette = true;
    for (size_t k = 0; k < n; k++) {
      dans_la_palette = dans_la_palette && p[k] < 16;
      vus[p[k] & 15]++;
    }
    ASSERT_TRUE(dans_la_palette) << "taille " << taille;
    ASSERT_EQ(p[n], GARDE) << "taille " << taille;
    int gris = 0;
    for (int c = 5; c < 16; c++)
      gris += vus[c] > 0;
    EXPECT_GT(vus[1], 0) << "taille " << taille;
    EXPECT_GT(vus[4], 0) << "taille " << taille;
    EXPECT_GE(gris, 4) << "taille " << taille;
  }
}

TEST_F(Icone, HorsDesTaillesRienNEstEcrit) {
  const int tailles[] = {INT_MIN, -16, 0, 1, 15, ICONE_MAX + 1, 4096, INT_MAX};
  for (int taille : tailles) {
    unsigned char p[64];
    std::memset(p, GARDE, sizeof p);
    icone_dessine(taille, p);
    for (unsigned char c : p)
      ASSERT_EQ(c, GARDE) << "taille " << taille;
    int formes = 0;
    icone_formes(taille, [](const forme&, void* n) { ++*static_cast<int*>(n); }, &formes);
    EXPECT_EQ(formes, 0) << "taille " << taille;
  }
  icone_dessine(48, nullptr);
}

// The shapes, which the SVG is made of, stay within the square and the palette.
TEST_F(Icone, SesFormesRestentDansLeCarre) {
  struct bilan {
    int taille, formes, hors;
  };
  for (int taille : {16, 48, 100, ICONE_MAX}) {
    bilan b = {taille, 0, 0};
    icone_formes(
        taille,
        [](const forme& s, void* c) {
          bilan& r = *static_cast<bilan*>(c);
          r.formes++;
          float t = static_cast<float>(r.taille);
          bool bon = s.n >= 1 && s.n <= FORME_POINTS && s.couleur >= 0 && s.couleur < 16 &&
                     s.bord >= -1 && s.bord < 16 && s.epaisseur >= 0;
          for (int i = 0; bon && i < s.n; i++)
            bon = s.x[i] >= 0 && s.x[i] <= t && s.y[i] >= 0 && s.y[i] <= t;
          r.hors += !bon;
        },
        &b);
    EXPECT_GT(b.formes, 10) << "taille " << taille;
    EXPECT_EQ(b.hors, 0) << "taille " << taille;
  }
}

// ---------------------------------------------------------------------------
// The build tool's files
// ---------------------------------------------------------------------------


// A fresh folder, removed with what it holds at the end of the test.
struct dossier {
  std::string nom;
  dossier() {
    char modele[] = "/tmp/volutra-icone-XXXXXX";
    if (mkdtemp(modele) != nullptr)
      nom = modele;
  }
  ~dossier() {
    std::error_code e;
    if (!nom.empty())
      std::filesystem::remove_all(nom, e);
  }
};

int lance(const std::string& commande) {
  int s = std::system(commande.c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

TEST_F(Icone, LOutilEcritLeDessinEnPng) {
  dossier d;
  ASSERT_FALSE(d.nom.empty());
  ASSERT_EQ(lance("'" VOLUTRA_GEN_ICONE "' '" + d.nom + "'"), 0);
  unsigned char rvb[48];
  icone_palette(rvb);
  for (int taille : {48, ICONE_MAX}) {
    image img;
    ASSERT_TRUE(lit_png(d.nom + "/volutra-" + std::to_string(taille) + ".png", img)) << taille;
    ASSERT_EQ(img.largeur, taille);
    ASSERT_EQ(img.hauteur, taille);
    EXPECT_EQ(img.palette, std::vector<unsigned char>(rvb, rvb + 48));
    std::vector<unsigned char> attendu(static_cast<size_t>(taille) * taille);
    icone_dessine(taille, attendu.data());
    EXPECT_EQ(img.index, attendu) << "taille " << taille;
  }
}

// The page's icons: at 192, and for a mask the icon drawn at 288 in the
// middle of 512 on black, so that a circle of 40 % of the side keeps it whole.
TEST_F(Icone, LOutilEcritLesIconesDeLaPage) {
  dossier d;
  ASSERT_FALSE(d.nom.empty());
  ASSERT_EQ(lance("'" VOLUTRA_GEN_ICONE "' '" + d.nom + "'"), 0);
  image img;
  ASSERT_TRUE(lit_png(d.nom + "/volutra-192.png", img));
  std::vector<unsigned char> attendu(192 * 192);
  icone_dessine(192, attendu.data());
  EXPECT_EQ(img.largeur, 192);
  EXPECT_EQ(img.index, attendu);

  ASSERT_TRUE(lit_png(d.nom + "/volutra-masque-512.png", img));
  ASSERT_EQ(img.largeur, 512);
  ASSERT_EQ(img.hauteur, 512);
  std::vector<unsigned char> dedans(288 * 288);
  icone_dessine(288, dedans.data());
  int ecarts = 0, hors_du_cercle = 0;
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) {
      bool dans = x >= 112 && x < 400 && y >= 112 && y < 400;
      int v = img.index[static_cast<size_t>(y) * 512 + x];
      ecarts += v != (dans ? dedans[static_cast<size_t>(y - 112) * 288 + (x - 112)] : 0);
      double dx = x + 0.5 - 256, dy = y + 0.5 - 256;
      hors_du_cercle += dans && dx * dx + dy * dy > 204.8 * 204.8;
    }
  EXPECT_EQ(ecarts, 0);
  EXPECT_EQ(hors_du_cercle, 0);
}

TEST_F(Icone, LOutilEcritUnSvgBienForme) {
  dossier d;
  ASSERT_FALSE(d.nom.empty());
  ASSERT_EQ(lance("'" VOLUTRA_GEN_ICONE "' '" + d.nom + "'"), 0);
  std::string svg = d.nom + "/volutra.svg";
  std::ifstream f(svg);
  std::stringstream texte;
  texte << f.rdbuf();
  std::string s = texte.str();
  EXPECT_EQ(s.rfind("<?xml", 0), 0u);
  EXPECT_NE(s.find("viewBox=\"0 0 256 256\""), std::string::npos);
  EXPECT_EQ(s.substr(s.size() >= 7 ? s.size() - 7 : 0), "</svg>\n");
  if (lance("command -v xmllint >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint is missing (Debian package libxml2-utils)";
  EXPECT_EQ(lance("xmllint --noout '" + svg + "'"), 0);
}

// A bad call says how to call it; a folder that cannot be written is an error.
TEST_F(Icone, LOutilRefuseCeQuIlNePeutFaire) {
  dossier d;
  ASSERT_FALSE(d.nom.empty());
  const struct {
    std::string arguments;
    int statut;
  } cas[] = {
      {"", 2},
      {"'" + d.nom + "' autre", 2},
      {"'" + d.nom + "/absent'", 1},
  };
  for (const auto& c : cas)
    EXPECT_EQ(lance("'" VOLUTRA_GEN_ICONE "' " + c.arguments + " 2>/dev/null"), c.statut)
        << c.arguments;
  EXPECT_TRUE(std::filesystem::is_empty(d.nom));
}

} // namespace
