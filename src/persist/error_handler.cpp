// Temporary scaffolding, replaced by the real routines.
#include "persist/error_handler.h"
namespace vastaron {
std::string errorMessage(int code) { return {}; }
void onRunTimeError(Game& g, int code) {}
void installErrorHandler(Game& g) {}
}  // namespace vastaron
