// The event director: one step of the running event's timeline per
// unfrozen logic step, with the waits after a conversation, the drop at a
// room change, the cutscene skip and what every running event does to the
// world.
#include <algorithm>
#include <cstdint>

#include "core/diagnostics.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/timelines.h"
#include "world/world.h"

namespace {

// The veil of a skip clears by 7 a step.
void LowerSkipRamp() { skipRamp = std::max(skipRamp - 7, 0); }

}  // namespace

void RunEventScript() {
  // An open conversation holds the timeline, and the director waits a few
  // steps more once it closed.
  if (conversationId > 0) return;
  if (postTalkDelay > 0) {
    postTalkDelay -= 1;
    return;
  }
  // The trigger tiles just started a room change: the event is abandoned
  // where it stood, unmarked, its scene values as they are.
  if (roomChangeTimer > 0) eventId = 0;
  if (eventId <= 0) {
    LowerSkipRamp();
    eventTime = 0;
    return;
  }
  if (eventId >= 256) areaWarpActive = 0;
  FadeAttackEffects();
  // Safe while the event runs and for 60 steps after.
  entityTable[HEROINE_SLOT].godMode = -60;
  const EventCase eventCase = FindEventCase(eventId);
  if (eventCase == EmptyCase) {
    // No cutscene: a skip would race unseen play under the veil until other
    // code ends the event. PAUSE starts none, and a veil left by a skipped
    // scene clears as with no event.
    LowerSkipRamp();
  } else {
    // PAUSE held once the scene has run 5 steps starts the skip for good.
    if (eventTime > 5 && skipRamp == 0 && IsActionDown(0, ACTION_PAUSE, 0)) skipRamp = 1;
    if (skipRamp > 0) skipRamp = std::min(skipRamp + 7, 300);
  }
  WriteLog(0, "TIMER %d", eventTime);
  eventCase(eventTime);
  eventTime = static_cast<int>(static_cast<std::uint32_t>(eventTime) + 1u);
}
