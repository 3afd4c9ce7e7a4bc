// The computer player's weights. Every score is in credits, so a risk, a gain
// and a step of progress can be compared directly.
#pragma once

namespace vastaron::opponent {

// What a StarPort is worth to the side that shoots at it: the shipyard, the
// docking and a life in the live count, well above any one ship.
constexpr float kStarPortValue = 60000;
// Destroying the enemy's last ship or StarPort ends the game in our favour.
constexpr float kLastAssetBonus = 80000;
// A ship is worth its price; a ship that carries cargo also its cargo's price.
constexpr float kShipValueFloor = 4000;  // the least a live ship is worth, even a free derelict
// One cell closer to where a ship is going, per cell of its speed: a full move
// is worth about as much as one sure point of damage to a warship.
constexpr float kProgressPerCell = 450;
// A shot that will be open next turn is worth this share of a shot now: the
// target may move, or shoot first.
constexpr float kNextShotShare = 0.5f;
// A StarPort does not move away: a shot at it next turn is nearly certain.
constexpr float kNextPortShotShare = 0.8f;
// Expected loss counts in full at the start of a game; later the side that
// waits for the other to come loses the game to the round limit, so losses
// weigh less as rounds go by: down to this share, and at last not at all, so
// that two careful players still finish their game.
constexpr float kRiskWeight = 1.0f;
constexpr float kLeastRiskWeight = 0.35f;
constexpr float kRoundsToBoldness = 90;
constexpr float kQuietRoundsToRecklessness = 40;
// After this many rounds in which nobody lost armor, a warship that chases a
// ship as fast as itself goes for retro rockets.
constexpr int kQuietRoundsToRearm = 2;
// With an enemy already in reach, we shoot first; where our strength is at
// least this share of theirs, the danger of staying counts at this share.
constexpr float kEngageBalance = 0.8f;
constexpr float kFirstStrikeShare = 0.3f;
// A ship with nothing better to do keeps near our other fighting ships: a
// little per cell, so that it only breaks ties between equal cells.
constexpr float kRallyPerCell = 40;
// Ending an action within reach of a black hole risks the ship at one half a
// hole: never worth it.
constexpr float kBlackHoleShare = 0.5f;
// The warper repairs about half the missing armor and may fit retro rockets.
constexpr float kWarperRepairShare = 0.4f;
constexpr float kWarperRetrosValue = 1500;
// Firing the retro rockets spends what they cost at the shipyard again.
constexpr float kRetrosUseCost = 1500;
// A ship at or below this share of its full armor goes home to repair when
// nothing is in reach to shoot.
constexpr float kRepairShare = 0.5f;
// Each point of armor restored is worth its share of the ship's value, and a
// repair at home is cheaper than at the Space Port.
constexpr float kRepairWorth = 1.0f;
// Credits kept back from the shipyard for repairs and retro rockets.
constexpr float kReserve = 2000;
// A miner heads home when its holds are at least this full.
constexpr float kHoldShareToSell = 0.6f;
// A planet without robots is worth landing on once: it grows 501-1000 tons a
// round from then on, for both players.
constexpr float kRobotsValue = 6000;
// A turn of travel costs this much when choosing a market or a planet.
constexpr float kTurnCost = 350;
// Enemy ships near our StarPort are worth more as targets: they are about to
// shoot at it.
constexpr float kDefenceRadius = 12;
constexpr float kDefenceBonus = 0.5f;
// A ship that shoots back is worth more destroyed: each point of damage it
// deals a shot is a point we would lose.
constexpr float kThreatRemovedPerDamage = 2000;
// Where a warship with nothing in reach goes: the nearest valuable enemy,
// discounted per turn of travel.
constexpr float kTargetTravelDiscount = 0.12f;

}  // namespace vastaron::opponent
