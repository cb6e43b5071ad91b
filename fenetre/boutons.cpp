// Push buttons: one table of rectangles drawn as raised, pressed or framed,
// the momentary and latching presses, and the strict hit test.
#include "fenetre/fenetre.h"

#include "app/etat.h" // named colours

tableau bt;

// Centre of a span, as the label placement computes it: the sum times 0.5,
// truncated.
static int milieu(int a, int b) {
  return tronque16(static_cast<long double>(a + b) * 0.5);
}

static void bord(int couleur, int x1, int y1, int x2, int y2) {
  setcolor(couleur);
  line(x1, y1, x2, y2);
}

static void dessine_poussoir(const elem& e) {
  bar(e.x1 + 1, e.y1 + 1, e.x2 - 1, e.y2 - 1);
  int clair = e.etat == 1 ? gris_fonce : 15;
  int sombre = e.etat == 1 ? 15 : gris_fonce;
  bord(clair, e.x1 + 1, e.y1 + 1, e.x1 + 1, e.y2 - 1);
  bord(clair, e.x1 + 1, e.y1 + 1, e.x2 - 1, e.y1 + 1);
  bord(sombre, e.x2 - 1, e.y1 + 1, e.x2 - 1, e.y2 - 1);
  bord(sombre, e.x1 + 1, e.y2 - 1, e.x2 - 1, e.y2 - 1);
  if (e.txt[0] == 0)
    return;
  int decale = e.etat == 1 ? 1 : 0;
  setcolor(e.coul);
  settextjustify(CENTER_TEXT, 1);
  outtextxy(milieu(e.x1, e.x2) + decale, milieu(e.y1, e.y2) + decale, e.txt);
}

// A grey border 7 pixels wide around a black interior; the top border of a
// titled frame is a strip 27 pixels high that holds the label.
static void dessine_cadre(const elem& e) {
  int haut = e.etat == 2 ? e.y1 + 7 : e.y1 + 27;
  bar(e.x1 + 1, e.y1 + 1, e.x2 - 1, haut);
  bar(e.x1 + 1, e.y1 + 7, e.x1 + 7, e.y2 - 7);
  bar(e.x2 - 7, e.y1 + 7, e.x2 - 1, e.y2 - 7);
  bar(e.x1 + 1, e.y2 - 7, e.x2 - 1, e.y2 - 1);
  bord(15, e.x1 + 1, e.y1 + 1, e.x2 - 1, e.y1 + 1);
  bord(15, e.x1 + 1, e.y1 + 1, e.x1 + 1, e.y2 - 1);
  bord(gris_fonce, e.x2 - 1, e.y1 + 1, e.x2 - 1, e.y2 - 1);
  bord(gris_fonce, e.x1 + 1, e.y2 - 1, e.x2 - 1, e.y2 - 1);
  setfillstyle(SOLID_FILL, noir);
  bar(e.x1 + 7, haut, e.x2 - 7, e.y2 - 7);
  setcolor(gris_fonce);
  rectangle(e.x1 + 7, haut, e.x2 - 7, e.y2 - 7);
  setfillstyle(SOLID_FILL, gris);
  if (e.etat == 3) {
    setcolor(e.coul);
    settextjustify(CENTER_TEXT, 1);
    outtextxy(milieu(e.x1, e.x2), e.y1 + 15, e.txt);
  }
}

void restore(tableau t, unsigned char n) {
  VERIFIE(n < 25);
  const elem& e = t[n % 25];
  cache_souris();
  setfillstyle(SOLID_FILL, gris);
  setcolor(noir);
  rectangle(e.x1, e.y1, e.x2, e.y2);
  if (e.etat <= 1)
    dessine_poussoir(e);
  else
    dessine_cadre(e);
  montre_souris();
}

// A grey face with a raised edge two pixels wide over the whole screen.
static void dessine_fond() {
  setfillstyle(SOLID_FILL, gris);
  bar(1, 1, 638, 478);
  bord(15, 0, 0, 639, 0);
  bord(15, 1, 1, 638, 1);
  bord(15, 0, 1, 0, 479);
  bord(15, 1, 2, 1, 478);
  bord(gris_fonce, 1, 479, 639, 479);
  bord(gris_fonce, 1, 478, 639, 478);
  bord(gris_fonce, 639, 478, 639, 1);
  bord(gris_fonce, 638, 478, 638, 1);
}

void affiche(tableau t) {
  int n = static_cast<unsigned char>(t[0].x1);
  cache_souris();
  dessine_fond();
  montre_souris();
  for (int i = 1; i <= n && i < 25; i++)
    restore(t, static_cast<unsigned char>(i));
}

static void bascule(tableau t, unsigned char n) {
  VERIFIE(n < 25);
  elem& e = t[n % 25];
  e.etat = e.etat == 0 ? 1 : 0;
  restore(t, n);
}

void attend() {
  clic();
  int px, py;
  unsigned char b;
  do
    pos_souris(px, py, b);
  while (b != 0);
}

void change(tableau t, unsigned char n) {
  bascule(t, n);
  attend();
  bascule(t, n);
}

void inverse(tableau t, unsigned char n) {
  bascule(t, n);
  attend();
}

int num_bout(tableau t) {
  int px, py;
  unsigned char b;
  pos_souris(px, py, b);
  // Most polls, one a step of every plot, find no button held.
  if (b == 0)
    return 0;
  int n = static_cast<unsigned char>(t[0].x1);
  for (int i = 1; i <= n && i < 25; i++) {
    const elem& e = t[i];
    if (e.x1 < px && px < e.x2 && e.y1 < py && py < e.y2)
      return i;
  }
  return 0;
}
