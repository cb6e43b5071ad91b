// The browser page's input rules, apart from the page so that tests run them
// natively: a key of the DOM (its KeyboardEvent.key and modifiers) into the
// codes of the key queue, by the same rules as the SDL window; and where on
// the screen a press starts typing, so that the page brings up an on-screen
// keyboard there.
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

// The entry fields of the panel bt holds, as rectangles x1, y1, x2, y2 whose
// inside (edges excluded, as num_bout tests) starts typing when pressed: on
// the main panel the formulas (z(t,u) in space only), the bounds, the ranges
// and Div; in the library dialog the selected slot, whose name a second
// press edits. Returns how many, at most NB_CHAMPS.
const int NB_CHAMPS = 24;
int web_champs(short champs[NB_CHAMPS][4]);
