// The page scaled into a window's pixels.
#include "platform/common/scaled_page.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vastaron {
namespace {

// The page pixel under the centre of picture pixel i, of n across a page of
// `size` pixels.
int sourceOf(int i, int n, int size) {
  // The 64-bit product cannot overflow for large windows. With 350 page rows over 525 picture
  // rows, rows 0, 1 and 2 take page rows 0, 1 and 1. The result stays below size as long as i is
  // below n, and n must not be 0.
  return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * size / (2 * static_cast<std::int64_t>(n)));
}

const std::uint8_t* pageRow(const Page& page, int row) { return page.data() + row * kScreenWidth; }

}  // namespace

std::optional<RowSpan> changedRows(const Page& a, const Page& b) {
  const auto differs = [&](int row) { return std::memcmp(pageRow(a, row), pageRow(b, row), kScreenWidth) != 0; };
  int first = 0;
  while (first < kScreenHeight && !differs(first)) ++first;
  // This return also protects the search from below, which has no bound of its own and relies on
  // at least one differing row.
  if (first == kScreenHeight) return std::nullopt;
  int last = kScreenHeight - 1;
  while (!differs(last)) --last;
  // Equal rows between the two ends are included: differences in rows 10 and 200 give the span 10
  // to 200.
  return RowSpan{first, last};
}

WindowRows drawPageRows(const Page& page, RowSpan rows, const PageColours& colours, const FitRect& picture,
                        PixelBuffer out) {
  const int x0 = std::max(picture.x, 0), x1 = std::min(picture.x + picture.w, out.width);
  const int y0 = std::max(picture.y, 0), y1 = std::min(picture.y + picture.h, out.height);
  if (x0 >= x1 || y0 >= y1) return {};
  // The horizontal mapping is the same for each row, so it is worked out once instead of per
  // pixel.
  std::vector<int> column(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x)
    column[static_cast<std::size_t>(x - x0)] = sourceOf(x - picture.x, picture.w, kScreenWidth);

  WindowRows drawn{0, 0};
  const std::uint32_t* previous = nullptr;
  // No page row is -1, so the first drawn row goes through the colour table and previous is not
  // read while null.
  int previousSource = -1;
  for (int y = y0; y < y1; ++y) {
    const int source = sourceOf(y - picture.y, picture.h, kScreenHeight);
    if (source < rows.first) continue;
    // Source rows do not decrease as y grows, so nothing further down can belong to the span.
    if (source > rows.last) break;
    std::uint32_t* line = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch;
    if (source == previousSource) {
      // A taller picture repeats page rows: copy the window row just drawn.
      std::memcpy(line + x0, previous + x0, static_cast<std::size_t>(x1 - x0) * sizeof *line);
    } else {
      const std::uint8_t* from = pageRow(page, source);
      for (int x = x0; x < x1; ++x) line[x] = colours[from[column[static_cast<std::size_t>(x - x0)]] & 0x0F];
    }
    previous = line;
    previousSource = source;
    // After any drawn row end is at least 1, so 0 means that this is the first one.
    if (drawn.end == 0) drawn.begin = y;
    drawn.end = y + 1;
  }
  // The result stays empty when no window row shows the span. At 175 picture rows only the odd
  // page rows are taken, so a change in page row 0 alone draws nothing.
  return drawn;
}

void fillAround(const FitRect& picture, std::uint32_t colour, PixelBuffer out) {
  // Clamping both edges into the buffer keeps the fills in bounds. A picture wholly off one side
  // gets x0 equal to x1, and the two fills then cover the full line.
  const int x0 = std::clamp(picture.x, 0, out.width), x1 = std::clamp(picture.x + picture.w, 0, out.width);
  const int y0 = std::clamp(picture.y, 0, out.height), y1 = std::clamp(picture.y + picture.h, 0, out.height);
  for (int y = 0; y < out.height; ++y) {
    std::uint32_t* line = out.pixels + static_cast<std::ptrdiff_t>(y) * out.pitch;
    if (y < y0 || y >= y1) {
      std::fill(line, line + out.width, colour);
    } else {
      std::fill(line, line + x0, colour);
      std::fill(line + x1, line + out.width, colour);
    }
  }
}

}  // namespace vastaron
