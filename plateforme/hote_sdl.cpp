// Host 1, volutra: the screen in an SDL2 window, scaled by a whole factor,
// and the window's mouse and keys turned into the driver's state and the key
// queue. Polls stay cheap while the program draws; an idle program sleeps.
#include <SDL.h>

#include <cstdio>  // fprintf
#include <cstdlib> // exit

#include "plateforme/hote.h"

// Times in milliseconds of SDL's clock.
const Uint64 POMPE_MS = 2;    // events are read at most this often
const Uint64 IMAGE_MS = 16;   // the screen is shown at most about 60 times a second
const Uint64 REPOS_MS = 50;   // polls with nothing new for this long: the program idles
const Uint32 SOMME_MS = 5;    // one wait of an idle program
// A press or a release stays for this many polls before the next event is
// read: two passes of the main loop, which reads the buttons twice a pass.
const unsigned long SONDES_BOUTON = 8;

static struct {
  SDL_Window* fenetre = nullptr;
  SDL_Renderer* rendu = nullptr;
  SDL_Texture* image = nullptr;  // 640 x 480 copy of the screen in colours
  int a_montrer = 0;             // something new to show since the last present
  unsigned long dessins = 0;     // ecran_dessins at the last poll
  int px = 0, py = 0, pvisible = 0; // the pointer as last shown
  unsigned char boutons = 0;     // mouse buttons held in the window
  int saute_texte = 0;           // the key held was taken whole: drop its text
  unsigned long sonde_bouton = 0; // the poll of the last press or release
  Uint64 t_montre = 0, t_pompe = 0; // the last present, the last reading of events
  Uint64 t_nouveau = 0;          // the last drawing or input: the program was busy
  Uint64 t_lu = 0;               // the clock at its last reading
  unsigned pas_heure = 1;        // polls from one reading of the clock to the next
  unsigned sans_heure = 0;       // polls since that reading
} sdl;

// ---------------------------------------------------------------------------
// Start and end
// ---------------------------------------------------------------------------

// Every end of the process comes here: the window is let go and SDL shut.
void hote_fin(const char* message, int statut) {
  if (message != nullptr)
    fprintf(stderr, "%s\n", message);
  hote_ferme();
  SDL_Quit();
  exit(statut);
}

// A failure of SDL the host cannot go on from.
[[noreturn]] static void sdl_fatal(const char* quoi) {
  char message[300];
  SDL_snprintf(message, sizeof message, "volutra: %s: %s", quoi, SDL_GetError());
  hote_fin(message, 1);
}

// A driver that can show a window here. Wayland is not tried without its
// socket: its library would print its own complaint on standard error.
static int pilote_possible(const char* nom) {
  const char* muets[] = {"offscreen", "dummy", "evdev"};  // they show nothing
  for (const char* m : muets)
    if (SDL_strcmp(nom, m) == 0)
      return 0;
  const char* prise = SDL_getenv("WAYLAND_DISPLAY");
  if (SDL_strcmp(nom, "wayland") == 0)
    return SDL_getenv("XDG_RUNTIME_DIR") != nullptr || (prise != nullptr && prise[0] == '/');
  return 1;
}

// The drivers that show nothing are never taken unless SDL_VIDEODRIVER names them.
static int ouvre_video() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr)
    return SDL_Init(SDL_INIT_VIDEO) == 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
    const char* nom = SDL_GetVideoDriver(i);
    if (nom == nullptr || !pilote_possible(nom))
      continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nom);
    if (SDL_Init(SDL_INIT_VIDEO) == 0)
      return 1;
  }
  return 0;
}

// The program takes no arguments; the host needs a display.
void hote_debut(int, char**) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C in the terminal stays a signal
  if (!ouvre_video())
    hote_fin("volutra: no display to open a window on; "
             "volutra-script runs the program without one", 1);
}

// The largest whole factor at which the screen fits the desktop, at least 1.
static int echelle() {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0)
    return 1;
  int k = r.w / ECRAN_L < r.h / ECRAN_H ? r.w / ECRAN_L : r.h / ECRAN_H;
  return k < 1 ? 1 : k;
}

static void montre();

