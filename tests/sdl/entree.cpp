// The SDL host's rules without a window: keys and typed text into codes, the
// events on the key queue and the mouse driver, the hold of a short click and
// the frame of the screen in a window.
#include <climits>
#include <string>

#include "hotes/sdl/entree.h"
#include "tests/sdl/evenements.h"
#include "plateforme/touches.h"
#include "tests/couche.h"

namespace {

using ToucheSdl = Couche;

// Every key the host maps; the rest, n = 0, comes as text or not at all.
TEST_F(ToucheSdl, ChaqueToucheDonneSesCodes) {
  const Uint16 AUCUN = KMOD_NONE, NUM = KMOD_NUM;
  const struct {
    SDL_Keycode k;
    Uint16 mod;
    int n;
    unsigned char c0, c1;
    int saute;
  } cas[] = {
      {SDLK_RETURN, AUCUN, 1, TOUCHE_ENTREE, 0, 1},
      {SDLK_KP_ENTER, NUM, 1, TOUCHE_ENTREE, 0, 1},
      {SDLK_KP_ENTER, AUCUN, 1, TOUCHE_ENTREE, 0, 1},
      {SDLK_BACKSPACE, AUCUN, 1, TOUCHE_RETOUR, 0, 1},
      {SDLK_ESCAPE, AUCUN, 1, TOUCHE_ECHAP, 0, 1},
      {SDLK_TAB, KMOD_LSHIFT, 1, TOUCHE_TAB, 0, 1},
      {SDLK_UP, AUCUN, 2, TOUCHE_ETENDUE, SCAN_HAUT, 1},
      {SDLK_DOWN, AUCUN, 2, TOUCHE_ETENDUE, SCAN_BAS, 1},
      {SDLK_LEFT, AUCUN, 2, TOUCHE_ETENDUE, SCAN_GAUCHE, 1},
      {SDLK_RIGHT, NUM, 2, TOUCHE_ETENDUE, SCAN_DROITE, 1},
      {SDLK_PAGEUP, AUCUN, 2, TOUCHE_ETENDUE, SCAN_PAGE_HAUT, 1},
      {SDLK_PAGEDOWN, AUCUN, 2, TOUCHE_ETENDUE, SCAN_PAGE_BAS, 1},
      {SDLK_HOME, AUCUN, 2, TOUCHE_ETENDUE, SCAN_ORIGINE, 1},
      {SDLK_END, AUCUN, 2, TOUCHE_ETENDUE, SCAN_FIN, 1},
      {SDLK_INSERT, AUCUN, 2, TOUCHE_ETENDUE, SCAN_INSER, 1},
      {SDLK_DELETE, AUCUN, 2, TOUCHE_ETENDUE, SCAN_SUPPR, 1},
      {SDLK_F1, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F1, 1},
      {SDLK_F2, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F2, 1},
      {SDLK_F3, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F3, 1},
      {SDLK_F4, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F4, 1},
      {SDLK_F5, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F5, 1},
      {SDLK_F6, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F6, 1},
      {SDLK_F7, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F7, 1},
      {SDLK_F8, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F8, 1},
      {SDLK_F9, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F9, 1},
      {SDLK_F10, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F10, 1},
      {SDLK_F11, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F11, 1},
      {SDLK_F12, AUCUN, 2, TOUCHE_ETENDUE, SCAN_F12, 1},
      // Alt+X is the exit key, from either Alt, with Shift too; AltGr+X a character.
      {SDLK_x, KMOD_LALT, 2, TOUCHE_ETENDUE, SCAN_ALT_X, 1},
      {SDLK_x, KMOD_RALT, 2, TOUCHE_ETENDUE, SCAN_ALT_X, 1},
      {SDLK_x, KMOD_LALT | KMOD_LSHIFT, 2, TOUCHE_ETENDUE, SCAN_ALT_X, 1},
      {SDLK_x, KMOD_RALT | KMOD_MODE, 0, 0, 0, 0},
      {SDLK_x, KMOD_MODE, 0, 0, 0, 0},
      {SDLK_x, AUCUN, 0, 0, 0, 0},
      // The keypad, Num Lock off: the keys printed under the digits.
      {SDLK_KP_8, AUCUN, 2, TOUCHE_ETENDUE, SCAN_HAUT, 1},
      {SDLK_KP_2, AUCUN, 2, TOUCHE_ETENDUE, SCAN_BAS, 1},
      {SDLK_KP_4, AUCUN, 2, TOUCHE_ETENDUE, SCAN_GAUCHE, 1},
      {SDLK_KP_6, AUCUN, 2, TOUCHE_ETENDUE, SCAN_DROITE, 1},
      {SDLK_KP_9, AUCUN, 2, TOUCHE_ETENDUE, SCAN_PAGE_HAUT, 1},
      {SDLK_KP_3, AUCUN, 2, TOUCHE_ETENDUE, SCAN_PAGE_BAS, 1},
      {SDLK_KP_7, AUCUN, 2, TOUCHE_ETENDUE, SCAN_ORIGINE, 1},
      {SDLK_KP_1, AUCUN, 2, TOUCHE_ETENDUE, SCAN_FIN, 1},
      {SDLK_KP_0, AUCUN, 2, TOUCHE_ETENDUE, SCAN_INSER, 1},
      {SDLK_KP_PERIOD, AUCUN, 2, TOUCHE_ETENDUE, SCAN_SUPPR, 1},
      {SDLK_KP_5, AUCUN, 0, 0, 0, 0},
      // Num Lock on: digits, which come as text.
      {SDLK_KP_8, NUM, 0, 0, 0, 0},
      {SDLK_KP_PERIOD, NUM, 0, 0, 0, 0},
      // Ctrl+letter is 1..26 and drops its text; not with Alt.
      {SDLK_a, KMOD_LCTRL, 1, 1, 0, 1},
      {SDLK_m, KMOD_RCTRL, 1, 13, 0, 1},
      {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, 1, 26, 0, 1},
      {SDLK_a, KMOD_LCTRL | KMOD_LALT, 0, 0, 0, 1},
      {SDLK_1, KMOD_LCTRL, 0, 0, 0, 1},
      {SDLK_UP, KMOD_LCTRL, 2, TOUCHE_ETENDUE, SCAN_HAUT, 1},
      // A left Alt makes a command of a letter; a right Alt may be AltGr.
      {SDLK_e, KMOD_LALT, 0, 0, 0, 1},
      {SDLK_e, KMOD_RALT, 0, 0, 0, 0},
      {SDLK_a, KMOD_LSHIFT | KMOD_CAPS, 0, 0, 0, 0},
      {SDLK_SPACE, AUCUN, 0, 0, 0, 0},
      {SDLK_LSHIFT, KMOD_LSHIFT, 0, 0, 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.k)) + " mod " + std::to_string(c.mod));
    touche_sdl t = touche_codes(c.k, c.mod);
    const unsigned char attendus[2] = {c.c0, c.c1};
    ASSERT_EQ(t.n, c.n);
    for (int i = 0; i < c.n; i++)
      EXPECT_EQ(t.codes[i], attendus[i]) << i;
    EXPECT_EQ(t.saute_texte != 0, c.saute != 0);
  }
}

