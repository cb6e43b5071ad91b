// The SDL host's timing and presenting rules without a window: the display's
// period, when a poll presents, when and how long it sleeps, the rectangle of
// the screen that changed and the window pixels a screen rectangle covers.
#include <gtest/gtest.h>

#include <cstring> // memset
#include <string>
#include <vector>

#include "hotes/sdl/image.h"

namespace {

TEST(ImageSdl, LaPeriodeSuitLAffichage) {
  const struct {
    int hz;
    Uint32 ms;
  } cas[] = {
      {0, 17},  {-5, 17}, {60, 17}, {59, 17}, {50, 20}, {75, 14},
      {120, 9}, {144, 7}, {240, 5}, {1000, 1}, {2000, 1},
  };
  for (const auto& c : cas)
    EXPECT_EQ(periode_ms(c.hz), c.ms) << c.hz << " Hz";
}

TEST(ImageSdl, OnMontreUneFoisLaPeriodePasseeOuLeDessinFini) {
  const struct {
    int a_montrer, fini;
    Uint64 depuis;
    Uint32 periode;
    int montre;
  } cas[] = {
      {0, 0, 1000, 17, 0}, {0, 1, 1000, 17, 0},  // nothing new: never
      {1, 0, 0, 17, 0},    {1, 0, 16, 17, 0},    {1, 0, 17, 17, 1},
      {1, 0, 5000, 17, 1}, {1, 0, 6, 7, 0},      {1, 0, 7, 7, 1},
      {1, 1, 0, 17, 1},    {1, 1, 16, 17, 1},    // a drawing ended: at once
  };
  for (const auto& c : cas)
    EXPECT_EQ(montre_maintenant(c.a_montrer, c.fini, c.depuis, c.periode), c.montre)
        << c.a_montrer << c.fini << " " << c.depuis << " ms of " << c.periode;
}

TEST(ImageSdl, OnDortQuandLeProgrammeAttendEtARepondu) {
  const unsigned long CALME = SONDES_CALME;
  const struct {
    int travail, libre;
    unsigned long calmes;
    int a_montrer;
    Uint64 depuis;
    Uint32 periode;
    Sint32 ms;
  } cas[] = {
      // At work: never, whatever waits.
      {1, 1, 1000, 0, 0, 17, ATTENTE_NULLE},
      {1, 1, 1000, 1, 5, 17, ATTENTE_NULLE},
      // A press or a release held: its polls come at once.
      {0, 0, 1000, 0, 0, 17, ATTENTE_NULLE},
      {0, 0, 1000, 1, 5, 17, ATTENTE_NULLE},
      // An event just read or a drawing just made: the program answers first.
      {0, 1, 0, 0, 0, 17, ATTENTE_NULLE},
      {0, 1, CALME - 1, 0, 0, 17, ATTENTE_NULLE},
      {0, 1, CALME - 1, 1, 5, 17, ATTENTE_NULLE},
      // Calm, nothing to show: until the next event.
      {0, 1, CALME, 0, 0, 17, ATTENTE_SANS_FIN},
      {0, 1, CALME + 500, 0, 9000, 17, ATTENTE_SANS_FIN},
      // Calm, something to show: no later than the end of the period.
      {0, 1, CALME, 1, 0, 17, 17},
      {0, 1, CALME, 1, 5, 17, 12},
      {0, 1, CALME, 1, 16, 17, 1},
      {0, 1, CALME, 1, 3, 7, 4},
      {0, 1, CALME, 1, 17, 17, ATTENTE_NULLE},
      {0, 1, CALME, 1, 800, 17, ATTENTE_NULLE},
  };
  for (const auto& c : cas)
    EXPECT_EQ(attente_ms(c.travail, c.libre, c.calmes, c.a_montrer, c.depuis, c.periode), c.ms)
        << c.travail << c.libre << " " << c.calmes << " polls, " << c.a_montrer << " "
        << c.depuis << " ms of " << c.periode;
}

unsigned char a[ECRAN_H][ECRAN_L], b[ECRAN_H][ECRAN_L];

// A notice due in reste ms shortens a sleep, never a poll that returns at once.
TEST(ImageSdl, UneAttenteBorneeParCeQuiEstDu) {
  const struct {
    Sint32 ms;
    Uint64 reste;
    Sint32 attente;
  } cas[] = {
      {ATTENTE_NULLE, 1, ATTENTE_NULLE},   {ATTENTE_NULLE, 4000, ATTENTE_NULLE},
      {ATTENTE_SANS_FIN, 4000, 4000},      {ATTENTE_SANS_FIN, 1, 1},
      {ATTENTE_SANS_FIN, 1ull << 40, SDL_MAX_SINT32},
      {17, 4000, 17},                      {17, 17, 17},
      {17, 16, 16},                        {17, 1, 1},
  };
  for (const auto& c : cas)
    EXPECT_EQ(attente_bornee(c.ms, c.reste), c.attente) << c.ms << " ms, " << c.reste << " due";
}

TEST(ImageSdl, LEcartTientTousLesPixelsChanges) {
  struct point {
    int x, y;
  };
  const struct {
    std::vector<point> changes;
    SDL_Rect r;
  } cas[] = {
      {{}, {0, 0, 0, 0}},
      {{{0, 0}}, {0, 0, 1, 1}},
      {{{639, 479}}, {639, 479, 1, 1}},
      {{{10, 20}, {5, 30}}, {5, 20, 6, 11}},
      {{{0, 7}, {639, 7}}, {0, 7, 640, 1}},
      {{{100, 50}, {90, 60}, {120, 55}}, {90, 50, 31, 11}},
      {{{3, 0}, {3, 479}}, {3, 0, 1, 480}},
  };
  for (const auto& c : cas) {
    std::memset(a, 0, sizeof a);
    std::memset(b, 0, sizeof b);
    for (const point& p : c.changes)
      b[p.y][p.x] = 9;
    SDL_Rect r = ecart(a, b);
    SCOPED_TRACE(c.changes.size());
    EXPECT_EQ(r.x, c.r.x);
    EXPECT_EQ(r.y, c.r.y);
    EXPECT_EQ(r.w, c.r.w);
    EXPECT_EQ(r.h, c.r.h);
  }
}

TEST(ImageSdl, UnRectangleDeLEcranDansLaFenetre) {
  const struct {
    cadrage c;
    SDL_Rect r;
    int l, h;
    SDL_Rect z;
  } cas[] = {
      {{2, 10, 20}, {0, 0, 1, 1}, 1300, 1000, {10, 20, 2, 2}},
      {{2, 10, 20}, {0, 0, 640, 480}, 1300, 1000, {10, 20, 1280, 960}},
      {{2, 10, 20}, {639, 479, 1, 1}, 1300, 1000, {1288, 978, 2, 2}},
      {{3, 0, 0}, {1, 2, 3, 4}, 1920, 1440, {3, 6, 9, 12}},
      {{1, 0, 0}, {5, 6, 7, 8}, 640, 480, {5, 6, 7, 8}},
      // A window smaller than the screen: what lies beyond it is cut.
      {{1, -160, -140}, {0, 0, 640, 480}, 320, 200, {0, 0, 320, 200}},
      {{1, -160, -140}, {150, 130, 20, 20}, 320, 200, {0, 0, 10, 10}},
      {{1, -160, -140}, {0, 0, 100, 100}, 320, 200, {0, 0, 0, 0}},
      {{1, -160, -140}, {470, 330, 20, 20}, 320, 200, {310, 190, 10, 10}},
  };
  for (const auto& c : cas) {
    SDL_Rect z = zone_fenetre(c.c, c.r, c.l, c.h);
    SCOPED_TRACE(std::to_string(c.r.x) + ", " + std::to_string(c.r.y) + " in " +
                 std::to_string(c.l) + " x " + std::to_string(c.h));
    EXPECT_EQ(z.x, c.z.x);
    EXPECT_EQ(z.y, c.z.y);
    EXPECT_EQ(z.w, c.z.w);
    EXPECT_EQ(z.h, c.z.h);
  }
}

// At a scale that is not whole, a rectangle covers the window pixels whose
// screen pixel lies in it, no more: its neighbours' pixels are not sent.
TEST(ImageSdl, UnRectangleALEchelleRemplie) {
  const cadrage huit_cinq = {8, 171, 0, 5};  // 1366 x 768
  const cadrage projecteur = {8, 0, 0, 5};   // 1024 x 768
  const struct {
    cadrage c;
    SDL_Rect r;
    int l, h;
    SDL_Rect z;
  } cas[] = {
      {huit_cinq, {0, 0, 640, 480}, 1366, 768, {171, 0, 1024, 768}},
      {huit_cinq, {0, 0, 1, 1}, 1366, 768, {171, 0, 2, 2}},
      {huit_cinq, {2, 2, 1, 1}, 1366, 768, {175, 4, 1, 1}},
      {huit_cinq, {610, 10, 1, 1}, 1366, 768, {1147, 16, 2, 2}},
      {huit_cinq, {611, 11, 1, 1}, 1366, 768, {1149, 18, 2, 2}},
      {huit_cinq, {639, 479, 1, 1}, 1366, 768, {1194, 767, 1, 1}},
      {projecteur, {0, 0, 640, 480}, 1024, 768, {0, 0, 1024, 768}},
      {projecteur, {630, 470, 10, 10}, 1000, 760, {0, 0, 0, 0}},
      {projecteur, {620, 470, 10, 10}, 1000, 760, {992, 752, 8, 8}},
  };
  for (const auto& c : cas) {
    SDL_Rect z = zone_fenetre(c.c, c.r, c.l, c.h);
    SCOPED_TRACE(std::to_string(c.r.x) + ", " + std::to_string(c.r.y) + " in " +
                 std::to_string(c.l) + " x " + std::to_string(c.h));
    EXPECT_EQ(z.x, c.z.x);
    EXPECT_EQ(z.y, c.z.y);
    EXPECT_EQ(z.w, c.z.w);
    EXPECT_EQ(z.h, c.z.h);
  }
}

} // namespace
