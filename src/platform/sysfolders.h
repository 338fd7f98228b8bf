// sysfolders.h -- the user's own folders, where the base directories of the
// freedesktop.org desktops put them:
//   settings      $XDG_CONFIG_HOME/davovaz   (default ~/.config/davovaz)
//   user content  $XDG_DATA_HOME/davovaz     (default ~/.local/share/davovaz)
// A variable that is unset, empty or not an absolute path is ignored and
// the default taken; the home folder is $HOME, or the user's entry in the
// password database when HOME is not an absolute path either.  Nothing is
// made here: a folder is made on first write (sys_make_folders).
#ifndef SYSFOLDERS_H
#define SYSFOLDERS_H

#include <string>

// the two folders, without a trailing "/"; empty when no home is known
std::string sys_config_folder();
std::string sys_data_folder();

// Makes the folder path and its parents where missing, with the user's
// default permissions.  0 when it stands afterwards; -1 with the reason.
int sys_make_folders(const std::string &path, std::string *why);

#endif
