// The information screen shown in the plot area, and the readout of the world
// coordinates under the pointer in the plot frame's title strip.
#include <cstdio> // snprintf

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"

void info() {
  const elem& b = bt[B_TRACE];
  int cx = (b.x1 + b.x2) / 2;
  restore(bt, B_TRACE);  // also leaves the text centred
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 2);
  setcolor(blanc);
  outtextxy(cx, 100, "VOLUTRA v1.4  Foncteur 2D et 3D multimodes");
  setcolor(jaune);
  outtextxy(cx, 200, "Pour de plus amples informations, se reporter");
  outtextxy(cx, 230, "\205 la documentation fournie.");
  setcolor(blanc);
  outtextxy(cx, 290, "Pressez une touche...");
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  for (;;) {
    int px, py;
    unsigned char bouton;
    pos_souris(px, py, bouton);
    if (bouton == 1 || kbhit() != 0)
      break;
  }
  restore(bt, B_TRACE);
  attend();
}

// Two coordinates whose two-decimal forms no longer fit the text (beyond
// about 1e35) are written in exponent form instead.
static void texte_position(char* s, size_t taille) {
  int n = snprintf(s, taille, "%.2f %.2f", xm, ym);
  if (n < 0 || static_cast<size_t>(n) >= taille)
    snprintf(s, taille, "%.2e %.2e", xm, ym);
}

void affiche_pos_souris() {
  int px, py;
  unsigned char bouton;
  pos_souris(px, py, bouton);
  zone r = zone_trace();
  if (px < r.x1 || px > r.x2 || py < r.y1 || py > r.y2)
    return;
  float xmm = static_cast<float>((px - r.x1) * (static_cast<long double>(fen_x2) - fen_x1) /
                                     (r.x2 - r.x1) + fen_x1);
  float ymm = static_cast<float>(fen_y2 - (py - r.y1) *
                                              (static_cast<long double>(fen_y2) - fen_y1) /
                                              (r.y2 - r.y1));
  const elem& b = bt[B_TRACE];
  if (xmm == xm && ymm == ym)
    return;
  xm = xmm;
  ym = ymm;
  settextjustify(CENTER_TEXT, 1);
  chaine s;
  texte_position(s, sizeof s);
  setfillstyle(SOLID_FILL, gris);
  bar(b.x1 + 100, b.y1 + 10, b.x2 - 100, b.y1 + 20);
  setcolor(rouge);
  outtextxy(tronque16((b.x1 + b.x2) * 0.5L), b.y1 + 15, s);
}
