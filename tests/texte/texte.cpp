// Text on the device: where the bitmap font's glyphs land under each
// justification, that only glyph pixels are written and only on the screen,
// the stroked font's size on the information screen, and font registration.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "plateforme/hote.h"
#include "tests/couche.h"

namespace {

// Extremes and count of the pixels of colour c on the screen.
struct cadre {
  int x0 = ECRAN_L, x1 = -1, y0 = ECRAN_H, y1 = -1;
  long n = 0;
};

cadre cadre_de(int c) {
  cadre r;
  for (int y = 0; y < ECRAN_H; y++)
    for (int x = 0; x < ECRAN_L; x++)
      if (ecran[y][x] == c) {
        r.x0 = x < r.x0 ? x : r.x0;
        r.x1 = x > r.x1 ? x : r.x1;
        r.y0 = y < r.y0 ? y : r.y0;
        r.y1 = y > r.y1 ? y : r.y1;
        r.n++;
      }
  return r;
}

// A fresh device in graphics mode, colour 14 on a screen of colour 0.
class texte : public Couche {
protected:
  void SetUp() override {
    Couche::SetUp();
    int pilote = 0, mode = 0;
    initgraph(&pilote, &mode, "");
    setcolor(14);
  }
};

// "H" of the bitmap font fills columns 0..6 and rows 0..6 of its cell, 31
// pixels; drawn at (100, 50) under each justification.
struct place_h {
  int horiz, vert;
  int x0, x1, y0, y1;
};

const place_h places[] = {
    {1, 1, 96, 102, 46, 52},  // labels: the cell centred, 100 - 8/2
    {1, 2, 96, 102, 50, 56},  // x graduation: centred, first row at y
    {0, 1, 100, 106, 46, 52}, // y graduation: from x, centred on y
    {0, 2, 100, 106, 50, 56},
    {2, 0, 92, 98, 43, 49},   // right: cell ends at x - 1; bottom: last row at y
};

TEST_F(texte, bitmap_h_sous_chaque_justification) {
  for (const place_h& p : places) {
    cleardevice();
    settextjustify(p.horiz, p.vert);
    outtextxy(100, 50, "H");
    cadre c = cadre_de(14);
    EXPECT_EQ(c.x0, p.x0) << p.horiz << p.vert;
    EXPECT_EQ(c.x1, p.x1) << p.horiz << p.vert;
    EXPECT_EQ(c.y0, p.y0) << p.horiz << p.vert;
    EXPECT_EQ(c.y1, p.y1) << p.horiz << p.vert;
    EXPECT_EQ(c.n, 31);
  }
}

// An odd width: three cells, 24 pixels, centred from 100 - 12.
TEST_F(texte, bitmap_centre_sur_la_moitie_entiere) {
  settextjustify(1, 1);
  outtextxy(100, 50, "HHH");
  cadre c = cadre_de(14);
  EXPECT_EQ(c.x0, 88);
  EXPECT_EQ(c.x1, 88 + 16 + 6);
  EXPECT_EQ(c.n, 3 * 31);
}

// Only the glyph's pixels change, to the current colour: the background of
// the cell stays as it was.
TEST_F(texte, seuls_les_pixels_du_glyphe) {
  setfillstyle(SOLID_FILL, 3);
  bar(0, 0, 639, 479);
  setcolor(14);
  outtextxy(10, 10, "H");
  EXPECT_EQ(cadre_de(14).n, 31);
  EXPECT_EQ(cadre_de(3).n, 640L * 480 - 31);
  EXPECT_EQ(ecran[10 + 1][10 + 2], 3); // inside the H's cell, between its legs
  EXPECT_EQ(ecran[10][10], 14);
}

TEST_F(texte, taille_agrandit_chaque_pixel) {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
  outtextxy(100, 50, "H");
  cadre c = cadre_de(14);
  EXPECT_EQ(c.x0, 100);
  EXPECT_EQ(c.x1, 100 + 3 * 7 - 1);
  EXPECT_EQ(c.y1, 50 + 3 * 7 - 1);
  EXPECT_EQ(c.n, 9 * 31);
  EXPECT_EQ(textwidth("HH"), 48);
  EXPECT_EQ(textheight("H"), 24);
  for (int t : {0, 1}) { // both mean the normal size
    settextstyle(DEFAULT_FONT, HORIZ_DIR, t);
    EXPECT_EQ(textwidth("HH"), 16);
    EXPECT_EQ(textheight("H"), 8);
  }
}

// Text runs off every edge, as far as the coordinates go: what is on the
// screen is drawn, the rest is dropped without a fault.
TEST_F(texte, coupe_au_bord_de_l_ecran) {
  outtextxy(630, 100, "HHHH"); // a whole H, then the left legs of the next
  cadre c = cadre_de(14);
  EXPECT_EQ(c.x0, 630);
  EXPECT_EQ(c.x1, 639);
  EXPECT_EQ(c.n, 31 + 2 * 7);
  cleardevice();
  outtextxy(-1000, 100, "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH");
  EXPECT_EQ(cadre_de(14).n, 0);
  outtextxy(-4, -4, "H"); // three columns and rows of the H show
  EXPECT_EQ(cadre_de(14).x1, 2);
  EXPECT_EQ(cadre_de(14).y1, 2);
  cleardevice();
  for (int police : {DEFAULT_FONT, SIMPLEX_FONT})
    for (int t : {1, 10}) {
      settextstyle(police, HORIZ_DIR, t);
      for (int h = 0; h <= 2; h++) {
        settextjustify(h, 1);
        for (int x : {INT_MIN, -32768, 32767, INT_MAX})
          for (int y : {INT_MIN, 240, INT_MAX}) {
            outtextxy(x, y, "HOLA \x85 \xB0");
            outtextxy(240, x, "HOLA \x85 \xB0");
          }
      }
    }
  EXPECT_EQ(cadre_de(14).n, 0);
}

TEST_F(texte, outtext_avance_seulement_a_gauche) {
  moveto(10, 20);
  outtext("AB");
  EXPECT_EQ(getx(), 26);
  EXPECT_EQ(gety(), 20);
  settextjustify(CENTER_TEXT, TOP_TEXT);
  outtext("AB");
  EXPECT_EQ(getx(), 26);
  settextjustify(RIGHT_TEXT, TOP_TEXT);
  outtext("AB");
  EXPECT_EQ(getx(), 26);
  cadre c = cadre_de(14); // written at the current position: 26 - 8, 26 - 16
  EXPECT_EQ(c.x0, 10);
  EXPECT_EQ(c.y0, 20);
}

TEST_F(texte, justification_hors_bornes_ignoree) {
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  settextjustify(7, -1);
  outtextxy(100, 50, "H");
  EXPECT_EQ(cadre_de(14).x0, 96);
  EXPECT_EQ(cadre_de(14).y0, 46);
}

// ---------------------------------------------------------------------------
// The stroked font at size 2, as on the information screen
// ---------------------------------------------------------------------------

TEST_F(texte, traits_taille_2_hauteur_des_capitales) {
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 2);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  outtextxy(255, 100, "H");
  cadre c = cadre_de(14);
  int h = c.y1 - c.y0 + 1;
  EXPECT_GE(h, 10);
  EXPECT_LE(h, 12);
  EXPECT_LE(std::abs((c.y0 + c.y1) - 200), 1); // centred on the capitals
  EXPECT_LE(std::abs((c.x0 + c.x1) - 510), 1);
  EXPECT_GE(textheight("H"), 10);
  EXPECT_LE(textheight("H"), 12);
}