using TexteSdl = Couche;

TEST_F(TexteSdl, LeTexteDevientDuCp850) {
  const struct {
    const char* utf8;
    std::string cp850;
  } cas[] = {
      {"abc", "abc"},
      {"\xC3\xA9", "\x82"},                 // é
      {"\xC3\x87\xC3\x9F", "\x80\xE1"},     // Ç ß
      {"\xC2\xBD\xC2\xBB", "\xAB\xAF"},     // ½ »
      {"a\xE2\x82\xAC" "b", "ab"},          // € is not in cp850
      {"a\tb\r\n", "ab"},                   // control characters
      {"\x7F", ""},                         // Delete
      {"\xC2\x85", ""},                     // a C1 control
      {"\xE2\x98\xBA\xE2\x8C\x82", ""},     // ☺ ⌂: cp850 has them only as 0x01, 0x7F
      {"\xC3(", "("},                       // a bad sequence, then what follows
      {"\xFF\xFE", ""},
      {"", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.utf8);
    unsigned char octets[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    int n = texte_cp850(c.utf8, octets, static_cast<int>(sizeof octets));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(octets), n), c.cp850);
  }
  // No more than the room given.
  unsigned char trois[4] = {0, 0, 0, 0xEE};
  EXPECT_EQ(texte_cp850("ab\xC3\xA9" "cd", trois, 3), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(trois), 4), "ab\x82\xEE");
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

