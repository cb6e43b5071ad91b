// The page's keys into key codes: the same codes as the window gives for the
// same keys (tests/sdl), from the names and modifiers the DOM reports.
#include <gtest/gtest.h>

#include <string>

#include "plateforme/touches.h"
#include "hotes/web/entree.h"
#include "tests/hotes/essai.h"

namespace {

using ToucheWeb = Essai;

std::string codes_de(const char* cle, int modifs) {
  unsigned char c[2] = {0xEE, 0xEE};
  const int n = web_touche(cle, modifs, c);
  return std::string(reinterpret_cast<const char*>(c), static_cast<size_t>(n < 0 ? 0 : n));
}

TEST_F(ToucheWeb, ChaqueToucheDonneSesCodes) {
  const std::string etendue("\0", 1);
  const struct {
    const char* cle;
    int modifs;
    std::string codes;
  } cas[] = {
      {"a", 0, "a"},
      {"A", 0, "A"},
      {"é", 0, "\x82"},                        // its cp850 byte
      {"€", 0, ""},                            // cp850 lacks it
      {"»", WEB_ALTGR | WEB_ALT | WEB_CTRL, "\xAF"},  // AltGr+X on a French keyboard
      {" ", 0, " "},
      {"Enter", 0, "\r"},
      {"Enter", WEB_ALT, "\r"},                // the page keeps no Alt+Enter
      {"Backspace", 0, "\b"},
      {"Escape", 0, "\x1B"},
      {"Tab", 0, "\t"},
      {"ArrowUp", 0, etendue + "\x48"},
      {"ArrowLeft", 0, etendue + "\x4B"},
      {"PageUp", 0, etendue + "\x49"},
      {"PageDown", 0, etendue + "\x51"},
      {"Delete", 0, etendue + "\x53"},
      {"F1", 0, etendue + "\x3B"},
      {"F12", 0, etendue + "\x86"},
      {"x", WEB_ALT, etendue + "\x2D"},        // Alt+X ends the program
      {"X", WEB_ALT, etendue + "\x2D"},
      {"a", WEB_CTRL, "\x01"},
      {"Z", WEB_CTRL, "\x1A"},
      {"e", WEB_ALT, ""},                      // a command, not a character
      {"1", WEB_CTRL, ""},
      {"r", WEB_META, ""},
      {"Shift", 0, ""},
      {"Dead", 0, ""},
      {"Unidentified", 0, ""},
      {"", 0, ""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(codes_de(c.cle, c.modifs), c.codes) << c.cle << " with " << c.modifs;
  unsigned char c[2];
  EXPECT_EQ(web_touche(nullptr, 0, c), 0);
}

}  // namespace
