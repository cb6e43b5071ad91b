// The parser: the tree each text gives, the texts it cannot read, what it
// leaves in the caller's copy, and texts that once could overrun or crash.
#include <string>

#include "outils.h"

struct cas_arbre {
  const char* texte;
  const char* arbre;
};

// Texts that read without fault: the groupings of the language, the worked
// examples, and the quirks formulas kept in library files rely on.
TEST_F(Moteur, TexteLisibleDonneSonArbre) {
  const cas_arbre cas[] = {
    {"2*T+1", "[+ [* 2 T] 1]"},
    {"-T^2", "[- 0 [^ T 2]]"},
    {"-T-1", "[- 0 [- T 1]]"},
    {"SIN(T)^2", "[^ SIN(T) 2]"},
    {"COS(2*T)", "COS([* 2 T])"},
    {"(T+1)*(T-1)", "[* [+ T 1] [- T 1]]"},
    {"T^(-2)", "[^ T [- 0 2]]"},
    {"A-B-C", "[- A [- B C]]"},
    {"A/B/C", "[/ A [/ B C]]"},
    {"A/B*C", "[/ A [* B C]]"},
    {"A^B^C", "[^ A [^ B C]]"},
    {"A-B+C", "[+ [- A B] C]"},
    {"A*B/C", "[/ [* A B] C]"},
    {"-A-B", "[- 0 [- A B]]"},
    {"+T", "[+ 0 T]"},
    {"-.5", "[- 0 0.5]"},
    {"(T)+(U)", "[+ T U]"},
    {"E", "2.71828"},
    {"PI", "3.14159"},
    {"EX", "E"},
    {"PIT", "P"},
    {"EXP(1)", "EXP(1)"},
    {"sin(t)", "SIN(T)"},
    {".5*T", "[* 0.5 T]"},
    {".", "0"},
    {"((T))", "T"},
    {"(-T)", "[- 0 T]"},
    {"T)", "T"},
    {"1E5", "100000"},
    {"1E-5", "[- 1 5]"},
    {"1.5E2", "150"},
    {"1E", "1"},
    {"1.2.3", "1.2"},
    {"0X1P3", "0"},
    {"COSH(T)", "COS(H)"},
    {"LOG10(T)", "LOG(10)"},
    {"SINT", "SIN(T)"},
    {"PTR(T)", "PTR(T)"},
    {"2T", "2"},
    {"TX", "T"},
    {"2SIN(T)", "2"},
    {"2(T+1)", "2"},
  };
  for (const cas_arbre& c : cas) {
    arbre a(c.texte);
    EXPECT_EQ(ecrit(a.racine), c.arbre) << c.texte;
    EXPECT_EQ(a.erreur, 0) << c.texte;
  }
}

// ORDER FONC: each name reads as its own function, none as an earlier one.
TEST_F(Moteur, ChaqueNomDeFonctionDonneSonIndice) {
  for (int i = 0; i < nbrfonc; i++) {
    arbre a((std::string(fonc[i]) + "(T)").c_str());
    ASSERT_EQ(a.racine->nat, APPEL) << fonc[i];
    EXPECT_EQ(a.racine->num, i) << fonc[i];
    EXPECT_EQ(a.erreur, 0) << fonc[i];
  }
}

// Unreadable texts raise the flag and still give a tree of complete shape,
// unfilled from the point of failure on; evaluating it raises the flag again,
// so the formula draws nothing.
TEST_F(Moteur, TexteIllisibleLeveLeDrapeau) {
  const cas_arbre cas[] = {
    {"", "?"},
    {"T+", "[+ T ?]"},
    {"2*", "[* 2 ?]"},
    {"+", "[+ 0 ?]"},
    {"SIN", "SIN(?)"},
    {"()", "?"},
    {"(", "?"},
    {")", "?"},
    {"*T", "?"},
    {"%", "?"},
    {"SIN(T", "?"},
    {"2*(T+1", "?"},
    {"(T)X", "?"},
    {"T^-2", "[- [^ T ?] ?]"},
    {"2*-T", "[- [* 2 ?] ?]"},
    {"SIN-T", "[- SIN(?) ?]"},
    {"T+*U", "[+ T ?]"},
    {"SIN T", "SIN(?)"},
    {"1E99", "?"},
    {"\x82T", "?"},
    {"T+\xff", "[+ T ?]"},
  };
  for (const cas_arbre& c : cas) {
    arbre a(c.texte);
    EXPECT_EQ(ecrit(a.racine), c.arbre) << c.texte;
    EXPECT_EQ(a.erreur, 1) << c.texte;
    init_erreur();
    calcul(a.racine);
    EXPECT_EQ(eval_erreur, 1) << c.texte;
  }
}

