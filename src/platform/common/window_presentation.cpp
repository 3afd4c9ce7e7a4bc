// Choosing how the window shows its picture.
#include "platform/common/window_presentation.h"

#include <strings.h>

#include <initializer_list>

namespace vastaron {
namespace {

// Null, empty, "0" and "false" in any case are off; any other text is on, "no" included.
bool on(const char* flag) { return flag && *flag && strcasecmp(flag, "0") != 0 && strcasecmp(flag, "false") != 0; }

}  // namespace

bool glWouldBeHardware(const DisplayFacts& facts) {
  // These three rule hardware out whatever the other facts say.
  if (!facts.x11 || !facts.localServer || facts.softwareGlAsked) return false;
  // DRI3 is enough by itself, while the older ways also need a device that can be opened.
  return facts.dri3 || (facts.dri2OrNvidia && facts.gpuDevice);
}

Presentation choosePresentation(const char* renderDriver, const DisplayFacts& facts) {
  // A named driver is settled before the display facts are looked at; an empty name counts as
  // none.
  if (renderDriver && *renderDriver)
    return strcasecmp(renderDriver, "software") == 0 ? Presentation::Framebuffer : Presentation::Renderer;
  if (!facts.x11) return Presentation::Renderer;
  return glWouldBeHardware(facts) ? Presentation::Renderer : Presentation::Framebuffer;
}

bool softwareGlAsked(const char* libglAlwaysSoftware, const char* libglAlwaysIndirect, const char* galliumDriver) {
  if (on(libglAlwaysSoftware) || on(libglAlwaysIndirect)) return true;
  if (!galliumDriver) return false;
  // The whole name must match, in any case.
  for (const char* software : {"llvmpipe", "softpipe", "swr", "lavapipe"})
    if (strcasecmp(galliumDriver, software) == 0) return true;
  return false;
}

}  // namespace vastaron
