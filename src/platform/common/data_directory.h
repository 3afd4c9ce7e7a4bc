// The program's data directory and its window program, wherever they were
// built or installed.
#pragma once

#include <string>

namespace vastaron {

// Where the installed picture file lives: the program's own directory when the
// file is there (a build tree), else share/vastaron beside the program's
// games/ or bin/, or its libexec/vastaron/ (an installed tree, wherever it was
// put), else the data directory the program was built for.
std::string findDataDirectory();

// The program that opens the window (the only one that loads SDL): beside this
// program (a build tree), else libexec/vastaron/ beside its games/ or bin/ (an
// installed tree), else where the program was built to install it.
std::string findWindowProgram();

}  // namespace vastaron
