// The two ways out of the game that unwind to main: a restart from the F1 box
// and the end of the program. Nothing deep in the code calls exit.
#pragma once

#include <string>

namespace vastaron {

struct RestartProgram {};

struct ProgramEnd {
  // RoundLimit: the host ends a run whose rounds are over (--rounds).
  enum class Reason { Quit, GameOver, ScriptEnded, WindowClosed, RoundLimit };
  Reason reason;
};

}  // namespace vastaron
