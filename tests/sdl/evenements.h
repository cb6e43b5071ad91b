// SDL events built by hand, as the window system would send them, for the
// tests of the window host.
#pragma once

#include <SDL.h>

inline SDL_Event clavier(Uint32 type, SDL_Keycode k, Uint16 mod) {
  SDL_Event e;
  // Fields not set below read as 0, so the key is no repeat until the caller sets key.repeat.
  SDL_zero(e);
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  return e;
}

inline SDL_Event texte(const char* t) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  // Cuts a text too long for the event's array, keeping the final NUL.
  SDL_strlcpy(e.text.text, t, sizeof e.text.text);
  return e;
}

inline SDL_Event bouton(Uint32 type, Uint8 b, int x, int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = type;
  e.button.button = b;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// x and y are window pixels; motion.state stays 0, even between a press and its release.
inline SDL_Event mouvement(int x, int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

inline SDL_Event fenetre(Uint8 quoi) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = quoi;
  return e;
}

// y counts notches; with SDL_MOUSEWHEEL_FLIPPED its sign is reversed, so -2 is two notches away
// from the user.
inline SDL_Event molette(int y, Uint32 sens) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = sens;
  return e;
}
