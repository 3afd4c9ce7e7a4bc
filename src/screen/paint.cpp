// Flood fill: 4-connected, span by span, with an explicit stack of seeds.
//
// The fill works on one bit per pixel: a pixel's bit is "open" while it is not
// the border colour and not yet filled. A span is a run of open bits, found and
// cleared a word (64 pixels) at a time, and its pixels are set with one memset.
// Each word is read from the page the first time the fill looks at it, so a
// small fill reads little more than itself; a filled pixel only ever turns
// from open to closed, so no word need be read twice.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "screen/pixels.h"
#include "screen/screen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vastaron {

namespace {

using Word = std::uint64_t;
constexpr int kWordsPerRow = kScreenWidth / 64;
static_assert(kScreenWidth % 64 == 0);

// Bit k set for each of the 64 pixels from p that is not the border colour.
Word notBorder(const std::uint8_t* p, std::uint8_t border) {
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(static_cast<char>(border));
  auto equal = [&](int at) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    return static_cast<Word>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, pattern))));
  };
  return ~(equal(0) | equal(16) << 16 | equal(32) << 32 | equal(48) << 48);
#else
  Word out = 0;
  for (int k = 0; k < 64; ++k) out |= static_cast<Word>(p[k] != border) << k;
  return out;
#endif
}

// The words of a row from first to last (0-based, within the row).
std::uint16_t wordRange(int first, int last) {
  return static_cast<std::uint16_t>(((2u << last) - 1) & ~((1u << first) - 1));
}

// The open bits of the active page for one fill. Beside the bits, each row
// keeps masks of its words: read so far, maybe holding an open bit (unread or
// not all closed), and known wholly open. Scans skip by the masks the words
// that cannot answer, so a closed row or a wholly open one costs a few
// instructions, however wide.
class OpenBits {
 public:
  OpenBits(const std::uint8_t* pixels, std::uint8_t border)
      : pixels_(pixels), border_(border), bits_(new Word[kScreenHeight * kWordsPerRow]) {
    mayBeOpen_.fill(kWholeRow);
  }

  bool at(int row, int x) { return (word(row, x >> 6) >> (x & 63)) & 1; }

  // The first x' in [x, limit] whose bit is set; limit + 1 when none is.
  int firstSet(int row, int x, int limit) {
    for (unsigned words = mayBeOpen_[index(row)] & wordRange(x >> 6, limit >> 6); words; words &= words - 1) {
      const int w = std::countr_zero(words);
      Word found = word(row, w);
      if (w == x >> 6) found &= ~Word{0} << (x & 63);
      if (found) return std::min(w * 64 + std::countr_zero(found), limit + 1);
    }
    return limit + 1;
  }

  // The first x' in [x, limit] whose bit is clear; limit + 1 when none is.
  int firstClear(int row, int x, int limit) {
    for (unsigned words = ~open_[index(row)] & wordRange(x >> 6, limit >> 6); words; words &= words - 1) {
      const int w = std::countr_zero(words);
      Word found = ~word(row, w);
      if (w == x >> 6) found &= ~Word{0} << (x & 63);
      if (found) return std::min(w * 64 + std::countr_zero(found), limit + 1);
    }
    return limit + 1;
  }

  // The lowest x' <= x with every bit from x' to x set; x's own bit is set.
  int runStart(int row, int x) {
    for (unsigned words = ~open_[index(row)] & wordRange(0, x >> 6); words;) {
      const int w = std::bit_width(words) - 1;
      words &= ~(1u << w);
      Word found = ~word(row, w);
      if (w == x >> 6) found &= ~Word{0} >> (63 - (x & 63));
      if (found) return w * 64 + 64 - std::countl_zero(found);
    }
    return 0;
  }

  // Closes the bits from left to right, all of them open (and so read).
  void close(int row, int left, int right) {
    Word* const bits = bits_.get() + row * kWordsPerRow;
    const int lw = left >> 6, rw = right >> 6;
    const Word fromLeft = ~Word{0} << (left & 63), toRight = ~Word{0} >> (63 - (right & 63));
    if (lw == rw) {
      bits[lw] &= ~(fromLeft & toRight);
    } else {
      bits[lw] &= ~fromLeft;
      for (int w = lw + 1; w < rw; ++w) bits[w] = 0;
      bits[rw] &= ~toRight;
    }
    const std::uint16_t touched = wordRange(lw, rw);
    open_[index(row)] &= static_cast<std::uint16_t>(~touched);
    std::uint16_t& maybe = mayBeOpen_[index(row)];
    for (int w = lw; w <= rw; ++w)
      if (bits[w] == 0) maybe = static_cast<std::uint16_t>(maybe & ~(1u << w));
  }

