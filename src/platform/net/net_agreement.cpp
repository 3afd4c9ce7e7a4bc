// The agreement of the two games: at every change of turn each side hashes
// its game in the saved-game form and sends the hash; a hash that differs
// from this side's at the same poll stops both, each leaving a record file of
// the keys it played.
#include <cstdio>
#include <optional>

#include "platform/common/record_file.h"
#include "platform/net/net_session.h"
#include "state/game.h"
#include "state/save_records.h"

namespace vastaron::net {
namespace {

constexpr std::size_t kMaxPendingHashes = 4096;

const char* sideName(Side s) {
  switch (s) {
    case Side::host: return "player1";
    case Side::joiner: return "player2";
    case Side::watcher: return "watcher";
  }
  return "?";
}

}  // namespace

// A turn changed at h.poll on the other side. Once this side has passed that
// poll, its turn must have changed there too, to the same game.
void NetSession::takeHash(const Hash& h) {
  if (h.poll > checkedPoll_) {
    if (peerHashes_.size() >= kMaxPendingHashes) return dropPeer(peerConnection_, "too many hashes ahead of the game");
    peerHashes_[h.poll] = h.value;
    return;
  }
  const auto own = ownHashes_.find(h.poll);
  if (own == ownHashes_.end() || own->second != h.value) disagree(h.poll, true);
}

void NetSession::checkTurn(std::uint64_t poll) {
  checkedPoll_ = poll;
  const auto theirs = peerHashes_.find(poll);
  std::optional<std::uint64_t> value;
  if (game_) {
    const int player = game_->state.currentPlayer;
    if (hashedGeneration_ != generation_) {
      hashedGeneration_ = generation_;
      lastPlayer_ = player;
    } else if (player != lastPlayer_) {
      lastPlayer_ = player;
      value = hashText(persistentStateText(game_->state));
      ownHashes_[poll] = *value;
      sendToPeers(formatLine(Hash{poll, *value}), Audience::everyone);
    }
  }
  if (theirs == peerHashes_.end()) return;
  const bool same = value && theirs->second == *value;
  peerHashes_.erase(theirs);
  if (!same) disagree(poll, true);
}

void NetSession::disagree(std::uint64_t poll, bool foundHere) {
  if (foundHere && settings_.side != Side::watcher) sendToPeers(formatLine(Desync{poll}), Audience::everyone);
  const std::string record = writeRecord();
  throw Disagreement(std::string(foundHere ? "this machine and the other" : "the other machine says the two") +
                     " no longer agree about the game (at the change of turn at poll " + std::to_string(poll) +
                     "); this side's record of the game is " + record);
}

// Written with stdio: the browser's page is built without the file streams.
std::string NetSession::writeRecord() const {
  std::string path = settings_.recordDirectory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += std::string("vastaron-disagreement-") + sideName(settings_.side) + ".rec";
  std::string text = std::string(kRecordHeader) + "\nseed " + std::to_string(settings_.seed) + "\n";
  for (const KeyLine& k : history_) text += recordLine(k.poll, k.key) + "\n";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (out && std::fclose(out) != 0) written = false;
  return written ? path : path + " (which could not be written)";
}

}  // namespace vastaron::net