// Every code waiting; the queue is read without a poll.
std::string file() {
  std::string s;
  while (!clavier_vide())
    s += static_cast<char>(getch());
  return s;
}

const cadrage UN = {1, 0, 0};  // the window just the size of the screen

using EvenementSdl = Couche;

// A key down, its text, its release, then a text of its own (from an input
// method): the key's text is dropped only while the key taken whole is held.
TEST_F(EvenementSdl, UneTouchePriseLaisseTomberSonTexte) {
  const struct {
    SDL_Keycode k;
    Uint16 mod;
    const char* son_texte;
    std::string codes;
  } cas[] = {
      {SDLK_a, KMOD_NONE, "a", "a"},
      {SDLK_a, KMOD_LCTRL, "a", "\x01"},
      {SDLK_x, KMOD_LALT, "x", std::string("\0\x2D", 2)},
      {SDLK_x, KMOD_RALT | KMOD_MODE, "\xC2\xBB", "\xAF"},  // AltGr+X: »
      {SDLK_KP_8, KMOD_NUM, "8", "8"},
      {SDLK_KP_8, KMOD_NONE, "8", std::string("\0\x48", 2)},
      {SDLK_e, KMOD_LALT, "e", ""},
      {SDLK_RETURN, KMOD_NONE, "\r", "\r"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.codes);
    entree_sdl s;
    EXPECT_EQ(entree_traite(s, clavier(SDL_KEYDOWN, c.k, c.mod), UN), NOUVEAU);
    EXPECT_EQ(entree_traite(s, texte(c.son_texte), UN), NOUVEAU);
    EXPECT_EQ(entree_traite(s, clavier(SDL_KEYUP, c.k, c.mod), UN), RIEN);
    entree_traite(s, texte("z"), UN);
    EXPECT_EQ(file(), c.codes + "z");
  }
}

