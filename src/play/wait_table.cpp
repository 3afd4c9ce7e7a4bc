// The wait table.
#include "play/wait_table.h"

#include <array>

namespace vastaron {
namespace {

// Holds one compile-time entry per WaitPlace and answers questions about it. The key arrays come
// first because the entries in kWaits only view them through spans. Lookups go through waitEntry,
// which uses the place's enum value as the index, so the table's order is part of its meaning;
// static asserts stop the build if size, order or letter case goes wrong. keysTakenNow and seatNow
// then adjust the fixed entry to the state of the game.
constexpr WaitKey kAnyKey[] = {anyKeys::Press};
constexpr WaitKey kLine[] = {lineKeys::Enter};
constexpr WaitKey kYesNo[] = {yesNoKeys::Yes, yesNoKeys::No};
// Visit is listed unconditionally, so listedKeys(ActionMenu) gives "012345" wherever the ship
// stands; only keysTakenNow leaves the 5 out.
constexpr WaitKey kActionMenu[] = {actionKeys::Skip,   actionKeys::FireRetros, actionKeys::Move,
                                   actionKeys::Attack, actionKeys::Jettison,   actionKeys::Visit};
// The keypad's layout, then the two keys that end the selection.
constexpr WaitKey kMapCell[] = {
    mapCellKeys::UpLeft,   mapCellKeys::Up,   mapCellKeys::UpRight,   mapCellKeys::Left,   mapCellKeys::Right,
    mapCellKeys::DownLeft, mapCellKeys::Down, mapCellKeys::DownRight, mapCellKeys::Select, mapCellKeys::Cancel,
};
constexpr WaitKey kStarPortMenu[] = {starPortKeys::Unload, starPortKeys::Repair, starPortKeys::Retros, portKeys::Done,
                                     portKeys::Cancel};
constexpr WaitKey kPlanetMenu[] = {planetKeys::LoadCargo, planetKeys::PlantMines, planetKeys::Repair, portKeys::Done,
                                   portKeys::Cancel};
constexpr WaitKey kSpacePortMenu[] = {
    spacePortKeys::Unload,    spacePortKeys::Repair,
    spacePortKeys::Retros,    spacePortKeys::RobotControl,
    spacePortKeys::Scout,     spacePortKeys::LightTransport,
    spacePortKeys::Destroyer, spacePortKeys::StarPort,
    spacePortKeys::ShipData,  portKeys::Done,
    portKeys::Cancel,
};
constexpr WaitKey kShipyardMenu[] = {shipyardKeys::AddPod,        shipyardKeys::DeletePod, shipyardKeys::SetName,
                                     shipyardKeys::DeleteAllPods, shipyardKeys::Buy,       shipyardKeys::Misc,
                                     shipyardKeys::Quit};
// No key here cancels, so whatever leaves this wait also picks a pod.
constexpr WaitKey kPodKind[] = {podKeys::Laser, podKeys::Missile, podKeys::Cargo};
constexpr WaitKey kShipyardMisc[] = {miscKeys::ToggleRetros, miscKeys::ToggleControl, miscKeys::Cancel};
constexpr WaitKey kOptionsBox[] = {optionsKeys::Cancel, optionsKeys::AutoOptions, optionsKeys::Restart,
                                   optionsKeys::Quit};
constexpr WaitKey kSaveMenu[] = {saveMenuKeys::Save, saveMenuKeys::Restore, saveMenuKeys::Cancel};
// An entry's span needs its keys in one contiguous array, so the nine slots are copied here to put
// Back behind them. The save prompt takes slotKeys::Slot itself and so has no Back.
constexpr std::array<WaitKey, 10> kLoadSlot = {
    slotKeys::Slot[0], slotKeys::Slot[1], slotKeys::Slot[2], slotKeys::Slot[3], slotKeys::Slot[4],
    slotKeys::Slot[5], slotKeys::Slot[6], slotKeys::Slot[7], slotKeys::Slot[8], slotKeys::Back};

constexpr WaitEntry anyKeyWait(WaitPlace place, const char* name, Seat seat) {
  return {place, name, seat, Takes::AnyKey, false, kAnyKey, anyKeys::Press};
}
// No is the way out because the port code goes on only after Yes. RelocatePort differs: there No
// keeps the old place and the lower price, and the rebuilding still goes ahead if the credits
// suffice.
constexpr WaitEntry yesNoWait(WaitPlace place, const char* name) {
  return {place, name, Seat::OnTurn, Takes::Listed, true, kYesNo, yesNoKeys::No};
}
constexpr WaitEntry lineWait(WaitPlace place, const char* name, Seat seat) {
  return {place, name, seat, Takes::Line, false, kLine, lineKeys::Enter};
}
// ListedOrOther makes listedKeys return an empty string for these menus, so their reader can't
// filter by it and the menu loop gets to see unlisted keys as well.
constexpr WaitEntry portMenu(WaitPlace place, const char* name, std::span<const WaitKey> keys) {
  return {place, name, Seat::OnTurn, Takes::ListedOrOther, true, keys, portKeys::Done};
}

using enum WaitPlace;

// One entry per wait, in the order of VASTARON_WAIT_PLACES.
constexpr WaitEntry kWaits[] = {
    {None, "none", Seat::WhoActed, Takes::Nothing, false, {}, anyKeys::Press},
    // A message of play: "Press any key to continue..." and the like.
    anyKeyWait(AnyKey, "any key", Seat::OnTurn),
    anyKeyWait(Title, "title", Seat::BetweenTurns),
    // The galaxy overview before a round (F10's is the person's: its handler runs).
    anyKeyWait(Overview, "overview", Seat::BetweenTurns),
    anyKeyWait(GameOver, "game over", Seat::BetweenTurns),
    {ActionMenu, "action menu", Seat::OnTurn, Takes::Listed, false, kActionMenu, actionKeys::Skip},
    // The map cursor of a move or an attack.
    {MapCell, "map cell", Seat::OnTurn, Takes::Listed, true, kMapCell, mapCellKeys::Cancel},
    yesNoWait(FireRetros, "fire retros"),
    yesNoWait(Jettison, "jettison"),
    // Any other key is echoed and the menu printed again.
    portMenu(StarPortMenu, "StarPort menu", kStarPortMenu),
    portMenu(PlanetMenu, "planet menu", kPlanetMenu),
    portMenu(SpacePortMenu, "Space Port menu", kSpacePortMenu),
    yesNoWait(BuyRetros, "buy retros"),
    yesNoWait(RobotControl, "robot control"),
    yesNoWait(BuyShip, "buy ship"),
    yesNoWait(SellCargo, "sell cargo"),
    yesNoWait(PlantMines, "plant mines"),
    yesNoWait(ReplacePort, "replace StarPort"),
    yesNoWait(RelocatePort, "relocate StarPort"),
    // A line typed at a prompt nobody named.
    lineWait(Line, "line", Seat::WhoActed),
    lineWait(RepairCount, "repair count", Seat::OnTurn),
    lineWait(PortLocation, "StarPort location", Seat::OnTurn),
    lineWait(ShipName, "ship name", Seat::OnTurn),
    {ShipyardMenu, "shipyard menu", Seat::OnTurn, Takes::Listed, true, kShipyardMenu, shipyardKeys::Quit},
    // Cargo pods spend least while the design is on its way out.
    {PodKind, "pod kind", Seat::OnTurn, Takes::Listed, false, kPodKind, podKeys::Laser},
    {ShipyardMisc, "shipyard misc", Seat::OnTurn, Takes::Listed, false, kShipyardMisc, miscKeys::Cancel},
    {OptionsBox, "options box", Seat::WhoActed, Takes::Listed, true, kOptionsBox, optionsKeys::Cancel},
    // "AUTO GAME OPTIONS ACTIVATED."
    anyKeyWait(AutoOptions, "auto options", Seat::WhoActed),
    {SaveMenu, "save menu", Seat::WhoActed, Takes::Listed, false, kSaveMenu, saveMenuKeys::Cancel},
    {SaveSlot, "save slot", Seat::WhoActed, Takes::Listed, false, slotKeys::Slot, slotKeys::Slot[0]},
    // "Game saved.." or "Game not saved..": the person who saved reads it.
    anyKeyWait(SaveResult, "save result", Seat::WhoActed),
    {LoadSlot, "load slot", Seat::WhoActed, Takes::ListedOrOther, false, kLoadSlot, slotKeys::Back},
    anyKeyWait(LoadResult, "load result", Seat::WhoActed),
};

// Two swapped entries would still compile and have the right count, yet each wait would then get
// the other's keys, seat and way out.
constexpr bool inTheListsOrder() {
  for (std::size_t i = 0; i < std::size(kWaits); ++i)
    if (static_cast<std::size_t>(kWaits[i].place) != i) return false;
  return true;
}
// The order check alone would pass with the last entries missing, since it looks only at those
// present; waitEntry would then quietly answer for the missing places with the None entry.
static_assert(std::size(kWaits) == kWaitPlaceCount, "every wait of VASTARON_WAIT_PLACES has one entry here");
static_assert(inTheListsOrder(), "the entries follow VASTARON_WAIT_PLACES");

// Upper case where the wait upper-cases, so the reader compares after it.
constexpr bool keysFitTheirWait() {
  // A lower-case key in an upper-casing wait could never match, because the input is raised before
  // the comparison. Both bytes of an extended key are tested too, so a scan code in the range of
  // 'a' to 'z' would also stop the build.
  for (const WaitEntry& e : kWaits)
    for (const WaitKey& k : e.keys)
      for (char c : k.key)
        if (e.upperCased && c >= 'a' && c <= 'z') return false;
  return true;
}
static_assert(keysFitTheirWait());

// The views point at string literals, so they stay valid after the return. None yields an empty
// view, but keysTakenNow skips that case before it asks.
std::string_view visitWords(PlaceKind kind) {
  switch (kind) {
    case PlaceKind::OwnStarPort: return "5-DOCK AT STARPORT";
    case PlaceKind::Planet: return "5-LAND ON PLANET";
    case PlaceKind::SpacePort: return "5-DOCK AT GALACTIC SPACE PORT";
    case PlaceKind::None: break;
  }
  return {};
}

}  // namespace

// A value outside the table gets the None entry instead of reading past the end; a negative one
// turns into a huge index and fails the same test. The reference points into a static table and
// never dangles.
const WaitEntry& waitEntry(WaitPlace place) {
  const auto i = static_cast<std::size_t>(place);
  return i < std::size(kWaits) ? kWaits[i] : kWaits[0];
}

const char* waitPlaceName(WaitPlace place) { return waitEntry(place).name; }

std::string listedKeys(WaitPlace place) {
  const WaitEntry& e = waitEntry(place);
  std::string keys;
  if (e.takes != Takes::Listed) return keys;
  // Cursor keys are two characters long, a zero and a scan code, and can't be told apart in a flat
  // string, so they are left out: MapCell gives " Q", just Select and Cancel.
  for (const WaitKey& k : e.keys)
    if (k.key.size() == 1) keys += k.key;
  return keys;
}

std::vector<WaitKey> keysTakenNow(const GameState& s, const KeyWait& wait) {
  const WaitEntry& e = waitEntry(wait.place);
  std::vector<WaitKey> keys;
  for (const WaitKey& k : e.keys) {
    // The place has to be tested along with the key, because "5" also stands for Buy in the
    // shipyard and for the scout at the Space Port.
    if (wait.place == WaitPlace::ActionMenu && k == actionKeys::Visit.key) {
      if (s.placeKind == PlaceKind::None) continue;
      // Only the label is replaced; key and script stay as in the table, so matching and key
      // scripts work the same at every kind of place.
      keys.push_back({k.key, visitWords(s.placeKind), k.script});
      continue;
    }
    keys.push_back(k);
  }
  return keys;
}

// The running handler outranks the table: a MapCell wait belongs to OnTurn, but reports WhoActed
// as long as functionKeyRunning is true.
Seat seatNow(const KeyWait& wait, bool functionKeyRunning) {
  return functionKeyRunning ? Seat::WhoActed : waitEntry(wait.place).seat;
}

}  // namespace vastaron
