// Rasterising drawings with rsvg-convert and comparing them to snapshots.
#include "tests/svg/rendu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib> // system

#include <png.h>

// Any PNG is reduced to three bytes per pixel, rows packed without padding. The result is false if
// the file cannot be opened or libpng fails, and img may then be partly filled.
bool lit_rvb(const std::string& chemin, rvb& img) {
  FILE* f = std::fopen(chemin.c_str(), "rb");
  if (f == nullptr)
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  std::vector<png_bytep> lignes;
  // libpng reports an error by jumping back here with a nonzero value; ok is then still false, and
  // the cleanup below runs on both paths.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    // These conversions bring palette, grey, 16-bit and alpha images to 8-bit RGB, the row size
    // that the buffer below relies on; they must be set before png_read_update_info.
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

// The SVG must first parse as XML; a nonzero status there skips the rendering. Forcing the size to
// l by h lets compare match pixels one to one.
bool rasterise(const std::string& svg, const std::string& png, int l, int h) {
  const std::string xml = "xmllint --noout '" + svg + "'";
  const std::string rsvg = "rsvg-convert -w " + std::to_string(l) + " -h " + std::to_string(h) +
                           " -o '" + png + "' '" + svg + "'";
  return std::system(xml.c_str()) == 0 && std::system(rsvg.c_str()) == 0;
}

accord compare(const image& png, const rvb& svg, int fond) {
  accord a;
  if (svg.l != png.largeur || svg.h != png.hauteur) {
    // With different sizes nothing is counted; -1 makes a check for zero fail.
    a.hors_palette = -1;
    return a;
  }
  const int l = png.largeur, h = png.hauteur;
  std::vector<int> index(static_cast<size_t>(l) * h, -1);
  for (int i = 0; i < l * h; i++) {
    // The lowest palette entry with the exact colour wins; a blended colour stays at -1.
    for (int c = 0; c < 16 && index[i] < 0; c++)
      if (std::equal(&svg.p[3 * i], &svg.p[3 * i] + 3, &png.palette[3 * c]))
        index[i] = c;
    if (index[i] < 0)
      a.hors_palette++;
    else
      a.compte_svg[index[i]]++;
    a.compte_png[png.index[i] & 15]++;
    // An index of -1 never equals a masked one, so a pixel off the palette counts here too.
    a.differents += index[i] != (png.index[i] & 15);
  }
  auto de_png = [&](int u, int v) { return png.pixel(u, v) & 15; };
  auto de_svg = [&](int u, int v) { return index[v * l + u]; };
  // The 3 by 3 square includes the pixel itself and is clipped at the borders, so a shift of one
  // pixel is tolerated.
  auto voisin = [&](const auto& couleur_de, int x, int y, int c) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        const int u = x + dx, v = y + dy;
        if (u >= 0 && u < l && v >= 0 && v < h && couleur_de(u, v) == c)
          return true;
      }
    return false;
  };
  for (int y = 0; y < h; y++)
    for (int x = 0; x < l; x++) {
      if (de_png(x, y) != fond && !voisin(de_svg, x, y, de_png(x, y)))
        a.sans_voisin_png++;
      if (de_svg(x, y) != fond && de_svg(x, y) >= 0 && !voisin(de_png, x, y, de_svg(x, y)))
        a.sans_voisin_svg++;
    }
  for (int c = 0; c < 16; c++) {
    const int d = std::abs(a.compte_png[c] - a.compte_svg[c]);
    // 200 pixels against 150 give 0.25; a colour absent from the PNG gives the raw count.
    const double e = a.compte_png[c] > 0 ? static_cast<double>(d) / a.compte_png[c] : d;
    if (d > ECART_ABSOLU && e > a.ecart) {
      a.ecart = e;
      a.pire = "colour " + std::to_string(c) + ": " + std::to_string(a.compte_png[c]) +
               " pixels in the PNG, " + std::to_string(a.compte_svg[c]) + " in the SVG";
    }
  }
  return a;
}

void verifie_accord(const std::string& dossier, const std::string& nom) {
  SCOPED_TRACE(nom + " in " + dossier);
  const std::string base = dossier + "/" + nom;
  image png;
  ASSERT_TRUE(lit_png(base + ".png", png));
  // The PNG is read first because its size sets the rendering's, and the "-svg" suffix keeps the
  // snapshot from being overwritten.
  ASSERT_TRUE(rasterise(base + ".svg", base + "-svg.png", png.largeur, png.hauteur));
  rvb svg;
  ASSERT_TRUE(lit_rvb(base + "-svg.png", svg));
  const accord a = compare(png, svg);
  EXPECT_EQ(a.hors_palette, 0) << "pixels of no colour of the screen";
  EXPECT_EQ(a.sans_voisin_png, 0) << "pixels of the PNG missing from the SVG";
  EXPECT_EQ(a.sans_voisin_svg, 0) << "pixels of the SVG that the PNG lacks";
  EXPECT_LE(a.ecart, ECART_RELATIF) << a.pire;
}
