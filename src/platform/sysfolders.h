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
// default permissions.  0 when it stands afterwards; -1 with the reason,
// which names the first folder that could not be made and the system's
// reason for it ("cannot make the folder ~/.config: Permission denied").
int sys_make_folders(const std::string &path, std::string *why);

// At start-up: removes the temporary files a killed save of ours left
// (platform/dkfile.h dk_clear_leftovers) in the settings folder, in the
// user content folder and the folders in it, and in the folder also (the
// editor's map's; "" for none).
void sys_clear_user_leftovers(const std::string &also);

// What stands where a file or folder of the user's own may be (a settings
// file, a folder of missions).  Nothing there is the usual case and means
// the shipped one; something there that cannot be opened (a folder where a
// file belongs, a broken link, no permission) is a fault to tell the user.
enum UserEntry
{
    USER_ABSENT,  // nothing there: use the shipped one
    USER_THERE,   // there, and it opens
    USER_FAULTY,  // there, or maybe there, but it cannot be opened; why says so
};
UserEntry sys_user_entry(const std::string &path, bool folder, std::string *why);

// path with the home folder at its start written "~", as the user names it
std::string sys_home_short(const std::string &path);
// and back: a path beginning "~/" with the home folder there
std::string sys_home_long(const std::string &path);

#endif
