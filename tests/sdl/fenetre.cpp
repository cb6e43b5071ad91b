// The SDL host itself under SDL's dummy video driver: a window opened, events
// pushed with SDL_PushEvent read at the program's polls into the key queue
// and the mouse driver, the screen presented, and the ways out.
#include <cstdlib> // setenv, abort
#include <functional>

#include "plateforme/sdl_entree.h"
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

// Polls the mouse as the program does (service 3) until fait or 2 s of SDL's
// clock; the host reads its events only at polls, on its own clock.
bool sonde_jusqua(const std::function<bool()>& fait) {
  Uint64 fin = SDL_GetTicks64() + 2000;
  while (!fait() && SDL_GetTicks64() < fin) {
    regs_souris r = {3, 0, 0, 0};
    int33(r);
  }
  return fait();
}

// The next key code, read through kbhit and getch; -1 if none comes.
int code_suivant() {
  Uint64 fin = SDL_GetTicks64() + 2000;
  while (!kbhit())
    if (SDL_GetTicks64() >= fin)
      return -1;
  return getch();
}

void pousse(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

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
// keeps the press seen for SONDES_BOUTON polls, then comes the release.
TEST_F(FenetreSdl, UnClicBrefResteVuTenu) {
  pousse(bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200));
  pousse(bouton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200));
  auto sonde = [] {
    SDL_Delay(3);
    regs_souris r = {3, 0, 0, 0};
    int33(r);
    return r;
  };
  regs_souris r = sonde();
  for (int i = 0; i < 1000 && r.bx == 0; i++)
    r = sonde();
  ASSERT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(r.dx, 200);
  unsigned long tenues = 0;
  for (; tenues < 1000 && r.bx == 1; tenues++)
    r = sonde();
  EXPECT_EQ(r.bx, 0);
  EXPECT_EQ(tenues, SONDES_BOUTON);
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
  SDL_Renderer* rendu = SDL_GetRenderer(hote_sdl_fenetre());
  ASSERT_NE(rendu, nullptr);
  int l = 0, h = 0;
  ASSERT_EQ(SDL_GetRendererOutputSize(rendu, &l, &h), 0);
  ASSERT_EQ(l, 1300);
  ASSERT_EQ(h, 1000);

  pousse(mouvement(10 + 2 * 300 + 1, 20 + 2 * 200 + 1));
  ASSERT_TRUE(sonde_jusqua([] { return souris_x() == 300 && souris_y() == 200; }));
  // Polls for a while more: the screen is presented at most every 16 ms.
  Uint64 fin = SDL_GetTicks64() + 100;
  sonde_jusqua([fin] { return SDL_GetTicks64() >= fin; });

  const struct {
    int x, y;
    Uint32 argb;
  } cas[] = {
      {9, 19, 0xFF000000u},   {10, 19, 0xFF000000u},  {9, 20, 0xFF000000u},
      {10, 20, 0xFFFFFFFFu},  {11, 21, 0xFFFFFFFFu},  {12, 22, 0xFFFF7D00u},
      {13, 23, 0xFFFF7D00u},  {14, 24, 0xFF000000u},  {1289, 979, 0xFF000000u},
      {1299, 999, 0xFF000000u},
  };
  for (const auto& c : cas) {
    SDL_Rect r = {c.x, c.y, 1, 1};
    Uint32 p = 0;
    ASSERT_EQ(SDL_RenderReadPixels(rendu, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0) << SDL_GetError();
    EXPECT_EQ(p, c.argb) << c.x << ", " << c.y;
  }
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
