// The SVG drawings of volutra-script against its PNG snapshots of the same
// screens (tests/svg/rendu.h): the program's screens, the torus in its three
// renderings, the plot area on paper, and a long session's drawing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "rejeu.h"
#include "tests/couche.h"
#include "tests/svg/rendu.h"

namespace {

// Runs the script with the options; then checks each drawing NAME.svg it
// wrote against its snapshot NAME.png.
void verifie_dessins(const std::string& script, const std::vector<std::string>& noms,
                     const std::string& options = "") {
  rejeu r = joue(script, options);
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  for (const std::string& nom : noms)
    verifie_accord(r.dossier, nom);
}

// The script, then a snapshot and a drawing of the screen as NAME.
std::string prises(const std::string& script, const std::string& nom) {
  return script + "snap " + nom + ".png\nsvg " + nom + ".svg\n";
}

// A curve with no value where SIN(T) < 0: lifts of the pen, and the dots
// where it comes back.
const char* const LEVEES =
    "click 315 410\ntype T\nkey ENTER\n"
    "click 315 435\ntype 3*SQRT(9*SIN(T))\nkey ENTER\n"
    "click 600 415\n";
// The window from 0 to 10 each way: both axes on its edges.
const char* const BORDS =
    "click 570 65\ntype 0\nkey ENTER\n"
    "click 570 120\ntype 0\nkey ENTER\n"
    "click 315 410\ntype T\nkey ENTER\n"
    "click 315 435\ntype 10-T\nkey ENTER\n"
    "click 600 415\n";
const char* const DEHORS = "move 630 475\n";

using Svg = Couche;

TEST_F(Svg, EcransDuProgramme) {
  struct cas {
    const char* nom;
    std::string script;
  } const table[] = {
      {"depart", ""},
      {"levees", std::string(LEVEES) + DEHORS},
      {"bords", std::string(BORDS) + DEHORS},
      {"info", std::string("click 65 455\n") + DEHORS},
      {"disque", std::string("click 570 455\n") + DEHORS},
  };
  for (const cas& c : table)
    verifie_dessins(prises(c.script, c.nom), {c.nom});
}

TEST_F(Svg, ToreDansSesTroisRendus) {
  verifie_dessins(prises(std::string(TORE) + TRACER, "fil") + MODE_SUIVANT +
                      prises(TRACER, "faces") + MODE_SUIVANT + prises(TRACER, "facettes"),
                  {"fil", "faces", "facettes"});
}

// The worksheet's picture: the plot area alone on paper colours, PNG and
// SVG alike, for a curve and the torus.
TEST_F(Svg, TraceSurPapier) {
  verifie_dessins(prises(std::string(LEVEES) + DEHORS, "courbe") +
                      prises(std::string(TORE) + MODE_SUIVANT + MODE_SUIVANT + TRACER + DEHORS, "tore"),
                  {"courbe", "tore"}, "--frame plot --colours paper");
  rejeu r = joue(prises(LEVEES, "c"), "--frame plot --colours paper --scale 4");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  image png;
  ASSERT_TRUE(lit_png(r.dossier + "/c.png", png));
  EXPECT_EQ(png.largeur, 4 * 475);
  EXPECT_EQ(png.hauteur, 4 * 345);
  const std::string svg = lit_fichier(r.dossier + "/c.svg");
  EXPECT_NE(svg.find("width=\"475\" height=\"345\" viewBox=\"18 38 475 345\""), std::string::npos);
}

long taille(const std::string& f) {
  struct stat st;
  return stat(f.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// A thousand curves piled up, each sampled by its own number of divisions,
// then the plot area cleared and one more curve: no larger a drawing than
// the last curve's alone.
TEST_F(Svg, MilleCourbesPuisEffacer) {
  const std::string debut = "click 315 410\ntype T\nkey ENTER\nclick 315 435\ntype SIN(T)*T\nkey ENTER\n";
  auto courbe = [](int div) { return "click 570 180\ntype " + std::to_string(div) + "\nkey ENTER\n" + TRACER; };
  const std::string fin = std::string("click 570 375\n") + courbe(77) + DEHORS;
  std::string pile = debut;
  for (int k = 0; k < 1000; k++)
    pile += courbe(20 + k);
  rejeu a = joue(prises(pile + fin, "pile"), "--hold 4");
  ASSERT_EQ(a.statut, 0) << a.erreurs;
  rejeu b = joue(prises(debut + fin, "seule"), "--hold 4");
  ASSERT_EQ(b.statut, 0) << b.erreurs;
  EXPECT_GT(taille(b.dossier + "/seule.svg"), 0);
  EXPECT_LE(taille(a.dossier + "/pile.svg"), taille(b.dossier + "/seule.svg"));
  verifie_accord(a.dossier, "pile");
}

}  // namespace
