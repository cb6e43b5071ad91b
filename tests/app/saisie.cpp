// The entry field's editing rules and the conversion of typed numbers. The
// host of essai.cpp types the keys of each case, then Enter, once the field
// shows itself pressed (after it has emptied the keyboard).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "tests/app/essai.h"
#include "tests/ecran_neuf.h"

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/hote.h"

namespace {

// Extended keys, written in the case texts as 0 then the scan code.
const std::string GAUCHE("\0\x4B", 2), DROITE("\0\x4D", 2), SUPPR("\0\x53", 2),
    HAUT("\0\x48", 2);

struct Saisie : Essai {
  void SetUp() override {
    Essai::SetUp();
    ecran_neuf();
  }
  static std::string edite(const char* depart, const std::string& touches, int dim,
                           int bouton = B_X) {
    chaine s;
    copie(s, depart, sizeof s);
    a_taper = touches;
    bouton_saisi = bouton;
    en_attente = true;
    int ancienne = dimension;
    dimension = dim;
    clavier_pousse('Z');  // typed before the click: discarded
    saisie(s, bouton);
    dimension = ancienne;
    EXPECT_STREQ(bt[bouton].txt, s) << "the label holds the final text";
    return s;
  }
};

TEST_F(Saisie, Edition) {
  struct { const char* depart; std::string touches; int dim; const char* attendu; } cas[] = {
      {"x(t)=", "T*T", 2, "x(t)=T*T"},
      {"x(t)=", "\b\b\b\b\b\b", 2, "x(t)="},                          // prefix kept
      {"x(t)=", "T" + GAUCHE + GAUCHE + GAUCHE + "2", 2, "x(t)=2T"},  // Left stops at it
      {"x(t,u)=", "U\b\b\bT", 3, "x(t,u)=T"},
      {"x(t)=", "AC" + GAUCHE + "B", 2, "x(t)=ABC"},                  // insert in the middle
      {"x(t)=", "ABC" + GAUCHE + GAUCHE + SUPPR, 2, "x(t)=AC"},
      {"x(t)=", "ABC" + GAUCHE + DROITE + DROITE + "D", 2, "x(t)=ABCD"},
      {"x(t)=", "AB" + SUPPR, 2, "x(t)=AB"},                         // Delete at the end
      {"x(t)=", "A B", 2, "x(t)=AB"},                                // no space
      {"x(t)=", "\x82\x85\x9F\xA0\xA4\xFF", 2, "x(t)=\x82\x85\x9F"},  // up to 0x9F only
      {"x(t)=", "AB\x01\x01" "C\x02\x03", 2, "x(t)=CA"},             // Ctrl+A, B, C
      {"x(t)=", "AB\x08", 2, "x(t)=A"},                              // Ctrl+H
      {"x(t)=", "A" + HAUT + "B\x1b", 2, "x(t)=AB"},                 // others ignored
      {"Xmin=", "\b\b2,5", 1, "Xmin=2,5"},                           // whole start kept
      {"nom", "\b\b\b", 0, "VIDE"},                                  // emptied name
  };
  for (auto& c : cas)
    EXPECT_EQ(edite(c.depart, c.touches, c.dim), c.attendu) << c.depart;
}

TEST_F(Saisie, Longueurs) {
  std::string beaucoup(60, 'T');
  EXPECT_EQ(edite("x(t)=", beaucoup, 2).size(), 41u);
  EXPECT_EQ(edite("x(t,u)=", beaucoup, 3).size(), 41u);
  EXPECT_EQ(edite("Div=", beaucoup, 1, B_DIV).size(), 13u);
  // Full: deletions and moves still work.
  EXPECT_EQ(edite("Div=", "123456789" + GAUCHE + "\b" + "7", 1, B_DIV), "Div=123456779");
  EXPECT_EQ(edite("Div=", "123456789" + GAUCHE + "\b", 1, B_DIV), "Div=12345679");
}

// No entry stores a value that is not finite.
TEST_F(Saisie, NombresHorsDesFlottantsSaturent) {
  struct { int bouton; const char* texte; const float* cible; float attendu; } cas[] = {
      {B_XMAX, "1e40", &fen_x2, FLT_MAX},   {B_XMIN, "-1e40", &fen_x1, -FLT_MAX},
      {B_YMAX, "9e99", &fen_y2, FLT_MAX},   {B_TMIN, "-1e39", &t_min, -FLT_MAX},
      {B_TMAX, "1e999", &t_max, FLT_MAX},   {B_UMIN, "-1e999", &u_min, -FLT_MAX},
      {B_UMAX, "1e-50", &u_max, 0},
  };
  for (auto& c : cas) {
    fenetre(-10, -10, 10, 10);
    a_taper = c.texte;
    bouton_saisi = c.bouton;
    en_attente = true;
    saisie_nb(c.bouton);
    EXPECT_EQ(*c.cible, c.attendu) << c.texte;
  }
  a_taper = "1e999";
  bouton_saisi = B_DIV;
  en_attente = true;
  saisie_nb(B_DIV);
  EXPECT_EQ(pas, 32767) << "Div saturates to the largest 16-bit count";
}

using Nombre = Essai;

TEST_F(Nombre, CommeAtof) {
  struct { const char* texte; double valeur; } cas[] = {
      {"2,5", 2},     {"1e3", 1000},  {"abc", 0},   {"", 0},       {"-7", -7},
      {"3.9", 3.9},   {".5", 0.5},    {"5.", 5},    {"-", 0},      {".", 0},
      {"1e", 1},      {"1e+", 1},     {"2E-2x", 0.02}, {"+4", 4},  {"inf", 0},
      {"nan", 0},     {"0x10", 0},    {"1e999", HUGE_VAL},
  };
  for (auto& c : cas)
    EXPECT_EQ(lit_nombre(c.texte), c.valeur) << c.texte;
}

}  // namespace
