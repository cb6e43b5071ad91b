// The SDL host's input rules and frame: SDL keys and text into code page 850
// codes and scan codes, mouse events into the driver's state, and the scale
// of the screen in a window, whole or filling it. No window is needed here.
#include "hotes/sdl/entree.h"

#include <cstring> // strlen
#include <numeric> // gcd

#include "hotes/commun.h"
#include "plateforme/hote.h"
#include "plateforme/touches.h"

// ---------------------------------------------------------------------------
// Keys and text
// ---------------------------------------------------------------------------

// Keys that arrive as TOUCHE_ETENDUE then their BIOS scan code.
static const struct {
  SDL_Keycode touche;
  unsigned char scan;
} etendues[] = {
    {SDLK_UP, SCAN_HAUT},          {SDLK_DOWN, SCAN_BAS},        {SDLK_LEFT, SCAN_GAUCHE},
    {SDLK_RIGHT, SCAN_DROITE},     {SDLK_PAGEUP, SCAN_PAGE_HAUT}, {SDLK_PAGEDOWN, SCAN_PAGE_BAS},
    {SDLK_HOME, SCAN_ORIGINE},     {SDLK_END, SCAN_FIN},         {SDLK_INSERT, SCAN_INSER},
    {SDLK_DELETE, SCAN_SUPPR},     {SDLK_F1, SCAN_F1},           {SDLK_F2, SCAN_F2},
    {SDLK_F3, SCAN_F3},            {SDLK_F4, SCAN_F4},           {SDLK_F5, SCAN_F5},
    {SDLK_F6, SCAN_F6},            {SDLK_F7, SCAN_F7},           {SDLK_F8, SCAN_F8},
    {SDLK_F9, SCAN_F9},            {SDLK_F10, SCAN_F10},         {SDLK_F11, SCAN_F11},
    {SDLK_F12, SCAN_F12},
};

// The keypad's keys as the same keys when Num Lock is off.
static const struct {
  SDL_Keycode pave, touche;
} pave[] = {
    {SDLK_KP_8, SDLK_UP},    {SDLK_KP_2, SDLK_DOWN},    {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT}, {SDLK_KP_9, SDLK_PAGEUP},  {SDLK_KP_3, SDLK_PAGEDOWN},
    {SDLK_KP_7, SDLK_HOME},  {SDLK_KP_1, SDLK_END},     {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE},
};

// The one code of a control key or of Ctrl+letter, or -1.
static int code_simple(SDL_Keycode k, Uint16 mod) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return TOUCHE_ENTREE;
    case SDLK_BACKSPACE: return TOUCHE_RETOUR;
    case SDLK_ESCAPE: return TOUCHE_ECHAP;
    case SDLK_TAB: return TOUCHE_TAB;
    default: break;
  }
  if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && k >= SDLK_a && k <= SDLK_z)
    return static_cast<int>(k - SDLK_a) + 1;
  return -1;
}

static void etendue(touche_sdl& r, unsigned char scan) {
  r.codes[0] = TOUCHE_ETENDUE;
  r.codes[1] = scan;
  r.n = 2;
}

touche_sdl touche_codes(SDL_Keycode k, Uint16 mod) {
  touche_sdl r = {{0, 0}, 0, 0};
  if (!(mod & KMOD_NUM))
    for (const auto& p : pave)
      if (p.pave == k)
        k = p.touche;
  int c = code_simple(k, mod);
  if ((mod & KMOD_ALT) && !(mod & KMOD_MODE) && k == SDLK_x) {
    etendue(r, SCAN_ALT_X);
  } else if (c >= 0) {
    r.codes[0] = static_cast<unsigned char>(c);
    r.n = 1;
  } else {
    for (const auto& t : etendues)
      if (t.touche == k)
        etendue(r, t.scan);
  }
  // With Ctrl or the left Alt held a key is a command, not a character.
  r.saute_texte = r.n > 0 || (mod & (KMOD_CTRL | KMOD_LALT));
  return r;
}

int texte_cp850(const char* t, unsigned char* sortie, int place) {
  size_t n = std::strlen(t);
  int m = 0;
  for (size_t i = 0; i < n && m < place;) {
    unsigned long u = 0;
    i += static_cast<size_t>(utf8_lit(t + i, n - i, &u));
    const int c = octet_tape(u);
    if (c >= 0)
      sortie[m++] = static_cast<unsigned char>(c);
  }
  return m;
}

// ---------------------------------------------------------------------------
// The screen in the window
// ---------------------------------------------------------------------------

cadrage cadrage_de(int l, int h) {
  int k = l / ECRAN_L < h / ECRAN_H ? l / ECRAN_L : h / ECRAN_H;
  if (k < 1)
    k = 1;
  return {k, (l - ECRAN_L * k) / 2, (h - ECRAN_H * k) / 2};
}

