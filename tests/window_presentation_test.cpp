#include <gtest/gtest.h>

#include "platform/common/window_presentation.h"

namespace vastaron {
namespace {

DisplayFacts gpu() {
  DisplayFacts f;
  f.x11 = f.localServer = f.dri3 = f.dri2OrNvidia = f.gpuDevice = true;
  return f;
}

// The framebuffer wherever GL could only run on the CPU; SDL's renderer where
// a GPU would draw, or where the player named a render driver.
TEST(WindowPresentation, FramebufferWhereGlWouldBeSoftware) {
  using P = Presentation;
  DisplayFacts xvfb;  // an X server without direct rendering, no GPU
  xvfb.x11 = xvfb.localServer = true;
  DisplayFacts remote = gpu();
  remote.localServer = false;  // over ssh: no GPU buffers cross a TCP link
  DisplayFacts forced = gpu();
  forced.softwareGlAsked = true;
  DisplayFacts dri2 = gpu();
  dri2.dri3 = false;
  DisplayFacts dri2NoDevice = dri2;
  dri2NoDevice.gpuDevice = false;
  DisplayFacts dri3NoDevice = gpu();
  dri3NoDevice.gpuDevice = false;  // DRI3 servers open the device for the client
  dri3NoDevice.dri2OrNvidia = false;
  DisplayFacts wayland;

  const struct {
    const char* name;
    const char* renderDriver;
    DisplayFacts facts;
    P expected;
  } cases[] = {
      {"Xvfb", nullptr, xvfb, P::Framebuffer},
      {"Xvfb, empty SDL_RENDER_DRIVER", "", xvfb, P::Framebuffer},
      {"Xvfb, SDL_RENDER_DRIVER=opengl", "opengl", xvfb, P::Renderer},
      {"GPU", nullptr, gpu(), P::Renderer},
      {"GPU, SDL_RENDER_DRIVER=software", "software", gpu(), P::Framebuffer},
      {"GPU, SDL_RENDER_DRIVER=Software", "Software", gpu(), P::Framebuffer},
      {"remote X server", nullptr, remote, P::Framebuffer},
      {"LIBGL_ALWAYS_SOFTWARE", nullptr, forced, P::Framebuffer},
      {"DRI2 with a GPU device", nullptr, dri2, P::Renderer},
      {"DRI2 without a GPU device", nullptr, dri2NoDevice, P::Framebuffer},
      {"DRI3 without a device of our own", nullptr, dri3NoDevice, P::Renderer},
      {"not X11: SDL decides", nullptr, wayland, P::Renderer},
  };
  for (const auto& c : cases) EXPECT_EQ(choosePresentation(c.renderDriver, c.facts), c.expected) << c.name;
}

TEST(WindowPresentation, EnvironmentAskingForSoftwareGl) {
  const struct {
    const char *always, *indirect, *gallium;
    bool asked;
  } cases[] = {
      {nullptr, nullptr, nullptr, false},    {"1", nullptr, nullptr, true},        {"true", nullptr, nullptr, true},
      {"0", nullptr, nullptr, false},        {"false", nullptr, nullptr, false},   {"", nullptr, nullptr, false},
      {nullptr, "1", nullptr, true},         {nullptr, nullptr, "llvmpipe", true}, {nullptr, nullptr, "softpipe", true},
      {nullptr, nullptr, "radeonsi", false}, {nullptr, nullptr, "iris", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(softwareGlAsked(c.always, c.indirect, c.gallium), c.asked)
        << (c.always ? c.always : "-") << " " << (c.indirect ? c.indirect : "-") << " "
        << (c.gallium ? c.gallium : "-");
}

}  // namespace
}  // namespace vastaron
