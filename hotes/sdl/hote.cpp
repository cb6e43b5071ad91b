// Host 1, volutra: the screen in an SDL2 window, scaled by a whole factor or
// filling it, and the window's mouse and keys turned into the driver's state
// and the key queue (by the rules of entree.h). A working program's polls
// stay cheap and never sleep; a waiting one sleeps until an event (image.h).
#include <SDL.h>

#include <unistd.h> // chdir

#include <cerrno>
#include <cstdio>  // fprintf
#include <cstdlib> // exit
#include <cstring> // memcmp, memcpy, strerror
#include <ctime>   // localtime_r

#include "hotes/commun.h"
#include "hotes/sdl/bureau.h"
#include "hotes/sdl/entree.h"
#include "hotes/sdl/image.h"
#include "lbfonct/lbfonct.h" // zone_cadre: the plot area of Shift+F12's drawing
#include "plateforme/hote.h"
#include "plateforme/icone.h"

// Events are read at most this often (ms) while the program works.
const Uint64 POMPE_MS = 2;

// Colour indices of the arrow beyond the palette's 16.
const unsigned char NOIR = 16, BLANC = 17;

// How long a snapshot's name stays in the window's title (ms).
const Uint64 ANNONCE_MS = 4000;

// Everything the host holds; a window closed puts it all back.
struct etat_hote {
  SDL_Window* fenetre = nullptr;
  SDL_Surface* surface = nullptr; // the window's pixels as last drawn into
  int tout = 1;                   // the whole window to draw (new, exposed, resized)
  int remplit = 0;                // the screen fills the window (F9), else a whole factor
  int ecran_neuf = 0;             // ecran_dessins moved since the last present
  unsigned long dessins = 0;      // ecran_dessins at the last poll
  int travail = 0;                // au_travail at the last poll
  unsigned long calmes = 0;       // waiting polls since the last event read or drawing
  unsigned long lus = 0;          // clavier_lus at the last poll
  Uint32 periode = 17;            // ms between presents at the display's rate
  unsigned char rvb[16][3];       // the palette as last drawn
  Uint32 couleurs[18];            // the palette, NOIR and BLANC as the surface's pixels
  int px = 0, py = 0, pvisible = 0; // the pointer as last shown
  entree_sdl entree;              // buttons held, text to drop, the last press
  Uint64 t_montre = 0;            // the last present
  Uint64 t_pompe = 0;             // the last reading of events at work
  pas_horloge horloge;            // when the clock is read at work
  int annonce = 0;                // the title names a snapshot ...
  Uint64 t_annonce = 0;           // ... since then
};
static etat_hote sdl;
static int vers_images = 0;       // --user-data: the snapshots go to the pictures folder
static unsigned char vu[ECRAN_H][ECRAN_L]; // the screen as last presented
// Sleeps and presents since the process started, for tests.
static unsigned long attentes = 0, images = 0;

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
  char message[300], raison[200];
  const char* e = SDL_GetError();
  SDL_snprintf(message, sizeof message, "volutra: %s: %s", quoi,
               echappe(e, SDL_strlen(e), raison, sizeof raison));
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

// The folder the program works in, as the command line asks.
static void va_travailler(const options_volutra& o) {
  char dossier[4096], erreur[400];
  const char* d = o.dossier;
  if (o.donnees) {
    if (bureau_donnees(dossier, sizeof dossier, erreur, sizeof erreur) != 0) {
      char message[500];
      SDL_snprintf(message, sizeof message, "volutra: no folder for the user's data: %s", erreur);
      hote_fin(message, 1);
    }
    d = dossier;
    vers_images = 1;
  }
  if (d != nullptr && chdir(d) != 0) {
    char message[600], nom[401];
    const int e = errno;
    SDL_snprintf(message, sizeof message, "volutra: cannot work in %s: %s",
                 echappe(d, SDL_strlen(d), nom, sizeof nom), strerror(e));
    hote_fin(message, o.donnees ? 1 : 2);
  }
}

