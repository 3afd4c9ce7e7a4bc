// Where the 640x350 picture goes in a window: at the 4:3 shape of the monitors
// it was drawn for, letterboxed; or, for sharp pixels, at whole multiples
// across and down, the pair closest to 4:3 that fits.
#pragma once

#include <optional>

namespace vastaron {

struct FitRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FitRect&) const = default;
};

// The largest 4:3 rectangle inside w x h, centred.
FitRect letterbox(int w, int h);

// Whole multiples of the page's pixels.
struct PixelMultiples {
  int across = 1, down = 1;
  bool operator==(const PixelMultiples&) const = default;
};
// The multiples whose shape is closest to 4:3 (ties: the larger picture) among
// those that fit inside w x h; none when not even 640x350 fits.
std::optional<PixelMultiples> integerMultiples(int w, int h);
// The picture at those multiples, centred; the plain letterbox when the window
// is smaller than the page.
FitRect integerLetterbox(int w, int h);

}  // namespace vastaron
