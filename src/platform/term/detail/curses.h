#pragma once

// The one way into curses, for the .cpp files of this folder only: the wide-character
// API, and none of the short macro names that would collide with C++ code included later.

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#undef clear
#undef erase
#undef move
#undef refresh
#undef timeout
#undef border
#undef box
#undef scroll
#undef standout
#undef standend
#undef attron
#undef attroff
#undef attrset
#undef getch
#undef instr
#undef insch
#undef deleteln
#undef insertln
