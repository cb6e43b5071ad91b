// Links to a drawing: a slot's bytes into a fragment and back, every fault a
// fragment can have and the order they are checked in, the cap against the
// longest slot, the page's address; and volutra-script's `link` command.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

#include "app/vlt14.h"
#include "hotes/commun.h"
#include "hotes/script/script.h"
#include "tests/e2e/rejeu.h"
#include "tests/hotes/essai.h"

namespace {

using Lien = Essai;

std::string ecrit(const std::string& octets) {
  // Room for LIEN_MAX characters and the final NUL. A fragment that does not fit has length 0 and
  // comes back as an empty string, which matches no expected fragment.
  char f[LIEN_MAX + 1];
  const size_t n = lien_ecrit(octets.data(), octets.size(), f, sizeof f);
  return std::string(f, n);
}

// The fault of a fragment, and its bytes when it reads.
int lit(const std::string& fragment, std::string* octets = nullptr) {
  // Decoding never lengthens: a plain character or a three-character escape gives one byte, and a
  // fragment over LIEN_MAX is refused, so LIEN_MAX bytes are enough.
  char o[LIEN_MAX];
  // A starting value other than 0, so that the check below proves lien_lit itself clears the
  // length on a fault.
  size_t n = 99;
  const int faute = lien_lit(fragment.data(), fragment.size(), o, &n);
  if (faute != LIEN_LU) {
    EXPECT_EQ(n, 0u) << fragment;
  }
  if (octets != nullptr)
    octets->assign(o, faute == LIEN_LU ? n : 0);
  return faute;
}

// Each row is checked both ways, written then read back. Escapes are written with capital
// hexadecimal digits, one per byte: the octal \202 is the single byte 82, hence %82. An empty slot
// still gives the three characters of the prefix.
TEST_F(Lien, CeQueLeFragmentLaisseTelQuel) {
  struct {
    std::string octets, fragment;
  } cas[] = {
      {"", "v1="},
      {"sinus\r\n", "v1=sinus%0D%0A"},
      {"x(t)=9*SIN(3*T)", "v1=x(t)=9*SIN(3*T)"},
      {"-._~!()*+,/:=@", "v1=-._~!()*+,/:=@"},
      {"a b", "v1=a%20b"},
      {"%#&?'$;<>\"`^[]{}|\\", "v1=%25%23%26%3F%27%24%3B%3C%3E%22%60%5E%5B%5D%7B%7D%7C%5C"},
      {"M\202nage", "v1=M%82nage"},  // code page 850 bytes, not UTF-8
      {"\x7f\xff", "v1=%7F%FF"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ecrit(c.octets), c.fragment) << c.octets;
    std::string retour;
    EXPECT_EQ(lit(c.fragment, &retour), LIEN_LU) << c.fragment;
    EXPECT_EQ(retour, c.octets) << c.fragment;
  }
}

// Every byte a slot may hold comes back; the others are refused.
TEST_F(Lien, ChaqueOctetAllerRetour) {
  // The counter is an int because a char could not reach 256. Writing escapes control bytes
  // without complaint; it is the reading that refuses them. Of the 32 values below 0x20 only CR
  // and LF pass, so 30 are refused and 226 come back, 0x7F among them.
  for (int c = 0; c < 256; c++) {
    const std::string o(1, static_cast<char>(c));
    std::string retour;
    const int attendu = c < 0x20 && c != '\r' && c != '\n' ? LIEN_CONTROLE : LIEN_LU;
    EXPECT_EQ(lit(ecrit(o), &retour), attendu) << c;
    if (attendu == LIEN_LU) {
      EXPECT_EQ(retour, o) << c;
    }
  }
}

// The rows fix an order: length, then the v and its number, then the characters from left to
// right. So `v9=%00<` is a version fault although its bytes are bad too, and `v1=<%00` is a coding
// fault because the < comes before the %00. The limit counts the prefix: 3 + (LIEN_MAX - 3)
// characters read, one more is too long.
TEST_F(Lien, FragmentsQuiNeSeLisentPas) {
  struct {
    std::string fragment;
    int faute;
  } cas[] = {
      {"", LIEN_ETRANGER},
      {"top", LIEN_ETRANGER},
      {"v1", LIEN_ETRANGER},
      {"V1=a", LIEN_ETRANGER},
      {"v=a", LIEN_ETRANGER},
      {"v1x=a", LIEN_ETRANGER},
      {"<script>alert(1)</script>", LIEN_ETRANGER},
      {"v2=a", LIEN_VERSION},
      {"v10=a", LIEN_VERSION},
      {"v0=", LIEN_VERSION},
      {"v1=<script>alert(1)</script>", LIEN_CODAGE},
      {"v1=%3Cscript%3Ealert(1)%3C/script%3E", LIEN_LU},  // only bytes: the reader decides
      {"v1=a b", LIEN_CODAGE},
      {"v1=#a", LIEN_CODAGE},
      {"v1=%", LIEN_CODAGE},
      {"v1=a%4", LIEN_CODAGE},
      {"v1=%G1", LIEN_CODAGE},
      {"v1=%1G", LIEN_CODAGE},
      {"v1=%%41", LIEN_CODAGE},
      {"v1=%4a%4A", LIEN_LU},
      {"v1=\xc3\xa9", LIEN_CODAGE},  // UTF-8 left unescaped
      {std::string("v1=a\0b", 6), LIEN_CODAGE},
      {"v1=a%00b", LIEN_CONTROLE},
      {"v1=a%09b", LIEN_CONTROLE},
      {"v1=%1B[2J", LIEN_CONTROLE},
      {"v1=$&'?;", LIEN_LU},  // a hand may leave these unescaped
      {"v1=" + std::string(LIEN_MAX - 3, 'a'), LIEN_LU},
      {"v1=" + std::string(LIEN_MAX - 2, 'a'), LIEN_LONG},
      {"v2=" + std::string(1 << 20, 'a'), LIEN_LONG},  // the length before all else
      {"v1=%00" + std::string(LIEN_MAX, '<'), LIEN_LONG},
      {"v9=%00<", LIEN_VERSION},
      {"v1=<%00", LIEN_CODAGE},  // then each character in turn
  };
  // Cut to 60 characters, or a failure on the megabyte row would print all of it.
  for (const auto& c : cas)
    EXPECT_EQ(lit(c.fragment), c.faute) << c.fragment.substr(0, 60);
}

TEST_F(Lien, ChaqueFauteSonTexte) {
  for (int f = LIEN_LU; f < NB_LIEN; f++) {
    const std::string t = lien_faute(f);
    EXPECT_FALSE(t.empty()) << f;
    EXPECT_EQ(t.find('\n'), std::string::npos) << "one line: " << t;
    // Comparing with the earlier faults alone covers every pair once. The text must differ for
    // each, as it is what tells the faults apart.
    for (int g = LIEN_LU; g < f; g++)
      EXPECT_NE(t, lien_faute(g)) << f << " and " << g;
  }
  // Numbers just outside the range, on either side, fall back to the text of LIEN_ETRANGER.
  EXPECT_STREQ(lien_faute(-1), lien_faute(LIEN_ETRANGER));
  EXPECT_STREQ(lien_faute(NB_LIEN), lien_faute(LIEN_ETRANGER));
}

// The longest slot, each byte of its texts escaped, stays well under the
// cap; a buffer too short gives 0, never a cut fragment.
TEST_F(Lien, LePlafondContientLePlusLongEmplacement) {
  emplacement e;
  for (chaine& t : e.texte) {
    // 0xFF is escaped to three characters, the worst case for a byte of text; the last place is
    // kept for the NUL, which leaves 79.
    memset(t, '\xff', sizeof t - 1);
    t[sizeof t - 1] = 0;
  }
  for (float& v : e.nombre)
    v = -FLT_MAX;
  e.pas = e.rendu = -32768;
  char texte[EMPLACEMENT_MAX];
  const size_t n = ecrit_emplacement_texte(e, texte, sizeof texte);
  ASSERT_GT(n, 700u);
  const std::string f = ecrit(std::string(texte, n));
  // Four texts of 79 escaped bytes, eight numbers of 47 characters (a sign, 39 digits, a point, 6
  // decimals), two of 6 for -32768, and 14 line ends of 6, `%0D%0A`: 3 + 948 + 376 + 12 + 84 =
  // 1423.
  EXPECT_EQ(f.size(), 1423u) << "3 + 4 x 79 x 3 + 8 x 47 + 2 x 6 + 14 x 6";
  EXPECT_LT(f.size(), LIEN_MAX / 2);
  std::string retour;
  ASSERT_EQ(lit(f, &retour), LIEN_LU);
  emplacement r;
  ASSERT_EQ(lit_emplacement_texte(retour.data(), retour.size(), r), 1);
  for (int i = 0; i < 4; i++)
    EXPECT_STREQ(r.texte[i], e.texte[i]) << i;
  // Exact equality is right here: -FLT_MAX is a whole number, written with all its digits, so
  // reading it back loses nothing.
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(r.nombre[i], -FLT_MAX) << i;
  EXPECT_EQ(r.pas, -32768);
  EXPECT_EQ(r.rendu, -32768);

  char court[8];
  // The fragment needs 3 + 6 characters and a NUL, 10 bytes against 8. For a lone % it is 6 and a
  // NUL: 6 bytes are refused, 7 are just enough.
  EXPECT_EQ(lien_ecrit("abcdef", 6, court, sizeof court), 0u);
  EXPECT_EQ(lien_ecrit("%", 1, court, 6), 0u) << "an escape is never cut";
  EXPECT_EQ(lien_ecrit("%", 1, court, 7), 6u);
  EXPECT_STREQ(court, "v1=%25");
}

// A fragment already in the address is replaced, not added to, and an address that ends in # does
// not get a second one.
TEST_F(Lien, AdresseDeLaPage) {
  struct {
    const char *adresse, *lien;
  } cas[] = {
      {"index.html", "index.html#v1=a"},
      {"https://ecole.example/volutra/", "https://ecole.example/volutra/#v1=a"},
      {"http://127.0.0.1:8640/index.html#v1=ancien", "http://127.0.0.1:8640/index.html#v1=a"},
      {"#", "#v1=a"},
  };
  for (const auto& c : cas) {
    char l[100];
    ASSERT_EQ(lien_adresse(c.adresse, "v1=a", l, sizeof l), 1) << c.adresse;
    EXPECT_STREQ(l, c.lien);
  }
  // `index.html#v1=a` is 15 characters, so 16 bytes hold it exactly with its NUL.
  char l[16];
  EXPECT_EQ(lien_adresse("index.html", "v1=a", l, sizeof l), 1);
  EXPECT_EQ(lien_adresse("index.html", "v1=ab", l, sizeof l), 0) << "no room for the NUL";
  EXPECT_EQ(lien_adresse("index.html", "v1=a", l, 0), 0);
}

// ---------------------------------------------------------------------------
// volutra-script's link command
// ---------------------------------------------------------------------------

TEST_F(Lien, LaCommandeSeLit) {
  // A link without a name takes VIDE. The name is converted from UTF-8 to code page 850, and a
  // character that has no place there is refused by its code point. Errors are compared whole, so
  // a change of wording must be made here too.
  struct {
    const char* ligne;
    const char* erreur;  // nullptr: it reads
    const char* nom;     // the name in code page 850
  } cas[] = {
      {"link index.html", nullptr, "VIDE"},
      {"LINK https://a.example/v/ Ménage", nullptr, "M\202nage"},
      {"link index.html cercle # a comment", nullptr, "cercle"},
      {"link", "usage: link URL [NAME]", nullptr},
      {"link a b c", "usage: link URL [NAME]", nullptr},
      {"link a 5€", "link: U+20AC is a control character or not in code page 850", nullptr},
      {"link a x\x7f", "link: U+007F is a control character or not in code page 850", nullptr},
      {"link a\x1b]0;x\x07 cercle", "link: a control character in the URL", nullptr},
      {"link a\x7f", "link: a control character in the URL", nullptr},
  };
  for (const auto& c : cas) {
    script s;
    char erreur[200];
    const int ligne = script_lit(c.ligne, strlen(c.ligne), s, erreur, sizeof erreur);
    if (c.erreur != nullptr) {
      EXPECT_EQ(ligne, 1) << c.ligne;
      EXPECT_STREQ(erreur, c.erreur) << c.ligne;
      continue;
    }
    ASSERT_EQ(ligne, 0) << c.ligne << ": " << erreur;
    ASSERT_EQ(s.commandes.size(), 1u);
    EXPECT_EQ(s.commandes[0].sorte, CMD_LIEN);
    EXPECT_EQ(s.commandes[0].nom, c.nom) << c.ligne;
  }
  // 79 is also the longest text the slot test above fills, one byte of the field being left for
  // the NUL.
  const std::string long79 = "link a " + std::string(79, 'n'), long80 = long79 + "n";
  script s;
  char erreur[200];
  EXPECT_EQ(script_lit(long79.data(), long79.size(), s, erreur, sizeof erreur), 0) << erreur;
  EXPECT_EQ(script_lit(long80.data(), long80.size(), s, erreur, sizeof erreur), 1);
  EXPECT_STREQ(erreur, "link: a name of 79 characters at most");
}

// What the tool prints: one link a command, on standard output only, for
// the working state at that point of the script.
TEST_F(Lien, LOutilEcritLesLiens) {
  const std::string d = dossier_neuf();
  // The first link is taken before the clicks and keys, the second after them, so the two lines
  // show that a link reflects the state at its place in the script. The # inside the second URL
  // does not start a comment.
  rejeu r = joue_dans(d,
                      "link index.html\n"
                      "click 315 410\ntype T\nkey ENTER\nclick 315 435\ntype SIN(T)\nkey ENTER\n"
                      "link https://ecole.example/volutra/#ancien Ménage\n",
                      "> sortie.txt");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  EXPECT_EQ(r.erreurs, "");
  // The ten numbers that close a slot, each with its escaped line end. They are the same in both
  // links because the script changes only the two formulas.
  const std::string nombres =
      "-10.000000%0D%0A10.000000%0D%0A-10.000000%0D%0A10.000000%0D%0A"
      "-10.000000%0D%0A10.000000%0D%0A-10.000000%0D%0A10.000000%0D%0A500%0D%0A0%0D%0A";
  // The slot's lines in order: the link's name, x(t), y(t), a fourth text, then the numbers. In
  // the second link `#ancien` has given way to the new fragment, and T and SIN(T) have been filled
  // in.
  EXPECT_EQ(lit_fichier(d + "/sortie.txt"),
            "index.html#v1=VIDE%0D%0Ax(t)=%0D%0Ay(t)=%0D%0AVIDE%0D%0A" + nombres +
            "\nhttps://ecole.example/volutra/#v1=M%82nage%0D%0Ax(t)=T%0D%0Ay(t)=SIN(T)%0D%0AVIDE%0D%0A" +
            nombres + "\n");
}

}  // namespace