// The flag after a parse tells of that parse alone.
TEST_F(Moteur, DrapeauApresDeuxAnalyses) {
  arbre mauvais("T+");
  arbre bon("T");
  EXPECT_EQ(bon.erreur, 0);
  arbre bon2("T");
  arbre mauvais2("T+");
  EXPECT_EQ(mauvais2.erreur, 1);
}

struct cas_texte {
  const char* avant;
  const char* apres;
};

// The caller's copy is upper-cased and left as the outermost piece was
// rewritten: a '0' before a leading sign or point, outer parentheses gone.
TEST_F(Moteur, CopieDeLAppelantReecrite) {
  const cas_texte cas[] = {
    {"-T", "0-T"},
    {"+T", "0+T"},
    {".5*T", "0.5*T"},
    {"(T)", "T"},
    {"((T))", "T"},
    {"(-T)", "0-T"},
    {"sin(t)", "SIN(T)"},
    {"2*(t)", "2*(T)"},
    {"(T)X", "T)X"},
    {"(T", "(T"},
    {"()", ""},
    {"\x82t", "\x82T"},
  };
  for (const cas_texte& c : cas) {
    arbre a(c.avant);
    EXPECT_STREQ(a.texte, c.apres) << c.avant;
  }
}

// A leading sign on a 79-character text would make it 80 characters: the
// tree reads the whole text, and the caller's copy keeps its own text.
TEST_F(Moteur, SigneDevantUnTexteDe79Caracteres) {
  std::string t = "-T";
  for (int i = 0; i < 38; i++)
    t += "+1";
  t += "1";
  ASSERT_EQ(t.size(), 79u);
  arbre a(t.c_str());
  EXPECT_EQ(a.erreur, 0);
  EXPECT_EQ(a.texte, t);
  setvar('T', 5);
  EXPECT_FLOAT_EQ(calcul(a.racine), 37 + 11 - 5);
  EXPECT_EQ(eval_erreur, 0);
}

struct cas_extreme {
  std::string texte;
  int erreur;
};

// Texts at the length limit that stress the recursion, the parenthesis scan
// and the bytes outside ASCII; AddressSanitizer watches the 80-byte copy.
TEST_F(Moteur, TextesExtremesSansDebordement) {
  std::string profond = std::string(39, '(') + "T" + std::string(39, ')');
  std::string signes = std::string(78, '-') + "T";
  std::string sinus;
  for (int i = 0; i < 26; i++)
    sinus += "SIN";
  sinus += "T";
  std::string octets;
  for (int c = 0x80; c < 0x80 + 79; c++)
    octets += static_cast<char>(c);
  const cas_extreme cas[] = {
    {std::string(79, '('), 1},
    {std::string(79, ')'), 1},
    {std::string(79, '-'), 1},
    {std::string(79, '.'), 0},
    {std::string(79, '9'), 1},
    {std::string(79, '\xff'), 1},
    {octets, 1},
    {profond, 0},
    {signes, 0},
    {sinus, 0},
  };
  for (const cas_extreme& c : cas) {
    arbre a(c.texte.c_str());
    EXPECT_EQ(a.erreur, c.erreur) << c.texte;
  }
  arbre a(signes.c_str());
  setvar('T', 3);
  EXPECT_FLOAT_EQ(calcul(a.racine), 3); // 78 negations
}

// Every byte value repeated over the whole length: no crash, no leak.
TEST_F(Moteur, ToutOctetRepeteSeLit) {
  for (int c = 1; c < 256; c++) {
    arbre a(std::string(79, static_cast<char>(c)).c_str());
    EXPECT_NE(a.racine, nullptr);
    EXPECT_EQ(a.texte[79], 0);
  }
}