TEST_F(texte, traits_lignes_de_l_ecran_d_information) {
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 2);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  const char* lignes[] = {"VOLUTRA v1.4  Foncteur 2D et 3D multimodes",
                          "Pour de plus amples informations, se reporter",
                          "\x85 la documentation fournie.", "Pressez une touche..."};
  const int y[] = {100, 200, 230, 290};
  for (int i = 0; i < 4; i++) {
    cleardevice();
    outtextxy(255, y[i], lignes[i]);
    cadre c = cadre_de(14);
    EXPECT_GE(c.x0, 17) << lignes[i];
    EXPECT_LE(c.x1, 493) << lignes[i];
    EXPECT_LE(std::abs(c.x0 + c.x1 - 510), 4) << lignes[i];
    EXPECT_GT(c.y0, y[i] - 12) << lignes[i];
    EXPECT_LT(c.y1, y[i] + 12) << lignes[i];
    EXPECT_NEAR(textwidth(lignes[i]), c.x1 - c.x0 + 1, 6) << lignes[i];
  }
}

// "à": every pixel of the a, and a grave accent above it.
TEST_F(texte, traits_a_grave_compose) {
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(100, 100, "a");
  cadre a = cadre_de(14);
  setcolor(9);
  outtextxy(100, 100, "\x85");
  EXPECT_EQ(cadre_de(14).n, 0);
  cadre ag = cadre_de(9);
  EXPECT_EQ(ag.n - a.n > 0, true);
  EXPECT_LT(ag.y0, a.y0 - 1);
  EXPECT_EQ(ag.y1, a.y1);
  EXPECT_EQ(textwidth("\x85"), textwidth("a"));
}

// The i's dot gives way to the circumflex: "î" is no taller than "i".
TEST_F(texte, traits_i_circonflexe_sans_point) {
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 4);
  outtextxy(100, 100, "i");
  cadre i = cadre_de(14);
  cleardevice();
  outtextxy(100, 100, "\x8C");
  cadre ic = cadre_de(14);
  EXPECT_GE(ic.y0, i.y0 - 1);
  EXPECT_EQ(ic.y1, i.y1);
}

TEST_F(texte, retour_a_la_police_bitmap) {
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 2);
  EXPECT_NE(textwidth("HH"), 16);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  EXPECT_EQ(textwidth("HH"), 16);
  outtextxy(100, 50, "H");
  EXPECT_EQ(cadre_de(14).n, 31);
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

using polices = Couche;

TEST_F(polices, enregistrement_des_dix_polices) {
  // small, gothic, sans-serif, triplex, bold, complex, European, script,
  // triplex script, simplex
  const int numeros[10] = {2, 4, 3, 1, 10, 8, 9, 5, 7, 6};
  for (int i = 0; i < 10; i++)
    EXPECT_EQ(registerfarbgifont(polices_traits[i]), numeros[i]) << i;
}

TEST_F(polices, refus_de_ce_qui_n_est_pas_une_police) {
  unsigned char zeros[64] = {};
  EXPECT_LT(registerfarbgifont(zeros), 0);
  EXPECT_LT(registerfarbgifont(nullptr), 0);
  EXPECT_LT(registerfarbgifont(pilote_egavga), 0);
  unsigned char copie_abimee[8];
  std::memcpy(copie_abimee, polices_traits[9], 8);
  copie_abimee[7] = 11; // a font number that does not exist
  EXPECT_LT(registerfarbgifont(copie_abimee), 0);
}

} // namespace
