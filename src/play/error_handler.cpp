// The one run-time error handler of the run and the game's message table.
#include "play/error_handler.h"

#include <array>
#include <utility>

#include "play/layout.h"

namespace vastaron {
namespace {

constexpr std::array<std::pair<int, const char*>, 43> kMessages{{
    {2, "Syntax Error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of Data"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "Duplicate definition"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "String formula too complex"},
    {19, "No RESUME"},
    {20, "RESUME without error"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {39, "CASE ELSE expected"},
    {40, "Variable required"},
    {50, "FIELD overflow"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {56, "FIELD statement inactive"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {73, "Advanced feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

}  // namespace

std::string errorMessage(int code) {
  for (const auto& [c, text] : kMessages)
    if (c == code) return text;
  return {};
}

// Reports the failure in the two top rows and returns, so the routine that
// failed goes on with its next step. Nothing is waited for and neither the
// colour nor the pages change.
void onRunTimeError(Game& g, int code) {
  Screen& s = g.screen;
  // A failing close here is part of the failure being reported; the screen
  // drops errors raised while its handler runs.
  s.closeAll();
  s.beep();
  s.locate(layout::kMessageRow, 1);
  s.printText("ERROR CODE", false);
  s.printNumber(static_cast<float>(code), true);
  s.printText(errorMessage(code), true);
}

void installErrorHandler(Game& g) {
  g.screen.setErrorHandler([&g](int code) { onRunTimeError(g, code); });
}

}  // namespace vastaron
