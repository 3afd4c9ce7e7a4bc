// What the game waits on while it polls the keyboard: the key readers name
// their screen or prompt, and the wait table (play/wait_table.h) says which
// keys each takes, what they do and who answers it. A computer player reads
// this with the game state to know which question it is answering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vastaron {

// Every wait the game names, in one list: the enum and its count are made
// from it, and the wait table has one entry for each, in this order (the
// build fails otherwise). What each wait is, its keys and its seat are in the
// table.
// clang-format off
#define VASTARON_WAIT_PLACES(X) \
  X(None) \
  X(AnyKey) \
  X(Title) \
  X(Overview) \
  X(GameOver) \
  X(ActionMenu) \
  X(MapCell) \
  X(FireRetros) \
  X(Jettison) \
  X(StarPortMenu) \
  X(PlanetMenu) \
  X(SpacePortMenu) \
  X(BuyRetros) \
  X(RobotControl) \
  X(BuyShip) \
  X(SellCargo) \
  X(PlantMines) \
  X(ReplacePort) \
  X(RelocatePort) \
  X(Line) \
  X(RepairCount) \
  X(PortLocation) \
  X(ShipName) \
  X(ShipyardMenu) \
  X(PodKind) \
  X(ShipyardMisc) \
  X(OptionsBox) \
  X(AutoOptions) \
  X(SaveMenu) \
  X(SaveSlot) \
  X(SaveResult) \
  X(LoadSlot) \
  X(LoadResult)
// clang-format on

enum class WaitPlace : std::uint8_t {
#define VASTARON_WAIT_ENUMERATOR(name) name,
  VASTARON_WAIT_PLACES(VASTARON_WAIT_ENUMERATOR)
#undef VASTARON_WAIT_ENUMERATOR
};

inline constexpr std::size_t kWaitPlaceCount = 0
#define VASTARON_WAIT_COUNTED(name) +1
    VASTARON_WAIT_PLACES(VASTARON_WAIT_COUNTED)
#undef VASTARON_WAIT_COUNTED
    ;

struct KeyWait {
  WaitPlace place = WaitPlace::None;
  // The one-character keys the wait lists (see the wait table); empty when it
  // takes any key, or a typed line ended by Enter.
  std::string accepts;
  // Lower case acts as upper case.
  bool upperCased = false;
  // A line is typed (the line editor); `accepts` is then empty.
  bool line = false;
};

}  // namespace vastaron
