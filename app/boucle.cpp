// The main loop: each pass looks at the button held under the pointer and
// runs its command, then handles at most one extended key.
#include <cstring>

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/touches.h"

static int allume(int n) { return bt[n].etat != 0; }

// Plots what the formulas of the mode describe, over what the area shows.
static void trace() {
  // A string no longer than its label prefix holds no formula, so nothing is plotted: "x(t)=" has
  // 5 characters and fails the strict test, as does the 4-character "VIDE".
  if (dimension == 2 && strlen(x) > PREFIXE_2D && strlen(y) > PREFIXE_2D)
    trace_2d(x, y);
  if (dimension == 3 && strlen(x) > PREFIXE_3D && strlen(y) > PREFIXE_3D &&
      strlen(z) > PREFIXE_3D)
    dessine_facettes(x, y, z);
}

// Switching modes drops the typed formulas: each string goes back to its bare prefix, and z to an
// empty text in the plane.
static void bascule_mode() {
  change(bt, B_MODE);
  dimension = dimension == 2 ? 3 : 2;
  int plan = dimension == 2;
  etiquette(B_MODE, plan ? "2-D" : "3-D");
  copie(x, plan ? "x(t)=" : "x(t,u)=", sizeof x);
  copie(y, plan ? "y(t)=" : "y(t,u)=", sizeof y);
  copie(z, plan ? "" : "z(t,u)=", sizeof z);
  etiquette(B_X, x);
  etiquette(B_Y, y);
  etiquette(B_Z, z);
  const unsigned char a_redessiner[] = {B_MODE, B_TRACE, B_X, B_Y, B_Z};
  for (unsigned char n : a_redessiner)
    restore(bt, n);
  dessine_axes();
  // Surfaces take at most 80 divisions: 500 in the plane becomes 80 here, and stays 80 on the way
  // back.
  if (dimension == 3 && pas > 80)
    pas = 80;
  etiquette_div();
  restore(bt, B_DIV);
}

static void trace_demande() {
  change(bt, B_TRACER);
  if (dimension == 2 && allume(B_AUTOY))
    autoxy(y, 0, 0);
  if (dimension == 2 && allume(B_AUTOX))
    autoxy(x, 1, 0);
  // A framing cancelled cancels the plot it was for.
  if (dimension == 3 && allume(B_AUTOY) && !autoz(x, y, z))
    return;
  trace();
}

// The bounds are applied after the entry has stored its number: an empty entry reads as 0 and
// gives 5, and 200 gives 80 for a surface.
static void entre_divisions() {
  saisie_nb(B_DIV);
  if (pas < 5)
    pas = 5;
  if (dimension == 3 && pas > 80)
    pas = 80;
  etiquette_div();
  restore(bt, B_DIV);
}

static void commande(int n) {
  switch (n) {
    case B_INFO:
      inverse(bt, B_INFO);
      info();
      inverse(bt, B_INFO);
      dessine_axes();
      break;
    case B_X: saisie(x, B_X); break;
    case B_Y: saisie(y, B_Y); break;
    case B_Z:
      if (dimension == 3)
        saisie(z, B_Z);
      break;
    case B_AUTOX:
      if (dimension != 2)
        break;
      // The state is read after the button has been inverted, so framing depends on the state this
      // press leaves.
      inverse(bt, B_AUTOX);
      if (allume(B_AUTOX))
        autoxy(x, 1, 1);
      break;
    case B_AUTOY:
      inverse(bt, B_AUTOY);
      if (allume(B_AUTOY) && dimension == 2)
        autoxy(y, 0, 1);
      if (allume(B_AUTOY) && dimension == 3)
        autoz(x, y, z);
      break;
    case B_XMIN: case B_XMAX: case B_YMIN: case B_YMAX:
    case B_TMIN: case B_TMAX: case B_UMIN: case B_UMAX:
      saisie_nb(n);
      break;
    case B_DESSIN:
      if (dimension != 3)
        break;
      change(bt, B_DESSIN);
      // FACETTES (2) plus 1 equals NB_MODES_DESSIN, so the step wraps to FIL_DE_FER.
      dessin = dessin + 1 == NB_MODES_DESSIN ? FIL_DE_FER : dessin + 1;
      DESS_PAS(1);
      break;
    case B_DIV: entre_divisions(); break;
    case B_EFFACER:
      change(bt, B_EFFACER);
      restore(bt, B_TRACE);
      dessine_axes();
      break;
    case B_TRACER: trace_demande(); break;
    case B_MODE: bascule_mode(); break;
    case B_DISQUE:
      change(bt, B_DISQUE);
      // The dialog fills the button table with its own panel, and its disk message clears the
      // screen, so the whole main panel is drawn again whichever way it ends.
      disque();
      MAJ_FEN(0);
      MAJ_TU(0);
      DESS_PAS(0);
      affiche(bt);
      dessine_axes();
      break;
    case B_ORTHO:
      inverse(bt, B_ORTHO);
      if (allume(B_ORTHO))
        orthonorme(1);
      break;
    default: break;
  }
}

// Arrows shift the window by a tenth of its size: -10..10 moved right becomes -8..12. A code that
// is not handled returns 0 and leaves the window alone.
int fenetre_touche(int code) {
  float f[4] = {fen_x1, fen_x2, fen_y1, fen_y2};
  float a = fen_x2 - fen_x1, b = fen_y2 - fen_y1;
  float dx = a / 10, dy = b / 10;
  switch (code) {
    case SCAN_HAUT: f[2] += dy, f[3] += dy; break;
    case SCAN_BAS: f[2] -= dy, f[3] -= dy; break;
    case SCAN_DROITE: f[0] += dx, f[1] += dx; break;
    case SCAN_GAUCHE: f[0] -= dx, f[1] -= dx; break;
    // Scaling is about the origin, not the window's centre: 2..4 becomes 2.5..5.
    case SCAN_PAGE_HAUT: for (int k = 0; k < 4; k++) f[k] = static_cast<float>(f[k] * 1.25); break;
    case SCAN_PAGE_BAS: for (int k = 0; k < 4; k++) f[k] = static_cast<float>(f[k] / 1.25); break;
    default: return 0;
  }
  // f holds both x bounds, then both y bounds, while pose_fenetre takes them corner by corner.
  return pose_fenetre(f[0], f[2], f[1], f[3]);
}

// The end of Quitter and of Alt+X: pointer hidden, graphics mode left.
[[noreturn]] static void quitte(int statut) {
  cache_souris();
  closegraph();
  termine(statut);
}

static void touche() {
  // Testing kbhit first keeps getch from blocking the loop; an ordinary key is consumed and
  // dropped.
  if (kbhit() == 0 || getch() != TOUCHE_ETENDUE)
    return;
  int code = getch();
  if (code == SCAN_ALT_X) {
    clic();
    quitte(1);
  }
  if (!fenetre_touche(code))
    return;
  restore(bt, B_TRACE);
  MAJ_FEN(1);
  dessine_axes();
  // Calls trace directly, not trace_demande, whose automatic framing could undo the move just
  // made.
  trace();
}

void boucle() {
  for (;;) {
    affiche_pos_souris();
    commande(num_bout(bt));
    touche();
    // commande ignores B_QUITTER, so the button is polled again here to leave the loop.
    if (num_bout(bt) == B_QUITTER)
      break;
  }
  change(bt, B_QUITTER);
  quitte(0);
}
