/* Key to changed frame, as a player sees it: presses keys in an X window
   through XTest and times each press to the first drawing the X server does
   in the window afterwards (a DAMAGE event), then checks that the drawing
   changed the window's pixels.

     vastaron_frame_probe WINDOW-ID COUNT KEY [KEY...]

   Presses COUNT keys, taking the KEY names (X keysym names such as F10 or
   space) in turn, and prints one line:
     key to frame: median M ms, max X ms, N keys
   Exit status 1 when a key brought no drawing within two seconds or a
   drawing left the pixels as they were. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Waits up to timeout_ms for an event; true when one is there. */
static int wait_event(Display* d, double timeout_ms) {
  if (XPending(d)) return 1;
  struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
  int ms = timeout_ms > 0 ? (int)(timeout_ms + 0.999) : 0;
  if (poll(&p, 1, ms) <= 0) return 0;
  return XPending(d) > 0;
}

/* Reads events until none came for quiet_ms: the window has stopped drawing. */
static void settle(Display* d, double quiet_ms) {
  XEvent e;
  while (wait_event(d, quiet_ms)) XNextEvent(d, &e);
}

static XImage* grab(Display* d, Window w, int width, int height) {
  return XGetImage(d, w, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
}

static int same_pixels(const XImage* a, const XImage* b) {
  return a->bytes_per_line == b->bytes_per_line && a->height == b->height &&
         memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s WINDOW-ID COUNT KEY [KEY...]\n", argv[0]);
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "frame probe: cannot open the display\n");
    return 1;
  }
  int damage_event, damage_error, xtest_event, xtest_error, major, minor;
  if (!XDamageQueryExtension(d, &damage_event, &damage_error) ||
      !XTestQueryExtension(d, &xtest_event, &xtest_error, &major, &minor)) {
    fprintf(stderr, "frame probe: the X server lacks DAMAGE or XTEST\n");
    return 1;
  }
  Window w = (Window)strtoul(argv[1], NULL, 0);
  int count = atoi(argv[2]);
  int keys = argc - 3;
  XWindowAttributes at;
  if (count <= 0 || !XGetWindowAttributes(d, w, &at)) {
    fprintf(stderr, "frame probe: no window %s or no keys to press\n", argv[1]);
    return 2;
  }
  KeyCode* codes = calloc((size_t)keys, sizeof *codes);
  for (int k = 0; k < keys; ++k) {
    KeySym sym = XStringToKeysym(argv[3 + k]);
    codes[k] = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!codes[k]) {
      fprintf(stderr, "frame probe: no key %s on this keyboard\n", argv[3 + k]);
      return 2;
    }
  }
  XDamageCreate(d, w, XDamageReportRawRectangles);
  XSync(d, False);

  double* ms = calloc((size_t)count, sizeof *ms);
  int failed = 0;
  for (int i = 0; i < count && !failed; ++i) {
    settle(d, 150);
    XImage* before = grab(d, w, at.width, at.height);
    settle(d, 20);
    const double start = now_ms();
    XTestFakeKeyEvent(d, codes[i % keys], True, CurrentTime);
    XTestFakeKeyEvent(d, codes[i % keys], False, CurrentTime);
    XFlush(d);
    int drawn = 0;
    while (!drawn && wait_event(d, start + 2000 - now_ms())) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == damage_event + XDamageNotify) drawn = 1;
    }
    ms[i] = now_ms() - start;
    if (!drawn) {
      fprintf(stderr, "frame probe: key %d (%s) brought no drawing within 2 s\n", i + 1, argv[3 + i % keys]);
      failed = 1;
    } else {
      settle(d, 100);
      XImage* after = grab(d, w, at.width, at.height);
      if (!before || !after || same_pixels(before, after)) {
        fprintf(stderr, "frame probe: key %d (%s) left the window's pixels as they were\n", i + 1, argv[3 + i % keys]);
        failed = 1;
      }
      if (after) XDestroyImage(after);
    }
    if (before) XDestroyImage(before);
  }
  if (failed) return 1;
  qsort(ms, (size_t)count, sizeof *ms, by_value);
  const double median = count % 2 ? ms[count / 2] : (ms[count / 2 - 1] + ms[count / 2]) / 2;
  printf("key to frame: median %.2f ms, max %.2f ms, %d keys\n", median, ms[count - 1], count);
  XCloseDisplay(d);
  return 0;
}
