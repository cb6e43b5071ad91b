// The vector record and its SVG, over the device alone: lines, polygons and
// text drawn straight, written as SVG and PNG, rasterised and compared; the
// paper colours; what the record keeps and drops, and its bound.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <cstdio>
#include <sys/stat.h>

#include "plateforme/hote.h"
#include "plateforme/interne.h" // the record, to count what it keeps
#include "tests/couche.h"
#include "tests/svg/rendu.h"

namespace {

// The entries of the record that still draw something.
int vivants() {
  int n = 0;
  for (int i = 0; i < releve_n; i++)
    n += releve[i].sorte != T_MORT && releve[i].sorte != T_SUITE;
  return n;
}

struct Dessin : Couche {
  std::string dossier;
  void SetUp() override {
    Couche::SetUp();
    int pilote = 0, mode = 0;
    initgraph(&pilote, &mode, "");
    dossier = dossier_neuf();
  }
  // The screen now as NAME.png and NAME.svg, compared.
  accord ecrit(const std::string& nom, const vue_image& v = vue_image()) {
    const std::string base = dossier + "/" + nom;
    EXPECT_EQ(png_vue_ecrit((base + ".png").c_str(), 1, v), 0);
    EXPECT_EQ(svg_ecrit((base + ".svg").c_str(), v), 0);
    image png;
    rvb r;
    if (!lit_png(base + ".png", png) || !rasterise(base + ".svg", base + "-r.png", png.largeur, png.hauteur) ||
        !lit_rvb(base + "-r.png", r)) {
      ADD_FAILURE() << "cannot read back " << base;
      return accord();
    }
    return compare(png, r);
  }
};

// Each line alone on a cleared screen lights the very pixels Bresenham does.
TEST_F(Dessin, LignesPixelPourPixel) {
  std::mt19937 h(20);
  std::uniform_int_distribution<int> court(-12, 12), x(0, ECRAN_L - 1), y(0, ECRAN_H - 1);
  int faux = 0;
  for (int k = 0; k < 60; k++) {
    cleardevice();
    const int x1 = x(h), y1 = y(h), x2 = x1 + court(h), y2 = y1 + court(h);
    line(x1, y1, x2, y2);
    const accord a = ecrit("l" + std::to_string(k));
    faux += a.differents;
  }
  EXPECT_EQ(faux, 0);
}

// Each polygon alone, filled then outlined: the fill's edge pixels are
// the outline's, so that what the renderer's rule for an edge decides is
// drawn over; a pixel or two of a corner may still go the other way.
TEST_F(Dessin, PolygonesRemplis) {
  std::mt19937 h(21);
  std::uniform_int_distribution<int> court(-6, 6), x(20, 600), y(20, 440);
  int faux = 0;
  for (int k = 0; k < 30; k++) {
    cleardevice();
    const int x0 = x(h), y0 = y(h);
    const int p[8] = {x0, y0, x0 + court(h), y0 + court(h), x0 + 6 + court(h), y0 + 6 + court(h),
                      x0 + 6 + court(h), y0 + court(h)};
    setfillstyle(SOLID_FILL, 9);
    setcolor(5);
    fillpoly(4, p);
    const accord a = ecrit("p" + std::to_string(k));
    EXPECT_EQ(a.sans_voisin_png + a.sans_voisin_svg, 0) << k;
    faux += a.differents;
  }
  EXPECT_LE(faux, 30);
}

// A facet that later ones paint over whole is left out of the drawing;
// one that shows, were it by its outline alone, stays. Each case fills a
// quadrilateral in colour 9 outlined in 10, then others in colour 3
// outlined in 4; the drawing agrees with the screen either way (a corner
// pixel may go the other way, as for any polygon).
TEST_F(Dessin, FacettesCachees) {
  struct cas {
    const char* quoi;
    std::vector<std::vector<int>> apres;  // the quadrilaterals drawn after it
    bool reste;
  } const table[] = {
      {"under a larger one", {{90, 90, 130, 92, 128, 131, 88, 129}}, false},
      {"under two that share a side",
       {{90, 90, 110, 90, 110, 130, 90, 130}, {110, 90, 130, 90, 130, 130, 110, 130}}, false},
      {"its corner past the larger one", {{90, 90, 130, 92, 128, 131, 110, 129}}, true},
      {"its left side past the larger one", {{101, 90, 130, 90, 130, 131, 101, 131}}, true},
      {"beside one that shares its side", {{120, 100, 140, 100, 140, 120, 120, 120}}, true},
      {"nothing after it", {}, true},
  };
  char neuf[8];
  unsigned char c[3];
  couleur_rvb(9, c);
  snprintf(neuf, sizeof neuf, "#%02x%02x%02x", c[0], c[1], c[2]);
  int k = 0;
  for (const cas& e : table) {
    cleardevice();
    const int p[8] = {100, 100, 120, 100, 120, 120, 100, 118};
    setfillstyle(SOLID_FILL, 9);
    setcolor(10);
    fillpoly(4, p);
    setfillstyle(SOLID_FILL, 3);
    setcolor(4);
    for (const std::vector<int>& q : e.apres)
      fillpoly(4, q.data());
    const std::string nom = "cachee" + std::to_string(k++);
    const accord a = ecrit(nom);
    EXPECT_EQ(a.sans_voisin_png + a.sans_voisin_svg, 0) << e.quoi;
    EXPECT_LE(a.differents, 4) << e.quoi;
    const std::string svg = lit_fichier(dossier + "/" + nom + ".svg");
    EXPECT_EQ(svg.find(neuf) != std::string::npos, e.reste) << e.quoi;
  }
}

// The paper colours, whole: white where the screen is black, the program's
// colours darkened, the grey ramp from light grey down to black.
TEST(Papier, Table) {
  const unsigned char attendu[16][3] = {
      {255, 255, 255}, {0, 0, 140}, {140, 0, 0}, {0, 110, 110}, {128, 100, 0},
      {230, 230, 230}, {207, 207, 207}, {184, 184, 184}, {161, 161, 161}, {138, 138, 138},
      {115, 115, 115}, {92, 92, 92}, {69, 69, 69}, {46, 46, 46}, {23, 23, 23}, {0, 0, 0}};
  for (int i = 0; i < 32; i++) {
    unsigned char c[3];
    papier_rvb(i, c);
    EXPECT_TRUE(std::equal(c, c + 3, attendu[i % 16])) << "index " << i;
  }
}

// What a bar or a clear covers leaves the record; what shows stays.
TEST_F(Dessin, CeQuiEstCouvertSort) {
  struct cas {
    const char* quoi;
    void (*dessine)();
    int reste;
  } const table[] = {
      {"a bar over lines", [] { line(10, 10, 20, 15); line(12, 12, 12, 30); bar(5, 5, 40, 40); }, 1},
      {"a bar over part of a line", [] { line(10, 10, 60, 15); bar(5, 5, 40, 40); }, 2},
      {"a glyph under a bar", [] { outtextxy(100, 100, "A"); bar(90, 90, 120, 120); }, 1},
      {"a polygon beside a bar",
       [] { const int p[8] = {10, 10, 30, 10, 30, 30, 10, 30}; fillpoly(4, p); bar(50, 50, 60, 60); }, 2},
      {"the same line twice", [] { line(1, 1, 9, 5); line(9, 5, 1, 1); }, 2},
      {"a clear", [] { line(1, 1, 9, 5); putpixel(3, 3, 2); cleardevice(); }, 0},
      {"pixels off the screen", [] { putpixel(-1, 0, 2); putpixel(640, 479, 2); line(-5, -5, -1, -9); }, 0},
  };
  for (const cas& c : table) {
    cleardevice();
    c.dessine();
    EXPECT_EQ(vivants(), c.reste) << c.quoi;
  }
  // A line drawn again over itself is written once.
  cleardevice();
  for (int i = 0; i < 5; i++)
    line(1, 1, 9, 5);
  unsigned char caches[RELEVE_MAX];
  EXPECT_EQ(releve_caches(caches), 4);
}

// Lines that no bar covers, past the record's bound: the worst case, each
// too long to be left to the pixels of a tile. The record stays within its
// bound, the areas past it come as their pixels, and the drawing still
// shows the screen, in a file of bounded size.
TEST_F(Dessin, BorneDuReleve) {
  std::mt19937 h(22);
  std::uniform_int_distribution<int> x(0, ECRAN_L - 1), y(0, ECRAN_H - 1);
  for (int i = 0; i < 3 * RELEVE_MAX; i++) {
    setcolor(1 + i % 15);
    line(x(h), y(h), x(h), y(h));
  }
  EXPECT_LE(releve_n, RELEVE_MAX);
  EXPECT_NE(releve_raster, 0);
  const accord a = ecrit("borne");
  EXPECT_EQ(a.differents, 0) << "the pixels of the screen stand for what the record lacks";
  struct stat st;
  ASSERT_EQ(stat((dossier + "/borne.svg").c_str(), &st), 0);
  EXPECT_LT(st.st_size, 16 << 20);
  // A clear puts it all back.
  cleardevice();
  EXPECT_EQ(releve_n, 0);
  EXPECT_EQ(releve_raster, 0);
}

// Many small shapes past the bound: the densest tiles go to their pixels,
// so that the record goes on taking what comes; a bar over them takes their
// pixels back.
TEST_F(Dessin, TuilesDenses) {
  std::mt19937 h(23);
  std::uniform_int_distribution<int> x(100, 200), y(100, 200), d(-3, 3);
  for (int i = 0; i < 2 * RELEVE_MAX; i++) {
    setcolor(1 + i % 15);
    const int x1 = x(h), y1 = y(h);
    line(x1, y1, x1 + d(h), y1 + d(h));
  }
  outtextxy(400, 300, "VOLUTRA");
  EXPECT_LE(releve_n, RELEVE_MAX);
  EXPECT_NE(releve_raster, 0);
  EXPECT_EQ(ecrit("tuiles").differents, 0);
  setfillstyle(SOLID_FILL, 3);
  bar(90, 90, 210, 210);
  EXPECT_EQ(releve_raster, 0);
  EXPECT_LE(vivants(), 10);
  EXPECT_EQ(ecrit("tuiles-barre").differents, 0);
}

// The plot area alone and the paper colours, as PNG and SVG alike.
TEST_F(Dessin, CadreEtPapier) {
  setfillstyle(SOLID_FILL, 12);
  bar(0, 0, 639, 479);
  setfillstyle(SOLID_FILL, 0);
  bar(18, 38, 492, 382);
  setcolor(15);
  line(18, 200, 492, 200);
  setcolor(4);
  for (int i = 0; i < 40; i++)
    line(30 + 10 * i, 100 + (i * 37) % 90, 40 + 10 * i, 100 + ((i + 1) * 37) % 90);
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 2);
  setcolor(12);
  outtextxy(200, 300, "x(t)");
  vue_image v;
  v.x1 = 18, v.y1 = 38, v.x2 = 492, v.y2 = 382;
  v.papier = 1;
  const accord a = ecrit("papier", v);
  EXPECT_EQ(a.sans_voisin_png + a.sans_voisin_svg, 0);
  EXPECT_EQ(a.differents, 0);
  EXPECT_EQ(a.compte_png[0], a.compte_svg[0]);
  vue_image hors;
  hors.x2 = 640;
  EXPECT_EQ(svg_ecrit((dossier + "/non.svg").c_str(), hors), -1);
  EXPECT_EQ(png_vue_ecrit((dossier + "/non.png").c_str(), 1, hors), -1);
}

// A drawing never replaces a file.
TEST_F(Dessin, JamaisSurUnFichier) {
  const std::string f = dossier + "/d.svg";
  EXPECT_EQ(svg_cree(f.c_str(), vue_image()), 0);
  EXPECT_EQ(svg_cree(f.c_str(), vue_image()), PNG_EXISTE);
  EXPECT_EQ(svg_cree((dossier + "/pas/la.svg").c_str(), vue_image()), -1);
}

}  // namespace
