// Untrusted text as the messages of both programs print it: UTF-8 text
// kept readable, control characters and what is not UTF-8 escaped byte by
// byte, cut whole; then the messages themselves, from script words, file
// names and folder names that hold terminal escapes.
#include <gtest/gtest.h>

#include <sys/wait.h>  // WEXITSTATUS

#include <cstdlib>
#include <fstream>
#include <string>

#include "hotes/commun.h"
#include "tests/e2e/rejeu.h"
#include "tests/hotes/essai.h"

namespace {

using Echappe = Essai;

std::string vu(const std::string& s, size_t taille = 200) {
  std::string d(taille, '\x01');
  echappe(s.data(), s.size(), &d[0], taille);
  return d.substr(0, d.find('\0'));
}

TEST_F(Echappe, LesControlesEtCeQuiNEstPasDeLUtf8) {
  const struct {
    std::string texte, vu;
  } cas[] = {
      {"session.txt", "session.txt"},
      {"", ""},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
      {"\x1b[2J", "\\x1B[2J"},
      {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x7f", "\\x7F"},
      {"\xc2\x9b" "31m", "\\xC2\\x9B31m"},                // C1 CSI, as UTF-8
      {"\xc2\xa0", "\xc2\xa0"},                          // U+00A0, the first after C1
      {"\x9b", "\\x9B"},                                 // C1 CSI, a byte alone
      {"\xff\xfe", "\\xFF\\xFE"},
      {"\xc0\xaf", "\\xC0\\xAF"},                        // an overlong '/'
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},               // a surrogate
      {"x\xe2\x82", "x\\xE2\\x82"},                      // cut short
      {"\xef\xbf\xbd", "\xef\xbf\xbd"},                  // U+FFFD itself
      {"a\\x1B", "a\\\\x1B"},                            // a backslash is never read as an escape
  };
  for (const auto& c : cas)
    EXPECT_EQ(vu(c.texte), c.vu) << c.texte;
}

TEST_F(Echappe, CoupeAvantCeQuiNeTientPas) {
  const struct {
    std::string texte;
    size_t taille;
    std::string vu;
  } cas[] = {
      {"abc", 4, "abc"},
      {"abc", 3, "ab"},
      {"ab\x1b", 6, "ab"},       // never half an escape
      {"ab\x1b", 7, "ab\\x1B"},
      {"a\xc3\xa9", 3, "a"},     // never half a character
      {"a\\", 3, "a"},
      {"abc", 1, ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(vu(c.texte, c.taille), c.vu) << c.texte << " in " << c.taille;
  char rien[1] = {'x'};
  EXPECT_EQ(echappe("abc", 3, rien, 0), rien);
  EXPECT_EQ(rien[0], 'x') << "no room: nothing written";
}

// The first byte a terminal would take for a command, or npos: a control
// byte besides the line's end, or a C1 control in UTF-8.
size_t controle_brut(const std::string& s) {
  for (size_t i = 0; i < s.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool fin = c == '\n' && i + 1 == s.size();
    if ((c < 0x20 && !fin) || c == 0x7F || (c == 0xC2 && i + 1 < s.size() &&
                                            static_cast<unsigned char>(s[i + 1]) < 0xA0))
      return i;
  }
  return std::string::npos;
}

// Script words, a script's name, a snapshot's name and a folder's name with
// terminal escapes in them: each message is one line with them escaped.
TEST_F(Echappe, LesMessagesDeVolutraScript) {
  const struct {
    std::string script, arguments, message;
  } cas[] = {
      {"\x1b[2Jbogus\n", "session.txt", "session.txt:1: unknown command \"\\x1B[2Jbogus\""},
      {"\xc2\x9b" "31m\n", "session.txt", "session.txt:1: unknown command \"\\xC2\\x9B31m\""},
      {"\xff\n", "session.txt", "session.txt:1: unknown command \"\\xFF\""},
      {"\xc3\xa9t\xc3\xa9\n", "session.txt", "session.txt:1: unknown command \"\xc3\xa9t\xc3\xa9\""},
      {"key a\x07\n", "session.txt", "session.txt:1: unknown key \"a\\x07\""},
      {"snap no/such/\x1b]0;titre\x07.png\n", "session.txt",
       "cannot write no/such/\\x1B]0;titre\\x07.png"},
      {"", "--png 'no/such/\x1b[31m.png' session.txt", "cannot write no/such/\\x1B[31m.png"},
      {"", "'absent\x1b[1m.txt'", "cannot open absent\\x1B[1m.txt: No such file or directory"},
      {"", "-C 'nulle\npart' session.txt", "cannot work in nulle\\x0Apart: No such file or directory"},
  };
  for (const auto& c : cas) {
    const std::string d = dossier_neuf();
    std::ofstream(d + "/session.txt", std::ios::binary) << c.script;
    const std::string commande = "cd '" + d + "' && '" VOLUTRA_SCRIPT "' " + c.arguments +
                                 " > sortie.txt 2> erreurs.txt";
    const int s = std::system(commande.c_str());
    const std::string erreurs = lit_fichier(d + "/erreurs.txt");
    EXPECT_EQ(WIFEXITED(s) ? WEXITSTATUS(s) : -1, 2) << c.arguments;
    EXPECT_EQ(erreurs, "volutra-script: " + c.message + "\n") << c.arguments;
    EXPECT_EQ(controle_brut(erreurs), std::string::npos) << erreurs;
  }
}

}  // namespace
