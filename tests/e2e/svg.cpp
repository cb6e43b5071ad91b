// The SVG drawings of volutra-script against its PNG snapshots of the same
// screens: each drawing is well-formed XML (xmllint), and rasterised by
// librsvg (rsvg-convert), a renderer that is not ours, it shows what the PNG
// shows. Then the paper colours, the plot area alone, and the record's bound.
#include <gtest/gtest.h>

#include <cstdlib> // system
#include <sstream>

#include <png.h>

#include "plateforme/hote.h"
#include "rejeu.h"
#include "tests/couche.h"

namespace {

// ---------------------------------------------------------------------------
// Rasterised drawings against snapshots
// ---------------------------------------------------------------------------

// An RGB image as rsvg-convert writes it (alpha dropped: every drawing paints
// its background first).
struct rvb {
  int l = 0, h = 0;
  std::vector<unsigned char> p;  // r, g, b of each pixel
};

bool lit_rvb(const std::string& chemin, rvb& img) {
  FILE* f = std::fopen(chemin.c_str(), "rb");
  if (f == nullptr)
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  std::vector<png_bytep> lignes;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    img.l = static_cast<int>(png_get_image_width(png, info));
    img.h = static_cast<int>(png_get_image_height(png, info));
    img.p.assign(static_cast<size_t>(img.l) * img.h * 3, 0);
    lignes.resize(img.h);
    for (int y = 0; y < img.h; y++)
      lignes[y] = &img.p[static_cast<size_t>(y) * img.l * 3];
    png_read_image(png, lignes.data());
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

// How a rasterised drawing stands against the snapshot of the same screen.
struct accord {
  int hors_palette = 0;      // pixels of no colour of the snapshot's palette
  int sans_voisin_png = 0;   // coloured pixels of the PNG with no pixel of their colour
                             // within one pixel in the raster
  int sans_voisin_svg = 0;   // and the other way round
  int compte_png[16] = {}, compte_svg[16] = {};
  std::string pire;          // the colour whose counts differ most, for the message
  double ecart = 0;          // that difference, relative
};

// The tolerance. A line between two pixel centres, one pixel wide, covers
// the centres within half a pixel of it across its width: along a slope
// where Bresenham lights one pixel a column, the stroke lights one or two,
// and it meets a neighbour's centre exactly where Bresenham rounds a half
// one way. So a pixel may move to its neighbour, never further: within one
// pixel, both ways. Counts: screens of long horizontal and vertical lines
// and of fills agree within 3 %; a colour drawn only in short slanted
// strokes (the stroked font, a curve) gains or loses up to a tenth of its
// pixels; a colour with few pixels may differ by a handful.
const double ECART_RELATIF = 0.10;
const int ECART_ABSOLU = 40;

accord compare(const image& png, const rvb& svg) {
  accord a;
  if (svg.l != png.largeur || svg.h != png.hauteur) {
    a.hors_palette = -1;
    return a;
  }
  const int l = png.largeur, h = png.hauteur;
  std::vector<int> index(static_cast<size_t>(l) * h, -1);
  for (int i = 0; i < l * h; i++) {
    for (int c = 0; c < 16 && index[i] < 0; c++)
      if (std::equal(&svg.p[3 * i], &svg.p[3 * i] + 3, &png.palette[3 * c]))
        index[i] = c;
    if (index[i] < 0)
      a.hors_palette++;
    else
      a.compte_svg[index[i]]++;
    a.compte_png[png.index[i] & 15]++;
  }
  auto voisin = [&](const auto& couleur_de, int x, int y, int c) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        int u = x + dx, v = y + dy;
        if (u >= 0 && u < l && v >= 0 && v < h && couleur_de(u, v) == c)
          return true;
      }
    return false;
  };
  auto de_png = [&](int u, int v) { return png.pixel(u, v) & 15; };
  auto de_svg = [&](int u, int v) { return index[v * l + u]; };
  // Coloured: not the background of the plot area and of a cleared screen.
  const int fond = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < l; x++) {
      if (de_png(x, y) != fond && !voisin(de_svg, x, y, de_png(x, y)))
        a.sans_voisin_png++;
      if (de_svg(x, y) != fond && de_svg(x, y) >= 0 && !voisin(de_png, x, y, de_svg(x, y)))
        a.sans_voisin_svg++;
    }
  for (int c = 0; c < 16; c++) {
    const int d = std::abs(a.compte_png[c] - a.compte_svg[c]);
    const double e = a.compte_png[c] > 0 ? static_cast<double>(d) / a.compte_png[c] : d;
    if (d > ECART_ABSOLU && e > a.ecart) {
      a.ecart = e;
      a.pire = "colour " + std::to_string(c) + ": " + std::to_string(a.compte_png[c]) +
               " pixels in the PNG, " + std::to_string(a.compte_svg[c]) + " in the SVG";
    }
  }
  return a;
}

// Runs the script with the options, its last lines "snap NAME.png" and "svg
// NAME.svg" for each name; then checks each drawing against its snapshot.
void verifie_dessins(const std::string& script, const std::vector<std::string>& noms,
                     const std::string& options = "") {
  rejeu r = joue(script, options);
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  for (const std::string& nom : noms) {
    SCOPED_TRACE(nom + " in " + r.dossier);
    const std::string base = r.dossier + "/" + nom;
    image png;
    ASSERT_TRUE(lit_png(base + ".png", png));
    EXPECT_EQ(std::system(("xmllint --noout '" + base + ".svg'").c_str()), 0) << "not well-formed";
    const std::string commande = "rsvg-convert -w " + std::to_string(png.largeur) + " -h " +
                                 std::to_string(png.hauteur) + " -o '" + base + "-svg.png' '" +
                                 base + ".svg'";
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
    rvb svg;
    ASSERT_TRUE(lit_rvb(base + "-svg.png", svg));
    const accord a = compare(png, svg);
    EXPECT_EQ(a.hors_palette, 0) << "pixels of no colour of the screen";
    EXPECT_EQ(a.sans_voisin_png, 0) << "pixels of the PNG missing from the SVG";
    EXPECT_EQ(a.sans_voisin_svg, 0) << "pixels of the SVG that the PNG lacks";
    EXPECT_LE(a.ecart, ECART_RELATIF) << a.pire;
  }
}

// The script, then a snapshot and a drawing of the screen as NAME.
std::string prises(const std::string& script, const std::string& nom) {
  return script + "snap " + nom + ".png\nsvg " + nom + ".svg\n";
}

const char* const TORE =
    "click 535 415\n"
    "click 300 410\ntype (3+COS(U))*COS(T)\nkey ENTER\n"
    "click 300 435\ntype (3+COS(U))*SIN(T)\nkey ENTER\n"
    "click 300 460\ntype SIN(U)\nkey ENTER\n"
    "click 570 215\ntype 0\nkey ENTER\n"
    "click 570 240\ntype 6.2832\nkey ENTER\n"
    "click 570 270\ntype 0\nkey ENTER\n"
    "click 570 295\ntype 6.2832\nkey ENTER\n"
    "click 582 25\n";
const char* const TRACER = "click 600 415\n";
const char* const MODE_SUIVANT = "click 570 335\n";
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

}  // namespace
