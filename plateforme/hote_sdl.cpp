// Host 1, volutra: the screen in an SDL2 window, scaled by a whole factor,
// and the window's mouse and keys turned into the driver's state and the key
// queue (by the rules of sdl_entree.h). Polls stay cheap while the program
// draws; an idle program sleeps.
#include <SDL.h>

#include <cstdio>  // fprintf
#include <cstdlib> // exit

#include "plateforme/hote.h"
#include "plateforme/sdl_entree.h"

// Times in milliseconds of SDL's clock.
const Uint64 POMPE_MS = 2;    // events are read at most this often
const Uint64 IMAGE_MS = 16;   // the screen is shown at most about 60 times a second
const Uint64 REPOS_MS = 50;   // polls with nothing new for this long: the program idles
const Uint32 SOMME_MS = 5;    // one wait of an idle program

// Everything the host holds; a window closed puts it all back.
struct etat_hote {
  SDL_Window* fenetre = nullptr;
  SDL_Renderer* rendu = nullptr;
  SDL_Texture* image = nullptr;  // 640 x 480 copy of the screen in colours
  int a_montrer = 0;             // something new to show since the last present
  unsigned long dessins = 0;     // ecran_dessins at the last poll
  int px = 0, py = 0, pvisible = 0; // the pointer as last shown
  entree_sdl entree;             // buttons held, text to drop, the last press
  Uint64 t_montre = 0, t_pompe = 0; // the last present, the last reading of events
  Uint64 t_nouveau = 0;          // the last drawing or input: the program was busy
  Uint64 t_lu = 0;               // the clock at its last reading
  unsigned pas_heure = 1;        // polls from one reading of the clock to the next
  unsigned sans_heure = 0;       // polls since that reading
};
static etat_hote sdl;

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
  return cadrage_de(r.w, r.h).k;
}

// The screen in the window as it is now. The window is not high-DPI: its
// points, which mouse events give, are the renderer's pixels.
static cadrage cadrage_fenetre() {
  int l = ECRAN_L, h = ECRAN_H;
  if (SDL_GetRendererOutputSize(sdl.rendu, &l, &h) != 0)
    SDL_GetWindowSize(sdl.fenetre, &l, &h);
  return cadrage_de(l, h);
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
  // Below 640 x 480 the screen would not fit whole.
  SDL_SetWindowMinimumSize(sdl.fenetre, ECRAN_L, ECRAN_H);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  sdl.rendu = SDL_CreateRenderer(sdl.fenetre, -1, 0);
  if (sdl.rendu == nullptr)
    sdl_fatal("cannot draw in the window");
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

SDL_Window* hote_sdl_fenetre() { return sdl.fenetre; }

void hote_ferme() {
  if (sdl.fenetre == nullptr)
    return;
  SDL_DestroyTexture(sdl.image);
  SDL_DestroyRenderer(sdl.rendu);
  SDL_DestroyWindow(sdl.fenetre);
  sdl = etat_hote();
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

// Palette indices become colours only here.
static void copie_ecran(Uint32* pixels, int par_ligne) {
  Uint32 couleurs[16];
  for (int i = 0; i < 16; i++) {
    unsigned char rgb[3];
    couleur_rvb(i, rgb);
    couleurs[i] = 0xFF000000u | static_cast<Uint32>(rgb[0]) << 16 |
                  static_cast<Uint32>(rgb[1]) << 8 | rgb[2];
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
  // The screen at a whole factor, centred in a black border.
  cadrage c = cadrage_fenetre();
  SDL_Rect cible = {c.x, c.y, ECRAN_L * c.k, ECRAN_H * c.k};
  SDL_SetRenderDrawColor(sdl.rendu, 0, 0, 0, 255);
  SDL_RenderClear(sdl.rendu);
  SDL_RenderCopy(sdl.rendu, sdl.image, nullptr, &cible);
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

// One event; the rules are in sdl_entree.cpp.
static int traite(const SDL_Event& e) {
  int t = entree_traite(sdl.entree, e, cadrage_fenetre());
  if (t == FIN)
    hote_fin(nullptr, 0);  // closing the window ends the program at once
  if (e.type == SDL_WINDOWEVENT)
    sdl.a_montrer = 1;  // exposed, resized, restored: show again
  return t;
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
  if (t - sdl.t_pompe >= POMPE_MS && entree_libre(sdl.entree)) {
    sdl.t_pompe = t;
    if (pompe())
      sdl.t_nouveau = t;
  }
  if (t - sdl.t_montre >= IMAGE_MS && (sdl.a_montrer || pointeur_change()))
    montre();
  if (t - sdl.t_nouveau >= REPOS_MS && entree_libre(sdl.entree))
    repose();
}
