// Build-time converter of the two fonts into C++ data compiled into the
// program: the 8 x 8 bitmap font from a PSF1 file with a Unicode table, seen
// through code page 850, and the strokes of a Hershey JHF font.
// Usage: gen_polices FONT.psf.gz FONT.jhf OUT.cpp
#include <cstdio>  // fopen, fprintf
#include <cstdlib> // exit
#include <cstring> // strlen
#include <string>
#include <vector>

#include <zlib.h> // gzopen, gzread: the PSF font ships gzip'd

#include "plateforme/hote.h" // cp850_unicode

static const char* sortie_nom = nullptr; // removed when the run fails

// Ends the run with one line; a half-written output is not left behind.
static void echec(const char* quoi, const char* fichier) {
  std::fprintf(stderr, "gen_polices: %s: %s\n", fichier, quoi);
  if (sortie_nom != nullptr)
    std::remove(sortie_nom);
  std::exit(1);
}

static void absent(const char* fichier, const char* paquet) {
  std::fprintf(stderr,
               "gen_polices: %s is missing: install the Debian package %s\n",
               fichier, paquet);
  std::exit(1);
}

// ---------------------------------------------------------------------------
// PSF1: 4-byte header, 256 or 512 glyphs, then per glyph its code points
// (16-bit little-endian) up to 0xFFFF, sequences after a 0xFFFE skipped
// ---------------------------------------------------------------------------

namespace {
struct psf {
  std::vector<unsigned char> octets; // the whole decompressed file
  size_t glyphes;                    // glyph count
  size_t hauteur;                    // bytes (rows) per glyph
  std::vector<long> glyphe_de;       // glyph of each code point below 0x10000, or -1
};
}  // namespace

static std::vector<unsigned char> lit_gz(const char* fichier) {
  gzFile f = gzopen(fichier, "rb");
  if (f == nullptr)
    absent(fichier, "console-setup-linux");
  std::vector<unsigned char> v;
  unsigned char tampon[4096];
  int n;
  while ((n = gzread(f, tampon, sizeof tampon)) > 0 && v.size() < (1u << 20))
    v.insert(v.end(), tampon, tampon + n);
  gzclose(f);
  if (n < 0)
    echec("cannot be decompressed", fichier);
  return v;
}

static void table_unicode(psf& p, const char* fichier) {
  p.glyphe_de.assign(0x10000, -1);
  size_t i = 4 + p.glyphes * p.hauteur;
  for (size_t g = 0; g < p.glyphes; g++) {
    bool suite = false; // inside the sequences of this glyph
    for (;;) {
      if (i + 1 >= p.octets.size())
        echec("Unicode table cut short", fichier);
      unsigned v = p.octets[i] | static_cast<unsigned>(p.octets[i + 1]) << 8;
      i += 2;
      if (v == 0xFFFF)
        break;
      if (v == 0xFFFE)
        suite = true;
      else if (!suite && p.glyphe_de[v] < 0)
        p.glyphe_de[v] = static_cast<long>(g);
    }
  }
}

static psf lit_psf(const char* fichier) {
  psf p;
  p.octets = lit_gz(fichier);
  const std::vector<unsigned char>& o = p.octets;
  if (o.size() < 4 || o[0] != 0x36 || o[1] != 0x04)
    echec("not a PSF1 font", fichier);
  if ((o[2] & 2) == 0)
    echec("PSF font without a Unicode table", fichier);
  p.glyphes = (o[2] & 1) != 0 ? 512 : 256;
  p.hauteur = o[3];
  if (p.hauteur != 8)
    echec("PSF font is not 8 pixels high", fichier);
  if (o.size() < 4 + p.glyphes * p.hauteur)
    echec("PSF glyphs cut short", fichier);
  table_unicode(p, fichier);
  return p;
}

// ---------------------------------------------------------------------------
// JHF: per glyph a 5-character number, a 3-character count of vertices, then
// that many pairs of characters, each coordinate the character minus 'R'; the
// first pair is the left and right extents, " R" lifts the pen. A record
// longer than a line goes on over the next lines.
// ---------------------------------------------------------------------------

namespace {
struct glyphe_traits {
  int gauche, droite;             // extents
  std::vector<signed char> xy;    // pairs; LEVE, LEVE lifts the pen
};
}  // namespace

static const int LEVE = -128; // the pen-up marker texte.cpp knows too

static bool coordonnee(char c, signed char* v) {
  if (c < ' ' || c > '~')
    return false;
  *v = static_cast<signed char>(c - 'R');
  return true;
}

// One record from the lines at *ligne; false at the end of the file.
static bool lit_fiche(const std::vector<std::string>& lignes, size_t* ligne,
                      glyphe_traits* g, const char* fichier) {
  while (*ligne < lignes.size() && lignes[*ligne].find_first_not_of(" ") == std::string::npos)
    ++*ligne;
  if (*ligne >= lignes.size())
    return false;
  std::string f = lignes[(*ligne)++];
  int n = f.size() >= 8 ? std::atoi(f.substr(5, 3).c_str()) : 0;
  if (n < 1)
    echec("bad JHF record", fichier);
  while (f.size() < 8 + 2 * static_cast<size_t>(n) && *ligne < lignes.size())
    f += lignes[(*ligne)++];
  if (f.size() < 8 + 2 * static_cast<size_t>(n))
    echec("JHF record cut short", fichier);
  signed char a, b;
  for (int k = 0; k < n; k++) {
    char cx = f[8 + 2 * k], cy = f[9 + 2 * k];
    if (k > 0 && cx == ' ' && cy == 'R') {
      g->xy.push_back(LEVE);
      g->xy.push_back(LEVE);
      continue;
    }
    if (!coordonnee(cx, &a) || !coordonnee(cy, &b))
      echec("bad JHF coordinate", fichier);
    if (k == 0) {
      g->gauche = a;
      g->droite = b;
    } else {
      g->xy.push_back(a);
      g->xy.push_back(b);
    }
  }
  return true;
}

