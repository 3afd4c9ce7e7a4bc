// Reads what the display offers for GL without loading GL: the X server's
// extensions, how it is reached, the GPU devices and the GL environment.
#pragma once

#include "platform/common/window_presentation.h"

namespace vastaron {

// `videoDriver` is SDL's (x11, wayland, ...); only an X server is asked.
DisplayFacts readDisplayFacts(const char* videoDriver);

}  // namespace vastaron
