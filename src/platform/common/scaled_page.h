// Drawing the page into a window's own pixels at any size, for a window that
// has no GPU to scale it: nearest neighbour, each window pixel taking the page
// pixel under its centre, and only the rows that changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/common/picture_fit.h"
#include "screen/screen.h"

namespace vastaron {

// A window's 32-bit pixels; `pitch` counts pixels from one row to the next.
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

// The window's pixel value for each of the 16 colours.
using PageColours = std::array<std::uint32_t, 16>;

// Page rows first to last, both included.
struct RowSpan {
  int first = 0, last = kScreenHeight - 1;
  bool operator==(const RowSpan&) const = default;
};

// The rows in which two pages differ; none when they are the same.
std::optional<RowSpan> changedRows(const Page& a, const Page& b);

// Window rows [begin, end).
struct WindowRows {
  int begin = 0, end = 0;
  bool operator==(const WindowRows&) const = default;
};

// Draws the page's rows `rows` at `picture` (clipped to the buffer) and returns
// the window rows that were drawn.
WindowRows drawPageRows(const Page& page, RowSpan rows, const PageColours& colours, const FitRect& picture,
                        PixelBuffer out);

// Fills the buffer outside `picture` with `colour`: the bars around it.
void fillAround(const FitRect& picture, std::uint32_t colour, PixelBuffer out);

}  // namespace vastaron
