// Monkey play over whole games: random keys from everything the game reacts
// to, game after game. A bounded run by default; VASTARON_MONKEY_KEYS (keys per
// seed) and VASTARON_MONKEY_SEEDS (comma-separated seeds) make it longer or
// replay one seed. tools/monkey.sh runs the long form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "monkey.h"
#include "temp_dir.h"

namespace vastaron {
namespace {

std::vector<std::uint64_t> seedsToPlay() {
  std::vector<std::uint64_t> seeds;
  if (const char* text = std::getenv("VASTARON_MONKEY_SEEDS")) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ','))
      if (!item.empty()) seeds.push_back(std::stoull(item));
  }
  if (seeds.empty()) seeds = {1, 2, 3, 4};
  return seeds;
}

long keysPerSeed() {
  if (const char* text = std::getenv("VASTARON_MONKEY_KEYS")) return std::stol(text);
  return 12500;
}

TEST(Monkey, RandomKeysNeverCrashHangOrBreakTheState) {
  monkey::Report total;
  for (const std::uint64_t seed : seedsToPlay()) {
    const testing::TempDir dir("monkey-" + std::to_string(seed));
    monkey::Settings settings;
    settings.seed = seed;
    settings.keys = keysPerSeed();
    settings.gameDirectory = dir.path.string();
    settings.dataDirectory = VASTARON_SOURCE_DIR "/data";
    const monkey::Report r = monkey::play(settings);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.keysPlayed, settings.keys) << "seed " << seed;
    // Turns moved on: the keys reached past the title and the first menus.
    EXPECT_GT(r.turnChecks, settings.keys / 200) << "seed " << seed;
    total.keysPlayed += r.keysPlayed;
    total.games += r.games;
    total.gameOvers += r.gameOvers;
    total.quits += r.quits;
    total.restarts += r.restarts;
    total.turnChecks += r.turnChecks;
    total.savesChecked += r.savesChecked;
  }
  std::printf(
      "monkey: %ld keys, %ld games (%ld game over, %ld quit, %ld restarted), %ld turn checks, "
      "%ld saves loaded back\n",
      total.keysPlayed, total.games, total.gameOvers, total.quits, total.restarts, total.turnChecks,
      total.savesChecked);
}

}  // namespace
}  // namespace vastaron
