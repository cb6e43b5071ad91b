// SVG drawings against PNG snapshots of the same screen: each drawing
// checked as well-formed XML by xmllint and rasterised by librsvg
// (rsvg-convert), a renderer that is not ours, then compared pixel by pixel.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/rejeu.h" // image, lit_png

// An RGB image as rsvg-convert writes it (alpha dropped: every drawing
// paints its background first).
struct rvb {
  int l = 0, h = 0;
  std::vector<unsigned char> p;  // r, g, b of each pixel
};
bool lit_rvb(const std::string& chemin, rvb& img);

// The SVG file rasterised at l x h into the PNG file; false when
// rsvg-convert fails or the drawing is not well-formed XML.
bool rasterise(const std::string& svg, const std::string& png, int l, int h);

// How a rasterised drawing stands against the snapshot of the same screen.
struct accord {
  int hors_palette = 0;      // pixels of no colour of the snapshot's palette; -1: sizes differ
  int sans_voisin_png = 0;   // coloured pixels of the PNG with no pixel of their
                             // colour within one pixel in the raster
  int sans_voisin_svg = 0;   // and the other way round
  int differents = 0;        // pixels of another colour
  int compte_png[16] = {}, compte_svg[16] = {};
  double ecart = 0;          // the largest difference of a colour's counts, relative
  std::string pire;          // that colour and its counts, for a message
};

// The tolerance, and why. A line is the band of its pixels between their
// centres, and the renderer takes a pixel whose centre the band holds. Both
// pick the same pixel a column but where the line passes within the
// renderer's finest step (a 256th of a pixel, as it rounds coordinates) of
// the middle between two centres: there it may take the other one. So a
// pixel may move to its neighbour, never further (within one pixel, both
// ways), and where lines of several colours cross, which one shows on such
// a pixel may change: each colour's count within 3 %, or 40 pixels for a
// colour that has few.
const double ECART_RELATIF = 0.03;
const int ECART_ABSOLU = 40;

// fond: the colour index whose pixels are not "coloured" (the background).
accord compare(const image& png, const rvb& svg, int fond = 0);

// Checks, as GoogleTest expectations, that the drawing NAME.svg in dossier,
// rasterised at the size of NAME.png, agrees with it by the rules above.
void verifie_accord(const std::string& dossier, const std::string& nom);
