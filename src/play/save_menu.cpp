// The save/restore menu that F1 "5" asks for, opened at the end of a round.
#include "play/save_menu.h"

#include <string>

#include "play/key_readers.h"
#include "state/save_records.h"

namespace vastaron {

namespace {

// The save prompt cannot be left without a slot: every other key is ignored.
int saveSlotKey(Game& g) { return slotKeys::slotOf(readKeyFrom(g, WaitPlace::SaveSlot)); }

// The first key decides; 0 means the load was abandoned.
int loadSlotKey(Game& g) {
  nameWait(g, WaitPlace::LoadSlot);
  for (;;) {
    const std::string key = g.screen.inkey();
    if (key.empty()) continue;
    return slotKeys::slotOf(key);
  }
}

void askForSlot(Screen& s, const std::string& prompt) {
  s.clearScreen();
  s.setColor(Colour::White);  // not set back afterwards
  s.printText(prompt, false);
}

}  // namespace

bool runSaveMenu(Game& g) {
  Screen& s = g.screen;
  g.state.optionsPending = false;
  s.clearScreen();
  s.printText("1-SAVE");
  s.printText("2-RESTORE");
  s.printText("3-CANCEL");
  s.printText("CHOICE:", false);
  const std::string choice = readKeyFrom(g, WaitPlace::SaveMenu);
  if (choice == saveMenuKeys::Save) saveGame(g);
  if (choice == saveMenuKeys::Restore) {
    restoreGame(g);
    return true;  // a new round follows, also when the load was abandoned
  }
  return false;
}

void saveGame(Game& g) {
  Screen& s = g.screen;
  askForSlot(s, "Which slot to save (1-9)? ");
  const int slot = saveSlotKey(g);
  s.printText(std::to_string(slot));
  // The records go to a temporary file that replaces the slot's file only when
  // the whole save was written, so a failed save keeps the slot's old game.
  // Mended: the save stops at its first failure, which is reported once, and
  // says that it failed.
  SequentialFiles& files = s.files();
  int code = files.openOutputSafely(saveSlotName(slot));
  if (code == 0) code = writeStateRecords(files, g.state);
  const int closed = files.closeAll();
  if (code == 0) code = closed;
  if (code != 0) s.raiseError(code);
  s.printText(code == 0 ? "Game saved.. Press any key to continue..."
                        : "Game not saved.. Press any key to continue...");
  waitKey(g, WaitPlace::SaveResult);
}

void restoreGame(Game& g) {
  Screen& s = g.screen;
  askForSlot(s, "Which slot to load (1-9)? ");
  const int slot = loadSlotKey(g);
  if (slot == 0) return;
  s.printText(std::to_string(slot));
  const bool loaded = restoreSlot(g, slot);
  s.printText(loaded ? "Game loaded.. Press any key to continue..." : "Game not loaded.. Press any key to continue...");
  waitKey(g, WaitPlace::LoadResult);
}

// Mended: a slot that cannot be read whole, or holds what no play can
// produce, no longer loads the part before the failure over the running game.
bool restoreSlot(Game& g, int slot) {
  GameState scratch = g.state;
  const int code = readSavedGame(g.screen.files(), saveSlotName(slot), scratch);
  if (code != 0) {
    g.screen.raiseError(code);
    return false;
  }
  g.state = std::move(scratch);
  return true;
}

void removeSaveLeftovers(Game& g) {
  for (int slot = 1; slot <= 9; ++slot) g.screen.files().removeLeftovers(saveSlotName(slot));
}

}  // namespace vastaron
