// The program's data directory, wherever it was built or installed.
#pragma once

#include <string>

namespace vastaron {

// Where the installed picture file lives: the program's own directory when the
// file is there (a build tree), else share/vastaron beside the program's
// games/ or bin/ (an installed tree, wherever it was put), else the data
// directory the program was built for.
std::string findDataDirectory();

}  // namespace vastaron