// The help and the version need no display; the program itself needs one.
void hote_debut(int argc, char** argv) {
  options_volutra o;
  const int args = bureau_arguments(argc, argv, o);
  const int statut = args_reponse(PROGRAMME_VOLUTRA, args, o.faute);
  if (statut >= 0)
    hote_fin(nullptr, statut);
  va_travailler(o);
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

// The screen in a window of l x h pixels, as F9 last chose.
static cadrage cadre(int l, int h) {
  return sdl.remplit ? cadrage_rempli(l, h) : cadrage_de(l, h);
}

// The screen in the window as it is now. The window is not high-DPI: its
// points, which mouse events give, are its surface's pixels.
static cadrage cadrage_fenetre() {
  int l = ECRAN_L, h = ECRAN_H;
  SDL_GetWindowSize(sdl.fenetre, &l, &h);
  return cadre(l, h);
}

// The display's refresh period; 60 Hz when it does not say.
static Uint32 periode_fenetre() {
  SDL_DisplayMode m;
  int i = SDL_GetWindowDisplayIndex(sdl.fenetre);
  if (i < 0 || SDL_GetCurrentDisplayMode(i, &m) != 0)
    return periode_ms(0);
  return periode_ms(m.refresh_rate);
}

static void montre();

// The program's icon on its window, as the desktop shows it beside the title.
static void pose_icone() {
  const int TAILLE = 48;
  static unsigned char indices[TAILLE * TAILLE];
  unsigned char rvb[48];
  icone_dessine(TAILLE, indices);
  icone_palette(rvb);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, TAILLE, TAILLE, 32, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr)
    return;  // a window without an icon still works
  for (int y = 0; y < TAILLE; y++) {
    Uint8* ligne = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < TAILLE; x++) {
      const unsigned char* c = rvb + 3 * (indices[y * TAILLE + x] & 15);
      const Uint8 pixel[4] = {c[0], c[1], c[2], 255};
      std::memcpy(ligne + 4 * x, pixel, 4);
    }
  }
  SDL_SetWindowIcon(sdl.fenetre, s);
  SDL_FreeSurface(s);
}

// Called by initgraph; a second call keeps the window it has. The window's
// own surface is drawn into, never a renderer: a present sends only the
// rectangles that changed (MIT-SHM on X11, not a GL texture of the whole).
void hote_ouvre() {
  if (sdl.fenetre != nullptr)
    return;
  int k = echelle();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl.fenetre = SDL_CreateWindow(TITRE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 ECRAN_L * k, ECRAN_H * k, SDL_WINDOW_RESIZABLE);
  if (sdl.fenetre == nullptr)
    sdl_fatal("cannot open the window");
  // Below 640 x 480 the screen would not fit whole.
  SDL_SetWindowMinimumSize(sdl.fenetre, ECRAN_L, ECRAN_H);
  pose_icone();
  if (SDL_GetWindowSurface(sdl.fenetre) == nullptr)
    sdl_fatal("cannot draw in the window");
  SDL_ShowCursor(SDL_DISABLE);  // the driver's arrow stands in its place
  SDL_StartTextInput();
  sdl.dessins = ecran_dessins;
  sdl.travail = au_travail;
  sdl.periode = periode_fenetre();
  montre();
}

SDL_Window* hote_sdl_fenetre() { return sdl.fenetre; }
unsigned long hote_sdl_attentes() { return attentes; }
unsigned long hote_sdl_images() { return images; }

// The library is on a disk already.
void hote_fichier_ecrit() {}

void hote_ferme() {
  if (sdl.fenetre == nullptr)
    return;
  SDL_DestroyWindow(sdl.fenetre);
  sdl = etat_hote();
}

// ---------------------------------------------------------------------------
// Presenting
// ---------------------------------------------------------------------------

// The screen pixels the arrow at (x, y) covers.
static SDL_Rect zone_fleche(int x, int y) {
  const SDL_Rect f = {x, y, FLECHE_L, FLECHE_H}, e = {0, 0, ECRAN_L, ECRAN_H};
  SDL_Rect r = {0, 0, 0, 0};
  SDL_IntersectRect(&f, &e, &r);
  return r;
}

static int pointeur_change() {
  return souris_visible() != sdl.pvisible ||
         (sdl.pvisible && (souris_x() != sdl.px || souris_y() != sdl.py));
}

static int a_montrer() { return sdl.tout || sdl.ecran_neuf || pointeur_change(); }

// Pixel value v stored at p in the surface's own layout of n bytes.
static inline void pose(Uint8* p, int n, Uint32 v) {
  switch (n) {
    case 4: std::memcpy(p, &v, 4); break;
    case 2: {
      Uint16 w = static_cast<Uint16>(v);
      std::memcpy(p, &w, 2);
      break;
    }
    case 3:
      for (int i = 0; i < 3; i++)
        p[SDL_BYTEORDER == SDL_LIL_ENDIAN ? i : 2 - i] = static_cast<Uint8>(v >> (8 * i));
      break;
    default: *p = static_cast<Uint8>(v); break;
  }
}

