// The limit of bench/gnuplot.sh's runs: what a process that does the same
// work as plainly as it can takes beyond its exec. For each run, the plain C
// drawing of the same picture (bench/reference_c.cpp; none for the start-up
// screen) and our PNG of the very screen volutra-script wrote in that run,
// read back from its file.
//
//   bench_limite DIR [--benchmark_...]
//
// DIR holds demarrage.png, courbe500.png, courbe5000.png, fil.png, faces.png
// and facettes.png, as bench/gnuplot.sh leaves them.
#include <benchmark/benchmark.h>

#include <unistd.h> // unlink

#include <cstdio>
#include <cstring> // memcpy, strncmp
#include <string>
#include <vector>

#include <zlib.h> // uncompress: the file's stream, inflated by a decoder not ours

#include "app/vlt14.h"
#include "bench/reference_c.h"
#include "bench/tore.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "tests/ecran_neuf.h"

namespace {

struct cas {
  const char* nom;   // the run of bench/gnuplot.sh, and its picture's name
  void (*dessin)();  // the plain C drawing, or null
};

void courbe_500() { ref_courbe(500); }
void courbe_5000() { ref_courbe(5000); }
void tore_fil() { ref_dessine(FIL_DE_FER); }
void tore_faces() { ref_dessine(FACES_CACHEES); }
void tore_facettes() { ref_dessine(FACETTES); }

const cas les_cas[] = {
  {"demarrage", nullptr}, {"courbe500", courbe_500}, {"courbe5000", courbe_5000},
  {"fil", tore_fil},      {"faces", tore_faces},     {"facettes", tore_facettes},
};

// A picture of volutra-script: 640 x 480 palette indices and the palette.
struct image {
  std::vector<unsigned char> indices;
  unsigned char palette[48];
};

uint32_t lit32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Our own files only: 4-bit indexed, 640 x 480, no filter. False otherwise.
bool lit_png(const std::string& chemin, image& im) {
  FILE* f = fopen(chemin.c_str(), "rb");
  if (f == nullptr)
    return false;
  std::vector<unsigned char> o;
  unsigned char b[4096];
  for (size_t n; (n = fread(b, 1, sizeof b, f)) > 0;)
    o.insert(o.end(), b, b + n);
  fclose(f);
  std::vector<unsigned char> flux;
  bool tete = false, palette = false;
  for (size_t i = 8; i + 12 <= o.size();) {
    const uint32_t n = lit32(&o[i]);
    if (n > o.size() - i - 12)
      return false;
    const unsigned char* d = &o[i + 8];
    if (memcmp(&o[i + 4], "IHDR", 4) == 0)
      tete = n == 13 && lit32(d) == ECRAN_L && lit32(d + 4) == ECRAN_H && d[8] == 4 && d[9] == 3;
    if (memcmp(&o[i + 4], "PLTE", 4) == 0 && n == 48) {
      memcpy(im.palette, d, 48);
      palette = true;
    }
    if (memcmp(&o[i + 4], "IDAT", 4) == 0)
      flux.insert(flux.end(), d, d + n);
    i += 12 + n;
  }
  const size_t rang = 1 + ECRAN_L / 2;
  std::vector<unsigned char> brut(rang * ECRAN_H);
  uLongf taille = static_cast<uLongf>(brut.size());
  if (!tete || !palette ||
      uncompress(brut.data(), &taille, flux.data(), static_cast<uLong>(flux.size())) != Z_OK ||
      taille != brut.size())
    return false;
  im.indices.resize(ECRAN_L * ECRAN_H);
  for (int y = 0; y < ECRAN_H; y++) {
    const unsigned char* r = &brut[y * rang];
    if (r[0] != 0)
      return false;
    for (int x = 0; x < ECRAN_L; x++)
      im.indices[y * ECRAN_L + x] = r[1 + x / 2] >> (x % 2 == 0 ? 4 : 0) & 15;
  }
  return true;
}

// The screen and the state the plain C drawings start from: the start-up
// panel, the window -10..10, and for the torus its framing.
void prepare(const cas& c) {
  ecran_neuf();
  affiche(bt);
  fenetre(-10, -10, 10, 10);
  if (c.dessin == tore_fil || c.dessin == tore_faces || c.dessin == tore_facettes)
    tore_cadre();
}

void BM_dessin(benchmark::State& etat, const cas* c) {
  prepare(*c);
  for (auto _ : etat) {
    c->dessin();
    benchmark::ClobberMemory();
  }
}

// The file is written where the runs write theirs.
void BM_png(benchmark::State& etat, const image* im, std::string chemin) {
  for (auto _ : etat)
    if (png_ecrit_image(chemin.c_str(), im->indices.data(), ECRAN_L, ECRAN_H, im->palette) != 0)
      etat.SkipWithError("cannot write the snapshot");
  unlink(chemin.c_str());
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2 || strncmp(argv[1], "--", 2) == 0) {
    fprintf(stderr, "usage: bench_limite DIR [--benchmark_...]\n");
    return 2;
  }
  const std::string dossier = argv[1];
  argv[1] = argv[0];
  argc--;
  argv++;
  static image images[sizeof les_cas / sizeof les_cas[0]];
  for (size_t k = 0; k < sizeof les_cas / sizeof les_cas[0]; k++) {
    const cas& c = les_cas[k];
    if (!lit_png(dossier + "/" + c.nom + ".png", images[k])) {
      fprintf(stderr, "bench_limite: no picture %s/%s.png of ours\n", dossier.c_str(), c.nom);
      return 2;
    }
    if (c.dessin != nullptr)
      benchmark::RegisterBenchmark((std::string("dessin/") + c.nom).c_str(), BM_dessin, &c)
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("png/") + c.nom).c_str(), BM_png, &images[k],
                                 dossier + "/limite-" + c.nom + ".png")
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