// F12, F11 and Alt+Enter stay with the host, with whatever text they bring;
// a key held down and repeating asks once.
TEST_F(EvenementSdl, LesTouchesDeLHoteNArriventPasAuProgramme) {
  const struct {
    SDL_Keycode k;
    Uint16 mod;
    int instantanes, bascules;
  } cas[] = {
      {SDLK_F12, KMOD_NONE, 1, 0},      {SDLK_F12, KMOD_LSHIFT, 1, 0},
      {SDLK_F11, KMOD_NONE, 0, 1},      {SDLK_RETURN, KMOD_LALT, 0, 1},
      {SDLK_KP_ENTER, KMOD_RALT, 0, 1}, {SDLK_RETURN, KMOD_NONE, 0, 0},
      {SDLK_F10, KMOD_NONE, 0, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(SDL_GetKeyName(c.k));
    file();  // the queue empty
    entree_sdl s;
    SDL_Event e = clavier(SDL_KEYDOWN, c.k, c.mod);
    EXPECT_EQ(entree_traite(s, e, UN), NOUVEAU);
    e.key.repeat = 1;
    entree_traite(s, e, UN);
    entree_traite(s, texte("\r"), UN);
    EXPECT_EQ(s.instantanes, c.instantanes);
    EXPECT_EQ(s.bascules, c.bascules);
    const bool hote = c.instantanes + c.bascules > 0;
    EXPECT_EQ(clavier_vide(), hote) << "a host key reaches no queue";
  }
}

// Shift+F12 is a snapshot with the plot's drawing beside it; F12 alone is not.
TEST_F(EvenementSdl, MajF12DemandeLeDessin) {
  const struct {
    Uint16 mod;
    int dessins;
  } cas[] = {{KMOD_NONE, 0}, {KMOD_LSHIFT, 1}, {KMOD_RSHIFT, 1}, {KMOD_LCTRL, 0}};
  for (const auto& c : cas) {
    entree_sdl s;
    entree_traite(s, clavier(SDL_KEYDOWN, SDLK_F12, c.mod), UN);
    EXPECT_EQ(s.instantanes, 1) << c.mod;
    EXPECT_EQ(s.dessins, c.dessins) << c.mod;
  }
}

// F9 switches the fill, with any modifier and whatever text it brings, once
// however long it is held; the keys beside it stay the program's.
TEST_F(EvenementSdl, F9ChoisitLeRemplissageSansAtteindreLeProgramme) {
  const struct {
    SDL_Keycode k;
    Uint16 mod;
    int remplissages;
  } cas[] = {
      {SDLK_F9, KMOD_NONE, 1},     {SDLK_F9, KMOD_LSHIFT, 1}, {SDLK_F9, KMOD_LCTRL, 1},
      {SDLK_F9, KMOD_RALT, 1},     {SDLK_F8, KMOD_NONE, 0},   {SDLK_F10, KMOD_NONE, 0},
      {SDLK_KP_9, KMOD_NONE, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(SDL_GetKeyName(c.k)) + " " + std::to_string(c.mod));
    file();  // the queue empty
    entree_sdl s;
    SDL_Event e = clavier(SDL_KEYDOWN, c.k, c.mod);
    EXPECT_EQ(entree_traite(s, e, UN), NOUVEAU);
    e.key.repeat = 1;
    entree_traite(s, e, UN);
    entree_traite(s, texte("9"), UN);
    EXPECT_EQ(s.remplissages, c.remplissages);
    EXPECT_EQ(s.instantanes + s.bascules, 0);
    EXPECT_EQ(clavier_vide(), c.remplissages > 0);
  }
}

// A notch away from the user is Page Up, towards the user Page Down; a
// flipped wheel (natural scrolling) says so and gives the same keys.
TEST_F(EvenementSdl, LaMoletteDonneLesTouchesDuZoom) {
  const std::string haut("\0\x49", 2), bas("\0\x51", 2);
  const struct {
    int y;
    Uint32 sens;
    std::string codes;
  } cas[] = {
      {1, SDL_MOUSEWHEEL_NORMAL, haut},
      {-1, SDL_MOUSEWHEEL_NORMAL, bas},
      {3, SDL_MOUSEWHEEL_NORMAL, haut + haut + haut},
      {-2, SDL_MOUSEWHEEL_FLIPPED, haut + haut},
      {0, SDL_MOUSEWHEEL_NORMAL, ""},
  };
  for (const auto& c : cas) {
    file();  // the queue empty
    entree_sdl s;
    EXPECT_EQ(entree_traite(s, molette(c.y, c.sens), UN), NOUVEAU);
    EXPECT_EQ(file(), c.codes) << c.y;
  }
  // A burst beyond the queue fills it and no more, whole keys only.
  for (int y : {INT_MIN, INT_MAX, 100000}) {
    file();  // the queue empty
    entree_sdl s;
    entree_traite(s, molette(y, SDL_MOUSEWHEEL_NORMAL), UN);
    EXPECT_EQ(file().size(), 512u) << y;
  }
}

TEST_F(EvenementSdl, LesBoutonsSAjoutentEtSeRelachent) {
  entree_sdl s;
  EXPECT_EQ(entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), UN), A_LIRE);
  EXPECT_EQ(souris_boutons(), 1);
  EXPECT_EQ(souris_x(), 10);
  EXPECT_EQ(souris_y(), 20);
  entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40), UN);
  EXPECT_EQ(souris_boutons(), 3);
  EXPECT_EQ(souris_x(), 30);
  entree_traite(s, bouton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), UN);
  EXPECT_EQ(souris_boutons(), 2);
  entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 30, 40), UN);
  EXPECT_EQ(souris_boutons(), 6);
  entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 30, 40), UN);
  EXPECT_EQ(souris_boutons(), 6);
  EXPECT_EQ(entree_traite(s, mouvement(50, 60), UN), NOUVEAU);
  EXPECT_EQ(souris_x(), 50);
  EXPECT_EQ(souris_y(), 60);
  EXPECT_EQ(souris_boutons(), 6);
}

// A release outside the window is never seen: the focus loss stands for it,
// in the driver and in the host's own count, so a later press is alone.
TEST_F(EvenementSdl, LaPerteDuFocusRelacheTout) {
  entree_sdl s;
  entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), UN);
  entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), UN);
  EXPECT_EQ(entree_traite(s, fenetre(SDL_WINDOWEVENT_FOCUS_LOST), UN), NOUVEAU);
  EXPECT_EQ(souris_boutons(), 0);
  entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20), UN);
  EXPECT_EQ(souris_boutons(), 4);
}

