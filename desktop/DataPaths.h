// Where the desktop program keeps what it writes and finds what it ships: flags first, then the
// environment, then the usual places.
#pragma once

#include <functional>
#include <string>

namespace desktop {

using EnvLookup = std::function<const char*(const char* name)>;

// --data-dir, else $MELODRIFT_DATA, else $XDG_DATA_HOME/melodrift, else ~/.local/share/melodrift.
// Empty variables count as unset; a relative folder is taken from the working directory and
// returned whole. Empty when nothing gives a place (no HOME either).
std::string writableFolder(const std::string& dataDirFlag, const EnvLookup& env);

// --content, else "content" beside the running program; whole, as above.
std::string contentFolder(const std::string& contentFlag, const std::string& executablePath);

// The running program's own path, from /proc/self/exe; empty when it cannot be read.
std::string executablePath();

} // namespace desktop