// Screen rectangle r drawn into surface s through the frame c: each screen
// row once into the first of the window rows it covers, copied into the
// others. Each pixel is one colour, however many window pixels it takes.
static void dessine(SDL_Surface* s, const cadrage& c, const SDL_Rect& r) {
  SDL_Rect z = zone_fenetre(c, r, s->w, s->h);
  if (z.w == 0)
    return;
  int n = s->format->BytesPerPixel;
  Uint8* pixels = static_cast<Uint8*>(s->pixels);
  // The window column after each screen column of r.
  long long fins[ECRAN_L];
  for (int i = 0; i < r.w; i++)
    fins[i] = c.x + cadrage_debut(c, r.x + i + 1);
  unsigned char indices[ECRAN_L];
  for (int y = r.y; y < r.y + r.h; y++) {
    long long haut = c.y + cadrage_debut(c, y), bas = c.y + cadrage_debut(c, y + 1);
    haut = haut > z.y ? haut : z.y;
    bas = bas < z.y + z.h ? bas : z.y + z.h;
    if (haut >= bas)
      continue;
    rangee_fleche(y, r.x, r.x + r.w, indices, NOIR, BLANC);
    Uint8* ligne = pixels + haut * s->pitch;
    // Each screen column as a run of window columns, cut to the zone.
    long long wx = z.x;
    Uint8* p = ligne + z.x * n;
    for (int x = 0; x < r.w; x++) {
      const long long fin = fins[x] < z.x + z.w ? fins[x] : z.x + z.w;
      const Uint32 v = sdl.couleurs[indices[x]];
      for (; wx < fin; wx++, p += n)
        pose(p, n, v);
    }
    for (long long wy = haut + 1; wy < bas; wy++)
      std::memcpy(pixels + wy * s->pitch + z.x * n, ligne + z.x * n, static_cast<size_t>(z.w * n));
  }
}

// The palette as surface s's pixels; a palette changed draws everything.
static void palette(const SDL_Surface* s) {
  unsigned char rvb[16][3];
  for (int i = 0; i < 16; i++)
    couleur_rvb(i, rvb[i]);
  if (!sdl.tout && std::memcmp(rvb, sdl.rvb, sizeof rvb) == 0)
    return;
  std::memcpy(sdl.rvb, rvb, sizeof rvb);
  sdl.tout = 1;
  for (int i = 0; i < 16; i++)
    sdl.couleurs[i] = SDL_MapRGB(s->format, rvb[i][0], rvb[i][1], rvb[i][2]);
  sdl.couleurs[NOIR] = SDL_MapRGB(s->format, 0, 0, 0);
  sdl.couleurs[BLANC] = SDL_MapRGB(s->format, 255, 255, 255);
}

// Draws what changed since the last present (the screen's changed rectangle,
// the arrow where it was and where it is) and sends only that to the window;
// the whole window, in its black border, when it is new, exposed or resized.
static void montre() {
  sdl.t_montre = SDL_GetTicks64();
  SDL_Surface* s = SDL_GetWindowSurface(sdl.fenetre);
  if (s == nullptr)
    return;  // tried again a period later, as after a lock refused
  if (s != sdl.surface)
    sdl.tout = 1;
  sdl.surface = s;
  if (sdl.tout || sdl.ecran_neuf)
    palette(s);
  SDL_Rect zones[3];
  int n = 0;
  if (sdl.tout) {
    zones[n++] = {0, 0, ECRAN_L, ECRAN_H};
    SDL_FillRect(s, nullptr, sdl.couleurs[NOIR]);
  } else {
    SDL_Rect e = sdl.ecran_neuf ? ecart(ecran, vu) : SDL_Rect{0, 0, 0, 0};
    if (e.w > 0)
      zones[n++] = e;
    if (pointeur_change() && sdl.pvisible)
      zones[n++] = zone_fleche(sdl.px, sdl.py);
    if (pointeur_change() && souris_visible())
      zones[n++] = zone_fleche(souris_x(), souris_y());
  }
  if (SDL_LockSurface(s) != 0)
    return;
  cadrage c = cadre(s->w, s->h);
  SDL_Rect envoi[3];  // the same rectangles in the window
  int m = 0;
  for (int i = 0; i < n; i++) {
    dessine(s, c, zones[i]);
    envoi[m] = zone_fenetre(c, zones[i], s->w, s->h);
    if (envoi[m].w > 0)
      m++;
  }
  SDL_UnlockSurface(s);
  if (sdl.ecran_neuf || sdl.tout)
    std::memcpy(vu, ecran, sizeof vu);
  if (sdl.tout)
    SDL_UpdateWindowSurface(sdl.fenetre);
  else if (m > 0)
    SDL_UpdateWindowSurfaceRects(sdl.fenetre, envoi, m);
  if (sdl.tout || m > 0)
    images++;
  sdl.tout = 0;
  sdl.ecran_neuf = 0;
  sdl.pvisible = souris_visible();
  sdl.px = souris_x();
  sdl.py = souris_y();
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// Window events that may lose or resize its pixels, or move it to another display.
static void fenetre_change(Uint8 quoi) {
  switch (quoi) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      sdl.tout = 1;
      sdl.periode = periode_fenetre();
      break;
    default: break;
  }
}

