// Code page 850 against Unicode, both ways, and the UTF-8 reader the hosts use
// for typed text and replay scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plateforme/hote.h"
#include "tests/couche.h"

namespace {

using cp850 = Couche;
using utf8 = Couche;

struct paire {
  unsigned char octet;
  unsigned long u;
};

// Bytes from every region of the table: the screen symbols, ASCII, the
// accented letters of French and Spanish, box drawing, the last row.
const paire paires[] = {
    {0x01, 0x263A}, {0x03, 0x2665}, {0x0F, 0x263C}, {0x14, 0x00B6},
    {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E},
    {0x7F, 0x2302}, {0x80, 0x00C7}, {0x81, 0x00FC}, {0x82, 0x00E9},
    {0x83, 0x00E2}, {0x85, 0x00E0}, {0x87, 0x00E7}, {0x88, 0x00EA},
    {0x8A, 0x00E8}, {0x8C, 0x00EE}, {0x90, 0x00C9}, {0x93, 0x00F4},
    {0x97, 0x00F9}, {0x9E, 0x00D7}, {0x9F, 0x0192}, {0xA4, 0x00F1},
    {0xA5, 0x00D1}, {0xB0, 0x2591}, {0xB7, 0x00C0}, {0xC4, 0x2500},
    {0xC9, 0x2554}, {0xD5, 0x0131}, {0xD2, 0x00CA}, {0xE1, 0x00DF},
    {0xE6, 0x00B5}, {0xEE, 0x00AF}, {0xF0, 0x00AD}, {0xF2, 0x2017},
    {0xF4, 0x00B6}, {0xF5, 0x00A7}, {0xF8, 0x00B0}, {0xFE, 0x25A0},
    {0xFF, 0x00A0},
};

TEST_F(cp850, octets_et_caracteres) {
  for (const paire& p : paires) {
    EXPECT_EQ(cp850_unicode(p.octet), p.u) << std::hex << int{p.octet};
    if (p.octet >= 0x80) {
      EXPECT_EQ(unicode_cp850(p.u), p.octet) << std::hex << p.u;
    }
  }
}

// Each byte of the upper half stands for a character no other byte holds,
// so the way back gives the byte again.
TEST_F(cp850, moitie_haute_aller_retour) {
  for (int c = 0x80; c < 0x100; c++)
    EXPECT_EQ(unicode_cp850(cp850_unicode(static_cast<unsigned char>(c))), c) << c;
}

TEST_F(cp850, ascii_et_symboles_de_l_ecran) {
  for (unsigned long u = 0; u < 0x80; u++)
    EXPECT_EQ(unicode_cp850(u), static_cast<int>(u));
  EXPECT_EQ(unicode_cp850(0x263A), 0x01); // the face of byte 1
  EXPECT_EQ(unicode_cp850(0x2302), 0x7F);
  EXPECT_EQ(unicode_cp850(0x00B6), 0xF4); // not 0x14, which shows it too
  EXPECT_EQ(unicode_cp850(0x00A7), 0xF5);
}

TEST_F(cp850, caracteres_absents) {
  for (unsigned long u : {0x20ACul, 0x0152ul, 0x00BFul + 0x10000ul, 0xFFFDul, 0x110000ul,
                          0xFFFFFFFFul})
    EXPECT_EQ(unicode_cp850(u), -1) << std::hex << u;
}

struct cas_utf8 {
  const char* octets;
  size_t n;           // bytes offered
  int lus;            // bytes the reader uses
  unsigned long u;    // what it reads
};

const cas_utf8 cas[] = {
    {"A", 1, 1, 'A'},
    {"", 1, 1, 0},                          // the zero byte is a character
    {"\xC3\xA9x", 3, 2, 0xE9},              // é
    {"\xE2\x80\x97", 3, 3, 0x2017},
    {"\xF0\x9F\x98\x80", 4, 4, 0x1F600},
    {"\xF4\x8F\xBF\xBF", 4, 4, 0x10FFFF},   // the last character
    {"\xEF\xBF\xBD", 3, 3, 0xFFFD},
    // Cut short by the bytes offered, or by a byte that does not go on
    {"\xC3\xA9", 1, 1, 0xFFFD},
    {"\xE2\x80\x97", 2, 2, 0xFFFD},
    {"\xF0\x9F\x98\x80", 3, 3, 0xFFFD},
    {"\xE2" "A", 2, 1, 0xFFFD},
    {"\xE2\x80" "A", 3, 2, 0xFFFD},
    // Bytes that never start a character
    {"\x80", 1, 1, 0xFFFD},
    {"\xBF\xBF", 2, 1, 0xFFFD},
    {"\xF5\x80\x80\x80", 4, 1, 0xFFFD},
    {"\xFF", 1, 1, 0xFFFD},
    // Overlong forms, surrogates, past U+10FFFF
    {"\xC0\xAF", 2, 1, 0xFFFD},
    {"\xC1\xBF", 2, 1, 0xFFFD},
    {"\xE0\x80\xAF", 3, 1, 0xFFFD},
    {"\xE0\x9F\xBF", 3, 1, 0xFFFD},
    {"\xF0\x8F\xBF\xBF", 4, 1, 0xFFFD},
    {"\xED\xA0\x80", 3, 1, 0xFFFD},
    {"\xF4\x90\x80\x80", 4, 1, 0xFFFD},
    // Nothing to read
    {"A", 0, 0, 0xFFFD},
};

TEST_F(utf8, lecture) {
  for (const cas_utf8& c : cas) {
    unsigned long u = 12345;
    EXPECT_EQ(utf8_lit(c.octets, c.n, &u), c.lus) << c.octets;
    EXPECT_EQ(u, c.u) << c.octets;
  }
}

// A whole French sentence: the reader walks it and every character is in cp850.
TEST_F(utf8, phrase_vers_cp850) {
  const char* s = "\xC3\xA0 la cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e";
  const char* attendu = "\x85 la cr\x8Ame br\x96l\x82" "e";
  std::string lu;
  size_t n = std::strlen(s);
  for (size_t i = 0; i < n;) {
    unsigned long u;
    i += static_cast<size_t>(utf8_lit(s + i, n - i, &u));
    lu += static_cast<char>(unicode_cp850(u));
  }
  EXPECT_EQ(lu, attendu);
}

} // namespace
