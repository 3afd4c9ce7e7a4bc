// Fitting the picture into a window.
#include "platform/common/picture_fit.h"

#include <cmath>

#include "screen/screen.h"

namespace vastaron {

FitRect letterbox(int w, int h) {
  int dw = w, dh = w * 3 / 4;
  if (dh > h) {
    dh = h;
    dw = h * 4 / 3;
  }
  return FitRect{(w - dw) / 2, (h - dh) / 2, dw, dh};
}

std::optional<PixelMultiples> integerMultiples(int w, int h) {
  // A 640x350 page at 4:3 has pixels (3/4) / (350/640) = 1.37 times as tall
  // as wide. Shapes are compared by ratio (logarithms), so twice too tall and
  // twice too wide miss by the same.
  const double wanted = std::log(3.0 / 4.0 * kScreenWidth / kScreenHeight);
  std::optional<PixelMultiples> best;
  double bestMiss = 0;
  long bestArea = 0;
  for (int across = 1; across * kScreenWidth <= w; ++across) {
    for (int down = 1; down * kScreenHeight <= h; ++down) {
      const double miss = std::fabs(std::log(static_cast<double>(down) / across) - wanted);
      const long area = static_cast<long>(across) * down;
      if (!best || miss < bestMiss - 1e-9 || (std::fabs(miss - bestMiss) <= 1e-9 && area > bestArea)) {
        best = PixelMultiples{across, down};
        bestMiss = miss;
        bestArea = area;
      }
    }
  }
  return best;
}

FitRect integerLetterbox(int w, int h) {
  const auto m = integerMultiples(w, h);
  if (!m) return letterbox(w, h);
  const int pw = m->across * kScreenWidth, ph = m->down * kScreenHeight;
  return FitRect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

}  // namespace vastaron