// The title names a snapshot, or why none was written, for ANNONCE_MS.
static void annonce(int ok, const char* quoi, const char* dossier) {
  char titre[600];
  bureau_annonce(ok, quoi, dossier, titre, sizeof titre);
  SDL_SetWindowTitle(sdl.fenetre, titre);
  sdl.annonce = 1;
  sdl.t_annonce = SDL_GetTicks64();
}

// The title back once a notice has had its time, the clock being t.
static void titre_rendu(Uint64 t) {
  if (sdl.annonce && t - sdl.t_annonce >= ANNONCE_MS) {
    SDL_SetWindowTitle(sdl.fenetre, TITRE);
    sdl.annonce = 0;
  }
}

// A snapshot into a new file, named by bureau_nom with this extension and
// made by cree (0; PNG_EXISTE when the name is taken, the next one then
// tried; -1 with errno): in the pictures folder under --user-data, in the
// working folder otherwise. Its path goes to standard error, its name to
// the title for a while. F12 calls it for the PNG.
static void instantane(const char* extension, int (*cree)(const char* chemin)) {
  time_t maintenant = time(nullptr);
  tm t;
  if (localtime_r(&maintenant, &t) == nullptr)
    return;
  char dossier[4096], erreur[400];
  if (vers_images && bureau_images(dossier, sizeof dossier, erreur, sizeof erreur) != 0) {
    fprintf(stderr, "volutra: no folder for the snapshot: %s\n", erreur);
    annonce(0, erreur, nullptr);
    return;
  }
  char nom[64], chemin[4096 + sizeof nom];
  int r = PNG_EXISTE;
  for (int n = 1; n <= 1000 && r == PNG_EXISTE; n++) {
    bureau_nom(t, n, nom, sizeof nom, extension);
    snprintf(chemin, sizeof chemin, "%s%s%s", vers_images ? dossier : "", vers_images ? "/" : "",
             nom);
    r = cree(chemin);
  }
  if (r == 0) {
    char montre[1024];
    fprintf(stderr, "volutra: snapshot %s\n", echappe(chemin, strlen(chemin), montre, sizeof montre));
    annonce(1, nom, vers_images ? dossier : nullptr);
  } else {
    const char* pourquoi = strerror(errno);
    char montre[1024];
    fprintf(stderr, "volutra: cannot write the snapshot %s: %s\n",
            echappe(chemin, strlen(chemin), montre, sizeof montre), pourquoi);
    annonce(0, pourquoi, nullptr);
  }
}

// F12's file: the screen as it is now, at its own size.
static int png_neuf(const char* chemin) { return png_cree(chemin, 1); }

// Shift+F12's files: the plot area on paper colours as SVG at chemin (a name
// ending in .svg), the worksheet's picture, and beside it under the same name
// the snapshot; the name is taken only where neither file is there.
static int dessin_neuf(const char* chemin) {
  vue_image v;
  const zone trace = zone_cadre();
  v.x1 = trace.x1, v.y1 = trace.y1, v.x2 = trace.x2, v.y2 = trace.y2;
  v.papier = 1;
  int r = svg_cree(chemin, v);
  if (r != 0)
    return r;
  char png[4096 + 64];
  const size_t l = strlen(chemin);
  SDL_snprintf(png, sizeof png, "%.*s.png", static_cast<int>(l - 4), chemin);
  if ((r = png_cree(png, 1)) != 0) {
    const int e = errno;
    remove(chemin);
    errno = e;
  }
  return r;
}