// Called by initgraph; a second call keeps the window it has.
void hote_ouvre() {
  if (sdl.fenetre != nullptr)
    return;
  int k = echelle();
  sdl.fenetre = SDL_CreateWindow("VOLUTRA 1.4", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 ECRAN_L * k, ECRAN_H * k, SDL_WINDOW_RESIZABLE);
  if (sdl.fenetre == nullptr)
    sdl_fatal("cannot open the window");
  // Below 640 x 480 a whole scale would be 0 and the screen would vanish.
  SDL_SetWindowMinimumSize(sdl.fenetre, ECRAN_L, ECRAN_H);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  sdl.rendu = SDL_CreateRenderer(sdl.fenetre, -1, 0);
  if (sdl.rendu == nullptr)
    sdl_fatal("cannot draw in the window");
  // The renderer letterboxes and gives mouse positions in screen pixels.
  SDL_RenderSetLogicalSize(sdl.rendu, ECRAN_L, ECRAN_H);
  SDL_RenderSetIntegerScale(sdl.rendu, SDL_TRUE);
  sdl.image = SDL_CreateTexture(sdl.rendu, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                ECRAN_L, ECRAN_H);
  if (sdl.image == nullptr)
    sdl_fatal("cannot make the screen's image");
  SDL_ShowCursor(SDL_DISABLE);  // the driver's arrow stands in its place
  SDL_StartTextInput();
  sdl.dessins = ecran_dessins;
  sdl.t_nouveau = SDL_GetTicks64();
  montre();
}

void hote_ferme() {
  if (sdl.fenetre == nullptr)
    return;
  SDL_DestroyTexture(sdl.image);
  SDL_DestroyRenderer(sdl.rendu);
  SDL_DestroyWindow(sdl.fenetre);
  sdl.image = nullptr;
  sdl.rendu = nullptr;
  sdl.fenetre = nullptr;
}

// ---------------------------------------------------------------------------
// Presenting
// ---------------------------------------------------------------------------

// The classic arrow, its tip on the pointer's position: X black, o white.
static const char* const fleche[] = {
    "X",          "XX",         "XoX",        "XooX",       "XoooX",
    "XooooX",     "XoooooX",    "XooooooX",   "XoooooooX",  "XooooooooX",
    "XoooooXXXXX", "XooXooX",   "XoX XooX",   "XX  XooX",   "X    XooX",
    "     XooX",  "      XooX", "      XooX", "       XX",
};

// Drawn over the copy only, clipped to the screen.
static void pose_fleche(Uint32* pixels, int par_ligne) {
  int x0 = souris_x(), y0 = souris_y();
  for (int l = 0; l < static_cast<int>(sizeof fleche / sizeof fleche[0]); l++)
    for (int c = 0; fleche[l][c] != 0; c++) {
      int x = x0 + c, y = y0 + l;
      if (fleche[l][c] == ' ' || x < 0 || x >= ECRAN_L || y < 0 || y >= ECRAN_H)
        continue;
      pixels[y * par_ligne + x] = fleche[l][c] == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
    }
}

// Palette indices become colours only here, each 6-bit component made 8-bit.
static void copie_ecran(Uint32* pixels, int par_ligne) {
  Uint32 couleurs[16];
  for (int i = 0; i < 16; i++) {
    unsigned char rgb[3];
    couleur_index(i, rgb);
    Uint32 c = 0xFF000000u;
    for (int k = 0; k < 3; k++)
      c |= static_cast<Uint32>(((rgb[k] & 63) * 255 + 31) / 63) << (16 - 8 * k);
    couleurs[i] = c;
  }
  for (int y = 0; y < ECRAN_H; y++)
    for (int x = 0; x < ECRAN_L; x++)
      pixels[y * par_ligne + x] = couleurs[ecran[y][x] & 15];
}

static int pointeur_change() {
  return souris_visible() != sdl.pvisible ||
         (sdl.pvisible && (souris_x() != sdl.px || souris_y() != sdl.py));
}

