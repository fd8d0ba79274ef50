// The effect table's slot index: which slots are free, which may hold a live
// effect and which a live attack of the player's side, so a spawn into a
// crowded table, the draw layers and the finders, and the player's attacks
// against each entity need not walk 3,000 records. The
// table stays the truth; the index only ever answers what a walk of the
// table in slot order would answer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "effects/effects.h"

namespace {

constexpr int kWords = (NO_EFFECT + 63) / 64;

// Bit set: the slot's type is 0 or less. A set bit over a slot written in
// place since (a record laid straight into the table) is harmless: the
// search reads the slot before it answers and drops the bit.
std::uint64_t freeBits[kWords];
// Bit set: the slot may hold a live effect (type above 0). A superset, as
// the side-1 set below: a spawn sets it whatever type it lays (a spawner may
// make the type live afterwards), a freeing write clears it.
std::uint64_t liveBits[kWords];
// Bit w set: word w of liveBits is not empty.
std::uint64_t liveWords = 0;
// Bit set: the slot may hold a live effect of side 1. A superset: every
// reader tests side and type again, so a bit over anything else only costs
// that test; a live side-1 effect without its bit would be missed.
std::uint64_t playerSideBits[kWords];
// Bit w set: word w of playerSideBits is not empty; the attacks of a room
// are a few among thousands of records, so most words are.
std::uint64_t playerSideWords = 0;
static_assert(kWords <= 64, "one summary word covers the side-1 words");
// False after a wholesale write: the next use rebuilds both sets in one walk.
bool indexValid = false;

constexpr std::uint64_t Bit(int slot) { return std::uint64_t{1} << (slot & 63); }

void SetLiveBit(int slot) {
  liveBits[slot >> 6] |= Bit(slot);
  liveWords |= std::uint64_t{1} << (slot >> 6);
}

void ClearBit(std::uint64_t (&bits)[kWords], std::uint64_t& words, int slot) {
  bits[slot >> 6] &= ~Bit(slot);
  if (bits[slot >> 6] == 0) words &= ~(std::uint64_t{1} << (slot >> 6));
}

// The first slot above after whose bit is set, by the summary of its words;
// NO_EFFECT when there is none.
int NextSetSlot(const std::uint64_t (&bits)[kWords], std::uint64_t words, int after) {
  const int from = after < 0 ? 0 : after + 1;
  if (from >= NO_EFFECT) return NO_EFFECT;
  const int w = from >> 6;
  const std::uint64_t here = bits[w] & (~std::uint64_t{0} << (from & 63));
  if (here != 0) return w * 64 + __builtin_ctzll(here);
  const std::uint64_t later = w + 1 < 64 ? words & (~std::uint64_t{0} << (w + 1)) : 0;
  if (later == 0) return NO_EFFECT;
  const int next = __builtin_ctzll(later);
  return next * 64 + __builtin_ctzll(bits[next]);
}

void SetPlayerSideBit(int slot) {
  playerSideBits[slot >> 6] |= Bit(slot);
  playerSideWords |= std::uint64_t{1} << (slot >> 6);
}

void RebuildIndex() {
  for (int w = 0; w < kWords; ++w) freeBits[w] = liveBits[w] = playerSideBits[w] = 0;
  liveWords = playerSideWords = 0;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type <= 0) {
      freeBits[slot >> 6] |= Bit(slot);
      continue;
    }
    SetLiveBit(slot);
    if (e.side == 1) SetPlayerSideBit(slot);
  }
  indexValid = true;
}

void EnsureIndex() {
  if (!indexValid) RebuildIndex();
}

bool Inside(int slot) { return slot >= 0 && slot < NO_EFFECT; }

#ifdef GAME_TABLE_CHECKS
[[noreturn]] void ReportDisagreement(int slot, const char* what) {
  const EffectRecord& e = effectTable[slot];
  std::fprintf(stderr, "effect slot index: slot %d (type %d, side %d) %s\n", slot, e.type, e.side, what);
  std::abort();
}
#endif

}  // namespace

void InvalidateEffectSlotIndex() { indexValid = false; }

void NoteEffectFreed(int slot) {
  if (!indexValid || !Inside(slot)) return;
  freeBits[slot >> 6] |= Bit(slot);
  ClearBit(liveBits, liveWords, slot);
  ClearBit(playerSideBits, playerSideWords, slot);
}

void NoteEffectTaken(int slot) {
  if (!indexValid || !Inside(slot)) return;
  SetLiveBit(slot);
  // A spawn of type 0 or less fills the slot but leaves it free.
  if (effectTable[slot].type <= 0) return;
  freeBits[slot >> 6] &= ~Bit(slot);
  if (effectTable[slot].side == 1) SetPlayerSideBit(slot);
}

void NotePlayerSideEffect(int slot) {
  if (!indexValid || !Inside(slot)) return;
  SetPlayerSideBit(slot);
}

int FindFreeEffectSlot() {
  EnsureIndex();
  for (int w = 0; w < kWords; ++w) {
    while (freeBits[w] != 0) {
      const int slot = w * 64 + __builtin_ctzll(freeBits[w]);
      if (effectTable[slot].type <= 0) return slot;
      freeBits[w] &= freeBits[w] - 1;
    }
  }
  return NO_EFFECT;
}

int NextPlayerSideCandidate(int after) {
  EnsureIndex();
  return NextSetSlot(playerSideBits, playerSideWords, after);
}

int NextLiveCandidate(int after) {
  EnsureIndex();
  return NextSetSlot(liveBits, liveWords, after);
}

void CheckEffectSlotIndex() {
#ifdef GAME_TABLE_CHECKS
  if (!indexValid) return;
  for (int slot = 0; slot < NO_EFFECT; ++slot) {
    const EffectRecord& e = effectTable[slot];
    if (e.type <= 0 && (freeBits[slot >> 6] & Bit(slot)) == 0) {
      ReportDisagreement(slot, "is free but not marked free: a write freed it without NoteEffectFreed");
    }
    const bool candidate = (playerSideBits[slot >> 6] & Bit(slot)) != 0 &&
                           (playerSideWords & (std::uint64_t{1} << (slot >> 6))) != 0;
    if (e.type > 0 && e.side == 1 && !candidate) {
      ReportDisagreement(slot, "is a live player-side effect the attacks would miss: no NotePlayerSideEffect");
    }
    const bool live = (liveBits[slot >> 6] & Bit(slot)) != 0 && (liveWords & (std::uint64_t{1} << (slot >> 6))) != 0;
    if (e.type > 0 && !live) {
      ReportDisagreement(slot, "is a live effect the draw layers would miss: made live outside a spawn");
    }
  }
#endif
}
