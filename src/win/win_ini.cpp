/*
 * Finds win.ini under the XDG configuration directory or the home directory, reads the
 * settings-file name kept there, and writes keys into it. AdoptSettingsFile ties these together.
 * It answers the named file when that file can be read. Otherwise it looks for an existing vnz.ini
 * and records that file's path in win.ini, so that later SettingsFilePath calls find it.
 * WinIniPath is worked out again on every call, so changing HOME or XDG_CONFIG_HOME between calls
 * moves win.ini.
 */
#include "win/win_ini.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "win/profile_file.h"

namespace zavo {
namespace {

// HOME wins when it is set and non-empty. Otherwise the password entry of the real user id is
// used. An empty path means no home directory, and WinIniPath passes that on as "no win.ini".
std::filesystem::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path WinIniPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  // For example, XDG_CONFIG_HOME=/cfg gives /cfg/zavo/win.ini. With it unset and HOME=/home/u, the
  // result is /home/u/.config/zavo/win.ini.
  if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const std::filesystem::path home = HomeDirectory();
    if (home.empty()) return {};
    base = home / ".config";
  }
  return base / "zavo" / "win.ini";
}

std::filesystem::path SettingsFilePath() {
  const std::filesystem::path ini = WinIniPath();
  if (ini.empty()) return {};
  return ReadProfileString(ini, kWinIniSection, kWinIniKey, "");
}

bool WriteWinIni(const char* section, const char* key, const char* value) {
  const std::filesystem::path ini = WinIniPath();
  if (ini.empty()) return false;
  std::error_code error;
  // The error_code overload does not throw, and a directory that already exists is not an error.
  std::filesystem::create_directories(ini.parent_path(), error);
  if (error) return false;
  return WriteProfileString(ini, section, key, value);
}

bool ReadableFile(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload of is_regular_file answers false on failure. access then checks read
  // permission for the real user id.
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return false;
  return ::access(file.c_str(), R_OK) == 0;
}

std::filesystem::path AdoptSettingsFile(const std::string& programDir) {
  const std::filesystem::path named = SettingsFilePath();
  if (ReadableFile(named)) return named;
  std::vector<std::filesystem::path> candidates;
  if (!programDir.empty()) candidates.push_back(std::filesystem::path(programDir) / "vnz.ini");
  if (const std::filesystem::path ini = WinIniPath(); !ini.empty()) candidates.push_back(ini.parent_path() / "vnz.ini");
  for (const std::filesystem::path& file : candidates) {
    if (!ReadableFile(file)) continue;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    // lexically_normal drops "." and ".." parts, so "/opt/z/./vnz.ini" is written as
    // "/opt/z/vnz.ini". When absolute fails, the path is kept as found.
    const std::filesystem::path chosen = error ? file : absolute.lexically_normal();
    // Named in win.ini from now on.
    WriteWinIni(kWinIniSection, kWinIniKey, chosen.c_str());
    // The file found is answered even when win.ini could not be written. In that case the search
    // runs again on the next call.
    return chosen;
  }
  return {};
}

}  // namespace zavo