 private:
  static constexpr std::uint16_t kWholeRow = (1u << kWordsPerRow) - 1;

  static std::size_t index(int row) { return static_cast<std::size_t>(row); }

  Word word(int row, int w) {
    Word* const bits = bits_.get() + row * kWordsPerRow;
    std::uint16_t& read = read_[index(row)];
    if (!((read >> w) & 1)) {
      const std::uint8_t* const pixels = pixels_ + row * kScreenWidth;
      // A row first met with no border pixel at all (as in a large open area)
      // is found so by the library's memchr and opened whole.
      if (read == 0 && !std::memchr(pixels, border_, kScreenWidth)) {
        std::fill(bits, bits + kWordsPerRow, ~Word{0});
        read = open_[index(row)] = kWholeRow;
      } else {
        const Word value = bits[w] = notBorder(pixels + w * 64, border_);
        read = static_cast<std::uint16_t>(read | 1u << w);
        if (value == ~Word{0}) open_[index(row)] = static_cast<std::uint16_t>(open_[index(row)] | 1u << w);
        if (value == 0) mayBeOpen_[index(row)] = static_cast<std::uint16_t>(mayBeOpen_[index(row)] & ~(1u << w));
      }
    }
    return bits[w];
  }

  const std::uint8_t* pixels_;
  std::uint8_t border_;
  std::unique_ptr<Word[]> bits_;  // left uninitialised: a word is written before it is read
  // Per row, bit w for word w: read so far; wholly open; maybe holding an open bit.
  std::array<std::uint16_t, kScreenHeight> read_{}, open_{}, mayBeOpen_;
};

}  // namespace

void Screen::paint(float x, float y, int fillColour) { paint(x, y, fillColour, fillColour); }

void Screen::paint(float x, float y, int fillColour, int borderColour) {
  lastX_ = x;
  lastY_ = y;
  const int sx = nearestPixel(x), sy = nearestPixel(y);
  if (sx < 0 || sx >= kScreenWidth || sy < 0 || sy >= kScreenHeight) return;
  Page& p = pages_[active_];
  const std::uint8_t fill = pageColour(fillColour), border = pageColour(borderColour);
  if (p[static_cast<std::size_t>(sy * kScreenWidth + sx)] == border) return;

  std::uint8_t* const pixels = p.data();
  OpenBits open(pixels, border);
  // Spans that meet end to end on the page (whole rows one after another) are
  // set by one memset. A span's pixels are never read again once its bits
  // are, so its memset may wait.
  std::size_t pendingFrom = 0, pendingTo = 0;
  auto flush = [&] { std::memset(pixels + pendingFrom, fill, pendingTo - pendingFrom); };
  std::vector<std::pair<int, int>> stack{{sx, sy}};
  bool changed = false;
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    if (!open.at(py, px)) continue;
    const int left = open.runStart(py, px), right = open.firstClear(py, px, kScreenWidth - 1) - 1;
    open.close(py, left, right);
    const auto from = static_cast<std::size_t>(py * kScreenWidth + left);
    const auto to = static_cast<std::size_t>(py * kScreenWidth + right + 1);
    if (!changed) changed = anyPixelDiffers(pixels + from, to - from, fill);
    if (from == pendingTo) {
      pendingTo = to;
    } else if (to == pendingFrom) {
      pendingFrom = from;
    } else {
      flush();
      pendingFrom = from;
      pendingTo = to;
    }
    // One seed for every run of open pixels above and below the span.
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      for (int run = open.firstSet(ny, left, right); run <= right;) {
        stack.emplace_back(run, ny);
        run = open.firstSet(ny, open.firstClear(ny, run, right), right);
      }
    }
  }
  flush();
  if (changed) touch();
}

}  // namespace vastaron
