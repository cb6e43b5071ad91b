// Running volutra-script from the tests and reading its PNG files back.
#include "rejeu.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>    // mkdtemp
#include <fcntl.h>     // open
#include <sys/wait.h>  // WEXITSTATUS
#include <unistd.h>    // dup2, execl, alarm

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/sans_droits.h"

// The extern declarations in rejeu.h give these constants external linkage; without that include,
// const would keep them local to this file and the tests would not link.
const char* const TRACER = "click 600 415\n";
const char* const MODE_SUIVANT = "click 570 335\n";
// The first click toggles the mode, so this must be played from plane mode. It has no TRACER
// click, which lets a test choose the rendering before anything is drawn.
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

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string lit_fichier(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The folders of the runs, removed when the tests end.
static struct dossiers_des_rejeux {
  std::vector<std::string> noms;
  // Runs at normal exit, for failed tests too; a test program killed by a signal leaves its
  // folders behind.
  ~dossiers_des_rejeux() {
    for (const std::string& d : noms)
      std::system(("rm -rf '" + d + "'").c_str());
  }
} dossiers;

std::string dossier_neuf() {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char modele[] = "/tmp/volutra-e2e-XXXXXX";
  if (mkdtemp(modele) == nullptr)
    return "";
  dossiers.noms.push_back(modele);
  return modele;
}

rejeu joue_dans(const std::string& dossier, const std::string& script,
                const std::string& options) {
  rejeu r;
  r.dossier = dossier;
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // command starts.
  std::ofstream(r.dossier + "/session.txt") << script;
  // A run that hangs is stopped (status 124) rather than the test with it.
  std::string commande = "cd '" + r.dossier + "' && timeout 120 '" VOLUTRA_SCRIPT "' " +
                         options + " session.txt 2> erreurs.txt";
  // The shell splits the options into words, so "--scale 4" arrives as two arguments. system
  // returns a wait status, not the exit code: an exit with 1 comes back as 256 and is decoded
  // below, and -1 stands for a shell that did not exit normally.
  int s = std::system(commande.c_str());
  r.statut = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  r.erreurs = lit_fichier(r.dossier + "/erreurs.txt");
  return r;
}

rejeu joue_sans_droits(const std::string& dossier, const std::string& sortie,
                       const std::string& script) {
  rejeu r;
  r.dossier = sortie;
  std::ofstream(sortie + "/session.txt") << script;
  std::string session = sortie + "/session.txt", erreurs = sortie + "/erreurs.txt";
  // Opened before the privileges go: the build folder may lie where nobody
  // may reach it, and an open file is run without its path.
  int outil = open(VOLUTRA_SCRIPT, O_RDONLY | O_CLOEXEC);
  // The value the lambda returns becomes the status: 126 when the setup fails, 127 when the
  // program cannot be started. Both paths are built from sortie, which must be absolute, since the
  // program starts in dossier.
  r.statut = sans_droits([&] {
    int fd = open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outil < 0 || fd < 0 || dup2(fd, 2) < 0 || chdir(dossier.c_str()) != 0)
      return 126;
    char* const args[] = {const_cast<char*>("volutra-script"), const_cast<char*>(session.c_str()),
                          nullptr};
    // Returns only on failure. O_CLOEXEC closes the descriptor in the new program, while the test
    // keeps its own copy to close below.
    fexecve(outil, args, environ);
    return 127;
  });
  if (outil >= 0)
    close(outil);
  r.erreurs = lit_fichier(erreurs);
  return r;
}

std::string dossier_sortie() {
  std::string d = dossier_neuf();
  // mkdtemp creates a folder only its owner can enter, hence the wider mode.
  donne_dossier(d, 0777);
  return d;
}

rejeu joue(const std::string& script, const std::string& options) {
  return joue_dans(dossier_neuf(), script, options);
}

// Low-level reading keeps the file's own palette indices.
bool lit_png(const std::string& chemin, image& img) {
  FILE* f = std::fopen(chemin.c_str(), "rb");
  if (f == nullptr)
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  std::vector<png_bytep> lignes;
  // libpng reports an error by jumping back here with a non-zero value, which skips to the
  // cleanup. lignes is declared above so that the jump passes over no destructor, and ok is set
  // after the last call that can jump.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
      // Unpacks indices of 1, 2 or 4 bits to a byte each, the layout that index and the row
      // pointers rely on.
      png_set_packing(png);
      img.largeur = static_cast<int>(png_get_image_width(png, info));
      img.hauteur = static_cast<int>(png_get_image_height(png, info));
      png_colorp plte = nullptr;
      int n = 0;
      png_get_PLTE(png, info, &plte, &n);
      img.palette.clear();
      for (int i = 0; i < n; i++) {
        img.palette.push_back(plte[i].red);
        img.palette.push_back(plte[i].green);
        img.palette.push_back(plte[i].blue);
      }
      // Sized before the row pointers are taken, as a later reallocation would leave them
      // dangling. At 640 wide, row 2 starts at offset 1280.
      img.index.assign(static_cast<size_t>(img.largeur) * img.hauteur, 0);
      lignes.resize(img.hauteur);
      for (int l = 0; l < img.hauteur; l++)
        lignes[l] = &img.index[static_cast<size_t>(l) * img.largeur];
      png_read_image(png, lignes.data());
      ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

int compte(const image& img, int c, int x1, int y1, int x2, int y2) {
  int n = 0;
  // Both ends count: columns 200 to 310 are 111 pixels, not 110.
  for (int py = y1; py <= y2; py++)
    for (int px = x1; px <= x2; px++)
      n += img.pixel(px, py) == c;
  return n;
}

std::vector<int> zone(const image& img, int x1, int y1, int x2, int y2) {
  std::vector<int> v;
  for (int py = y1; py <= y2; py++)
    for (int px = x1; px <= x2; px++)
      v.push_back(img.pixel(px, py));
  return v;
}

image instantane(const rejeu& r, const std::string& nom) {
  image img;
  EXPECT_TRUE(lit_png(r.dossier + "/" + nom, img)) << r.dossier << "/" << nom;
  // Index 255 matches none of the colours the tests look for, and the failure is already recorded
  // above.
  if (img.index.empty()) {
    img.largeur = 640, img.hauteur = 480;
    img.index.assign(640 * 480, 255);
  }
  return img;
}

image rendu(const std::string& script, const std::string& options) {
  rejeu r = joue(script, options + " --png fin.png");
  // EXPECT and not ASSERT, which needs a function returning void.
  EXPECT_EQ(r.statut, 0) << r.erreurs;
  return instantane(r, "fin.png");
}