static void montre() {
  void* pixels = nullptr;
  int octets = 0;
  if (SDL_LockTexture(sdl.image, nullptr, &pixels, &octets) == 0) {
    int par_ligne = octets / static_cast<int>(sizeof(Uint32));
    copie_ecran(static_cast<Uint32*>(pixels), par_ligne);
    if (souris_visible())
      pose_fleche(static_cast<Uint32*>(pixels), par_ligne);
    SDL_UnlockTexture(sdl.image);
  }
  SDL_SetRenderDrawColor(sdl.rendu, 0, 0, 0, 255);
  SDL_RenderClear(sdl.rendu);
  SDL_RenderCopy(sdl.rendu, sdl.image, nullptr, nullptr);
  SDL_RenderPresent(sdl.rendu);
  sdl.t_montre = SDL_GetTicks64();
  sdl.a_montrer = 0;
  sdl.pvisible = souris_visible();
  sdl.px = souris_x();
  sdl.py = souris_y();
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// Keys that arrive as 0 then their BIOS scan code.
static const struct {
  SDL_Keycode touche;
  unsigned char scan;
} etendues[] = {
    {SDLK_UP, 0x48},     {SDLK_DOWN, 0x50},     {SDLK_LEFT, 0x4B},   {SDLK_RIGHT, 0x4D},
    {SDLK_PAGEUP, 0x49}, {SDLK_PAGEDOWN, 0x51}, {SDLK_HOME, 0x47},   {SDLK_END, 0x4F},
    {SDLK_INSERT, 0x52}, {SDLK_DELETE, 0x53},   {SDLK_F1, 0x3B},     {SDLK_F2, 0x3C},
    {SDLK_F3, 0x3D},     {SDLK_F4, 0x3E},       {SDLK_F5, 0x3F},     {SDLK_F6, 0x40},
    {SDLK_F7, 0x41},     {SDLK_F8, 0x42},       {SDLK_F9, 0x43},     {SDLK_F10, 0x44},
    {SDLK_F11, 0x85},    {SDLK_F12, 0x86},
};

// The keypad's keys as the same keys when Num Lock is off.
static const struct {
  SDL_Keycode pave, touche;
} pave[] = {
    {SDLK_KP_8, SDLK_UP},   {SDLK_KP_2, SDLK_DOWN},     {SDLK_KP_4, SDLK_LEFT},
    {SDLK_KP_6, SDLK_RIGHT}, {SDLK_KP_9, SDLK_PAGEUP},  {SDLK_KP_3, SDLK_PAGEDOWN},
    {SDLK_KP_7, SDLK_HOME}, {SDLK_KP_1, SDLK_END},      {SDLK_KP_0, SDLK_INSERT},
    {SDLK_KP_PERIOD, SDLK_DELETE},
};

// The codes of one key pressed, or -1 when its character comes as text.
static int code_simple(SDL_Keycode k, Uint16 mod) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_ESCAPE: return 27;
    case SDLK_TAB: return 9;
    default: break;
  }
  if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && k >= SDLK_a && k <= SDLK_z)
    return static_cast<int>(k - SDLK_a) + 1;
  return -1;
}

static void touche(const SDL_KeyboardEvent& e) {
  SDL_Keycode k = e.keysym.sym;
  Uint16 mod = e.keysym.mod;
  if (!(mod & KMOD_NUM))
    for (const auto& p : pave)
      if (p.pave == k)
        k = p.touche;
  int pris = 1;
  int c = code_simple(k, mod);
  // AltGr (Mode) makes characters, not the exit key.
  if ((mod & KMOD_ALT) && !(mod & KMOD_MODE) && k == SDLK_x) {
    clavier_pousse(0);
    clavier_pousse(0x2D);
  } else if (c >= 0) {
    clavier_pousse(static_cast<unsigned char>(c));
  } else {
    pris = 0;
    for (const auto& t : etendues)
      if (t.touche == k) {
        clavier_pousse(0);
        clavier_pousse(t.scan);
        pris = 1;
      }
  }
  // With Ctrl or the left Alt held a key is a command, not a character.
  sdl.saute_texte = pris || (mod & (KMOD_CTRL | KMOD_LALT));
}

// Typed text, UTF-8, one plain key per character; what code page 850 lacks is dropped.
static void texte(const char* t) {
  if (sdl.saute_texte)
    return;
  size_t n = SDL_strlen(t);
  for (size_t i = 0; i < n;) {
    unsigned long u = 0;
    i += static_cast<size_t>(utf8_lit(t + i, n - i, &u));
    int c = u >= 0x20 && u != 0x7F ? unicode_cp850(u) : -1;
    if (c >= 0x20 && c != 0x7F)
      clavier_pousse(static_cast<unsigned char>(c));
  }
}