cadrage cadrage_rempli(int l, int h) {
  if (l < ECRAN_L || h < ECRAN_H)
    return cadrage_de(l, h);
  // The smaller of l / ECRAN_L and h / ECRAN_H, compared without rounding.
  int k = h, d = ECRAN_H;
  if (static_cast<long long>(l) * ECRAN_H < static_cast<long long>(h) * ECRAN_L)
    k = l, d = ECRAN_L;
  const int g = std::gcd(k, d);
  cadrage c = {k / g, 0, 0, d / g};
  c.x = static_cast<int>((l - cadrage_debut(c, ECRAN_L)) / 2);
  c.y = static_cast<int>((h - cadrage_debut(c, ECRAN_H)) / 2);
  return c;
}

long long cadrage_debut(const cadrage& c, int x) {
  const long long a = static_cast<long long>(x) * c.k;
  return a >= 0 ? (a + c.d - 1) / c.d : -(-a / c.d);
}

// a / k rounded down, so that the border left of or above the screen is off it.
static int divise(long long a, long long k) {
  return static_cast<int>(a >= 0 ? a / k : -((k - 1 - a) / k));
}

void cadrage_point(const cadrage& c, int px, int py, int* x, int* y) {
  *x = divise((static_cast<long long>(px) - c.x) * c.d, c.k);
  *y = divise((static_cast<long long>(py) - c.y) * c.d, c.k);
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

int touche_hote(SDL_Keycode k, Uint16 mod) {
  if (k == SDLK_F12)
    return HOTE_INSTANTANE;
  if (k == SDLK_F9)
    return HOTE_REMPLIR;
  if (k == SDLK_F11 || ((mod & KMOD_ALT) && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
    return HOTE_PLEIN_ECRAN;
  return HOTE_AUCUNE;
}

static void touche(entree_sdl& s, const SDL_KeyboardEvent& e) {
  const int hote = touche_hote(e.keysym.sym, e.keysym.mod);
  if (hote != HOTE_AUCUNE) {
    s.saute_texte = 1;
    if (e.repeat != 0)
      return;
    switch (hote) {
      case HOTE_INSTANTANE:
        s.instantanes++;
        s.dessins += (e.keysym.mod & KMOD_SHIFT) != 0;
        break;
      case HOTE_REMPLIR: s.remplissages++; break;
      default: s.bascules++; break;
    }
    return;
  }
  touche_sdl t = touche_codes(e.keysym.sym, e.keysym.mod);
  clavier_pousse_touche(t.codes, t.n);
  s.saute_texte = t.saute_texte;
}

static void texte(const entree_sdl& s, const char* t) {
  if (s.saute_texte)
    return;
  unsigned char octets[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  int n = texte_cp850(t, octets, static_cast<int>(sizeof octets));
  for (int i = 0; i < n; i++)
    clavier_pousse(octets[i]);
}

static void pose(const cadrage& c, int px, int py) {
  int x = 0, y = 0;
  cadrage_point(c, px, py, &x, &y);
  souris_pose(x, y);
}

static unsigned char bit_bouton(Uint8 b) {
  return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 4 : 0;
}

static void bouton(entree_sdl& s, const SDL_MouseButtonEvent& e, const cadrage& c) {
  unsigned char b = bit_bouton(e.button);
  s.boutons = static_cast<unsigned char>(e.state == SDL_PRESSED ? s.boutons | b : s.boutons & ~b);
  pose(c, e.x, e.y);
  souris_presse(s.boutons);
  s.sonde_bouton = sondes;
}

// One zoom key per notch, as many as the queue takes (it holds 256 keys).
static void molette(const SDL_MouseWheelEvent& e) {
  int crans = e.y < -256 ? -256 : e.y > 256 ? 256 : e.y;
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED)
    crans = -crans;
  const unsigned char codes[2] = {TOUCHE_ETENDUE, crans > 0 ? SCAN_PAGE_HAUT : SCAN_PAGE_BAS};
  for (int n = crans > 0 ? crans : -crans; n > 0; n--)
    clavier_pousse_touche(codes, 2);
}

static int fenetre(entree_sdl& s, const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_CLOSE)
    return FIN;
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    s.boutons = 0;  // a release outside the window is never seen
    souris_presse(0);
  }
  return NOUVEAU;
}

int entree_traite(entree_sdl& s, const SDL_Event& e, const cadrage& c) {
  switch (e.type) {
    case SDL_QUIT: return FIN;
    case SDL_WINDOWEVENT: return fenetre(s, e.window);
    case SDL_KEYDOWN: touche(s, e.key); return NOUVEAU;
    case SDL_KEYUP: s.saute_texte = 0; return RIEN;  // a key's text comes before its release
    case SDL_TEXTINPUT: texte(s, e.text.text); return NOUVEAU;
    case SDL_MOUSEMOTION: pose(c, e.motion.x, e.motion.y); return NOUVEAU;
    case SDL_MOUSEWHEEL: molette(e.wheel); return NOUVEAU;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: bouton(s, e.button, c); return A_LIRE;
    default: return RIEN;
  }
}

int entree_libre(const entree_sdl& s) { return bouton_libre(s.sonde_bouton); }