TEST_F(EvenementSdl, CeQueChaqueEvenementEstAuProgramme) {
  const struct {
    SDL_Event e;
    int effet;
  } cas[] = {
      {fenetre(SDL_WINDOWEVENT_CLOSE), FIN},
      {fenetre(SDL_WINDOWEVENT_EXPOSED), NOUVEAU},
      {fenetre(SDL_WINDOWEVENT_SIZE_CHANGED), NOUVEAU},
      {bouton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0), A_LIRE},
      {clavier(SDL_KEYUP, SDLK_a, KMOD_NONE), RIEN},
  };
  for (const auto& c : cas) {
    entree_sdl s;
    EXPECT_EQ(entree_traite(s, c.e, UN), c.effet) << c.e.type;
  }
  SDL_Event e;
  SDL_zero(e);
  for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_JOYAXISMOTION), Uint32(SDL_CONTROLLERBUTTONDOWN)}) {
    e.type = type;
    entree_sdl s;
    EXPECT_EQ(entree_traite(s, e, UN), type == SDL_QUIT ? FIN : RIEN) << type;
  }
  EXPECT_TRUE(clavier_vide());
}

// A press or a release holds the events back for SONDES_BOUTON polls from the
// poll that read it, however many polls came before.
TEST_F(EvenementSdl, UnClicTientSesSondes) {
  for (unsigned long debut : {0ul, 1000ul}) {
    entree_sdl s;
    sondes = debut;
    entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), UN);
    const struct {
      unsigned long apres;
      int libre;
    } cas[] = {{0, 0}, {1, 0}, {SONDES_BOUTON - 1, 0}, {SONDES_BOUTON, 1}, {SONDES_BOUTON + 40, 1}};
    for (const auto& c : cas) {
      sondes = debut + c.apres;
      EXPECT_EQ(entree_libre(s), c.libre) << debut << " + " << c.apres;
    }
    // A motion, a key or the focus does not start a hold.
    sondes = debut + SONDES_BOUTON;
    entree_traite(s, mouvement(5, 5), UN);
    entree_traite(s, clavier(SDL_KEYDOWN, SDLK_a, KMOD_NONE), UN);
    entree_traite(s, fenetre(SDL_WINDOWEVENT_FOCUS_LOST), UN);
    EXPECT_EQ(entree_libre(s), 1);
    entree_traite(s, bouton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0), UN);
    EXPECT_EQ(entree_libre(s), 0);
  }
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

using CadrageSdl = Couche;

TEST_F(CadrageSdl, LePlusGrandFacteurEntierCentre) {
  const struct {
    int l, h, k, x, y;
  } cas[] = {
      {640, 480, 1, 0, 0},     {641, 481, 1, 0, 0},      {1279, 959, 1, 319, 239},
      {1280, 960, 2, 0, 0},    {1920, 1080, 2, 320, 60}, {1300, 2000, 2, 10, 520},
      {3000, 1000, 2, 860, 20}, {2560, 1440, 3, 320, 0}, {1024, 768, 1, 192, 144},
      {320, 200, 1, -160, -140}, {0, 0, 1, -320, -240},
  };
  for (const auto& c : cas) {
    cadrage r = cadrage_de(c.l, c.h);
    EXPECT_EQ(r.k, c.k) << c.l << " x " << c.h;
    EXPECT_EQ(r.x, c.x) << c.l << " x " << c.h;
    EXPECT_EQ(r.y, c.y) << c.l << " x " << c.h;
  }
}

// Each screen pixel covers k x k window pixels; the border falls off the screen.
TEST_F(CadrageSdl, UnPixelDeLaFenetreDevientUnPixelDeLEcran) {
  const cadrage deux = {2, 320, 60};
  const struct {
    int px, py, x, y;
  } cas[] = {
      {320, 60, 0, 0},       {321, 61, 0, 0},         {322, 63, 1, 1},
      {1599, 1019, 639, 479}, {1600, 1020, 640, 480}, {319, 59, -1, -1},
      {318, 58, -1, -1},     {317, 57, -2, -2},       {0, 0, -160, -30},
  };
  for (const auto& c : cas) {
    int x = 0, y = 0;
    cadrage_point(deux, c.px, c.py, &x, &y);
    EXPECT_EQ(x, c.x) << c.px << ", " << c.py;
    EXPECT_EQ(y, c.y) << c.px << ", " << c.py;
  }
  // Through an event, into the driver, which confines the border to its range.
  entree_sdl s;
  entree_traite(s, mouvement(320 + 2 * 100 + 1, 60 + 2 * 50), deux);
  EXPECT_EQ(souris_x(), 100);
  EXPECT_EQ(souris_y(), 50);
  entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), deux);
  EXPECT_EQ(souris_x(), 0);
  EXPECT_EQ(souris_y(), 0);
  entree_traite(s, mouvement(1900, 1070), deux);
  EXPECT_EQ(souris_x(), ECRAN_L - 1);
  EXPECT_EQ(souris_y(), ECRAN_H - 1);
}

