// Temporary scaffolding, replaced by the real routines.
#include "core/status_panel.h"
namespace vastaron {
void showShipTurn(Game& g) {}
void printPanelLine(Game& g, const std::string& s) {}
void drawShipPanel(Game& g) {}
void workOutPlace(Game& g) {}
}  // namespace vastaron
