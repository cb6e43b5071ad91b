// The snapshot encoder read back by zlib, a decoder that is not ours: images
// of every width and height to 64 and a few large ones, at every scale, their
// pixels random, in runs or in repeated rows. Each file must hold its chunks
// in order with their CRCs, and its stream must inflate to exactly the rows
// the image makes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <stdio.h>  // open_memstream
#include <stdlib.h> // free

#include <algorithm> // equal
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plateforme/encodeur.h"

namespace {

enum { HASARD, COURSES, RANGS_REPETES, GENRES };
const char* const GENRE_NOM[GENRES] = {"random", "runs", "repeated rows"};

using octets = std::vector<unsigned char>;

// A row of runs of one index each, a run ending at each pixel with chance 1/k.
void courses(unsigned char* p, int l, unsigned k, std::mt19937& g) {
  for (int x = 0; x < l; x++)
    p[x] = x > 0 && g() % k != 0 ? p[x - 1] : static_cast<unsigned char>(g() % 16);
}

// l x h indices of a kind. Random ones have random high bits as well, which
// the encoder leaves out; repeated rows are mostly the row above, some with
// a few pixels changed.
octets image_de(int l, int h, int genre, std::mt19937& g) {
  octets v(static_cast<size_t>(l) * h);
  const unsigned k = 2u << static_cast<unsigned>(g() % 6);
  for (int y = 0; y < h; y++) {
    unsigned char* p = &v[static_cast<size_t>(y) * l];
    const auto r = g() % 6;
    if (genre == HASARD) {
      for (int x = 0; x < l; x++)
        p[x] = static_cast<unsigned char>(g());
    } else if (genre == COURSES || y == 0 || r == 0) {
      courses(p, l, k, g);
    } else {
      for (int x = 0; x < l; x++)
        p[x] = r == 1 && g() % k == 0 ? static_cast<unsigned char>(g() % 16) : p[x - l];
    }
  }
  return v;
}

// The rows the image at scale e makes: filter byte 0, then two pixels a byte,
// the left one in the high half, an odd last one padded with 0.
octets rangs_de(const octets& v, int l, int h, int e) {
  const int n = 1 + (l * e + 1) / 2;
  octets r(static_cast<size_t>(n) * h * e, 0);
  for (int y = 0; y < h * e; y++)
    for (int x = 0; x < l * e; x++) {
      const int p = v[static_cast<size_t>(y / e) * l + x / e] & 15;
      r[static_cast<size_t>(y) * n + 1 + x / 2] |= static_cast<unsigned char>(x % 2 == 0 ? p << 4 : p);
    }
  return r;
}

uint32_t gros_boutiste(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The file's chunks, in order IHDR, PLTE, IDAT..., IEND, each CRC checked and
// IHDR and PLTE as the image asks; the IDATs' data joined into flux. The
// first fault, or "".
std::string chunks(const octets& f, int l, int h, const octets& palette, octets& flux) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || !std::equal(signature, signature + 8, f.begin()))
    return "no PNG signature";
  std::vector<std::string> types;
  for (size_t i = 8; i < f.size();) {
    if (f.size() - i < 12 || gros_boutiste(&f[i]) > f.size() - i - 12)
      return "a chunk past the end of the file";
    const uint32_t n = gros_boutiste(&f[i]);
    const unsigned char* type = &f[i + 4];
    const unsigned char* d = type + 4;
    if (crc32(crc32(0, type, 4), d, n) != gros_boutiste(d + n))
      return "a bad CRC in chunk " + std::to_string(types.size());
    const std::string t(type, type + 4);
    types.push_back(t);
    if (t == "IHDR") {
      const unsigned char reste[5] = {4, 3, 0, 0, 0};
      if (n != 13 || gros_boutiste(d) != static_cast<uint32_t>(l) ||
          gros_boutiste(d + 4) != static_cast<uint32_t>(h) || !std::equal(reste, reste + 5, d + 8))
        return "IHDR is not that of the image";
    } else if (t == "PLTE" && !std::equal(palette.begin(), palette.end(), d, d + n)) {
      return "PLTE is not the palette";
    } else if (t == "IDAT") {
      flux.insert(flux.end(), d, d + n);
    }
    i += 12 + n;
  }
  std::vector<std::string> ordre = {"IHDR", "PLTE"};
  ordre.resize(types.size() < 4 ? 3 : types.size() - 1, "IDAT");
  ordre.push_back("IEND");
  return types == ordre ? "" : "chunks out of order";
}