// F11 or Alt+Enter: the desktop's whole display, or the window as it was.
static void bascule() {
  const Uint32 plein = SDL_GetWindowFlags(sdl.fenetre) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(sdl.fenetre, plein ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  sdl.tout = 1;
}

// F9: the screen at the largest scale that fits, or back to a whole factor.
static void remplit() {
  sdl.remplit = !sdl.remplit;
  sdl.tout = 1;
}

// One event; the rules are in entree.cpp. The host's own keys are
// carried out here, between two of the program's polls.
static int traite(const SDL_Event& e) {
  int t = entree_traite(sdl.entree, e, cadrage_fenetre());
  if (t == FIN)
    hote_fin(nullptr, 0);  // closing the window ends the program at once
  if (e.type == SDL_WINDOWEVENT)
    fenetre_change(e.window.event);
  for (; sdl.entree.instantanes > 0; sdl.entree.instantanes--)
    if (sdl.entree.dessins > 0) {
      sdl.entree.dessins--;
      instantane(".svg", dessin_neuf);
    } else {
      instantane(".png", png_neuf);
    }
  for (; sdl.entree.bascules > 0; sdl.entree.bascules--)
    bascule();
  for (; sdl.entree.remplissages > 0; sdl.entree.remplissages--)
    remplit();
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

// A working program: events read at most every POMPE_MS (none while a press
// or a release is fresh), the screen shown at most once a period, no sleep.
static void sonde_travail() {
  if (!horloge_due(sdl.horloge))
    return;
  const Uint64 t = SDL_GetTicks64();
  horloge_lue(sdl.horloge, static_cast<double>(t));
  titre_rendu(t);
  if (t - sdl.t_pompe >= POMPE_MS && entree_libre(sdl.entree)) {
    sdl.t_pompe = t;
    pompe();
  }
  if (montre_maintenant(a_montrer(), 0, t - sdl.t_montre, sdl.periode))
    montre();
}

// A waiting program's sleep, until an event or at most ms (ATTENTE_SANS_FIN:
// no limit); the events it brings are read as a pump reads them.
static void dort(Sint32 ms) {
  attentes++;
  SDL_Event e;
  if (!SDL_WaitEventTimeout(&e, ms))
    return;
  int t = traite(e);
  if (t != A_LIRE && pompe() != RIEN)
    t = NOUVEAU;
  if (t != RIEN)
    sdl.calmes = 0;
}

// A waiting program: every event read at once, the screen shown once the
// period is over or at once when a drawing has just ended (fini), and a
// sleep once the program has had time to answer what came.
static void sonde_attente(int fini) {
  if (entree_libre(sdl.entree) && pompe() != RIEN)
    sdl.calmes = 0;
  else if (sdl.calmes < SONDES_CALME)
    sdl.calmes++;
  if (montre_maintenant(a_montrer(), fini, SDL_GetTicks64() - sdl.t_montre, sdl.periode))
    montre();
  Sint32 ms = attente_ms(au_travail, entree_libre(sdl.entree), sdl.calmes, a_montrer(),
                         SDL_GetTicks64() - sdl.t_montre, sdl.periode);
  // A sleep ends in time to take a notice out of the title.
  if (sdl.annonce) {
    const Uint64 t = SDL_GetTicks64();
    titre_rendu(t);
    if (sdl.annonce)
      ms = attente_bornee(ms, ANNONCE_MS - (t - sdl.t_annonce));
  }
  if (ms == ATTENTE_NULLE)
    return;
  dort(ms);
  if (sdl.annonce)
    titre_rendu(SDL_GetTicks64());
  if (montre_maintenant(a_montrer(), 0, SDL_GetTicks64() - sdl.t_montre, sdl.periode))
    montre();
}

void hote_sonde() {
  if (sdl.fenetre == nullptr)
    return;
  int fini = sdl.travail && !au_travail;
  sdl.travail = au_travail;
  if (ecran_dessins != sdl.dessins) {
    sdl.dessins = ecran_dessins;
    sdl.ecran_neuf = 1;
    sdl.calmes = 0;
  }
  if (touches_lues(&sdl.lus))
    sdl.calmes = 0;
  if (au_travail) {
    sdl.calmes = 0;  // what is read at work is answered once it is over
    sonde_travail();
  } else {
    sonde_attente(fini);
  }
}
