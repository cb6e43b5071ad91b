// Calls of the C library that a test makes fail. The test program defines
// them itself, ahead of the C library's own, which they call when no failure
// is asked for: the library's code runs unchanged.
#pragma once

extern int panne_flock;      // errno that flock fails with; 0: none
extern int panne_flock_fois; // flocks that fail so before the next succeed; -1: all
extern int panne_fclose;     // errno the next fclose gives once the file is closed; 0: none
// No failure asked for any more.
void pannes_remet();
