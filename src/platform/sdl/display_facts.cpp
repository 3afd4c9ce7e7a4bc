// What the display offers for GL.
#include "platform/sdl/display_facts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef VASTARON_HAVE_X11
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace vastaron {
namespace {

#ifdef VASTARON_HAVE_X11
// Asks for read and write permission, so a device that exists but is closed to this user counts as
// absent.
bool canOpen(const char* path) { return ::access(path, R_OK | W_OK) == 0; }

// Linux numbers its render nodes from 128, so the loop tries renderD128 to renderD191 and stops at
// the first usable one; the NVIDIA driver's own nodes count only as a pair.
bool gpuDeviceThere() {
  char path[32];
  for (int n = 128; n < 192; ++n) {
    std::snprintf(path, sizeof path, "/dev/dri/renderD%d", n);
    if (canOpen(path)) return true;
  }
  return canOpen("/dev/nvidiactl") && canOpen("/dev/nvidia0");
}

void askXServer(DisplayFacts& facts) {
  Display* display = XOpenDisplay(nullptr);
  // When no server answers, x11 stays true and the other facts keep their defaults.
  if (!display) return;
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // The family of the connection's socket tells how the server is reached: a TCP connection, even
  // to this machine, is not local.
  facts.localServer = getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                      address.ss_family == AF_UNIX;
  // One request for the whole list, rather than one per extension.
  int count = 0;
  if (char** names = XListExtensions(display, &count)) {
    for (int i = 0; i < count; ++i) {
      if (!std::strcmp(names[i], "DRI3")) facts.dri3 = true;
      if (!std::strcmp(names[i], "DRI2") || !std::strcmp(names[i], "NV-GLX")) facts.dri2OrNvidia = true;
    }
    XFreeExtensionList(names);
  }
  XCloseDisplay(display);
}
#else
// Built without Xlib (on Windows, say): nothing can be asked, and SDL's
// renderer decides.
bool gpuDeviceThere() { return false; }
void askXServer(DisplayFacts& facts) { facts.x11 = false; }
#endif

}  // namespace

DisplayFacts readDisplayFacts(const char* videoDriver) {
  DisplayFacts facts;
  facts.x11 = videoDriver && std::strcmp(videoDriver, "x11") == 0;
  facts.softwareGlAsked = softwareGlAsked(std::getenv("LIBGL_ALWAYS_SOFTWARE"), std::getenv("LIBGL_ALWAYS_INDIRECT"),
                                          std::getenv("GALLIUM_DRIVER"));
  if (!facts.x11) return facts;
  askXServer(facts);
  // x11 is tested again because askXServer clears it in a build without Xlib.
  facts.gpuDevice = facts.x11 && gpuDeviceThere();
  return facts;
}

}  // namespace vastaron