static unsigned char bit_bouton(Uint8 b) {
  return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 4 : 0;
}

static void bouton(const SDL_MouseButtonEvent& e) {
  unsigned char b = bit_bouton(e.button);
  sdl.boutons = static_cast<unsigned char>(e.state == SDL_PRESSED ? sdl.boutons | b : sdl.boutons & ~b);
  souris_pose(e.x, e.y);
  souris_presse(sdl.boutons);
  sdl.sonde_bouton = sondes;
}

// Closing the window ends the program at once, with status 0.
static void fenetre_evenement(const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_CLOSE)
    hote_fin(nullptr, 0);
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    sdl.boutons = 0;  // a release outside the window is never seen
    souris_presse(0);
  }
  sdl.a_montrer = 1;  // exposed, resized, restored: show again
}

// What an event is to the program: nothing, something new, or a press or a
// release that it must read before the next event is taken.
enum { RIEN, NOUVEAU, A_LIRE };

static int traite(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: hote_fin(nullptr, 0);
    case SDL_WINDOWEVENT: fenetre_evenement(e.window); return NOUVEAU;
    case SDL_KEYDOWN: touche(e.key); return NOUVEAU;
    case SDL_KEYUP: sdl.saute_texte = 0; return RIEN;  // a key's text comes before its release
    case SDL_TEXTINPUT: texte(e.text.text); return NOUVEAU;
    case SDL_MOUSEMOTION: souris_pose(e.motion.x, e.motion.y); return NOUVEAU;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: bouton(e.button); return A_LIRE;
    default: return RIEN;
  }
}

// The events waiting, up to the first press or release: a click quicker than
// the polls still shows as held for SONDES_BOUTON polls.
static int pompe() {
  int nouveau = RIEN;
  SDL_Event e;
  while (nouveau != A_LIRE && SDL_PollEvent(&e)) {
    int t = traite(e);
    nouveau = t > nouveau ? t : nouveau;
  }
  return nouveau;
}

// ---------------------------------------------------------------------------
// Polls
// ---------------------------------------------------------------------------

// An idle program: show what is pending, then sleep until an event or a few ms.
static void repose() {
  if (sdl.a_montrer || pointeur_change())
    montre();
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, SOMME_MS)) {
    int t = traite(e);
    if (t != A_LIRE && pompe() != RIEN)
      t = NOUVEAU;
    if (t != RIEN)
      sdl.t_nouveau = SDL_GetTicks64();
  }
  sdl.t_pompe = SDL_GetTicks64();
}

// Reading the clock costs more than a poll itself: while polls come faster
// than its millisecond, it is read on every 2nd, 4th, ... up to 64th poll.
static int heure(Uint64* t) {
  if (++sdl.sans_heure < sdl.pas_heure)
    return 0;
  sdl.sans_heure = 0;
  *t = SDL_GetTicks64();
  sdl.pas_heure = *t != sdl.t_lu ? 1 : sdl.pas_heure < 64 ? 2 * sdl.pas_heure : 64;
  sdl.t_lu = *t;
  return 1;
}

// Events are read at most every POMPE_MS, and neither read nor awaited while
// a press or a release is fresh; the screen is shown at most every IMAGE_MS;
// a wait comes only after REPOS_MS with nothing new.
void hote_sonde() {
  Uint64 t = 0;
  if (sdl.fenetre == nullptr || !heure(&t))
    return;
  if (ecran_dessins != sdl.dessins) {
    sdl.dessins = ecran_dessins;
    sdl.a_montrer = 1;
    sdl.t_nouveau = t;
  }
  if (t - sdl.t_pompe >= POMPE_MS && sondes - sdl.sonde_bouton >= SONDES_BOUTON) {
    sdl.t_pompe = t;
    if (pompe())
      sdl.t_nouveau = t;
  }
  if (t - sdl.t_montre >= IMAGE_MS && (sdl.a_montrer || pointeur_change()))
    montre();
  if (t - sdl.t_nouveau >= REPOS_MS && sondes - sdl.sonde_bouton >= SONDES_BOUTON)
    repose();
}
