// Scaling the 640x350 page to any size in software, by the three filters of
// the window: sharp (whole multiples by nearest neighbour, then smoothly to the
// size: every pixel row and column of the page stays visible, none is doubled
// where its neighbour is not), nearest, and linear. The GPU path does the same
// with two textures; this is the path without one, and the reference the
// window's pictures are checked against.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/common/page_image.h"
#include "platform/common/scaled_page.h"
#include "platform/common/settings.h"
#include "screen/screen.h"

namespace vastaron {

// For each output pixel along one axis: the two source pixels it takes and
// the weight of the second, 0 to 256.
struct AxisTaps {
  std::vector<int> first, second;
  std::vector<int> weight;
};

// The whole multiple a sharp scale takes first: the largest that does not
// exceed the output (at least 1).
int sharpMultiple(int source, int out);
AxisTaps axisTaps(int source, int out, ScaleFilter filter);

// Draws the page's rows `rows` scaled by `filter` into `picture` (clipped to
// the buffer), in the window's pixel values `colours`, and returns the window
// rows drawn: those showing the rows, and those blending them with their
// neighbours. Blending works byte by byte, so any 32-bit pixel format will
// do whose colours differ only in their colour bytes.
WindowRows drawScaledRows(const Page& page, ScaleFilter filter, RowSpan rows, const PageColours& colours,
                          const FitRect& picture, PixelBuffer out);

// The whole page scaled to width x height, as 0xAARRGGBB pixels row by row
// (`pitch` pixels from one row to the next).
void scalePage(const Page& page, ScaleFilter filter, int width, int height, std::uint32_t* out, int pitch);

}  // namespace vastaron
