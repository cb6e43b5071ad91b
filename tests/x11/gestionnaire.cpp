// gestionnaire_x11: the least of a window manager, for the tests under Xvfb,
// which has none: it maps the windows that ask, gives them the geometry they
// ask for and the focus, and makes a window cover the whole display or gives
// it back its place when it asks through _NET_WM_STATE, as a desktop's
// manager does for full screen. Runs until killed; status 2 when the display
// cannot be opened or has a manager already.
#include <X11/Xatom.h> // XA_ATOM, XA_WINDOW
#include <X11/Xlib.h>

#include <cstdio>
#include <vector>

namespace {

Atom etat, plein, supporte, verif;

// The place a window had before it covered the display.
struct place {
  Window w;
  int x, y;
  unsigned l, h;
};
std::vector<place> places;

bool deja = false; // another client manages the root

// BadAccess on the root: another manager. Any other error is a window gone
// between its request and the answer, no fault.
int erreur(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess)
    deja = true;
  return 0;
}

place* place_de(Window w) {
  for (place& p : places)
    if (p.w == w)
      return &p;
  return nullptr;
}

// Full screen on (veut 1) or off (0): the whole root, or the place kept.
void plein_ecran(Display* d, Window w, bool veut) {
  place* p = place_de(w);
  if (veut && p == nullptr) {
    Window racine;
    int x, y;
    unsigned l, h, bord, prof;
    if (!XGetGeometry(d, w, &racine, &x, &y, &l, &h, &bord, &prof))
      return;
    places.push_back({w, x, y, l, h});
    XWindowAttributes a;
    XGetWindowAttributes(d, DefaultRootWindow(d), &a);
    XMoveResizeWindow(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
    XRaiseWindow(d, w);
    XChangeProperty(d, w, etat, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&plein), 1);
  } else if (!veut && p != nullptr) {
    XMoveResizeWindow(d, w, p->x, p->y, p->l, p->h);
    places.erase(places.begin() + (p - places.data()));
    XDeleteProperty(d, w, etat);
  }
}

// _NET_WM_STATE: l[0] 0 remove, 1 add, 2 toggle; l[1] and l[2] the states.
void demande(Display* d, const XClientMessageEvent& e) {
  if (e.message_type != etat || e.format != 32)
    return;
  if (static_cast<Atom>(e.data.l[1]) != plein && static_cast<Atom>(e.data.l[2]) != plein)
    return;
  const long action = e.data.l[0];
  const bool est = place_de(e.window) != nullptr;
  plein_ecran(d, e.window, action == 2 ? !est : action == 1);
}

void configure(Display* d, const XConfigureRequestEvent& e) {
  if (place_de(e.window) != nullptr)
    return;  // a window in full screen keeps it
  XWindowChanges c;
  c.x = e.x;
  c.y = e.y;
  c.width = e.width;
  c.height = e.height;
  c.border_width = e.border_width;
  c.sibling = e.above;
  c.stack_mode = e.detail;
  XConfigureWindow(d, e.window, static_cast<unsigned>(e.value_mask), &c);
}

// What the clients look for to know that a manager runs and what it does.
void annonce(Display* d, Window racine) {
  etat = XInternAtom(d, "_NET_WM_STATE", False);
  plein = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  supporte = XInternAtom(d, "_NET_SUPPORTED", False);
  verif = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom atomes[] = {etat, plein};
  XChangeProperty(d, racine, supporte, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atomes), 2);
  Window temoin = XCreateSimpleWindow(d, racine, -1, -1, 1, 1, 0, 0, 0);
  for (Window w : {racine, temoin})
    XChangeProperty(d, w, verif, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&temoin), 1);
}

} // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "gestionnaire_x11: no display\n");
    return 2;
  }
  XSetErrorHandler(erreur);
  const Window racine = DefaultRootWindow(d);
  XSelectInput(d, racine, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(d, False);
  if (deja) {
    std::fprintf(stderr, "gestionnaire_x11: the display has a manager\n");
    return 2;
  }
  annonce(d, racine);
  XFlush(d);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case MapRequest: XMapWindow(d, e.xmaprequest.window); break;
      case MapNotify:
        if (!e.xmap.override_redirect)
          XSetInputFocus(d, e.xmap.window, RevertToPointerRoot, CurrentTime);
        break;
      case ConfigureRequest: configure(d, e.xconfigurerequest); break;
      case ClientMessage: demande(d, e.xclient); break;
      case DestroyNotify:
        if (place* p = place_de(e.xdestroywindow.window))
          places.erase(places.begin() + (p - places.data()));
        break;
      default: break;
    }
  }
}
