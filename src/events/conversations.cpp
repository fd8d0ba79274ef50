// Conversations: a script file's lines shown one at a time in the dialogue
// box, typed out byte by byte, with the inline commands that place and
// animate the portraits, pause, change the music and the speed. The
// typewriter counts displayed frames; it runs in the overlay pass.
#include <algorithm>
#include <climits>
#include <cstring>

#include "core/diagnostics.h"
#include "core/call_trace.h"
#include "core/frame_dispatcher.h"
#include "core/input.h"
#include "core/math_random.h"
#include "core/music.h"
#include "core/sound_effects.h"
#include "core/sprite_drawing.h"
#include "core/startup.h"
#include "core/text_drawing.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "events/talk_commands.h"
#include "frontend/frontend.h"
#include "hud/hud.h"
#include "kit/kit_font.h"
#include "kit/kit_text.h"
#include "resources/fonts.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"
#include "resources/text_tables.h"

int dialogueFileId = 0;
int isNpcTalk = 0;
int dialogueLine = 0;
int dialogueCursor = 0;
int lineDelay = 0;
int typeBurst = 0;
int typePause = 0;
int msgSpd = 0;
int endChat = 0;
int textPenX = 0;
int textPenY = 0;
int charAlpha[TYPEWRITER_CHARS] = {};
int commandMarks[TYPEWRITER_CHARS] = {};
TextColourSlot textColourSlots[TEXT_COLOUR_SLOTS] = {};
int autoAdvanceTimer = 0;
int talkingPortrait = 0;
int talkBoxColourOverride[3] = {0, 0, 0};
int nameSuffix = 0;
int talkBoxShake = 0;
int conversationsOpened = 0;

