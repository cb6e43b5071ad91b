// A link to a drawing in the page: the fragment of the page's address read
// as a library slot when the host starts, and opened at the program's first
// poll as the library's Exporter then TRACER would; the working state's
// link for the page's "Copy a link" control (web_lien, called by the page).
#pragma once

// Reads the page's fragment, once, before the program starts; one that does
// not read is said on the page in one line, and the program starts as usual.
void lit_lien_page();
// Called at every poll: at the first, the drawing lit_lien_page read into the
// working state and onto the screen, TRACER pressed; nothing after.
void ouvre_lien_page();
