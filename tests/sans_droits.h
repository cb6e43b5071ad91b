// Code run without privileges, for the tests of files a user may not read or
// write: root reads and writes them all, so as root the code runs as the
// user nobody, in a child process.
#pragma once

#include <functional>
#include <string>

const int SANS_DROITS_IMPOSSIBLE = 99; // the child could not drop its privileges

// Runs f in a child process without privileges and returns its exit status
// (f's result, 0..255), SANS_DROITS_IMPOSSIBLE, or -1 when the child died
// otherwise, as when it hangs for two minutes. The child ends with _exit: no
// test framework runs in it.
int sans_droits(const std::function<int()>& f);
// The folder's owner becomes the user f runs as, its mode `mode`.
void donne_dossier(const std::string& dossier, unsigned mode);
