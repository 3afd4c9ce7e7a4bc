// The system calls of screen/system_calls.h on Windows.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <shlobj.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <system_error>

#include "screen/system_calls.h"

namespace vastaron::sys {

namespace fs = std::filesystem;

namespace {

// Windows' error codes as the errno values the callers know.
int errnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY: return ENOTDIR;
    default: return EIO;
  }
}

// A handle of ours as a C stream; the handle is closed on failure.
std::FILE* streamOf(HANDLE handle, const fs::path& path, int& error) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    error = EIO;
    ::CloseHandle(handle);
    ::DeleteFileW(path.c_str());
    return nullptr;
  }
  std::FILE* f = ::_fdopen(fd, "wb");
  if (!f) {
    error = errno;
    ::_close(fd);
    ::DeleteFileW(path.c_str());
  }
  return f;
}

// CREATE_NEW fails when the file exists. Others may only read it while it is
// open, so no clean-up of leftovers can open it to remove it, not even in the
// moment before it is locked.
std::FILE* createFile(const fs::path& path, bool locked, int& error) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = errnoOf(::GetLastError());
    return nullptr;
  }
  if (locked) {
    // Held by the handle, so with the process however it ends.
    OVERLAPPED at{};
    ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at);
  }
  return streamOf(handle, path, error);
}

fs::path variableFolder(const wchar_t* name) {
  const wchar_t* value = ::_wgetenv(name);
  return value && *value ? fs::path(value) : fs::path();
}

// A command line whose arguments CommandLineToArgvW and the C runtime read
// back exactly as given: each in double quotes, a quote escaped, and the
// backslashes before a quote (or the closing one) doubled.
std::wstring quotedArgument(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace

ReadFile openForReading(const fs::path& path) {
  ReadFile r;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) return r;
  std::FILE* f = ::_wfopen(path.c_str(), L"rb");
  if (!f) {
    r.error = errno;
    return r;
  }
  // Windows keeps no pipes or devices among files: what opened is the file.
  const __int64 size = ::_filelengthi64(::_fileno(f));
  if (size < 0) {
    r.error = errno;
    std::fclose(f);
    return r;
  }
  r.regular = true;
  r.size = static_cast<std::uintmax_t>(size);
  r.file = f;
  return r;
}

// The C runtime tells a folder or a name too long as other errors.
std::FILE* openForWriting(const fs::path& path, int& error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = EISDIR;
    return nullptr;
  }
  for (const fs::path& part : path.relative_path())
    if (part.native().size() > 255) {
      error = ENAMETOOLONG;
      return nullptr;
    }
  std::FILE* f = ::_wfopen(path.c_str(), L"wb");
  if (!f) error = errno;
  return f;
}

// A read-only file is refused as Windows refuses to open it for writing (wine
// run by root would open it).
int checkWritable(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return EACCES;
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return errnoOf(::GetLastError());
  ::CloseHandle(handle);
  return 0;
}

std::FILE* createNewFile(const fs::path& path, int& error) { return createFile(path, false, error); }
std::FILE* createLockedFile(const fs::path& path, int& error) { return createFile(path, true, error); }

// Opened for writing and removal, which a save that still writes the file
// does not share; then locked, and removed through the handle itself, so the
// file removed is the one locked. A link is not followed.
void removeIfUnlocked(const fs::path& path) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  FILE_ATTRIBUTE_TAG_INFO kind{};
  OVERLAPPED at{};
  if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &kind, sizeof kind) &&
      !(kind.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
      ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at)) {
    FILE_DISPOSITION_INFO remove{TRUE};
    ::SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove);
  }
  ::CloseHandle(handle);
}

// Another game writing the slot in place holds it open for writing, unshared:
// the open fails with a sharing violation, told as EACCES.
std::FILE* openLockedInPlace(const fs::path& path, int& error) {
  std::error_code ec;
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    error = EISDIR;
    return nullptr;
  }
  const HANDLE handle =
      ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = errnoOf(::GetLastError());
    return nullptr;
  }
  OVERLAPPED at{};
  if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at)) {
    error = EACCES;
    ::CloseHandle(handle);
    return nullptr;
  }
  if (!::SetEndOfFile(handle)) {
    error = errnoOf(::GetLastError());
    ::CloseHandle(handle);
    return nullptr;
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  std::FILE* f = fd < 0 ? nullptr : ::_fdopen(fd, "wb");
  if (!f) {
    error = EIO;
    if (fd < 0)
      ::CloseHandle(handle);
    else
      ::_close(fd);
  }
  return f;
}

int flushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return errno;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  if (!::FlushFileBuffers(handle)) return errnoOf(::GetLastError());
  return 0;
}

// Windows renames no open file and replaces no file by a plain rename, so the
// file is closed first and then moved over the old one, the move written
// through to the disk.
int closeAndReplace(std::FILE* file, const fs::path& temp, const fs::path& target) {
  std::fclose(file);
  if (!::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const int err = errnoOf(::GetLastError());
    ::DeleteFileW(temp.c_str());
    return err;
  }
  return 0;
}

long processId() { return static_cast<long>(::GetCurrentProcessId()); }

fs::path programFile() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return fs::path(buffer.substr(0, n));
    buffer.resize(buffer.size() * 2);
  }
}

fs::path homeFolder() {
  if (fs::path home = variableFolder(L"USERPROFILE"); !home.empty()) return home;
  PWSTR profile = nullptr;
  fs::path found;
  if (::SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &profile) == S_OK) found = profile;
  ::CoTaskMemFree(profile);
  return found;
}

fs::path knownFolder(KnownFolder which) {
  PWSTR path = nullptr;
  const KNOWNFOLDERID& id = which == KnownFolder::AppData ? FOLDERID_RoamingAppData : FOLDERID_Pictures;
  fs::path found;
  if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) found = path;
  ::CoTaskMemFree(path);
  return found;
}

// The arguments are read again from this program's own wide command line, so
// no name the player typed is changed by the code page.
int runInPlace(const fs::path& program, char**, int& error) {
  int count = 0;
  wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::wstring line = quotedArgument(program.wstring());
  for (int i = 1; args && i < count; ++i) line += L" " + quotedArgument(args[i]);
  ::LocalFree(args);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  start.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::fflush(nullptr);
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
    error = errnoOf(::GetLastError());
    return -1;
  }
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

}  // namespace vastaron::sys
#endif