static std::vector<glyphe_traits> lit_jhf(const char* fichier) {
  std::FILE* f = std::fopen(fichier, "r");
  if (f == nullptr)
    absent(fichier, "hershey-fonts-data");
  std::vector<std::string> lignes(1);
  int c;
  while ((c = std::fgetc(f)) != EOF)
    if (c == '\n')
      lignes.emplace_back();
    else if (c != '\r')
      lignes.back() += static_cast<char>(c);
  std::fclose(f);
  std::vector<glyphe_traits> v;
  size_t ligne = 0;
  glyphe_traits g;
  while (v.size() < 96 && lit_fiche(lignes, &ligne, &g, fichier)) {
    v.push_back(g);
    g.xy.clear();
  }
  if (v.size() < 95)
    echec("fewer than the 95 glyphs of ASCII 32..126", fichier);
  return v;
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

// A hollow box for a byte whose character the PSF font lacks.
static const unsigned char boite[8] = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

static void ecrit_bitmap(std::FILE* s, const psf& p) {
  std::string manque;
  std::fprintf(s, "extern const unsigned char police_8x8[256][8];\n"
                  "const unsigned char police_8x8[256][8] = {\n");
  for (int b = 0; b < 256; b++) {
    unsigned long u = cp850_unicode(static_cast<unsigned char>(b));
    long g = u < 0x10000 ? p.glyphe_de[u] : -1;
    const unsigned char* r = g >= 0 ? &p.octets[4 + static_cast<size_t>(g) * 8] : boite;
    if (g < 0 && b != 0) {
      char t[8];
      std::snprintf(t, sizeof t, " 0x%02X", b);
      manque += t;
    }
    std::fprintf(s, "  {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}, // 0x%02X\n",
                 r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], b);
  }
  std::fprintf(s, "};\n// Drawn as a box, the PSF font lacking them:%s\n\n",
               manque.empty() ? " none" : manque.c_str());
}

// Top of the capitals and baseline: the highest and lowest points of "H".
static void hauteurs(const glyphe_traits& h, int* haut, int* base) {
  *haut = 127;
  *base = -127;
  for (size_t i = 0; i + 1 < h.xy.size(); i += 2)
    if (h.xy[i] != LEVE) {
      *haut = h.xy[i + 1] < *haut ? h.xy[i + 1] : *haut;
      *base = h.xy[i + 1] > *base ? h.xy[i + 1] : *base;
    }
}

static void ecrit_traits(std::FILE* s, const std::vector<glyphe_traits>& v) {
  int haut, base;
  hauteurs(v['H' - 32], &haut, &base);
  std::fprintf(s, "extern const int simplex_nombre, simplex_haut, simplex_base;\n"
                  "const int simplex_nombre = %zu, simplex_haut = %d, simplex_base = %d;\n\n",
               v.size(), haut, base);
  std::fprintf(s, "extern const signed char simplex_bords[][2];\n"
                  "const signed char simplex_bords[%zu][2] = {\n", v.size());
  for (size_t k = 0; k < v.size(); k++)
    std::fprintf(s, "  {%d, %d}, // %zu\n", v[k].gauche, v[k].droite, k + 32);
  std::fprintf(s, "};\n\nextern const unsigned short simplex_debut[];\n"
                  "const unsigned short simplex_debut[%zu] = {\n ", v.size() + 1);
  size_t n = 0;
  for (size_t k = 0; k <= v.size(); k++) {
    std::fprintf(s, " %zu,%s", n, k % 12 == 11 ? "\n " : "");
    n += k < v.size() ? v[k].xy.size() / 2 : 0;
  }
  std::fprintf(s, "\n};\n\nextern const signed char simplex_points[][2];\n"
                  "const signed char simplex_points[%zu][2] = {\n", n);
  for (size_t k = 0; k < v.size(); k++) {
    std::fprintf(s, " ");
    for (size_t i = 0; i + 1 < v[k].xy.size(); i += 2)
      std::fprintf(s, " {%d, %d},", v[k].xy[i], v[k].xy[i + 1]);
    std::fprintf(s, " // %zu\n", k + 32);
  }
  std::fprintf(s, "};\n");
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen_polices FONT.psf.gz FONT.jhf OUT.cpp\n");
    return 2;
  }
  psf p = lit_psf(argv[1]);
  std::vector<glyphe_traits> traits = lit_jhf(argv[2]);
  std::FILE* s = std::fopen(argv[3], "w");
  if (s == nullptr)
    echec("cannot be written", argv[3]);
  sortie_nom = argv[3];
  std::fprintf(s, "// Written at build time by outils/gen_polices.cpp from\n"
                  "// %s and %s: do not edit.\n\n", argv[1], argv[2]);
  ecrit_bitmap(s, p);
  ecrit_traits(s, traits);
  if (std::fclose(s) != 0)
    echec("cannot be written", argv[3]);
  return 0;
}
