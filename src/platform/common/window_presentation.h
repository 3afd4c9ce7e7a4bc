// How the window shows its picture: through SDL's renderer (the GPU scales it)
// or by drawing the scaled page straight into the window's framebuffer. GL
// that only runs on the CPU (Mesa's llvmpipe, on any display without direct
// rendering) costs tens of megabytes and threads and is slower at this than
// the framebuffer, so the renderer is kept for a real GPU.
#pragma once

namespace vastaron {

enum class Presentation { Framebuffer, Renderer };

// What is known about the display, without loading any GL.
struct DisplayFacts {
  bool x11 = false;              // the window is on an X server
  bool localServer = false;      // ... reached through a local socket
  bool dri3 = false;             // the server hands out GPU buffers (DRI3)
  bool dri2OrNvidia = false;     // ... or the older DRI2, or NVIDIA's own GLX
  bool gpuDevice = false;        // a GPU device (/dev/dri/renderD*, /dev/nvidia*) can be opened
  bool softwareGlAsked = false;  // the environment asks GL for software rendering
};

// Where GL would be hardware: a local X server with DRI3, or with DRI2 or
// NVIDIA's GLX and a GPU device to use, and GL not told to render in software.
bool glWouldBeHardware(const DisplayFacts& facts);

// The renderer when SDL_RENDER_DRIVER names one (other than "software", which
// is the framebuffer), when the display is not X11 (SDL decides there), or
// when GL would be hardware; else the framebuffer.
Presentation choosePresentation(const char* renderDriver, const DisplayFacts& facts);

// True when these environment values ask GL to render in software:
// LIBGL_ALWAYS_SOFTWARE or LIBGL_ALWAYS_INDIRECT set (and not "0" or
// "false"), or GALLIUM_DRIVER naming a software driver.
bool softwareGlAsked(const char* libglAlwaysSoftware, const char* libglAlwaysIndirect, const char* galliumDriver);

}  // namespace vastaron