// The largest scale that fits, in lowest terms: the screen fills the height
// of a wide window, the width of a tall one, at a whole factor when that is
// the largest; never below 1, where it is the whole factor's frame.
TEST_F(CadrageSdl, LaPlusGrandeEchelleQuiTient) {
  const struct {
    int l, h, k, d, x, y;
  } cas[] = {
      {640, 480, 1, 1, 0, 0},          {1366, 768, 8, 5, 171, 0},
      {1024, 768, 8, 5, 0, 0},         {1920, 940, 47, 24, 333, 0},
      {1920, 1080, 9, 4, 240, 0},      {1280, 960, 2, 1, 0, 0},
      {1280, 1024, 2, 1, 0, 32},       {800, 1280, 5, 4, 0, 340},
      {3840, 2160, 9, 2, 480, 0},      {641, 481, 641, 640, 0, 0},
      {639, 1000, 1, 1, 0, 260},       {320, 200, 1, 1, -160, -140},
      {0, 0, 1, 1, -320, -240},        {INT_MAX, INT_MAX, INT_MAX, 640, 0, 268435455},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.l) + " x " + std::to_string(c.h));
    cadrage r = cadrage_rempli(c.l, c.h);
    EXPECT_EQ(r.k, c.k);
    EXPECT_EQ(r.d, c.d);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
  }
}

// At 8/5 (1366 x 768) screen pixels take two window pixels or one, 3 of 5
// of them two; a window pixel is the screen pixel it lies in, rounded down.
TEST_F(CadrageSdl, UnPixelDeLaFenetreALEchelleRemplie) {
  const cadrage c = cadrage_rempli(1366, 768);
  const struct {
    int px, py, x, y;
  } cas[] = {
      {171, 0, 0, 0},        {172, 1, 0, 0},        {173, 2, 1, 1},
      {174, 3, 1, 1},        {175, 4, 2, 2},        {176, 5, 3, 3},
      {1148, 17, 610, 10},   {1149, 18, 611, 11},   {1194, 767, 639, 479},
      {1195, 768, 640, 480}, {170, -1, -1, -1},     {169, -2, -2, -2},
      {0, 0, -107, 0},       {1365, 767, 746, 479},
  };
  for (const auto& p : cas) {
    int x = 0, y = 0;
    cadrage_point(c, p.px, p.py, &x, &y);
    EXPECT_EQ(x, p.x) << p.px << ", " << p.py;
    EXPECT_EQ(y, p.y) << p.px << ", " << p.py;
  }
  entree_sdl s;
  entree_traite(s, bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1149, 18), c);
  EXPECT_EQ(souris_x(), 611);
  EXPECT_EQ(souris_y(), 11);
  entree_traite(s, mouvement(5, 400), c);
  EXPECT_EQ(souris_x(), 0);
  EXPECT_EQ(souris_y(), 250);
}

// Each screen column and row begins where the mouse finds it and ends where
// the next begins, at every scale the fill gives and at whole factors.
TEST_F(CadrageSdl, LesDebutsEtLesPointsSAccordent) {
  const cadrage cadres[] = {
      cadrage_rempli(1366, 768), cadrage_rempli(1920, 940), cadrage_rempli(641, 481),
      cadrage_rempli(800, 1280), cadrage_de(1920, 1080),    {3, -7, 11},
  };
  for (const cadrage& c : cadres) {
    SCOPED_TRACE(std::to_string(c.k) + "/" + std::to_string(c.d));
    for (int i = 0; i <= ECRAN_L; i++) {
      const int px = static_cast<int>(c.x + cadrage_debut(c, i));
      const int py = static_cast<int>(c.y + cadrage_debut(c, i));
      int x = 0, y = 0;
      cadrage_point(c, px, py, &x, &y);
      ASSERT_EQ(x, i);
      ASSERT_EQ(y, i);
      cadrage_point(c, px - 1, py - 1, &x, &y);
      ASSERT_EQ(x, i - 1);
      ASSERT_EQ(y, i - 1);
    }
  }
}

} // namespace
