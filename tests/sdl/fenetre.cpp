// The SDL host itself under SDL's dummy video driver: a window opened, events
// pushed with SDL_PushEvent read at the program's polls into the key queue
// and the mouse driver, the screen presented, the sleeps of a waiting
// program, and the ways out.
#include <unistd.h> // chdir, getcwd

#include <cstdlib> // setenv, abort, mkdtemp
#include <cstring> // memcpy
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hotes/commun.h" // TITRE
#include "hotes/sdl/entree.h"
#include "hotes/sdl/image.h"
#include "tests/sdl/evenements.h"
#include "plateforme/touches.h"
#include "tests/couche.h"

namespace {

// The host opened on a window that shows nothing, as the program opens it.
struct FenetreSdl : Couche {
  void SetUp() override {
    Couche::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    hote_debut(0, nullptr);
    hote_ouvre();
    ASSERT_NE(hote_sdl_fenetre(), nullptr);
  }
  void TearDown() override {
    hote_ferme();
    SDL_Quit();
  }
};

void pousse(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// An event the host reads as nothing new, pushed from SDL's timer thread.
Uint32 rien_apres(Uint32, void*) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  return 0;
}

// A waiting program's host sleeps until an event: one comes at the 2 s limit
// of the helpers below, so that a condition never met fails instead of hanging.
struct Reveil {
  SDL_TimerID id = SDL_AddTimer(2000, rien_apres, nullptr);
  ~Reveil() { SDL_RemoveTimer(id); }
};

regs_souris sonde() {
  regs_souris r = {3, 0, 0, 0};
  int33(r);
  return r;
}

// Polls the mouse as the program does (service 3) until fait or 2 s of SDL's
// clock; the host reads its events only at polls.
bool sonde_jusqua(const std::function<bool()>& fait) {
  Reveil reveil;
  Uint64 fin = SDL_GetTicks64() + 2000;
  while (!fait() && SDL_GetTicks64() < fin)
    sonde();
  return fait();
}

// The next key code, read through kbhit and getch; -1 if none comes.
int code_suivant() {
  Reveil reveil;
  Uint64 fin = SDL_GetTicks64() + 2000;
  while (!kbhit())
    if (SDL_GetTicks64() >= fin)
      return -1;
  return getch();
}

// The window's pixel (x, y) as 0xFFRRGGBB.
Uint32 pixel_fenetre(int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(hote_sdl_fenetre());
  if (s == nullptr || s->format->BytesPerPixel != 4)
    return 0;
  Uint32 v = 0;
  std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return 0xFF000000u | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

// A key pressed then released.
void pousse_touche(SDL_Keycode k, Uint16 mod) {
  pousse(clavier(SDL_KEYDOWN, k, mod));
  pousse(clavier(SDL_KEYUP, k, mod));
}

TEST_F(FenetreSdl, LesTouchesArriventDansLaFile) {
  pousse_touche(SDLK_UP, KMOD_NONE);
  pousse(texte("\xC3\xA9"));  // é
  pousse_touche(SDLK_a, KMOD_LCTRL);
  pousse(texte("a"));  // after its key's release: kept
  pousse_touche(SDLK_x, KMOD_LALT);
  const int attendus[] = {TOUCHE_ETENDUE, SCAN_HAUT, 0x82, 1, 'a', TOUCHE_ETENDUE, SCAN_ALT_X};
  for (int c : attendus)
    EXPECT_EQ(code_suivant(), c);
  EXPECT_TRUE(clavier_vide());
}

TEST_F(FenetreSdl, LaSourisArriveAuPilote) {
  pousse(mouvement(123, 45));
  EXPECT_TRUE(sonde_jusqua([] { return souris_x() == 123 && souris_y() == 45; }));
  pousse(bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 100));
  EXPECT_TRUE(sonde_jusqua([] { return souris_boutons() == 2; }));
  EXPECT_EQ(souris_x(), 200);
  EXPECT_EQ(souris_y(), 100);
}

// Press and release wait together in SDL's queue. Polls 3 ms apart could
// each read events (the host reads them every 2 ms at most): only the hold
// keeps the press seen for SONDES_BOUTON polls, then comes the release. The
// same when the press stops a work (Annuler): the hold goes on after it.
TEST_F(FenetreSdl, UnClicBrefResteVuTenu) {
  auto lent = [] {
    SDL_Delay(3);
    return sonde();
  };
  Reveil reveil;
  for (int travail : {0, 1}) {
    SCOPED_TRACE(travail);
    if (travail)
      travail_debut();
    pousse(bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
    pousse(bouton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200));
    regs_souris r = lent();
    for (int i = 0; i < 1000 && r.bx == 0; i++)
      r = lent();
    travail_fin();
    ASSERT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 200);
    unsigned long tenues = 0;
    for (; tenues < 1000 && r.bx == 1; tenues++)
      r = lent();
    EXPECT_EQ(r.bx, 0);
    EXPECT_EQ(tenues, SONDES_BOUTON);
  }
}

