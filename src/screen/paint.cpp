// Flood fill: 4-connected, span by span, with an explicit stack of seeds.
//
// The fill works on one bit per pixel: a row's "open" bits are its pixels that
// are not the border colour and not yet filled. A span is a run of open bits,
// found and cleared a word at a time, and its pixels are set with one memset.
// A row's bits are read from the page the first time the fill reaches it; a
// filled pixel only ever turns from open to closed, so the page need not be
// read again. The bits take 28 KB per call and are not cleared in advance.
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

constexpr int kWordsPerRow = kScreenWidth / 64;
static_assert(kScreenWidth % 64 == 0);

using Word = std::uint64_t;

#if defined(__SSE2__)

// The open bits of one page row: set for every pixel that is not the border.
void readWholeRow(const std::uint8_t* pixels, std::uint8_t border, Word* bits) {
  const __m128i pattern = _mm_set1_epi8(static_cast<char>(border));
  auto borderBits = [&](const std::uint8_t* at) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<Word>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, pattern))));
  };
  for (int w = 0; w < kWordsPerRow; ++w) {
    const std::uint8_t* const at = pixels + w * 64;
    bits[w] = ~(borderBits(at) | borderBits(at + 16) << 16 | borderBits(at + 32) << 32 | borderBits(at + 48) << 48);
  }
}

#else

// The open bits of one page row: set for every pixel that is not the border.
void readWholeRow(const std::uint8_t* pixels, std::uint8_t border, Word* bits) {
  for (int w = 0; w < kWordsPerRow; ++w) {
    Word out = 0;
    for (int k = 0; k < 64; ++k) out |= static_cast<Word>(pixels[w * 64 + k] != border) << k;
    bits[w] = out;
  }
}

#endif

// The same, quicker for the usual row with few border pixels or none: the
// library's memchr finds them, and a row with many is read whole.
void readRow(const std::uint8_t* pixels, std::uint8_t border, Word* bits) {
  constexpr int kFewBorderPixels = 8;
  std::fill(bits, bits + kWordsPerRow, ~Word{0});
  const std::uint8_t* from = pixels;
  const std::uint8_t* const end = pixels + kScreenWidth;
  for (int found = 0; from < end; ++found) {
    const void* hit = std::memchr(from, border, static_cast<std::size_t>(end - from));
    if (!hit) return;
    if (found == kFewBorderPixels) {
      readWholeRow(pixels, border, bits);
      return;
    }
    const auto x = static_cast<int>(static_cast<const std::uint8_t*>(hit) - pixels);
    bits[x >> 6] &= ~(Word{1} << (x & 63));
    from = pixels + x + 1;
  }
}

bool bitAt(const Word* row, int x) { return (row[x >> 6] >> (x & 63)) & 1; }

// The first x' >= x whose bit is clear (kScreenWidth when none is).
int firstClearFrom(const Word* row, int x) {
  int w = x >> 6;
  Word rest = ~row[w] >> (x & 63);
  if (rest) return x + std::countr_zero(rest);
  for (++w; w < kWordsPerRow; ++w)
    if (~row[w]) return w * 64 + std::countr_zero(~row[w]);
  return kScreenWidth;
}

// The first x' >= x whose bit is set (kScreenWidth when none is).
int firstSetFrom(const Word* row, int x) {
  int w = x >> 6;
  Word rest = row[w] >> (x & 63);
  if (rest) return x + std::countr_zero(rest);
  for (++w; w < kWordsPerRow; ++w)
    if (row[w]) return w * 64 + std::countr_zero(row[w]);
  return kScreenWidth;
}

// The lowest x' <= x with every bit from x' to x set; x's own bit is set.
int runStart(const Word* row, int x) {
  int w = x >> 6;
  const int shift = 63 - (x & 63);
  Word below = ~row[w] << shift;  // bit 63 is x, lower bits the pixels to its left
  if (below) return x - std::countl_zero(below) + 1;
  for (--w; w >= 0; --w)
    if (~row[w]) return w * 64 + 64 - std::countl_zero(~row[w]);
  return 0;
}

void clearBits(Word* row, int left, int right) {
  const int lw = left >> 6, rw = right >> 6;
  const Word lowMask = ~Word{0} << (left & 63);
  const Word highMask = ~Word{0} >> (63 - (right & 63));
  if (lw == rw) {
    row[lw] &= ~(lowMask & highMask);
    return;
  }
  row[lw] &= ~lowMask;
  for (int w = lw + 1; w < rw; ++w) row[w] = 0;
  row[rw] &= ~highMask;
}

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
  // Left uninitialised: each row is written before it is read.
  const std::unique_ptr<Word[]> open(new Word[kScreenHeight * kWordsPerRow]);
  std::array<bool, kScreenHeight> rowRead{};
  auto rowBits = [&](int row) {
    Word* bits = open.get() + row * kWordsPerRow;
    if (!rowRead[static_cast<std::size_t>(row)]) {
      readRow(pixels + row * kScreenWidth, border, bits);
      rowRead[static_cast<std::size_t>(row)] = true;
    }
    return bits;
  };

  std::vector<std::pair<int, int>> stack{{sx, sy}};
  bool changed = false;
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    Word* const row = rowBits(py);
    if (!bitAt(row, px)) continue;
    const int left = runStart(row, px), right = firstClearFrom(row, px) - 1;
    clearBits(row, left, right);
    std::uint8_t* const span = pixels + py * kScreenWidth + left;
    const std::size_t width = static_cast<std::size_t>(right - left + 1);
    if (!changed) changed = anyPixelDiffers(span, width, fill);
    std::memset(span, fill, width);
    // One seed for every run of open pixels above and below the span.
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      const Word* const other = rowBits(ny);
      for (int run = firstSetFrom(other, left); run <= right;) {
        stack.emplace_back(run, ny);
        const int end = firstClearFrom(other, run);
        if (end >= kScreenWidth) break;
        run = firstSetFrom(other, end);
      }
    }
  }
  if (changed) touch();
}

}  // namespace vastaron
