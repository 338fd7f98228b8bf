// sysmessage.h -- the programs' message boxes.
//
// Allegro's own box on X11 is xmessage with the text as it comes: a long
// line runs off the screen, and under a window manager a click on the
// program's window (frozen while the box waits) raises it over the box,
// which then waits unseen.  sys_message_install puts this module's box in
// its place, so every allegro_message of the program shows it:
//   - the text is said on stderr first, after the program's name
//     ("davovaz: ..."), for the terminal and for logs;
//   - it is broken into lines of at most SYS_MESSAGE_COLUMNS characters,
//     paths too long for a line shortened in their middle
//     (platform/textwrap.h);
//   - the box (xmessage still, found on the PATH, the text its last
//     argument) is made a transient of the program's window and asked to
//     stay above it, so the window manager keeps it on top while it waits.
// Without a display the text goes to stderr alone, as before.
#ifndef SYSMESSAGE_H
#define SYSMESSAGE_H

#include <string>
#include <vector>

#define SYS_MESSAGE_COLUMNS 90

// the name messages start with on the terminal ("davovaz", "davovaz-editor")
void sys_message_install(const char *program);

// a remark on the terminal alone, after the program's name
void sys_note(const std::string &text);

// the lines the box shows for a text
std::vector<std::string> sys_message_lines(const std::string &text);

#endif
