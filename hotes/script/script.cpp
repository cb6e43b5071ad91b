// Scripts of the headless replay: the whole text is parsed into commands
// before the program starts, then plain counters hand them out at the
// program's polls, so that a run is the same every time.
#include "hotes/script/script.h"

#include <cstdarg> // va_list
#include <cstdio>  // vsnprintf, snprintf
#include <cstring> // memchr, strlen, strcmp

#include "hotes/commun.h"
#include "plateforme/hote.h"
#include "plateforme/touches.h"

// ---------------------------------------------------------------------------
// Words and numbers
// ---------------------------------------------------------------------------

struct mot {
  const char* p;
  size_t n;
};

// The script being read and where its first fault is told.
struct lecture {
  script* s;
  long attente;   // the waits read since the last command, -1 when none
  char* erreur;
  size_t taille;
};

static int blanc(char c) { return c == ' ' || c == '\t'; }

static char majuscule(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names of commands and keys are read in any case.
static int egal(mot m, const char* nom) {
  if (m.n != strlen(nom))
    return 0;
  for (size_t i = 0; i < m.n; i++)
    if (majuscule(m.p[i]) != majuscule(nom[i]))
      return 0;
  return 1;
}

// Cuts a line at blanks; a word that opens with '#' starts a comment.
static std::vector<mot> coupe(const char* p, size_t n) {
  std::vector<mot> mots;
  size_t i = 0;
  for (;;) {
    while (i < n && blanc(p[i]))
      i++;
    if (i == n || p[i] == '#')
      return mots;
    size_t debut = i;
    while (i < n && !blanc(p[i]))
      i++;
    mots.push_back({p + debut, i - debut});
  }
}

// Always -1, so that a fault is written and returned in one statement.
static int faute(lecture& l, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(l.erreur, l.taille, format, args);
  va_end(args);
  return -1;
}

// A decimal integer with an optional sign, from bas to haut; 0 when it is not one.
static int entier(mot m, long bas, long haut, long* v) {
  size_t i = m.n > 0 && (m.p[0] == '-' || m.p[0] == '+') ? 1 : 0;
  if (i == m.n)
    return 0;
  long long r = 0;
  for (; i < m.n; i++) {
    if (m.p[i] < '0' || m.p[i] > '9' || r > 10000000000LL)
      return 0;
    r = r * 10 + (m.p[i] - '0');
  }
  if (m.p[0] == '-')
    r = -r;
  if (r < bas || r > haut)
    return 0;
  *v = static_cast<long>(r);
  return 1;
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

// Named keys: a plain code, or 0 then a scan code.
static const struct {
  const char* nom;
  unsigned char code, scan;
} touches_nommees[] = {
    {"ENTER", TOUCHE_ENTREE, 0},       {"ESC", TOUCHE_ECHAP, 0},
    {"BKSP", TOUCHE_RETOUR, 0},        {"TAB", TOUCHE_TAB, 0},
    {"SPACE", ' ', 0},                 {"DEL", TOUCHE_ETENDUE, SCAN_SUPPR},
    {"INS", TOUCHE_ETENDUE, SCAN_INSER},   {"HOME", TOUCHE_ETENDUE, SCAN_ORIGINE},
    {"END", TOUCHE_ETENDUE, SCAN_FIN},     {"PGUP", TOUCHE_ETENDUE, SCAN_PAGE_HAUT},
    {"PGDN", TOUCHE_ETENDUE, SCAN_PAGE_BAS}, {"UP", TOUCHE_ETENDUE, SCAN_HAUT},
    {"DOWN", TOUCHE_ETENDUE, SCAN_BAS},    {"LEFT", TOUCHE_ETENDUE, SCAN_GAUCHE},
    {"RIGHT", TOUCHE_ETENDUE, SCAN_DROITE}, {"ALT-X", TOUCHE_ETENDUE, SCAN_ALT_X},
    {"F1", TOUCHE_ETENDUE, SCAN_F1},   {"F2", TOUCHE_ETENDUE, SCAN_F2},
    {"F3", TOUCHE_ETENDUE, SCAN_F3},   {"F4", TOUCHE_ETENDUE, SCAN_F4},
    {"F5", TOUCHE_ETENDUE, SCAN_F5},   {"F6", TOUCHE_ETENDUE, SCAN_F6},
    {"F7", TOUCHE_ETENDUE, SCAN_F7},   {"F8", TOUCHE_ETENDUE, SCAN_F8},
    {"F9", TOUCHE_ETENDUE, SCAN_F9},   {"F10", TOUCHE_ETENDUE, SCAN_F10},
    {"F11", TOUCHE_ETENDUE, SCAN_F11}, {"F12", TOUCHE_ETENDUE, SCAN_F12},
};

// Appends the codes of one `key` word: a name, CTRL-A..CTRL-Z, or a single character.
static int touche_lit(lecture& l, mot m, std::string& codes) {
  for (const auto& t : touches_nommees)
    if (egal(m, t.nom)) {
      codes.push_back(static_cast<char>(t.code));
      if (t.code == TOUCHE_ETENDUE)
        codes.push_back(static_cast<char>(t.scan));
      return 0;
    }
  if (m.n == 6 && egal({m.p, 5}, "CTRL-") && majuscule(m.p[5]) >= 'A' && majuscule(m.p[5]) <= 'Z') {
    codes.push_back(static_cast<char>(majuscule(m.p[5]) - 'A' + 1));
    return 0;
  }
  unsigned long u = 0;
  int c = static_cast<size_t>(utf8_lit(m.p, m.n, &u)) == m.n ? octet_tape(u) : -1;
  char vu[120];
  if (c < 0)
    return faute(l, "unknown key \"%s\"", echappe(m.p, m.n, vu, sizeof vu));
  codes.push_back(static_cast<char>(c));
  return 0;
}

// The text of `type`, character by character.
static int texte_lit(lecture& l, const char* p, size_t n, std::string& codes) {
  if (n == 0)
    return faute(l, "type: no text");
  for (size_t i = 0; i < n;) {
    unsigned long u = 0;
    int k = utf8_lit(p + i, n - i, &u);
    int c = octet_tape(u);
    if (c < 0)
      return faute(l, "type: U+%04lX is a control character or not in code page 850", u);
    codes.push_back(static_cast<char>(c));
    i += static_cast<size_t>(k);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// Adds a command, with the waits read before it.
static commande& ajoute_commande(lecture& l, int sorte, int ligne) {
  commande c;
  c.sorte = sorte;
  c.ligne = ligne;
  c.attente = l.attente;
  l.attente = -1;
  l.s->commandes.push_back(c);
  return l.s->commandes.back();
}

static int point_lit(lecture& l, mot mx, mot my, int* x, int* y) {
  long vx = 0, vy = 0;
  if (!entier(mx, -32768, 32767, &vx) || !entier(my, -32768, 32767, &vy))
    return faute(l, "a point is two integers from -32768 to 32767");
  *x = static_cast<int>(vx);
  *y = static_cast<int>(vy);
  return 0;
}

// The button byte of `down` and `click`, 1 when not given.
static int boutons_lit(lecture& l, const std::vector<mot>& m, size_t i, int* b) {
  long v = 1;
  if (i < m.size() && !entier(m[i], 1, 7, &v))
    return faute(l, "buttons are 1 (left), 2 (right), 4 (middle) or a sum of them");
  *b = static_cast<int>(v);
  return 0;
}

// click X Y [B] = move X Y, down B, up
static int clic_lit(lecture& l, const std::vector<mot>& m, int ligne) {
  if (m.size() < 3 || m.size() > 4)
    return faute(l, "usage: click X Y [B]");
  int x = 0, y = 0, b = 1;
  if (point_lit(l, m[1], m[2], &x, &y) < 0 || boutons_lit(l, m, 3, &b) < 0)
    return -1;
  commande& c = ajoute_commande(l, CMD_MOVE, ligne);
  c.x = x;
  c.y = y;
  ajoute_commande(l, CMD_DOWN, ligne).x = b;
  ajoute_commande(l, CMD_UP, ligne);
  return 0;
}

// link URL [NAME]: the name a slot's word, 1 to 79 code page 850 characters.
// The URL goes out on standard output as it is: no control byte in it.
static int lien_lit(lecture& l, const std::vector<mot>& m, int ligne) {
  if (m.size() < 2 || m.size() > 3)
    return faute(l, "usage: link URL [NAME]");
  for (size_t i = 0; i < m[1].n; i++)
    if (static_cast<unsigned char>(m[1].p[i]) < 0x20 || m[1].p[i] == 0x7F)
      return faute(l, "link: a control character in the URL");
  std::string nom = "VIDE";
  if (m.size() == 3) {
    nom.clear();
    for (size_t i = 0; i < m[2].n;) {
      unsigned long u = 0;
      i += static_cast<size_t>(utf8_lit(m[2].p + i, m[2].n - i, &u));
      const int c = octet_tape(u);
      if (c < 0)
        return faute(l, "link: U+%04lX is a control character or not in code page 850", u);
      nom.push_back(static_cast<char>(c));
    }
    if (nom.size() >= sizeof(chaine))
      return faute(l, "link: a name of %d characters at most", static_cast<int>(sizeof(chaine)) - 1);
  }
  commande& c = ajoute_commande(l, CMD_LIEN, ligne);
  c.texte.assign(m[1].p, m[1].n);
  c.nom = nom;
  return 0;
}

static int attente_lit(lecture& l, const std::vector<mot>& m) {
  long n = 0;
  if (m.size() != 2 || !entier(m[1], 0, ATTENTE_MAX, &n))
    return faute(l, "usage: wait N, N from 0 to %ld", ATTENTE_MAX);
  long total = l.attente < 0 ? n : l.attente + n;
  if (total > ATTENTE_MAX)
    return faute(l, "waits in a row add up to more than %ld polls", ATTENTE_MAX);
  l.attente = total;
  return 0;
}

// Every command but `type`, from its words.
static int mots_lit(lecture& l, const std::vector<mot>& m, int ligne) {
  mot nom = m[0];
  if (egal(nom, "move")) {
    if (m.size() != 3)
      return faute(l, "usage: move X Y");
    commande& c = ajoute_commande(l, CMD_MOVE, ligne);
    return point_lit(l, m[1], m[2], &c.x, &c.y);
  }
  if (egal(nom, "down")) {
    if (m.size() > 2)
      return faute(l, "usage: down [B]");
    return boutons_lit(l, m, 1, &ajoute_commande(l, CMD_DOWN, ligne).x);
  }
  if (egal(nom, "up")) {
    if (m.size() != 1)
      return faute(l, "usage: up");
    ajoute_commande(l, CMD_UP, ligne);
    return 0;
  }
  if (egal(nom, "click"))
    return clic_lit(l, m, ligne);
  if (egal(nom, "key")) {
    if (m.size() < 2)
      return faute(l, "usage: key K ...");
    commande& c = ajoute_commande(l, CMD_TOUCHES, ligne);
    for (size_t i = 1; i < m.size(); i++)
      if (touche_lit(l, m[i], c.texte) < 0)
        return -1;
    return 0;
  }
  if (egal(nom, "wait"))
    return attente_lit(l, m);
  if (egal(nom, "snap")) {
    if (m.size() != 2)
      return faute(l, "usage: snap FILE");
    ajoute_commande(l, CMD_SNAP, ligne).texte.assign(m[1].p, m[1].n);
    return 0;
  }
  if (egal(nom, "svg")) {
    if (m.size() != 2)
      return faute(l, "usage: svg FILE");
    ajoute_commande(l, CMD_SVG, ligne).texte.assign(m[1].p, m[1].n);
    return 0;
  }
  if (egal(nom, "link"))
    return lien_lit(l, m, ligne);
  char vu[120];
  return faute(l, "unknown command \"%s\"", echappe(nom.p, nom.n, vu, sizeof vu));
}

// One line without its end; `type` takes the rest of the line after one blank.
static int ligne_lit(lecture& l, const char* p, size_t n, int ligne) {
  if (memchr(p, 0, n) != nullptr)
    return faute(l, "a zero byte in the line");
  size_t i = 0;
  while (i < n && blanc(p[i]))
    i++;
  size_t j = i;
  while (j < n && !blanc(p[j]))
    j++;
  if (egal({p + i, j - i}, "type")) {
    commande& c = ajoute_commande(l, CMD_TOUCHES, ligne);
    return j < n ? texte_lit(l, p + j + 1, n - j - 1, c.texte) : texte_lit(l, p, 0, c.texte);
  }
  std::vector<mot> m = coupe(p, n);
  return m.empty() ? 0 : mots_lit(l, m, ligne);
}

int script_lit(const char* texte, size_t n, script& s, char* erreur, size_t taille) {
  s = script();
  lecture l = {&s, -1, erreur, taille};
  if (taille > 0)
    erreur[0] = 0;
  int ligne = 1;
  for (size_t debut = 0; debut < n; ligne++) {
    const char* fin = static_cast<const char*>(memchr(texte + debut, '\n', n - debut));
    size_t longueur = fin != nullptr ? static_cast<size_t>(fin - (texte + debut)) : n - debut;
    size_t utile = longueur > 0 && texte[debut + longueur - 1] == '\r' ? longueur - 1 : longueur;
    if (ligne_lit(l, texte + debut, utile, ligne) < 0)
      return ligne;
    if (s.commandes.size() > COMMANDES_MAX) {
      faute(l, "more than %zu commands (a click is three)", COMMANDES_MAX);
      return ligne;
    }
    debut += longueur + 1;
  }
  s.attente_fin = l.attente;
  return 0;
}

// ---------------------------------------------------------------------------
// Arguments
// ---------------------------------------------------------------------------

// A number of polls for --hold.
static int tenue_lit(const char* t, unsigned long long* v) {
  long n = 0;
  if (!entier({t, strlen(t)}, 1, static_cast<long>(PLAFOND), &n))
    return -1;
  *v = static_cast<unsigned long long>(n);
  return 0;
}

// The value after option i, which must be there and not be empty; nullptr,
// with why in o.faute, when it is not, or when the option came before (deja).
static const char* valeur(options_script& o, int argc, char** argv, int& i, int deja,
                          const char* quoi) {
  if (deja) {
    args_refuse(o.faute, "option '%s' given twice", argv[i]);
    return nullptr;
  }
  if (i + 1 >= argc || argv[i + 1][0] == 0) {
    args_refuse(o.faute, "option '%s' needs %s", argv[i], quoi);
    return nullptr;
  }
  return argv[++i];
}

// An option that takes screen or the word autre: 1 in *r for autre.
static int deux_mots(options_script& o, int argc, char** argv, int& i, int deja,
                     const char* autre, int* r) {
  const char* option = argv[i];
  char quoi[40];
  std::snprintf(quoi, sizeof quoi, "screen or %s", autre);
  const char* v = valeur(o, argc, argv, i, deja, quoi);
  if (v == nullptr)
    return ARGS_FAUX;
  if (strcmp(v, "screen") != 0 && strcmp(v, autre) != 0)
    return args_refuse(o.faute, "option '%s' takes %s, not '%.40s'", option, quoi, v);
  *r = strcmp(v, autre) == 0;
  return ARGS_JOUE;
}

int script_arguments(int argc, char** argv, options_script& o) {
  o = options_script();
  if (args_texte(argc, argv) != ARGS_JOUE)
    return args_texte(argc, argv);
  int tenue = 0, echelle = 0, cadre = 0, couleurs = 0;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (strcmp(a, "--hold") == 0) {
      const char* v = valeur(o, argc, argv, i, tenue++, "a number of polls");
      if (v == nullptr)
        return ARGS_FAUX;
      if (tenue_lit(v, &o.tenue) < 0)
        return args_refuse(o.faute, "option '--hold' takes a number from 1 to %llu, not '%.40s'",
                           PLAFOND, v);
    } else if (strcmp(a, "--scale") == 0) {
      const char* v = valeur(o, argc, argv, i, echelle++, "a factor");
      long n = 0;
      if (v == nullptr)
        return ARGS_FAUX;
      if (!entier({v, strlen(v)}, 1, PNG_ECHELLE_MAX, &n))
        return args_refuse(o.faute, "option '--scale' takes a number from 1 to %d, not '%.40s'",
                           PNG_ECHELLE_MAX, v);
      o.echelle = static_cast<int>(n);
    } else if (strcmp(a, "--frame") == 0) {
      if (deux_mots(o, argc, argv, i, cadre++, "plot", &o.trace) != ARGS_JOUE)
        return ARGS_FAUX;
    } else if (strcmp(a, "--colours") == 0) {
      if (deux_mots(o, argc, argv, i, couleurs++, "paper", &o.papier) != ARGS_JOUE)
        return ARGS_FAUX;
    } else if (strcmp(a, "--png") == 0) {
      if ((o.png = valeur(o, argc, argv, i, o.png != nullptr, "a file name")) == nullptr)
        return ARGS_FAUX;
    } else if (strcmp(a, "-C") == 0) {
      if ((o.dossier = valeur(o, argc, argv, i, o.dossier != nullptr, "a folder")) == nullptr)
        return ARGS_FAUX;
    } else if (a[0] == '-' && a[1] != 0) {
      return args_refuse(o.faute, "unknown option '%.80s'", a);
    } else if (a[0] == 0) {
      return args_refuse(o.faute, "an empty argument where SCRIPT was awaited");
    } else if (o.chemin != nullptr) {
      return args_refuse(o.faute, "unexpected argument '%.80s' after the SCRIPT '%.80s'", a,
                         o.chemin);
    } else {
      o.chemin = a;
    }
  }
  if (o.chemin == nullptr)
    return args_refuse(o.faute, "no SCRIPT given (- for standard input)");
  return ARGS_JOUE;
}

// ---------------------------------------------------------------------------
// Timing
// ---------------------------------------------------------------------------

// The wait before command i, or before the end.
static long attente_de(const script& s, size_t i) {
  return i < s.commandes.size() ? s.commandes[i].attente : s.attente_fin;
}

void horaire_debut(horaire& h, const script& s, unsigned long long tenue,
                   unsigned long long plafond, unsigned long dessins) {
  h = horaire();
  h.s = &s;
  h.tenue = tenue;
  h.plafond = plafond;
  h.dessins = dessins;
  h.attente = attente_de(s, 0);
}

// Drawing or a key read between the poll before and this one breaks the
// stillness, and so does a poll made while the program works: stillness is
// the program waiting for the user, not reading the keys queued.
void horaire_sonde(horaire& h, unsigned long dessins, unsigned long lus, int travail) {
  h.depuis++;
  if (dessins != h.dessins || lus != h.lus || travail)
    h.calme = 0;
  else
    h.calme++;
  h.dessins = dessins;
  h.lus = lus;
}

// A `wait` is exact; otherwise H polls since the command before, all of them
// still, or the ceiling.
// Called at every poll, most often to find nothing due: the wait of the
// next command is at hand in h.
long horaire_prend(horaire& h) {
  if (h.fini || h.s == nullptr)
    return -1;
  int du = h.attente >= 0 ? h.depuis >= static_cast<unsigned long long>(h.attente)
                          : (h.depuis >= h.tenue && h.calme >= h.tenue) || h.depuis >= h.plafond;
  if (!du)
    return -1;
  h.depuis = 0;
  long i = static_cast<long>(h.suivant);
  if (h.suivant == h.s->commandes.size())
    h.fini = 1;
  else
    h.attente = attente_de(*h.s, ++h.suivant);
  return i;
}

void commande_applique(const commande& c) {
  switch (c.sorte) {
    case CMD_MOVE: souris_pose(c.x, c.y); break;
    case CMD_DOWN: souris_presse(static_cast<unsigned char>(c.x)); break;
    case CMD_UP: souris_presse(0); break;
    case CMD_TOUCHES:
      // An extended key is 0 and its scan code: both go in as one key.
      for (size_t i = 0; i < c.texte.size();) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(c.texte.data() + i);
        int n = p[0] == TOUCHE_ETENDUE && i + 1 < c.texte.size() ? 2 : 1;
        clavier_pousse_touche(p, n);
        i += static_cast<size_t>(n);
      }
      break;
    default: break;
  }
}
