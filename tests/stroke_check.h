// Whether a scaled picture of the page keeps every stroke: every lit page
// pixel has a picture pixel in its place with at least `stroke` of its ink,
// and every dark pixel between two lit ones (across or down) one with at most
// 1 - `stroke` of theirs. Used by the scaling tests and by the window test's
// screenshot check.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace vastaron::testing {

// Brightness of the page pixel (x, y), 0 for black; of the picture pixel (u, v).
using Brightness = std::function<double(int, int)>;

// The picture pixels whose centres fall on page pixel `i` of `n`, one more on
// each side.
inline std::pair<int, int> footprint(int i, int n, int m) {
  const int lo = static_cast<int>(std::floor(static_cast<double>(i) * m / n)) - 1;
  const int hi = static_cast<int>(std::ceil(static_cast<double>(i + 1) * m / n));
  return {std::max(0, lo), std::min(m - 1, hi)};
}

// "" when every stroke and gap is kept, else the first one lost.
inline std::string lostStroke(int pageWidth, int pageHeight, const Brightness& page, int width, int height,
                              const Brightness& picture, double stroke) {
  for (int y = 0; y < pageHeight; ++y) {
    for (int x = 0; x < pageWidth; ++x) {
      const double here = page(x, y);
      double ink = here;
      bool gap = false;
      if (here == 0) {
        const auto between = [&](int ax, int ay, int bx, int by) {
          if (ax < 0 || ay < 0 || bx >= pageWidth || by >= pageHeight) return 0.0;
          return std::min(page(ax, ay), page(bx, by));
        };
        ink = std::max(between(x - 1, y, x + 1, y), between(x, y - 1, x, y + 1));
        gap = ink > 0;
        if (!gap) continue;
      }
      const auto [x0, x1] = footprint(x, pageWidth, width);
      const auto [y0, y1] = footprint(y, pageHeight, height);
      double best = gap ? 1 : 0;
      for (int v = y0; v <= y1; ++v)
        for (int u = x0; u <= x1; ++u)
          best = gap ? std::min(best, picture(u, v) / ink) : std::max(best, picture(u, v) / ink);
      if (gap ? best > 1 - stroke : best < stroke)
        return (gap ? "gap" : "stroke") + std::string(" at page pixel ") + std::to_string(x) + "," + std::to_string(y) +
               " keeps " + std::to_string(gap ? 1 - best : best);
    }
  }
  return "";
}

}  // namespace vastaron::testing
