// sys.h -- what differs between operating systems and C libraries: numbers
// read the same under every locale, quieting stderr around noisy library
// start-ups (the sound driver's among them), finding the data folder and
// telling an installed one, and saying a fault once.
#ifndef SYS_H
#define SYS_H

#include <string>

// strtod that always reads "." as the decimal point.  Allegro's X11 input
// switches the process to the user's locale; under de_DE the plain strtod
// would read "0.5" as 0.
double sys_strtod(const char *s, char **end);

// runs fn with the C stderr stream (fd 2) sent to /dev/null and gives back
// its result; stderr is the terminal again afterwards
int sys_quiet_call(int (*fn)());

// Starts Allegro's digital sound (install_sound with an automatic driver,
// with stderr quieted: the driver probe complains about every missing
// card).  Returns its result; -1 without a started Allegro.
int sys_sound_start();

// Makes the working folder one that holds the data, recognised by marker
// (a file path inside it).  The working folder itself comes first, then the
// folder named by the environment variable DAVOVAZ_DATA, then the folders
// the build and an install put the data in.  Returns 0 when the working
// folder now holds the data, with DATA_FOLDER and DATA_INSTALLED set;
// otherwise -1 and fills why (size bytes) with the places it looked in.
int sys_find_data(const char *marker, char *why, int size);

// The data folder found (its full path without links), and whether it is
// the one an install put there: the folder beside the program as either
// install layout puts it (cmake/layout.cmake), or the configured prefix's.
// An installed data folder is never written to, whoever could: the user's
// own folders (platform/sysfolders.h) stand in for it.  A source tree or a
// copy of the data in any other folder is not installed, however it was
// found.
#define DATA_FOLDER_CHARS 4096
extern char DATA_FOLDER[DATA_FOLDER_CHARS];
extern bool DATA_INSTALLED;

// the install test itself: true when folder is the data folder an install
// puts beside a program in the folder programs (or the configured prefix's)
bool sys_installed_folder(const std::string &folder, const std::string &programs);

// true when path, a file about to be written (relative to the working
// folder, or full), lies inside an installed data folder
bool sys_installed_data_holds(const std::string &path);

// Says text once in the program's life, however often the same fault is
// met again (a list scanned at every visit to its page): in the library's
// message box, the way the game reports file faults, which under X11 also
// writes it to stderr; on stderr alone before Allegro runs or without a
// display system.  True when it was said now.
bool sys_say_once(const std::string &text);

#endif