// The zlib stream inflated: it must end at its last byte, having given
// exactly the rows.
std::string inflate_en(const octets& flux, const octets& rangs) {
  octets brut(rangs.size() + 1);
  z_stream z = {};
  if (inflateInit(&z) != Z_OK)
    return "inflateInit";
  z.next_in = const_cast<unsigned char*>(flux.data());
  z.avail_in = static_cast<uInt>(flux.size());
  z.next_out = brut.data();
  z.avail_out = static_cast<uInt>(brut.size());
  const int r = inflate(&z, Z_FINISH);
  const std::string message = z.msg != nullptr ? std::string(" (") + z.msg + ")" : "";
  const size_t fait = z.total_out;
  const uInt reste = z.avail_in;
  inflateEnd(&z);
  if (r != Z_STREAM_END)
    return "inflate " + std::to_string(r) + message + " after " + std::to_string(fait) + " bytes";
  if (reste != 0)
    return std::to_string(reste) + " bytes after the stream";
  if (fait != rangs.size())
    return std::to_string(fait) + " bytes inflated for " + std::to_string(rangs.size());
  for (size_t i = 0; i < rangs.size(); i++)
    if (brut[i] != rangs[i])
      return "byte " + std::to_string(i) + " of the rows differs";
  return "";
}

// The image written at scale e into memory and read back; the first fault, or "".
std::string ecrit_et_relit(const octets& v, int l, int h, int e, std::mt19937& g) {
  octets palette(48);
  for (unsigned char& c : palette)
    c = static_cast<unsigned char>(g());
  char* tampon = nullptr;
  size_t taille = 0;
  FILE* f = open_memstream(&tampon, &taille);
  if (f == nullptr)
    return "open_memstream";
  const int r = png_fichier(f, {v.data(), l, h, l, e}, palette.data());
  const octets fichier(tampon, tampon + taille);
  free(tampon);
  if (r != 0)
    return "png_fichier failed";
  octets flux;
  const std::string faute = chunks(fichier, l * e, h * e, palette, flux);
  return faute.empty() ? inflate_en(flux, rangs_de(v, l, h, e)) : faute;
}

// Runs the cases and fails once, naming the first few that failed.
struct bilan {
  int echecs = 0;
  std::string premiers;
  void essaie(int l, int h, int e, int genre, std::mt19937& g) {
    const std::string faute = ecrit_et_relit(image_de(l, h, genre, g), l, h, e, g);
    if (faute.empty())
      return;
    if (++echecs <= 8)
      premiers += "\n  " + std::to_string(l) + " x " + std::to_string(h) + " at scale " +
                  std::to_string(e) + ", " + GENRE_NOM[genre] + ": " + faute;
  }
};

// Each size one kind of image, the kinds drawn with a fixed seed.
TEST(Encodeur, ChaqueLargeurEtHauteurJusqua64) {
  std::mt19937 g(1);
  bilan b;
  for (int l = 1; l <= 64; l++)
    for (int h = 1; h <= 64; h++)
      b.essaie(l, h, 1, static_cast<int>(g() % GENRES), g);
  EXPECT_EQ(b.echecs, 0) << b.premiers;
}

// At each scale every width with a height drawn, every height with a width drawn.
TEST(Encodeur, ChaqueEchelle) {
  std::mt19937 g(2);
  bilan b;
  for (int e = 2; e <= PNG_ECHELLE_MAX; e++)
    for (int k = 1; k <= 64; k++) {
      b.essaie(k, 1 + static_cast<int>(g() % 64), e, static_cast<int>(g() % GENRES), g);
      b.essaie(1 + static_cast<int>(g() % 64), k, e, static_cast<int>(g() % GENRES), g);
    }
  EXPECT_EQ(b.echecs, 0) << b.premiers;
}

// The widest and tallest images, rows whose copy of the row above is cut
// around 258 bytes, and images of several blocks and several IDATs.
TEST(Encodeur, GrandesImages) {
  const struct {
    int l, h, e, genre;
  } cas[] = {{PNG_LARGEUR_MAX, 3, 1, HASARD},
             {PNG_LARGEUR_MAX, 3, 1, RANGS_REPETES},
             {ECRAN_L, 2, PNG_ECHELLE_MAX, COURSES},
             {1, PNG_LARGEUR_MAX, 1, RANGS_REPETES},
             {2, 3000, 1, COURSES},
             {1000, 300, 1, HASARD},
             {ECRAN_L, ECRAN_H, 2, RANGS_REPETES},
             {111, 97, 7, HASARD}};
  std::mt19937 g(3);
  bilan b;
  for (const auto& c : cas)
    b.essaie(c.l, c.h, c.e, c.genre, g);
  for (int l = 510; l <= 526; l++) // rows of 256 to 264 bytes
    b.essaie(l, 4, 1, RANGS_REPETES, g);
  EXPECT_EQ(b.echecs, 0) << b.premiers;
}

} // namespace
