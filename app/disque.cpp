// The library dialog: its own panel in the button table, its polling loop
// (select, rename, import, save) and the way back to the main panel, by
// exporting a slot into the working state or by cancelling.
#include <cstring>

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"

enum {
  D_IMPORTER = 1, D_ANNULER = 2, D_SLOT0 = 3, D_X = 18, D_Y = 19, D_Z = 20,
  D_SAUVER = 21, D_EXPORTER = 22, NB_BOUTONS_DISQUE = 22
};

static void pose(int n, int x1, int y1, int x2, int y2, int coul, const char* txt) {
  elem& e = bt[n];
  e.x1 = static_cast<short>(x1);
  e.y1 = static_cast<short>(y1);
  e.x2 = static_cast<short>(x2);
  e.y2 = static_cast<short>(y2);
  e.etat = 0;
  e.coul = static_cast<unsigned char>(coul);
  copie(e.txt, txt, sizeof e.txt);
}

void boutons_disque() {
  bt[0] = elem();
  bt[0].x1 = NB_BOUTONS_DISQUE;
  pose(D_IMPORTER, 10, 440, 160, 470, vert_clair, "Importer");
  pose(D_ANNULER, 490, 440, 630, 470, rouge, "Annuler");
  for (int k = 0; k < NB_DESSINS; k++)
    pose(D_SLOT0 + k, 10, 10 + 28 * k, 320, 30 + 28 * k, bleu, "");
  pose(D_X, 330, 178, 630, 198, jaune, "");
  pose(D_Y, 330, 206, 630, 226, jaune, "");
  pose(D_Z, 330, 234, 630, 254, jaune, "");
  pose(D_SAUVER, 330, 440, 480, 470, jaune, "Sauver");
  pose(D_EXPORTER, 170, 440, 320, 470, vert_clair, "Exporter");
}

// The disk message over a cleared screen, in the colour and centring the
// last label left; waits for one key pressed once it shows: the keys typed
// before would dismiss it unseen.
static void message_disque() {
  cleardevice();
  outtextxy(320, 240, "Impossible d'\202crire sur le disque.");
  while (kbhit() != 0)
    getch();
  getch();
}

static void montre_formules(int k, int redess) {
  etiquette(D_X, xx[k]);
  etiquette(D_Y, yy[k]);
  etiquette(D_Z, zz[k]);
  if (redess) {
    restore(bt, D_X);
    restore(bt, D_Y);
    restore(bt, D_Z);
  }
}

static void texte_ou_vide(char* dst, const char* src) {
  copie(dst, src[0] != 0 ? src : "VIDE", sizeof(chaine));
}

void emplacement_etat(emplacement& e) {
  texte_ou_vide(e.texte[1], x);
  texte_ou_vide(e.texte[2], y);
  texte_ou_vide(e.texte[3], z);
  const float nombres[8] = {t_min, t_max, u_min, u_max, fen_x1, fen_x2, fen_y1, fen_y2};
  memcpy(e.nombre, nombres, sizeof nombres);
  e.pas = static_cast<short>(tronque(pas, -32768, 32767));
  e.rendu = static_cast<short>(tronque(dessin, -32768, 32767));
}

static void importe(int k) {
  emplacement e;
  prend_emplacement(k, e);
  emplacement_etat(e);
  pose_emplacement(k, e);
  montre_formules(k, 1);
}

// A failed save shows the disk message, then the dialog again; the library
// stays in memory.
static void sauve() {
  if (sauve_bibli())
    return;
  message_disque();
  affiche(bt);
}

// Selects slot button n, or renames it when it is already selected.
static void choisit(int n, int& num) {
  if (bt[n].etat != 0) {
    attend();
    saisie(nom[n - D_SLOT0], n);
    return;
  }
  bt[num].etat = 0;
  restore(bt, static_cast<unsigned char>(num));
  num = n;
  montre_formules(n - D_SLOT0, 1);
  inverse(bt, static_cast<unsigned char>(n));
}

// 0 when the library cannot be read, or is missing and cannot be made: the
// message has been shown and nothing else has changed, and the next opening
// tries again. Ending here would lose the work on screen.
static int ouvre() {
  if (charge_bibli() != BIBLI_CHARGEE) {
    message_disque();
    return 0;
  }
  boutons_disque();
  for (int k = 0; k < NB_DESSINS; k++)
    etiquette(D_SLOT0 + k, nom[k]);
  montre_formules(0, 0);
  bt[D_SLOT0].etat = 1;
  affiche(bt);
  return 1;
}

void exporte(int k) {
  t_min = tmi[k], t_max = tma[k], u_min = umi[k], u_max = uma[k];
  pose_fenetre(xmi[k], ymi[k], xma[k], yma[k]);
  pas = PAS[k];
  dessin = DESS[k];
  int surface = strcmp(zz[k], "VIDE") != 0;
  dimension = surface ? 3 : 2;
  copie(x, xx[k], sizeof x);
  copie(y, yy[k], sizeof y);
  copie(z, surface ? zz[k] : "", sizeof z);
  etiquette(B_MODE, surface ? "3-D" : "2-D");
}

// Back to the main panel: states and labels from the table, then the
// working state's own.
static void ferme(int n, int old_dim, unsigned char auto_x, unsigned char auto_y, int num) {
  change(bt, static_cast<unsigned char>(n));
  initialise();
  if (n == D_ANNULER) {
    dimension = old_dim;
    if (dimension == 3)
      etiquette(B_MODE, "3-D");
  } else {
    exporte(num - D_SLOT0);
  }
  etiquette(B_X, x);
  etiquette(B_Y, y);
  etiquette(B_Z, z);
  bt[B_AUTOX].etat = auto_x;
  bt[B_AUTOY].etat = auto_y;
}

void disque() {
  unsigned char auto_x = bt[B_AUTOX].etat, auto_y = bt[B_AUTOY].etat;
  if (!ouvre())
    return;
  int old_dim = dimension;
  dimension = 0;
  int num = D_SLOT0;
  int n;
  for (;;) {
    n = num_bout(bt);
    if (n == D_SAUVER) {
      change(bt, D_SAUVER);
      sauve();
    } else if (n == D_IMPORTER) {
      change(bt, D_IMPORTER);
      importe(num - D_SLOT0);
    } else if (n >= D_SLOT0 && n < D_SLOT0 + NB_DESSINS) {
      choisit(n, num);
    } else if (n == D_ANNULER || n == D_EXPORTER) {
      break;
    }
  }
  ferme(n, old_dim, auto_x, auto_y, num);
}
