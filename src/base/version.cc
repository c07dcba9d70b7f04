/*
 * version.cc: the program's version strings and the texts of its version
 * panel.
 */
#include "base/version.h"

// Holds constant strings only; they are read elsewhere through the declarations in the header.
const char *const versionIdentification[2] = {"zq 3.7.3.90", "March 2011"};
const char versionCompatibility[] = "zq 3.6.7.90";
// OptionSaveList writes this as the first entry of whatever a settings dialog saves.
const char versionResource[] = "zq 3.6.7.90";

// The adjacent literals join into one string; its last line has no line break.
const char versionLicense[] =
    "zq - a viewer for PostScript and PDF documents on the X Window System\n"
    "Copyright (C) the zq developers\n"
    "\n"
    "This program is free software: you can redistribute it and/or modify\n"
    "it under the terms of the GNU General Public License as published by\n"
    "the Free Software Foundation, either version 3 of the License, or\n"
    "(at your option) any later version.\n"
    "\n"
    "This program is distributed in the hope that it will be useful,\n"
    "but WITHOUT ANY WARRANTY; without even the implied warranty of\n"
    "MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the\n"
    "GNU General Public License for more details.\n"
    "\n"
    "You should have received a copy of the GNU General Public License\n"
    "along with this program.  If not, see <https://www.gnu.org/licenses/>.";

// The bound 3 counts the closing null and is repeated in the header, so another line of credits
// means changing both.
const char *const versionCredits[3] = {
    "Written by the zq developers.  Pages are drawn by Ghostscript.\n%s",
    "Please report errors to the zq developers.",
    nullptr,
};
