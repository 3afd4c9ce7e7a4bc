// Feeds arbitrary bytes to the picture load as VASTARON.DAT in the game
// directory. Whatever the file holds, the load must end without waiting for a
// key, close the file, leave the pages as they were chosen and the other page
// as it was, and capture pictures of the right sizes in which player 1's are
// player 2's mirrored with the green shades turned light red.
// libFuzzer options: -max_len=65536
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../test_game.h"
#include "flow/startup.h"
#include "fuzz_support.h"
#include "play/error_handler.h"

namespace {

void check(bool ok, const char* what) { vastaron::fuzzing::check(ok, "picture load", what); }

bool sized(const vastaron::Picture& p, int width, int height) {
  if (p.width != width || p.height != height) return false;
  if (p.pixels.size() != static_cast<std::size_t>(width * height)) return false;
  for (std::uint8_t c : p.pixels)
    if (c > 15) return false;
  return true;
}

// Player 1's picture is player 2's mirrored left to right, 2 and 10 as 12.
bool mirrored(const vastaron::Picture& one, const vastaron::Picture& two) {
  for (int y = 0; y < two.height; ++y)
    for (int x = 0; x < two.width; ++x) {
      int c = two.at(two.width - 1 - x, y);
      if (c == 2 || c == 10) c = 12;
      if (one.at(x, y) != c) return false;
    }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = vastaron::fuzzing::scratchDirectory();
  vastaron::fuzzing::writeFile(dir + "/VASTARON.DAT", data, size);

  vastaron::testing::TestGame t;
  t.screen.setDirectory(dir);
  t.game.paths.gameDirectory = dir;
  t.game.paths.dataDirectory.clear();  // this file and no other
  vastaron::installErrorHandler(t.game);
  // Something on the other page that the load must put back, made once: a
  // loop over a page in this file is instrumented for the fuzzer and took
  // half of each input's time.
  static const vastaron::Page before = [] {
    vastaron::Page p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>((i * 7 / 640) % 16);
    return p;
  }();
  t.screen.setPage(1, before);

  const bool ended = t.run([&] { vastaron::loadPictures(t.game); });

  check(ended, "it waited for a key");
  check(!t.screen.files().isOpen(), "the picture file was left open");
  check(t.screen.activePage() == 0 && t.screen.visiblePageNumber() == 0, "the pages changed");
  check(std::memcmp(t.screen.page(1).data(), before.data(), before.size()) == 0, "the other page was not put back");
  const vastaron::Pictures& p = t.game.pictures;
  for (int player = 1; player <= 2; ++player) {
    for (int k = 0; k <= 4; ++k) check(sized(p.shipIcon[player][k], 13, 3), "a ship icon has the wrong size");
    check(sized(p.portPicture[player], 13, 13), "a StarPort picture has the wrong size");
  }
  check(sized(p.worldPicture, 13, 13), "the planet picture has the wrong size");
  for (int k = 0; k <= 4; ++k) check(mirrored(p.shipIcon[1][k], p.shipIcon[2][k]), "a ship icon is not mirrored");
  check(mirrored(p.portPicture[1], p.portPicture[2]), "the StarPort is not mirrored");
  return 0;
}
