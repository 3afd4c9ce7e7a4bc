// The fixed table of names handed to ships nobody named.
#include "rules/ship_names.h"

#include <array>
#include <string>

namespace vastaron {

namespace {

// Supplies ship names from a table built on first use and kept until the program ends.
// randomShipName adds 1 to its draw, shipNameEntry turns that number into an entry, and the prefix
// goes in front. The table's size, the draw and the range check each carry their own 100, so they
// must change together.
const std::array<std::string, 100>& nameTable() {
  // Spellings are the game's own and stay as they are.
  static const std::array<std::string, 100> names = {
      "Enterprise",    "Potempkin",      "Hood",
      "Valiant",       "Intrepid",       "Decrepit",
      "Hyperion",      "Phobos",         "Diemos",
      "Lyrae",         "Pheonix",        "Bob",
      "Kyron",         "Argos",          "Heracles",
      "Bagnole",       "Junk",           "Unstoppable",
      "Invulnerable",  "Indestructable", "Insufferable",
      "Inevitable",    "Hades",          "Poseidon",
      "Zues",          "Hera",           "Mercury",
      "Lockprize",     "Armageddon",     "Destructor",
      "Matchmaker",    "Liche",          "Dragon",
      "Shmuck",        "Phlem",          "Vomit",
      "BodyFluid",     "Saratoga",       "Drop-Kick",
      "Constellation", "Constitution",   "George",
      "Henry",         "Charon",         "Wraith",
      "Zepplin",       "Sarasota",       "Inedible",
      "Vulnerable",    "Venerable",      "Unconstitutional",
      "Flatulence",    "Mortui",         "Hercules",
      "Cyclops",       "Kyklops",        "Jupiter",
      "Demeter",       "Persius",        "Aquarius",
      "Pisces",        "Cancer",         "Sagittarius",
      "Libra",         "Gemini",         "Taurus",
      "BlasterMaster", "Necromancer",    "Sorcerer",
      "Wizard",        "Warlock",        "Skeleton",
      "NoName",        "Etc..",          "Hmmm..",
      "Ikkithiokoko",  "Insane",         "Inane",
      "Kill-Em-All",   "Bash-N-Trash",   "Duke",
      "Duchess",       "Hector",         "Victor",
      "BlahBlah",      "TeeNeeWeeNee",   "Tiny",
      "Big",           "Painful",        "Gainful",
      "Kill-N-Mame",   "Spook",          "WarCry",
      "Omlette",       "OverEasy",       "SunnySideUp",
      "Chip-N-Dale",   "VirgoWergo",     "Wheelie",
      "Hubda-Meenoh",
  };
  return names;
}

}  // namespace

// Entries count from 1: 1 gives "Enterprise" and 100 gives "Hubda-Meenoh".
const std::string& shipNameEntry(int r) {
  // Static because a reference to it is returned; an ordinary local would be gone before the
  // caller could read it.
  static const std::string none;
  // A number outside the table gives an empty name rather than an error.
  if (r < 1 || r > 100) return none;
  // The array's own indexing is unchecked, so the range test has to come first.
  return nameTable()[r - 1];
}

// Names may repeat: each call draws afresh.
std::string randomShipName(Game& g) { return "S.S. " + shipNameEntry(g.screen.rndInt(100) + 1); }

}  // namespace vastaron
