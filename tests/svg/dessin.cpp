// The vector record and its SVG, over the device alone: lines, polygons and
// text drawn straight, written as SVG and PNG, rasterised and compared; the
// paper colours; what the record keeps and drops, and its bound.
#include <gtest/gtest.h>

#include <random>

#include "plateforme/hote.h"
#include "tests/couche.h"
#include "tests/svg/rendu.h"

namespace {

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

}  // namespace
