// Reading scripts and the tool's arguments: every command and key name, the
// text of `type`, and the first malformed line with its number.
#include <gtest/gtest.h>

#include <string>

#include "hotes/commun.h" // args_texte, ARGS_*
#include "hotes/script/script.h"
#include "tests/hotes/essai.h"

namespace {

using Lecture = Essai;
using Arguments = Essai;

// The codes queued by the one command of a script.
std::string codes(const std::string& texte) {
  script s;
  char erreur[200];
  int ligne = script_lit(texte.data(), texte.size(), s, erreur, sizeof erreur);
  // Anything but exactly one key command comes back as a sentence in parentheses, which equals
  // none of the expected codes, so the caller's EXPECT_EQ fails and shows it.
  if (ligne != 0 || s.commandes.size() != 1 || s.commandes[0].sorte != CMD_TOUCHES)
    return "(not one key command: " + std::string(erreur) + ")";
  return s.commandes[0].texte;
}

// A key without a character of its own is two bytes, a zero then its scan code: F1 is 00 3B. Those
// strings carry an explicit length of 2, since a plain literal would end at the zero and compare
// as empty. Key names are read in either case (ctrl-h gives the same 08 as BKSP), while a single
// character keeps its case and a UTF-8 letter becomes its code page 850 byte: C3 A9 gives 82.
TEST_F(Lecture, NomsDesTouches) {
  struct {
    const char* mot;
    std::string codes;
  } cas[] = {
      {"ENTER", "\r"},          {"ESC", "\x1b"},          {"BKSP", "\b"},
      {"TAB", "\t"},            {"SPACE", " "},           {"DEL", std::string("\0\x53", 2)},
      {"INS", std::string("\0\x52", 2)},  {"HOME", std::string("\0\x47", 2)},
      {"END", std::string("\0\x4f", 2)},  {"PGUP", std::string("\0\x49", 2)},
      {"PGDN", std::string("\0\x51", 2)}, {"UP", std::string("\0\x48", 2)},
      {"DOWN", std::string("\0\x50", 2)}, {"LEFT", std::string("\0\x4b", 2)},
      {"RIGHT", std::string("\0\x4d", 2)}, {"F1", std::string("\0\x3b", 2)},
      {"F10", std::string("\0\x44", 2)},  {"F11", std::string("\0\x85", 2)},
      {"F12", std::string("\0\x86", 2)},  {"ALT-X", std::string("\0\x2d", 2)},
      {"CTRL-A", "\x01"},       {"CTRL-Z", "\x1a"},       {"ctrl-h", "\b"},
      {"enter", "\r"},          {"a", "a"},               {"Z", "Z"},
      {"+", "+"},               {"\xc3\xa9", "\x82"},     {"\xc3\xa0", "\x85"},
  };
  for (auto& c : cas)
    EXPECT_EQ(codes(std::string("key ") + c.mot + "\n"), c.codes) << c.mot;
  // Five bytes for four keys: x, 0D, the pair 00 3B for F1, then 03 for CTRL-C. The two blanks and
  // the tab between names separate keys and queue nothing.
  EXPECT_EQ(codes("key x ENTER  F1\tCTRL-C"), std::string("x\r\0\x3b\x03", 5))
      << "one key command queues every key of its line";
}

// The rest of the line after one blank, verbatim.
TEST_F(Lecture, TexteDeType) {
  // Unlike on a move line, a # here belongs to the text. Of two blanks after the word the second
  // is kept; the CR of a CRLF ending is dropped, and so are blanks before the command, whose case
  // does not matter. An accented UTF-8 letter shrinks to one code page 850 byte.
  struct {
    const char* ligne;
    std::string codes;
  } cas[] = {
      {"type hello\n", "hello"},
      {"type  two blanks\n", " two blanks"},
      {"type a # b\n", "a # b"},
      {"type r\xc3\xa9sum\xc3\xa9\r\n", "r\x82sum\x82"},
      {"  TYPE x(t)=sin(t)^2", "x(t)=sin(t)^2"},
      {"type \xc3\xa7 \xc3\xa8", "\x87 \x8a"},
  };
  for (auto& c : cas)
    EXPECT_EQ(codes(c.ligne), c.codes) << c.ligne;
}

TEST_F(Lecture, CommandesEtLignesIgnorees) {
  const std::string texte =
      "# a session\n"
      "\n"
      "   \t\n"
      "move 10 -20   # a trailing comment\n"
      "DOWN\n"
      "down 6\n"
      "up\n"
      "click 300 200 2\n"
      "snap vue.png\n"
      "wait 7\n"
      "Key a\n";
  script s;
  char erreur[200];
  ASSERT_EQ(script_lit(texte.data(), texte.size(), s, erreur, sizeof erreur), 0) << erreur;
  struct {
    int sorte, ligne, x, y;
    long attente;
  } attendus[] = {
      {CMD_MOVE, 4, 10, -20, -1}, {CMD_DOWN, 5, 1, 0, -1}, {CMD_DOWN, 6, 6, 0, -1},
      {CMD_UP, 7, 0, 0, -1},      {CMD_MOVE, 8, 300, 200, -1}, {CMD_DOWN, 8, 2, 0, -1},
      {CMD_UP, 8, 0, 0, -1},      {CMD_SNAP, 9, 0, 0, -1},  {CMD_TOUCHES, 11, 0, 0, 7},
  };
  // An assertion, because the loop below indexes attendus by the length of the script's list: a
  // longer list would read past the table.
  ASSERT_EQ(s.commandes.size(), sizeof attendus / sizeof attendus[0]);
  for (size_t i = 0; i < s.commandes.size(); i++) {
    const commande& c = s.commandes[i];
    EXPECT_EQ(c.sorte, attendus[i].sorte) << "command " << i;
    EXPECT_EQ(c.ligne, attendus[i].ligne) << "command " << i;
    EXPECT_EQ(c.x, attendus[i].x) << "command " << i;
    EXPECT_EQ(c.y, attendus[i].y) << "command " << i;
    EXPECT_EQ(c.attente, attendus[i].attente) << "command " << i;
  }
  EXPECT_EQ(s.commandes[7].texte, "vue.png");
  EXPECT_EQ(s.attente_fin, -1);
}

// Limits are probed from outside: buttons 0 and 8 are refused, and so is a wait of 1000000001.
// Waits in a row are summed, so after `wait 1000000000` it is the second line that is at fault. A
// CRLF counts as one line end. The last text is built with a length of 7 to keep its zero byte and
// the LF after it.
TEST_F(Lecture, LignesMalFormees) {
  struct {
    std::string texte;
    int ligne;
    const char* message;  // a part of it
  } cas[] = {
      {"mvoe 1 2\n", 1, "unknown command"},
      {"up\n# fine\n\nbogus\n", 4, "bogus"},
      {"up\r\nup\r\nmove 1\r\n", 3, "move X Y"},
      {"move 1 2 3\n", 1, "move X Y"},
      {"move 40000 0\n", 1, "integers"},
      {"move 1.5 0\n", 1, "integers"},
      {"move - 0\n", 1, "integers"},
      {"down 0\n", 1, "buttons"},
      {"down 8\n", 1, "buttons"},
      {"down 1 2\n", 1, "down [B]"},
      {"up 1\n", 1, "usage: up"},
      {"click 1\n", 1, "click X Y [B]"},
      {"click 1 2 9\n", 1, "buttons"},
      {"key\n", 1, "key K"},
      {"key FOO\n", 1, "FOO"},
      {"key CTRL-1\n", 1, "CTRL-1"},
      {"key \xe2\x82\xac\n", 1, "unknown key"},
      {"key ab\n", 1, "unknown key"},
      {"type\n", 1, "no text"},
      {"type \n", 1, "no text"},
      {"type 10 \xe2\x82\xac\n", 1, "U+20AC"},
      {"type a\tb\n", 1, "U+0009"},
      {"type \xff\n", 1, "U+FFFD"},
      {"wait\n", 1, "wait N"},
      {"wait -1\n", 1, "wait N"},
      {"wait 1000000001\n", 1, "wait N"},
      {"wait 1000000000\nwait 1\n", 2, "add up"},
      {"snap\n", 1, "snap FILE"},
      {"snap a b\n", 1, "snap FILE"},
      {std::string("up\nup\0\n", 7), 2, "zero byte"},
  };
  for (auto& c : cas) {
    script s;
    char erreur[200];
    EXPECT_EQ(script_lit(c.texte.data(), c.texte.size(), s, erreur, sizeof erreur), c.ligne) << c.texte;
    EXPECT_NE(std::string(erreur).find(c.message), std::string::npos) << c.texte << " gave: " << erreur;
  }
}

TEST_F(Lecture, UnTexteVideEstUnScriptVide) {
  script s;
  char erreur[8];
  EXPECT_EQ(script_lit("", 0, s, erreur, sizeof erreur), 0);
  EXPECT_TRUE(s.commandes.empty());
  // With no command after it to carry the wait, the 3 lands in attente_fin.
  EXPECT_EQ(script_lit("wait 3", 6, s, erreur, sizeof erreur), 0) << "no end of line on the last";
  EXPECT_EQ(s.attente_fin, 3);
}

// Options may stand before or after the script; without them the hold is 32 and the scale 1.
// `--png s` is wrong because s is taken as the file name, which leaves no script. Help wins over
// an unknown option before it, but --version followed by --help gives the version. Outside the
// ARGS_JOUE rows, the fields after resultat are filler that the loop does not compare.
TEST_F(Arguments, CeQuiEstAdmisEtCeQuiNeLEstPas) {
  struct {
    std::vector<const char*> args;
    int resultat;
    unsigned long long tenue;
    const char* png;
    const char* chemin;
    const char* dossier;
    int echelle;
  } cas[] = {
      {{"s.txt"}, ARGS_JOUE, 32, nullptr, "s.txt", nullptr, 1},
      {{"-"}, ARGS_JOUE, 32, nullptr, "-", nullptr, 1},
      {{"--hold", "5", "--png", "o.png", "s.txt"}, ARGS_JOUE, 5, "o.png", "s.txt", nullptr, 1},
      {{"s.txt", "--png", "o.png", "--hold", "1000000"}, ARGS_JOUE, 1000000, "o.png", "s.txt", nullptr, 1},
      {{"-C", "d", "--scale", "8", "s"}, ARGS_JOUE, 32, nullptr, "s", "d", 8},
      {{"--scale", "1", "s", "-C", "/"}, ARGS_JOUE, 32, nullptr, "s", "/", 1},
      {{}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--hold", "5"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--hold", "0", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--hold", "1000001", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--hold", "x", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--hold", "3", "--hold", "4", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--png", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--png", "", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"s", "--png"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--scale", "0", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--scale", "9", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--scale", "2", "--scale", "2", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"s", "--scale"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"-C", "", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"-C", "a", "-C", "b", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"s", "-C"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"a", "b"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"-x", "s"}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{""}, ARGS_FAUX, 0, nullptr, nullptr, nullptr, 0},
      {{"--help"}, ARGS_AIDE, 0, nullptr, nullptr, nullptr, 0},
      {{"--bogus", "s", "--help"}, ARGS_AIDE, 0, nullptr, nullptr, nullptr, 0},
      {{"--version", "--help"}, ARGS_VERSION, 0, nullptr, nullptr, nullptr, 0},
  };
  for (auto& c : cas) {
    // The first element stands for the program's name, as in the argv of main, so the arguments
    // under test start at index 1.
    std::vector<char*> argv = {const_cast<char*>("volutra-script")};
    std::string dit;
    for (const char* a : c.args) {
      argv.push_back(const_cast<char*>(a));
      dit += std::string(" ") + a;
    }
    options_script o;
    ASSERT_EQ(script_arguments(static_cast<int>(argv.size()), argv.data(), o), c.resultat) << dit;
    if (c.resultat != ARGS_JOUE)
      continue;
    EXPECT_EQ(o.tenue, c.tenue) << dit;
    // EXPECT_STREQ accepts null pointers and holds null equal to null alone, so a nullptr in the
    // table checks that the option was left unset, not set to an empty string.
    EXPECT_STREQ(o.png, c.png) << dit;
    EXPECT_STREQ(o.chemin, c.chemin) << dit;
    EXPECT_STREQ(o.dossier, c.dossier) << dit;
    EXPECT_EQ(o.echelle, c.echelle) << dit;
  }
}

}  // namespace