namespace {

// The MESSAGE SPEED option: 0 MEDIUM, 1 FAST, 2 INSTANT, 3 SLOW.
constexpr int kSpeedFast = 1;
constexpr int kSpeedInstant = 2;
constexpr int kSpeedSlow = 3;
int MessageSpeed() { return GetOption(4, 1); }

bool AutoModeOn() { return autoTalkMode > 0 || talkAutoAdvance > 0; }

// The row being typed; a row outside the 64 reads as an empty line.
const char* CurrentLine() {
  if (dialogueLine < 0 || dialogueLine >= DIALOGUE_LINES) return "";
  return dialogueLines[dialogueLine];
}

int Channel(int value) { return std::clamp(value, 0, 255); }

// A measured width in the logical screen: Chinese and English widen it by
// their factors; Japanese keeps what the font reports.
int LogicalWidth(int measured) {
  measured = std::max(measured, 0);
  if (language == LANGUAGE_JAPANESE) return measured;
  const double factor = language == LANGUAGE_CHINESE ? 1.15 : 1.05;
  return TruncToInt(measured * factor / (screenWidth / 1280.0));
}

int DialogueFontSize() {
  int size = 0;
  if (GetFontParameters(fontHandles[0], &size, nullptr, nullptr) != 0) return 0;
  return size;
}

// One typed glyph (one or two bytes): a one-pixel eight-way outline in the
// box colour, then the glyph in the box colour x 1.5.
void DrawTypedGlyph(const char* bytes, int length, int x, int y, int alpha) {
  if (alpha <= 0) return;
  const char glyph[3] = {bytes[0], length == 2 ? bytes[1] : '\0', '\0'};
  static constexpr int kEightWays[8][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const int r = Channel(talkBoxColour[0]), g = Channel(talkBoxColour[1]), b = Channel(talkBoxColour[2]);
  SetBlendMode(1, alpha);
  for (const auto& d : kEightWays) DrawFontString(glyph, x + d[0], y + d[1], r, g, b, 0, 1);
  DrawFontString(glyph, x, y, Channel(TruncToInt(r * 1.5)), Channel(TruncToInt(g * 1.5)),
                 Channel(TruncToInt(b * 1.5)), 0, 1);
}

// The first free colour slot takes the change; with all six used it is dropped.
void RecordTextColour(int position, const int (&args)[5]) {
  for (TextColourSlot& slot : textColourSlots) {
    if (slot.used) continue;
    slot = TextColourSlot{1, position, args[0], args[1], args[2]};
    return;
  }
}

// What a bracket command does, once, on the pass the cursor reaches it.
void ApplyTalkCommand(const TalkCommand& c, int position) {
  switch (c.kind) {
    case TALK_BOX_COLOUR:
      for (int k = 0; k < 3; ++k) talkBoxColourOverride[k] = Channel(c.args[k] * 25);
      break;
    case TALK_NAME_SUFFIX: nameSuffix = c.args[0]; break;
    case TALK_BOX_SHAKE: talkBoxShake = c.args[0] * 10; break;
    case TALK_MUSIC:
      if (TalkMusicTrack(c.args[0]) > 0) PlayMusic(TalkMusicTrack(c.args[0]));
      break;
    case TALK_EVENT_PICTURE:
      if (TalkEventPicture(c.args[0]) > 0) LoadEventCg(TalkEventPicture(c.args[0]));
      break;
    case TALK_PORTRAIT: {
      // A slot outside the six opens nothing (a negative one would otherwise
      // take the first free slot).
      if (c.args[0] < 0 || c.args[0] >= STAND_SLOTS) break;
      const bool fromLeft = c.args[4] == 1;
      const double target = fromLeft ? c.args[3] * 64.0 : 1280.0 - c.args[3] * 64.0;
      PlacePortrait(c.args[0], target, 408, fromLeft ? -1200 : 1240, 408, c.args[1], c.args[2]);
      break;
    }
    case TALK_PORTRAIT_FIELD: {
      // A slot outside 0..5 takes the write into a record nobody draws.
      StandRecord& s = StandSlot(c.args[1]);
      const int v = c.args[2];
      switch (c.args[0]) {
        case 'E': s.eyes = v; break;
        case 'B': s.brows = v; break;
        case 'M': s.mouth = v; break;
        case 'P': s.pose = v; break;
        case 'I': s.item = v; break;
        case 'R': s.blush = v; break;
        case 'S': s.sweat = v; break;
        case 'T': s.tear = v; break;
        default: break;
      }
      break;
    }
    case TALK_SPEAKER: talkingPortrait = c.args[0]; break;
    case TALK_PORTRAIT_MOVE: StandSlot(c.args[0]).targetX = c.args[1] * 128.0; break;
    case TALK_PAUSE: SetTypewriterPause((c.args[0] * 10 + c.args[1]) * 6); break;
    case TALK_SPEED: msgSpd = std::max(c.args[0], 1); break;
    case TALK_TEXT_COLOUR: RecordTextColour(position, c.args); break;
    default: break;
  }
}

// One run of the typewriter's body; false when it has nothing to do (no
// conversation, the line not started, the game over running).
bool TypewriterBody(int pass) {
  SetBlendMode(0, 255);
  if (conversationId <= 0 || lineDelay < 0 || gameOverTimer > 0) return false;

  const bool earlyStory = saveRecord.chapter < 3 && GetEventFlag(415) != 1 && GetEventFlag(368) <= 0;
  const int offsetY = earlyStory ? 22 : 0;
  const int lineHeight = shopOpen > 0 ? 32 : 36;
  dialogueCursor = std::clamp(dialogueCursor, 0, TYPEWRITER_CHARS - 1);
  textPenX = textPenY = 0;

  const char* line = CurrentLine();
  const int length = static_cast<int>(strnlen(line, TYPEWRITER_CHARS - 1));
  bool consumedCommand = false;
  bool newLineReached = false;
  for (int i = 0; i < length && i <= dialogueCursor; ++i) {
    if (i < dialogueCursor) charAlpha[i] = std::min(charAlpha[i] + 25, 255);
    const bool atCursor = i == dialogueCursor;
    // Bytes of a consumed command are never drawn nor read again.
    if (commandMarks[i] != 0) continue;

    int x = TruncToInt(640 - 499.2 + textPenX);
    int y = talkBoxY + textPenY + offsetY + 12;
    if (shopOpen > 0) {
      y += 48;
      x -= 64;
    }
    if (autoTalkMode > 0) y -= 30;
    if (autoTalkMode == 10) y += 130;
    if (talkAutoAdvance > 0) y -= 30;

    const char c = line[i];
    if (i + 1 < length && CheckLeadByte(line + i, language) != 0) {
      if (pass == 0) DrawTypedGlyph(line + i, 2, x + 100, y, charAlpha[i]);
      const int measured = language == LANGUAGE_JAPANESE ? MeasureTextWidth(line + i, 2, fontHandles[0])
                                                         : DialogueFontSize();
      textPenX += LogicalWidth(measured);
      i += 1;  // the trail byte is part of the character, never a command
      continue;
    }
    const TalkCommand command = DecodeTalkCommand(line, length, i);
    if (command.kind == TALK_ICON) {
      if (pass == 0 && charAlpha[i] > 0) {
        SetBlendMode(1, charAlpha[i]);
        DrawButtonIcon(x - 7, y + 11, command.args[0], 0.3);
      }
      textPenX = TruncToInt(textPenX + 128 * 0.3 * 0.95);
    } else if (command.kind == TALK_NEW_LINE) {
      textPenX = 0;
      textPenY += lineHeight;
      if (language == LANGUAGE_ENGLISH) {
        textPenX = -14;
        textPenY = TruncToInt(textPenY - lineHeight * 2.0 / 11);
      }
      if (atCursor) {
        SetTypewriterPause(-30);
        newLineReached = true;
      }
      continue;
    } else if (c == '[') {
      // A known command acts at the cursor; an unknown one is not drawn and
      // what follows it is text.
      if (atCursor && command.kind != TALK_NONE) ApplyTalkCommand(command, i);
    } else {
      if (pass == 0) DrawTypedGlyph(line + i, 1, x + 100, y, charAlpha[i]);
      char single[2] = {c, '\0'};
      textPenX += LogicalWidth(MeasureTextWidth(single, 1, fontHandles[0]));
    }
    if (atCursor && command.consumed > 0) {
      for (int k = 1; k <= command.consumed; ++k) commandMarks[dialogueCursor + k] = 1;
      dialogueCursor += command.consumed;
      consumedCommand = true;
      break;
    }
  }

  // A finished line left open grows the counter for as long as it stays:
  // held at the top rather than running over into a typing line.
  if (length <= dialogueCursor) endChat = endChat > INT_MAX - 6 ? INT_MAX : endChat + 6;
  int e = msgSpd;
  if (MessageSpeed() == kSpeedFast) e = 1;
  if (MessageSpeed() == kSpeedSlow) e = TruncToInt(e * 1.5);
  if (AutoModeOn()) autoAdvanceTimer += 1;
  const int threshold = autoTalkMode == 1 ? 180 : 360;
  if (endChat <= 0 && dialogueCursor > 6 && typePause >= 0) PlaySoundEffect(202, 1.0);

  if (endChat > 0 && shopOpen <= 0 &&
      ((autoTalkMode <= 0 && IsActionDown(0, ACTION_JUMP, 1)) || autoAdvanceTimer > threshold)) {
    ResetText();
    autoAdvanceTimer = 0;
    if (!AutoModeOn()) PlaySoundEffect(100, 1.0);
    dialogueLine += 1;
    dialogueCursor = 0;
    PostDebugMessage("Next Line");
    typeBurst = 20;
    inputLatches[0][ACTION_JUMP] = 0;
    lineDelay = -6;
    // The 64th line passed ends it before any row past the table is read.
    if (dialogueLine >= DIALOGUE_LINES || (dialogueLines[dialogueLine][0] == 0 && dialogueLines[dialogueLine][1] == 0)) {
      postTalkDelay = 2;
      conversationId = 0;
      if (autoTalkMode >= 10 && bossBattle > 0) autoTalkMode = 0;
      worldHeld = 0;
    }
  }
  if (!AutoModeOn() && IsActionDown(0, ACTION_JUMP, 0)) {
    inputLatches[0][ACTION_JUMP] = 0;
    typePause = std::clamp(typePause, -2, 2);
    e = 1;
  }
  if (!AutoModeOn() && conversationId > 0 && shopOpen <= 0 && IsActionDown(0, ACTION_PAUSE, 0)) {
    postTalkDelay = 55;
    conversationId = 0;
    worldHeld = 0;
  }
  e = std::max(e, 1);
  if ((sFrame % e == 0 || sFrame % (e + 1) == 0) && typePause == 0 && !consumedCommand && !newLineReached) {
    dialogueCursor += 1;
  }
  return true;
}

// A cutscene skip under way or boss rush: no conversation opens.
bool ChatRefused() { return skipRamp > 0 || bossRushActive > 0; }

}  // namespace

void ResetText() {
  endChat = 0;
  for (TextColourSlot& slot : textColourSlots) slot = TextColourSlot{};
  lineDelay = 0;
  talkBoxShake = 0;
  msgSpd = 2;
  std::memset(commandMarks, 0, sizeof commandMarks);
  std::memset(charAlpha, 0, sizeof charAlpha);
}

void ResetConversationState() {
  dialogueFileId = isNpcTalk = 0;
  dialogueLine = dialogueCursor = 0;
  lineDelay = typeBurst = typePause = msgSpd = endChat = 0;
  textPenX = textPenY = 0;
  std::memset(charAlpha, 0, sizeof charAlpha);
  std::memset(commandMarks, 0, sizeof commandMarks);
  for (TextColourSlot& slot : textColourSlots) slot = TextColourSlot{};
  autoAdvanceTimer = 0;
  talkingPortrait = 0;
  for (int& channel : talkBoxColourOverride) channel = 0;
  nameSuffix = talkBoxShake = 0;
}

void SetTypewriterPause(int frames) {
  // Only a pause that starts here is shortened: a new-line mark asks again
  // on every pass it sits under the cursor, and dividing a running pause
  // each time would wear it away to nothing within a frame.
  if (typePause != 0) return;
  typePause = frames;
  if (MessageSpeed() == kSpeedInstant) typePause /= 5;
}

void StartChat(int id) {
  TraceCall("StartChat", {static_cast<double>(id)});
  if (ChatRefused()) return;
  ResetText();
  ResetPortraits();
  talkWithoutFreeze = autoTalkMode != 0 ? 1 : 0;
  talkBoxOpen = 0;
  postTalkDelay = 0;
  dialogueFileId = id;
  isNpcTalk = 0;
  namePlateAlpha = 0;
  namePlateSpeaker = 0;
  talkBoxY = 900;
  dialogueLine = 0;
  dialogueCursor = 0;
  textPenX = textPenY = 0;
  conversationId = id;
  lineDelay = -50;
  typeBurst = 20;
  typePause = 0;
  msgSpd = 2;
  talkCaptureRequest = 1;
  if (id >= 0) {
    PostDebugMessage("Start Chat ID %d", id);
    ReadDialogueFile(id, 0);
    conversationsOpened += 1;
  }
  if (eventId == 5 && companionMode == 0) PlayRoomMusic();
  // The emotion balloons of the scene before go.
  for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
    EffectRecord* effect = EffectPtr(slot);
    if (!effect || effect->type <= 0 || effect->visual != 15) continue;
    effect->type = 0;
    NoteEffectFreed(slot);
  }
}

void StartNpcTalk(int id) {
  // Refused with StartChat: a talk opened anyway would type the stale
  // line of the conversation before.
  if (ChatRefused()) return;
  StartChat(-1);
  ReadDialogueFile(id, 1);
  conversationId = id;
  isNpcTalk = 1;
  dialogueFileId = id;
  conversationsOpened += 1;
  PostDebugMessage("Start Talk(NPC) ID %d", id);
}

void RunTypewriter(int pass) {
  const int repeats = MessageSpeed() == kSpeedInstant ? 32 : 1;
  for (int r = 0; r < repeats; ++r) {
    do {
      if (!TypewriterBody(pass)) return;
      if (typeBurst > 0) typeBurst -= 1;
    } while (typeBurst > 0);
  }
}

void UpdateTalk() {
  DrawTalkWindow();
  RunTypewriter(0);
  if (IsActionDown(0, ACTION_JUMP, 0) && !AutoModeOn()) {
    for (int pass = 1; pass <= 4; ++pass) RunTypewriter(pass);
  }
}
