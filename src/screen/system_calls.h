// The few calls that differ between POSIX systems and Windows, for the saved
// games, the settings, the screenshots, the player's folders and the start of
// the window program. One file per system holds them (system_posix.cpp,
// system_windows.cpp); everything else uses the standard library. Failures
// are told as errno values on both.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace vastaron::sys {

// A file opened for reading. A file that is not a regular one (a folder, a
// device, a pipe) is closed again at once: `file` is null and `regular` false.
struct ReadFile {
  std::FILE* file = nullptr;
  int error = 0;  // why it could not be opened
  bool regular = false;
  std::uintmax_t size = 0;
};
// Opened without waiting, so a pipe with no writer cannot hold the game.
ReadFile openForReading(const std::filesystem::path& path);

// A file for writing, made or emptied; null with `error` on failure (EISDIR
// for a folder, ENAMETOOLONG for a name too long, on both systems).
std::FILE* openForWriting(const std::filesystem::path& path, int& error);

// 0 when `path`, an existing file, may be written; the error opening it for
// writing would give otherwise. Nothing in it changes.
int checkWritable(const std::filesystem::path& path);

// A new file for writing, created only when no file of that name exists
// (EEXIST otherwise); null with `error` on failure.
std::FILE* createNewFile(const std::filesystem::path& path, int& error);

// Like createNewFile, and the file is locked from the moment it is made until
// it is closed or the process ends however it ends: a save's temporary file,
// which removeIfUnlocked then tells apart from one a killed save left. EBUSY
// when another game's clean-up took the new file in the moment it was made
// (it is theirs to remove; another name is to be tried).
std::FILE* createLockedFile(const std::filesystem::path& path, int& error);
// Removes the regular file `path` when no process holds its lock: the very
// file locked, never one put in its name meanwhile. A file whose lock cannot
// be tried at all (no locks on its file system) stays.
void removeIfUnlocked(const std::filesystem::path& path);
// An existing or new file opened for writing in place, locked, then emptied;
// EACCES when another game holds its lock (it is writing it), EISDIR when it
// is not a regular file. Null with `error` on failure, nothing changed.
std::FILE* openLockedInPlace(const std::filesystem::path& path, int& error);

// Every byte written to `file` is on the disk; an errno value otherwise.
int flushToDisk(std::FILE* file);
// Closes `file`, written to `temp`, and puts `temp` in the place of `target`
// in one step, replacing the file there; the folder's entry reaches the disk
// too. On failure `temp` is removed and an errno value returned.
int closeAndReplace(std::FILE* file, const std::filesystem::path& temp, const std::filesystem::path& target);

// The running process's number, which names its temporary files.
long processId();

// The running program's own file; empty when the system cannot tell.
std::filesystem::path programFile();

// The player's home folder ($HOME when absolute, else the password database; on Windows
// %USERPROFILE%, else the profile folder); empty when there is none.
std::filesystem::path homeFolder();

// Windows' own places for a game's files; empty on other systems, which name
// theirs by the XDG conventions (platform/common/user_folders).
enum class KnownFolder { AppData, Pictures };
std::filesystem::path knownFolder(KnownFolder which);

// Runs `program` with this program's own arguments (argv[0] replaced) in its
// place: on POSIX the process becomes it and this returns only on failure;
// on Windows it is started with every argument quoted as given, waited for,
// and its exit status returned. -1 with `error` when it cannot be started.
int runInPlace(const std::filesystem::path& program, char** argv, int& error);

}  // namespace vastaron::sys
