// The browser page's input rules, apart from the page so that tests run them
// natively: a key of the DOM (its KeyboardEvent.key and modifiers) into the
// codes of the key queue, by the same rules as the SDL window.
#pragma once

// Modifiers held, as the page reads them off a keyboard event.
const int WEB_CTRL = 1;
const int WEB_ALT = 2;
const int WEB_ALTGR = 4;  // getModifierState("AltGraph"): a character, not a command
const int WEB_META = 8;

// The codes of one key pressed: a code page 850 character, a control key,
// Ctrl+letter (1..26), or 0 and a scan code (the arrows, the page keys,
// Home, End, Insert, Delete, F1..F12, Alt+X). Returns how many (0, 1 or 2);
// 0 for a key the program has no code for (a dead key, Shift alone, a
// character cp850 lacks, any key with Meta held).
int web_touche(const char* cle, int modifs, unsigned char codes[2]);
