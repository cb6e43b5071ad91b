// Key codes as the keyboard hands them to the program: a plain code for a
// character or a control key, or 0 followed by the scan code of an extended
// key (PC keyboard scan codes, set 1, as the BIOS reports them).
#pragma once

// ---------------------------------------------------------------------------
// Plain codes
// ---------------------------------------------------------------------------

const unsigned char TOUCHE_RETOUR = 8;   // Backspace
const unsigned char TOUCHE_TAB = 9;      // Tab
const unsigned char TOUCHE_ENTREE = 13;  // Enter, and Enter of the keypad
const unsigned char TOUCHE_ECHAP = 27;   // Esc
const unsigned char TOUCHE_ETENDUE = 0;  // the next code is a scan code

// ---------------------------------------------------------------------------
// Scan codes of the extended keys, after TOUCHE_ETENDUE
// ---------------------------------------------------------------------------

const unsigned char SCAN_ALT_X = 0x2D;
const unsigned char SCAN_F1 = 0x3B;
const unsigned char SCAN_F2 = 0x3C;
const unsigned char SCAN_F3 = 0x3D;
const unsigned char SCAN_F4 = 0x3E;
const unsigned char SCAN_F5 = 0x3F;
const unsigned char SCAN_F6 = 0x40;
const unsigned char SCAN_F7 = 0x41;
const unsigned char SCAN_F8 = 0x42;
const unsigned char SCAN_F9 = 0x43;
const unsigned char SCAN_F10 = 0x44;
const unsigned char SCAN_ORIGINE = 0x47; // Home
const unsigned char SCAN_HAUT = 0x48;    // Up
const unsigned char SCAN_PAGE_HAUT = 0x49; // Page Up
const unsigned char SCAN_GAUCHE = 0x4B;  // Left
const unsigned char SCAN_DROITE = 0x4D;  // Right
const unsigned char SCAN_FIN = 0x4F;     // End
const unsigned char SCAN_BAS = 0x50;     // Down
const unsigned char SCAN_PAGE_BAS = 0x51; // Page Down
const unsigned char SCAN_INSER = 0x52;   // Insert
const unsigned char SCAN_SUPPR = 0x53;   // Delete
const unsigned char SCAN_F11 = 0x85;     // F11 and F12 come apart from F1..F10
const unsigned char SCAN_F12 = 0x86;
