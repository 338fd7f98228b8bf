// sys.h -- what differs between operating systems and C libraries: numbers
// read the same under every locale, quieting stderr around noisy library
// start-ups (the sound driver's among them), and finding the data folder.
#ifndef SYS_H
#define SYS_H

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
// folder now holds the data; otherwise -1 and fills why (size bytes) with
// the places it looked in.
int sys_find_data(const char *marker, char *why, int size);

#endif
