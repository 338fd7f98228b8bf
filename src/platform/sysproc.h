// sysproc.h -- other programs: finding one beside the running program,
// starting it (fork and exec, never through a shell) and asking whether it
// has ended.  The editor starts the game this way to fly a map.
#ifndef SYSPROC_H
#define SYSPROC_H

#include <string>
#include <vector>

// the folder of the running program's executable, without a trailing "/";
// "" when the system does not say
std::string sys_program_folder();

// The first of names that is an executable file in the running program's
// folder, as a full path; "" when none is.
std::string sys_program_beside(const std::vector<std::string> &names);

// Starts the program at path with the arguments args (args[0] becomes its
// argv[0]) and the caller's environment, working folder and standard
// streams; the path is run as it is, never looked up or given to a shell.
// Its process id, or -1 with the system's reason in why.
long sys_spawn(const std::string &path, const std::vector<std::string> &args, std::string *why);

// Whether the started program pid has ended, without waiting: 1 when it has
// (its exit status in status, or 128 + the signal that ended it), 0 while it
// runs, -1 when pid is no program this one started and has not yet been
// told of.
int sys_child_ended(long pid, int *status);

// The scratch folder for files that outlive no run: $TMPDIR when that is an
// absolute path, else /tmp; without a trailing "/".
std::string sys_scratch_folder();

// Makes a new folder of the user's alone inside the scratch folder, named
// prefix and six random characters (mkdtemp), so that no one else's file
// or link can stand where a scratch file is written.  Its path, or "" with
// the reason in why.
std::string sys_new_scratch_folder(const std::string &prefix, std::string *why);

#endif