// A release outside the window is never seen: the focus loss releases.
TEST_F(FenetreSdl, LaPerteDuFocusRelache) {
  pousse(bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
  ASSERT_TRUE(sonde_jusqua([] { return souris_boutons() == 1; }));
  pousse(fenetre(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(sonde_jusqua([] { return souris_boutons() == 0; }));
  pousse(bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
  EXPECT_TRUE(sonde_jusqua([] { return souris_boutons() != 0; }));
  EXPECT_EQ(souris_boutons(), 2);
}

// The window made 1300 x 1000: the screen at factor 2 from (10, 20) in a
// black border, in the palette's 8-bit colours; the mouse through the same frame.
TEST_F(FenetreSdl, LEcranAgranditEtCentreDansLaFenetre) {
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  setrgbpalette(4, 63, 31, 0);  // index 4 shows display colour 4
  putpixel(0, 0, 15);
  putpixel(1, 1, 4);
  SDL_SetWindowSize(hote_sdl_fenetre(), 1300, 1000);
  pousse(mouvement(10 + 2 * 300 + 1, 20 + 2 * 200 + 1));
  ASSERT_TRUE(sonde_jusqua([] { return souris_x() == 300 && souris_y() == 200; }));
  // The window's new surface, drawn whole.
  ASSERT_TRUE(sonde_jusqua([] {
    SDL_Surface* s = SDL_GetWindowSurface(hote_sdl_fenetre());
    return s != nullptr && s->w == 1300 && s->h == 1000 && pixel_fenetre(10, 20) == 0xFFFFFFFFu;
  }));

  struct pixel_attendu {
    int x, y;
    Uint32 argb;
  };
  auto verifie = [](const std::vector<pixel_attendu>& cas) {
    for (const auto& c : cas)
      EXPECT_EQ(pixel_fenetre(c.x, c.y), c.argb) << c.x << ", " << c.y;
  };
  verifie({
      {9, 19, 0xFF000000u},   {10, 19, 0xFF000000u},  {9, 20, 0xFF000000u},
      {10, 20, 0xFFFFFFFFu},  {11, 21, 0xFFFFFFFFu},  {12, 22, 0xFFFF7D00u},
      {13, 23, 0xFFFF7D00u},  {14, 24, 0xFF000000u},  {1289, 979, 0xFF000000u},
      {1299, 999, 0xFF000000u},
  });

  // A pixel drawn later: only its rectangle is drawn again, at the same place.
  putpixel(3, 1, 15);
  ASSERT_TRUE(sonde_jusqua([] { return pixel_fenetre(16, 22) == 0xFFFFFFFFu; }));
  verifie({
      {17, 23, 0xFFFFFFFFu}, {15, 22, 0xFF000000u}, {18, 22, 0xFF000000u},
      {16, 21, 0xFF000000u}, {16, 24, 0xFF000000u}, {13, 23, 0xFFFF7D00u},
      {10, 20, 0xFFFFFFFFu},
  });
}

// F9 in a 1366 x 768 window: the screen fills its height at 8/5 from
// (171, 0), each pixel one colour over the window pixels it takes, the mouse
// through the same frame; F9 again brings back the whole factor, 1 here.
TEST_F(FenetreSdl, F9RemplitLaFenetreEtRevient) {
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  putpixel(0, 0, 15);
  putpixel(2, 2, 15);
  putpixel(639, 479, 15);
  SDL_SetWindowSize(hote_sdl_fenetre(), 1366, 768);
  pousse_touche(SDLK_F9, KMOD_NONE);
  pousse(mouvement(1149, 18));
  ASSERT_TRUE(sonde_jusqua([] { return souris_x() == 611 && souris_y() == 11; }));
  ASSERT_TRUE(sonde_jusqua([] { return pixel_fenetre(1194, 767) == 0xFFFFFFFFu; }));
  EXPECT_TRUE(clavier_vide()) << "F9 is the window's";
  const struct {
    int x, y;
    Uint32 argb;
  } rempli[] = {
      {170, 0, 0xFF000000u},   {171, 0, 0xFFFFFFFFu},   {172, 1, 0xFFFFFFFFu},
      {173, 0, 0xFF000000u},   {174, 3, 0xFF000000u},   {175, 4, 0xFFFFFFFFu},
      {176, 4, 0xFF000000u},   {175, 5, 0xFF000000u},   {1193, 767, 0xFF000000u},
      {1194, 766, 0xFF000000u}, {1195, 767, 0xFF000000u},
  };
  for (const auto& c : rempli)
    EXPECT_EQ(pixel_fenetre(c.x, c.y), c.argb) << c.x << ", " << c.y;

  pousse_touche(SDLK_F9, KMOD_NONE);
  ASSERT_TRUE(sonde_jusqua([] { return pixel_fenetre(363, 144) == 0xFFFFFFFFu; }));
  EXPECT_EQ(pixel_fenetre(171, 0), 0xFF000000u);
  EXPECT_EQ(pixel_fenetre(365, 146), 0xFFFFFFFFu);
  pousse(mouvement(363 + 611, 144 + 11));
  EXPECT_TRUE(sonde_jusqua([] { return souris_x() == 611 && souris_y() == 11; }));
}

// ---------------------------------------------------------------------------
// Sleeps and presents
// ---------------------------------------------------------------------------

// Up pressed from SDL's timer thread, when the timer set ends.
Uint32 touche_apres(Uint32, void*) {
  SDL_Event e = clavier(SDL_KEYDOWN, SDLK_UP, KMOD_NONE);
  SDL_PushEvent(&e);
  return 0;
}

// Polls until Up, sent 50 ms after the call, comes; returns the polls that
// found nothing.
unsigned long jusqua_touche() {
  SDL_TimerID id = SDL_AddTimer(50, touche_apres, nullptr);
  Reveil reveil;
  unsigned long vaines = 0;
  while (!kbhit())
    vaines++;
  SDL_RemoveTimer(id);
  EXPECT_EQ(getch(), TOUCHE_ETENDUE);
  EXPECT_EQ(getch(), SCAN_HAUT);
  return vaines;
}

// Nothing to read or show: a few polls come at once (the first SONDES_BOUTON
// of the process read no event, as after a press; then the opening is
// answered), then the host sleeps until the key comes, instead of being
// polled again and again meanwhile.
TEST_F(FenetreSdl, UnProgrammeQuiAttendDortJusquAuProchainEvenement) {
  unsigned long attentes = hote_sdl_attentes();
  EXPECT_LE(jusqua_touche(), SONDES_BOUTON + SONDES_CALME + 4);
  EXPECT_GE(hote_sdl_attentes() - attentes, 1u);
}

// A working program is never made to wait, even with nothing new at all;
// once it is over, the program has its polls to answer what came meanwhile.
TEST_F(FenetreSdl, UnProgrammeAuTravailNeDortJamais) {
  jusqua_touche();  // the host calm
  Reveil reveil;
  travail_debut();
  unsigned long attentes = hote_sdl_attentes();
  for (int i = 0; i < 20000 && hote_sdl_attentes() == attentes; i++)
    sonde();
  EXPECT_EQ(hote_sdl_attentes(), attentes);
  travail_fin();
  for (unsigned long i = 1; i < SONDES_CALME && hote_sdl_attentes() == attentes; i++)
    sonde();
  EXPECT_EQ(hote_sdl_attentes(), attentes);
}

// A waiting program's drawing is shown; the drawing of a working program,
// which polls as it goes, at the very first poll after its end, even just
// after a present.
TEST_F(FenetreSdl, UnDessinFiniSeMontreAussitot) {
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  putpixel(3, 3, 15);
  ASSERT_TRUE(sonde_jusqua([] { return pixel_fenetre(3, 3) == 0xFFFFFFFFu; }));
  travail_debut();
  sonde();
  putpixel(5, 5, 15);
  travail_fin();
  unsigned long images = hote_sdl_images();
  sonde();
  EXPECT_EQ(hote_sdl_images(), images + 1);
  EXPECT_EQ(pixel_fenetre(5, 5), 0xFFFFFFFFu);
}

// The arrow drawn over the screen, taken off where it was when it moves;
// what changes nothing on the screen is not presented.
TEST_F(FenetreSdl, SeulCeQuiChangeEstMontre) {
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  regs_souris r = {4, 0, 100, 100};  // the pointer to (100, 100), then shown
  int33(r);
  r = {1, 0, 0, 0};
  int33(r);
  ASSERT_TRUE(sonde_jusqua([] { return pixel_fenetre(101, 102) == 0xFFFFFFFFu; }));
  EXPECT_EQ(pixel_fenetre(100, 100), 0xFF000000u);
  pousse(mouvement(200, 200));
  ASSERT_TRUE(sonde_jusqua([] { return pixel_fenetre(201, 202) == 0xFFFFFFFFu; }));
  EXPECT_EQ(pixel_fenetre(101, 102), 0xFF000000u);

  // A motion to where the pointer is and a key, then 100 ms for a present
  // to come before the next key: none comes.
  unsigned long images = hote_sdl_images();
  pousse(mouvement(200, 200));
  pousse_touche(SDLK_UP, KMOD_NONE);
  SDL_TimerID id = SDL_AddTimer(100, touche_apres, nullptr);
  for (int c : {TOUCHE_ETENDUE, SCAN_HAUT, TOUCHE_ETENDUE, SCAN_HAUT})
    EXPECT_EQ(code_suivant(), c);
  SDL_RemoveTimer(id);
  EXPECT_EQ(hote_sdl_images(), images);
}

TEST_F(FenetreSdl, LaFenetreNeDescendJamaisSous640Sur480) {
  SDL_Window* w = hote_sdl_fenetre();
  int l = 0, h = 0;
  SDL_GetWindowMinimumSize(w, &l, &h);
  EXPECT_EQ(l, ECRAN_L);
  EXPECT_EQ(h, ECRAN_H);
  SDL_SetWindowSize(w, 300, 200);
  SDL_GetWindowSize(w, &l, &h);
  EXPECT_GE(l, ECRAN_L);
  EXPECT_GE(h, ECRAN_H);
}

// The snapshots land in the working folder, each in a new file; the key
// itself never reaches the program.
TEST_F(FenetreSdl, F12EcritUnInstantaneNeuf) {
  char modele[] = "/tmp/volutra-f12-XXXXXX";
  ASSERT_NE(mkdtemp(modele), nullptr);
  char avant[4096];
  ASSERT_NE(getcwd(avant, sizeof avant), nullptr);
  ASSERT_EQ(chdir(modele), 0);
  auto instantanes = [] {
    std::vector<std::string> noms;
    for (const auto& f : std::filesystem::directory_iterator("."))
      noms.push_back(f.path().filename().string());
    return noms;
  };
  pousse_touche(SDLK_F12, KMOD_NONE);
  pousse_touche(SDLK_F12, KMOD_NONE);
  EXPECT_TRUE(sonde_jusqua([&] { return instantanes().size() == 2; }));
  for (const std::string& nom : instantanes()) {
    EXPECT_EQ(nom.rfind("volutra-", 0), 0u) << nom;
    std::ifstream f(nom, std::ios::binary);
    char signature[8] = {0};
    f.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1A\n", 8)) << nom;
  }
  EXPECT_TRUE(clavier_vide());
  ASSERT_EQ(chdir(avant), 0);
  std::filesystem::remove_all(modele);
}

// F12 names its file in the title; the title comes back on time, though no
// event wakes the waiting program's sleep.
TEST_F(FenetreSdl, F12NommeLInstantaneDansLeTitrePuisLeTitreRevient) {
  char modele[] = "/tmp/volutra-titre-XXXXXX";
  ASSERT_NE(mkdtemp(modele), nullptr);
  char avant[4096];
  ASSERT_NE(getcwd(avant, sizeof avant), nullptr);
  ASSERT_EQ(chdir(modele), 0);
  auto titre = [] { return std::string(SDL_GetWindowTitle(hote_sdl_fenetre())); };
  ASSERT_EQ(titre(), TITRE);
  pousse_touche(SDLK_F12, KMOD_NONE);
  const std::string avance = std::string(TITRE) + " - snapshot volutra-";
  EXPECT_TRUE(sonde_jusqua([&] { return titre().rfind(avance, 0) == 0; })) << titre();
  std::string nom;
  for (const auto& f : std::filesystem::directory_iterator("."))
    nom = f.path().filename().string();
  EXPECT_EQ(titre(), std::string(TITRE) + " - snapshot " + nom) << "the file written";
  // Nothing comes before 6 s, when an event ends a sleep that did not end.
  const SDL_TimerID id = SDL_AddTimer(6000, rien_apres, nullptr);
  const Uint64 debut = SDL_GetTicks64();
  while (titre() != TITRE && SDL_GetTicks64() - debut < 6000)
    sonde();
  SDL_RemoveTimer(id);
  EXPECT_EQ(titre(), TITRE);
  EXPECT_LT(SDL_GetTicks64() - debut, 5000u) << "back after about 4 s";
  ASSERT_EQ(chdir(avant), 0);
  std::filesystem::remove_all(modele);
}

TEST_F(FenetreSdl, F11EtAltEntreeBasculentLePleinEcran) {
  auto plein = [] {
    return (SDL_GetWindowFlags(hote_sdl_fenetre()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  ASSERT_FALSE(plein());
  pousse_touche(SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(sonde_jusqua(plein));
  pousse_touche(SDLK_RETURN, KMOD_LALT);
  EXPECT_TRUE(sonde_jusqua([&] { return !plein(); }));
  EXPECT_TRUE(clavier_vide()) << "Alt+Enter is no Enter to the program";
}

// The host's ways out, each through hote_fin. The death tests run in a new
// process, which opens its own window.
using FenetreSdlDeathTest = FenetreSdl;

TEST_F(FenetreSdlDeathTest, FermerLaFenetreFinitAZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto ferme = [](Uint32 type, Uint8 quoi) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.window.event = quoi;
    SDL_PushEvent(&e);
    code_suivant();
    std::abort();  // not ended within the wait
  };
  EXPECT_EXIT(ferme(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(ferme(SDL_QUIT, 0), ::testing::ExitedWithCode(0), "");
}

TEST_F(FenetreSdlDeathTest, HoteFinDitEtFinit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(hote_fin("volutra: essai", 3), ::testing::ExitedWithCode(3), "^volutra: essai\n$");
  EXPECT_EXIT(termine(0), ::testing::ExitedWithCode(0), "^$");
}

using SansFenetreDeathTest = Couche;

TEST_F(SansFenetreDeathTest, SansEcranLeProgrammeLeDitEtFinitAUn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "aucun", 1);
        hote_debut(0, nullptr);
      },
      ::testing::ExitedWithCode(1), "no display to open a window on");
}

} // namespace
