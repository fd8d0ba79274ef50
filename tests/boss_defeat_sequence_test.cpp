// The boss defeat sequence on real tables: every epilogue's trace from T 2
// to its end, partners that are missing, the save and world reset of the
// 1014 scene inside a full driver frame, the end of the story, the scene
// placements, and beaten bosses on the demo area played to their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "core/music.h"
#include "effects/effects.h"
#include "entities/entities.h"
#include "events/events.h"
#include "frontend/frontend.h"
#include "demo_play.h"
#include "kit/kit_draw_skip.h"
#include "replay_session.h"
#include "resources/area_map.h"
#include "resources/graphic_slots.h"
#include "resources/save_files.h"
#include "test_support.h"
#include "tile_world.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBossSlot = 5;
constexpr int kRoomTrack = 7;
constexpr int kFloorY = 1280;

// A fresh world in play: a floor along row 20, the heroine on it at x 640,
// the battle's event (5) running, the room's track 7 not playing, and the
// to-dos the epilogues strike off on the list. The boss stands 260 pixels to
// her right with its lead-in just over: the next frame is T 2.
void StartDefeatWorld(int type, int id) {
  StartPlayOnFloor();
  PlaceEnemy(900, kFloorY - 1 - 36);
  EntityRecord& boss = entityTable[kBossSlot];
  boss.typeCode = type;
  boss.id = id;
  boss.boss = 2;
  boss.hp = 1;
  boss.deathCounter = 1001;
  eventId = 5;
  currentBgm = 3;
  for (auto& column : areaMap.roomMusic) {
    for (auto& track : column) track = kRoomTrack;
  }
  int k = 0;
  for (int todo : {11, 12, 15, 16, 18, 28, 29}) saveRecord.todo[k++] = todo;
}

// What the epilogue's calls leave behind, compared before and after a call.
struct Observed {
  int typeCodes[ENTITY_SLOTS];
  int teleportTimers[ENTITY_SLOTS];
  int burstDone;
  int todo[100];
  int flags[512];
  int emotes;
  int eventCgShown;
  int currentBgm;
  int eventId;
};

Observed Observe() {
  Observed o{};
  for (int s = 0; s < ENTITY_SLOTS; ++s) {
    o.typeCodes[s] = entityTable[s].typeCode;
    o.teleportTimers[s] = entityTable[s].teleportTimer;
  }
  o.burstDone = entityTable[kBossSlot].burstDone;
  std::memcpy(o.todo, saveRecord.todo, sizeof o.todo);
  std::memcpy(o.flags, saveRecord.eventFlags, sizeof o.flags);
  for (int i = 0; i < NO_EFFECT; ++i) o.emotes += effectTable[i].type == 20 ? 1 : 0;
  o.eventCgShown = eventCgShown;
  o.currentBgm = ::currentBgm;
  o.eventId = ::eventId;
  return o;
}

// The calls of one frame, as "T what" lines in a fixed order.
void RecordCalls(int t, int chatsBefore, const Observed& before, const Observed& after,
                 std::vector<std::string>& trace) {
  const auto add = [&](const std::string& what) { trace.push_back(std::to_string(t) + " " + what); };
  if (conversationsOpened != chatsBefore) add("chat " + std::to_string(conversationId));
  if (shownEventCg > 0) add("picture " + std::to_string(shownEventCg));
  if (after.eventCgShown != before.eventCgShown) add(after.eventCgShown ? "cg shown" : "cg hidden");
  for (int s = 1; s < ENTITY_SLOTS; ++s) {
    if (after.teleportTimers[s] == 1 && before.teleportTimers[s] != 1) {
      add("beam " + std::to_string(entityTable[s].atkF) + (s == kBossSlot ? "" : " on " + std::to_string(s)));
    }
  }
  if (after.burstDone && !before.burstDone) add("burst");
  for (int k = 0; k < 100; ++k) {
    if (after.todo[k] != before.todo[k]) {
      add(after.todo[k] ? "todo +" + std::to_string(after.todo[k]) : "todo -" + std::to_string(before.todo[k]));
    }
  }
  for (int k = 0; k < 512; ++k) {
    if (after.flags[k] && !before.flags[k]) add("flag " + std::to_string(256 + k));
  }
  if (after.emotes > before.emotes) {
    for (int i = 0; i < NO_EFFECT; ++i) {
      const EffectRecord& e = effectTable[i];
      if (e.type != 20 || e.spawnFrame != frame) continue;
      add("emote " + std::to_string(e.paramE) + (e.paramA == 1 ? " over effect " : " over ") +
          std::to_string(e.pattern));
    }
  }
  for (int s = FIRST_SPAWN_SLOT; s < ENTITY_SLOTS; ++s) {
    if (s == kBossSlot) continue;
    if (after.typeCodes[s] > 0 && before.typeCodes[s] <= 0) {
      add("spawn " + std::to_string(after.typeCodes[s]) + " in " + std::to_string(s));
    }
    if (after.typeCodes[s] <= 0 && before.typeCodes[s] > 0) {
      add("gone " + std::to_string(before.typeCodes[s]) + " from " + std::to_string(s));
    }
  }
  if (after.typeCodes[kBossSlot] <= 0 && before.typeCodes[kBossSlot] > 0) add("free");
  if (after.currentBgm != before.currentBgm) add("music " + std::to_string(after.currentBgm));
  if (after.eventId != before.eventId) add("event " + std::to_string(after.eventId));
}

// Runs the epilogue of the boss in slot 5 frame by frame as the driver and
// the generic step do: its count + 1 while it runs, the call while the count
// is above 1001, then every beam one step on. Conversations close at once
// (keepTalks: they stay open until the test closes them). A T that does not
// follow the last one is written "T after t". Stops once the slot is free.
std::vector<std::string> RunEpilogue(int frames, const std::function<void(int t)>& eachFrame = nullptr,
                                     bool keepTalks = false) {
  std::vector<std::string> trace;
  int lastT = entityTable[kBossSlot].deathCounter - 1000;
  for (int f = 0; f < frames && entityTable[kBossSlot].typeCode > 0; ++f) {
    frame += 1;
    EntityRecord& boss = entityTable[kBossSlot];
    if (boss.deathCounter > 0) boss.deathCounter += 1;
    if (boss.deathCounter <= 1001) continue;
    const int t = boss.deathCounter - 1000;
    if (eachFrame) eachFrame(t);
    if (t != lastT + 1) trace.push_back(std::to_string(t) + " after " + std::to_string(lastT));
    lastT = t;
    if (!keepTalks) conversationId = 0;
    const int chatsBefore = conversationsOpened;
    shownEventCg = 0;
    const Observed before = Observe();
    BossDefeatSequence(kBossSlot);
    RecordCalls(t, chatsBefore, before, Observe(), trace);
    for (int s = 1; s < ENTITY_SLOTS; ++s) {
      if (entityTable[s].teleportTimer > 0) entityTable[s].teleportTimer += 1;
    }
  }
  return trace;
}

int DefeatTimeOfBoss() { return entityTable[kBossSlot].deathCounter - 1000; }

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The heroine's companion, for the emote over it.
void SpawnCompanion() {
  EffectArgs companion;
  companion.type = EFFECT_COMPANION;
  companion.owner = 0;
  ASSERT_EQ(Spawn(companion), 0);
}

// An ally of the 1016 scene in slot 6.
void SpawnAlly() { ASSERT_EQ(SpawnEntity(1046, 500, 1200, 6), 6); }

struct TraceCase {
  const char* name;
  int type, id;
  int frames;
  std::vector<std::string> calls;
  std::function<void()> setUp = nullptr;
  std::function<void(int t)> eachFrame = nullptr;
  int battleEvent = -1;  // the event the epilogue starts through StartEvent, if any
};

const std::vector<std::string> Ends(int t, const char* event = "event 0") {
  return {std::to_string(t) + " free", std::to_string(t) + " music 7", std::to_string(t) + " " + event};
}

// The epilogues run as event 5, and a conversation opened during event 5
// plays the room's music (track 7 here) as it starts: the first talk's
// frame shows the music after its other lines, and the end plays none anew.
std::vector<std::string> WithTalkMusic(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  bool talkMet = false;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string& line = calls[i];
    const std::string t = line.substr(0, line.find(' '));
    if (talkMet && line == t + " music 7") continue;
    out.push_back(line);
    if (!talkMet && line.find(" chat ") != std::string::npos && line != t + " chat 0") {
      // After the last line of the same frame.
      std::size_t j = i + 1;
      while (j < calls.size() && calls[j].compare(0, t.size() + 1, t + " ") == 0) out.push_back(calls[j++]);
      out.push_back(t + " music 7");
      i = j - 1;
      talkMet = true;
    }
  }
  return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(BossDefeatSequence, EveryEpilogueFromT2ToItsEnd) {
  HeadlessKit kit;  // jump sounds, music
  ASSERT_TRUE(kit.ok());
  ScratchFolder scratch;
  scratch.Write("save/keep", "");
  const TraceCase cases[] = {
      {"a type without an epilogue walks off", 1011, 0, 400, Ends(209)},
      {"1009", 1009, 0, 400, std::vector<std::string>{"2 chat 900", "239 chat 901"} + Ends(259)},
      // Held at 116 until T 350, the beam reads 119 two steps later.
      {"1012 id 0", 1012, 0, 600, std::vector<std::string>{"2 chat 700", "40 beam 101", "270 chat 701"} + Ends(352)},
      {"1012 id 1", 1012, 1, 600,
       std::vector<std::string>{"52 picture 8", "52 cg shown", "102 chat 202", "140 cg hidden", "140 beam 101",
                                "370 chat 203"} +
           Ends(452)},
      {"1012 of another id does nothing", 1012, 3, 600, {}},
      {"1013 ends into event 140 when its beam reads 119", 1013, 0, 600,
       {"2 chat 800", "40 beam 101", "158 free", "158 event 140"}, nullptr, nullptr, 140},
      {"1013 id 5 bursts at T 100", 1013, 5, 600, {"100 burst", "100 free", "100 event 140"}, nullptr, nullptr, 140},
      {"1014 jumps from T 161 to 1271", 1014, 0, 748,
       {"140 chat 70", "140 picture 2", "1272 after 161", "1430 chat 71", "1442 cg shown", "1700 chat 72",
        "1760 cg hidden"}},
      {"1014 id 5 hands over", 1014, 5, 300, {"2 event 118"}},
      {"1014 above id 5 does nothing", 1014, 6, 300, {}},
      {"1015", 1015, 0, 600, std::vector<std::string>{"55 chat 902", "165 todo -28", "400 chat 903"} + Ends(405)},
      {"1016 with an ally", 1016, 0, 1300,
       {"2 chat 1300", "2 picture 3", "80 cg shown", "200 flag 367", "400 chat 1301", "440 cg hidden",
        "640 chat 1302", "660 emote 1 over 6", "720 chat 1303", "950 emote 1 over 5", "1030 emote 5 over 0",
        "1140 chat 1304", "1145 gone 1046 from 6", "1200 free", "1200 event 130"},
       SpawnAlly},
      {"1020", 1020, 0, 600,
       std::vector<std::string>{"2 chat 1100", "370 chat 1101", "410 todo +32"} + Ends(410)},
      // 119 pixels away she walks on; at 118 the count jumps to 2600.
      {"1021 skips to 1600 once she is within 118.4 pixels", 1021, 0, 2200,
       std::vector<std::string>{"2 chat 1200", "1601 after 40", "1650 emote 4 over 5", "1700 chat 1201",
                                "1930 emote 1 over 0", "2010 chat 1202"} +
           Ends(2050),
       nullptr,
       [](int t) {
         if (t == 30) entityTable[HEROINE_SLOT].x = 900 - 119;
         if (t == 40) entityTable[HEROINE_SLOT].x = 900 - 118;
       }},
      {"1022 id 0", 1022, 0, 600,
       std::vector<std::string>{"2 chat 1000", "100 beam 401", "360 chat 1001", "391 todo -12", "391 flag 372"} +
           Ends(391)},
      {"1022 id 2", 1022, 2, 600,
       std::vector<std::string>{"2 chat 1000", "100 beam 401", "360 chat 1001", "391 todo -12"} + Ends(391)},
      {"1022 id 5", 1022, 5, 600, {"100 burst", "100 free", "100 event 141"}, nullptr, nullptr, 141},
      {"1023", 1023, 0, 600, std::vector<std::string>{"2 chat 501", "20 todo -16"} + Ends(271)},
      {"1024 brings 1023 along", 1024, 0, 600,
       std::vector<std::string>{"2 chat 400", "22 spawn 1023 in 4", "230 chat 401", "262 chat 402", "283 todo -18",
                                "522 chat 403", "533 gone 1023 from 4"} +
           Ends(533)},
      {"1025", 1025, 0, 600, std::vector<std::string>{"2 chat 29205", "20 todo -29", "299 chat 29206"} + Ends(319)},
      {"1030 id 0", 1030, 0, 600,
       std::vector<std::string>{"52 picture 10", "52 cg shown", "102 chat 1500", "122 cg hidden", "172 chat 1501",
                                "250 beam 301", "251 todo -15", "383 chat 1502"} +
           Ends(385)},
      {"1030 id 1 with its partners", 1030, 1, 1000,
       {"2 chat 1375", "70 spawn 1018 in 4", "70 spawn 1021 in 6", "220 chat 1376", "260 beam 801 on 4",
        "260 beam 101 on 6", "420 emote 1 over 5", "480 chat 1377", "720 chat 1378", "855 free", "855 music 7",
        "855 event 132"}},
      {"1031", 1031, 0, 600, std::vector<std::string>{"2 chat 170", "230 chat 171"} + Ends(250)},
      {"1032", 1032, 0, 600, std::vector<std::string>{"2 chat 29105", "2 todo -11", "250 chat 29107"} + Ends(271)},
      {"1032 once event 324 is done", 1032, 0, 600,
       std::vector<std::string>{"2 chat 29106", "2 todo -11", "250 chat 29107"} + Ends(271),
       [] { saveRecord.eventFlags[324 - 256] = 1; }},
      {"1033 id 0 outside the town", 1033, 0, 600, std::vector<std::string>{"40 beam 101"} + Ends(139)},
      {"1033 id 0 in the town stays", 1033, 0, 200, {"139 music 7", "139 event 0"},
       [] { saveRecord.town = 1; }},
      {"1033 id 1 leaves a prop", 1033, 1, 600,
       std::vector<std::string>{"50 chat 29005", "255 chat 29007", "275 spawn 1017 in 4"} + Ends(275)},
      {"1035 hands over", 1035, 0, 300, {"2 event 118"}},
      {"1036 id 0", 1036, 0, 600,
       std::vector<std::string>{"52 picture 9", "52 cg shown", "102 chat 132", "122 cg hidden", "172 chat 133",
                                "250 beam 101", "383 chat 134"} +
           Ends(385)},
      {"1036 id 1", 1036, 1, 1000,
       std::vector<std::string>{"2 chat 27002", "200 chat 57002", "474 emote 5 over 0", "474 emote 5 over effect 0",
                                "664 chat 27003", "882 chat 27004"} +
           Ends(905),
       SpawnCompanion},
      {"1036 id 2", 1036, 2, 600, std::vector<std::string>{"2 chat 128", "100 beam 101", "360 chat 129"} + Ends(391)},
      {"1036 of another id walks off", 1036, 3, 400, Ends(209)},
      // The EndEvent right after chat 90100 lets go of its hold (conversation 0).
      {"1037", 1037, 0, 600, {"180 chat 45500", "500 chat 0", "500 free", "500 event 0"}},
      {"1043 brings 1037 along", 1043, 0, 1300,
       {"2 chat 110", "105 flag 404", "105 spawn 1037 in 4", "285 emote 0 over 0", "409 chat 111",
        "479 beam 0 on 4", "479 beam 0", "545 emote 0 over 0", "635 chat 112", "960 chat 113", "1130 chat 114", "1200 free",
        "1200 event 0"}},
      {"5555", 5555, 0, 600, std::vector<std::string>{"2 chat 8000", "350 chat 8010"} + Ends(390)},
      {"1045 never finishes", 1045, 0, 3000, {}},
  };
  for (const TraceCase& c : cases) {
    StartDefeatWorld(c.type, c.id);
    if (c.setUp) c.setUp();
    const std::vector<std::string> trace = RunEpilogue(c.frames, c.eachFrame);
    EXPECT_EQ(Lines(trace), Lines(WithTalkMusic(c.calls))) << c.name;
    EXPECT_EQ(entityTable[kBossSlot].friendly, 1) << c.name;
    EXPECT_EQ(battleEventId, c.battleEvent) << c.name;
  }
  EXPECT_EQ(entityTable[kBossSlot].deathCounter, 1000 + 3001) << "1045's count runs on";
}

// ---- partners that are missing ----

bool IsBlank(const EntityRecord& e) {
  static const EntityRecord blank{};
  return std::memcmp(&e, &blank, sizeof e) == 0;
}

// Every spawn slot but the boss's taken by a plain enemy: nothing can spawn.
void FillEntityTable() {
  for (int s = FIRST_SPAWN_SLOT; s <= LAST_SPAWN_SLOT; ++s) {
    if (s != kBossSlot) entityTable[s].typeCode = 1099;
  }
}

struct MissingPartnerCase {
  const char* name;
  int type, id;
  int frames;
  std::vector<std::string> calls;
};

TEST(BossDefeatSequence, MissingPartnersAreLeftOutAndTheNoneSlotStaysBlank) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ScratchFolder scratch;
  scratch.Write("save/keep", "");
  const MissingPartnerCase cases[] = {
      {"1024 cannot bring 1023", 1024, 0, 600,
       std::vector<std::string>{"2 chat 400", "230 chat 401", "262 chat 402", "283 todo -18", "522 chat 403"} +
           Ends(533)},
      {"1030 id 1 without 1018 and 1021", 1030, 1, 1000,
       {"2 chat 1375", "220 chat 1376", "420 emote 1 over 5", "480 chat 1377", "720 chat 1378", "855 free",
        "855 music 7", "855 event 132"}},
      {"1043 without 1037", 1043, 0, 1300,
       {"2 chat 110", "105 flag 404", "285 emote 0 over 0", "409 chat 111", "479 beam 0", "545 emote 0 over 0",
        "635 chat 112", "960 chat 113", "1130 chat 114", "1200 free", "1200 event 0"}},
  };
  for (const MissingPartnerCase& c : cases) {
    StartDefeatWorld(c.type, c.id);
    FillEntityTable();
    EXPECT_EQ(Lines(RunEpilogue(c.frames)), Lines(WithTalkMusic(c.calls))) << c.name;
    EXPECT_TRUE(IsBlank(entityTable[NO_ENTITY])) << c.name;
    for (int s = FIRST_SPAWN_SLOT; s <= LAST_SPAWN_SLOT; ++s) {
      if (s == kBossSlot) continue;
      EXPECT_EQ(entityTable[s].typeCode, 1099) << c.name << ": slot " << s;
      EXPECT_EQ(entityTable[s].xSpeed, 0) << c.name << ": slot " << s;
      EXPECT_EQ(entityTable[s].teleportTimer, 0) << c.name << ": slot " << s;
    }
  }
}

TEST(BossDefeatSequence, TheTownBossCalmsEveryOtherEntityButLeavesFreeSlotsAlone) {
  StartDefeatWorld(1033, 0);
  entityTable[4].typeCode = 1099;
  entityTable[4].active = 1;
  entityTable[4].atkF = 301;
  entityTable[4].mode = 7;
  entityTable[6].typeCode = 1028;
  entityTable[6].friendly = 2;  // already friendly: left as it is
  entityTable[6].mode = 3;
  RunEpilogue(1);
  const EntityRecord& calmed = entityTable[4];
  EXPECT_EQ(calmed.atkF, 0);
  EXPECT_EQ(calmed.friendly, 1);
  EXPECT_EQ(calmed.active, 0);
  EXPECT_EQ(calmed.solid, 1);
  EXPECT_EQ(calmed.mode, -1);
  EXPECT_EQ(entityTable[6].mode, 3);
  EXPECT_EQ(entityTable[6].friendly, 2);
  EXPECT_TRUE(IsBlank(entityTable[NO_ENTITY]));
  EXPECT_TRUE(IsBlank(entityTable[7]));
}

// ---- the 1014 scene saves, resets the world and reads the save again ----

TEST(BossDefeatSequence, The1014SceneContinuesFromTheAutoSaveAfterAWorldResetInsideTheDriver) {
  HeadlessKit kit;  // the reload starts the music
  ASSERT_TRUE(kit.ok());
  for (const bool writeFails : {false, true}) {
    SCOPED_TRACE(writeFails ? "the write fails" : "the write succeeds");
    ScratchFolder scratch;
    scratch.Write("save/keep", "");
    if (writeFails) fs::create_directories("save/auto.save.tmp/held");
    StartDefeatWorld(1014, 0);
    autoSave = 0;  // the reload carriers, which no world reset clears
    loadSaveOnStart = 0;
    entityTable[kBossSlot].deathCounter = 2859;  // the driver's step makes it T 1860
    entityTable[6].typeCode = 1099;              // a slot after the boss's, which the driver reaches later
    entityTable[6].hp = entityTable[6].active = 1;
    saveSlot = 2;
    frame += 1;
    UpdateEntities();

    EXPECT_EQ(eventId, 127);
    EXPECT_EQ(bfade, 255);
    EXPECT_EQ(entityTable[kBossSlot].typeCode, 0);
    EXPECT_EQ(entityTable[HEROINE_SLOT].typeCode, 1);
    if (writeFails) {
      EXPECT_EQ(entityTable[6].typeCode, 1099) << "no reset";
      EXPECT_EQ(saveRecord.items[8], 1);
      EXPECT_EQ(saveRecord.en, 2500);
      EXPECT_EQ(autoSave, 0);
      EXPECT_EQ(loadSaveOnStart, 0);
      EXPECT_FALSE(fs::exists("save/auto.save"));
      continue;
    }
    EXPECT_EQ(entityTable[6].typeCode, 0) << "the table was reset";
    EXPECT_EQ(saveRecord.items[8], 0);
    EXPECT_EQ(autoSave, 1) << "the reload's carrier survives the reset";
    EXPECT_EQ(loadSaveOnStart, 1);
    ASSERT_EQ(ReadSaveSlot(1, saveSlot), 1) << "the mode-frame-5 reload reads the auto save";
    EXPECT_EQ(saveRecord.items[8], 1);
    EXPECT_EQ(saveRecord.en, 2500);
  }
}

// ---- past the end of the story ----

TEST(BossDefeatSequence, PastTheEndOfTheStoryEveryBossBurstsAndTheNextEndingStarts) {
  HeadlessKit kit;  // the burst's sound
  ASSERT_TRUE(kit.ok());
  struct EndingCase {
    std::vector<int> done;
    int event;
  };
  const EndingCase cases[] = {
      {{415}, 416}, {{415, 416}, 417}, {{415, 417}, 416}, {{415, 416, 417}, 418}, {{415, 416, 417, 418}, 5},
  };
  for (const EndingCase& c : cases) {
    StartDefeatWorld(1009, 0);
    for (int id : c.done) saveRecord.eventFlags[id - 256] = 1;
    eventTime = 33;
    EXPECT_EQ(Lines(RunEpilogue(5)), c.event == 5 ? "2 burst\n2 free\n" : "2 burst\n2 free\n2 event " +
                                                                              std::to_string(c.event) + "\n");
    EXPECT_EQ(entityTable[kBossSlot].boss, 0);
    EXPECT_EQ(eventId, c.event);
    EXPECT_EQ(eventTime, c.event == 5 ? 33 : 0);
    int burst = 0;
    for (int i = 0; i < NO_EFFECT; ++i) burst += effectTable[i].type == EFFECT_PATTERN ? 1 : 0;
    EXPECT_EQ(burst, 5);
  }
}

// ---- scene placements and holds ----

TEST(BossDefeatSequence, The1037SceneEndsWithTheHeroineOnTheLastTileOfCode232) {
  struct PlacementCase {
    const char* name;
    std::vector<std::array<int, 2>> tiles;
    double x, y;
  };
  const PlacementCase cases[] = {
      {"the last column with one wins, and its lowest tile", {{3, 10}, {7, 2}, {7, 40}, {2, 150}}, 448, 2560},
      {"none: she stays", {}, 640, kFloorY - 1 - 54},
  };
  for (const PlacementCase& c : cases) {
    StartDefeatWorld(1037, 0);
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    heroine.hp = 10;
    heroine.maxHp = 51;
    for (const auto& tile : c.tiles) SetEventCell(tile[0], tile[1], 232);
    double y = heroine.y;
    RunEpilogue(600, [&](int t) {
      if (t == 499) y = heroine.y;
    });
    EXPECT_EQ(heroine.hp, 35) << c.name << ": half of 51 is 25";
    EXPECT_EQ(heroine.boostGauge, 10800) << c.name;
    EXPECT_EQ(heroine.x, c.x) << c.name;
    EXPECT_EQ(heroine.y, c.tiles.empty() ? y : c.y) << c.name;
    EXPECT_EQ(heroine.facing, 1) << c.name;
    EXPECT_EQ(entityTable[kBossSlot].deathCounter, 0) << c.name;
    EXPECT_EQ(whiteF, 255) << c.name;
  }
}

TEST(BossDefeatSequence, The1043BeamWaitsAt110WhileItsPartnersBeamRunsOn) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ScratchFolder scratch;
  scratch.Write("save/keep", "");
  StartDefeatWorld(1043, 0);
  int highest = 0;
  RunEpilogue(1198, [&](int) { highest = std::max(highest, entityTable[kBossSlot].teleportTimer); });
  EXPECT_EQ(DefeatTimeOfBoss(), 1199);
  EXPECT_EQ(highest, 111) << "one step past the hold before each call pulls it back";
  EXPECT_EQ(entityTable[kBossSlot].teleportTimer, 111);
  EXPECT_EQ(entityTable[4].typeCode, 1037);
  EXPECT_EQ(entityTable[4].teleportTimer, 722) << "1 at T 479, and one step after each call since";
  EXPECT_EQ(Lines(RunEpilogue(1)), "1200 free\n1200 event 0\n");
  EXPECT_TRUE(fs::exists("save/auto.save")) << "saved into the auto save";
}

TEST(BossDefeatSequence, The1036TalkHoldsTheSceneWhileANonFreezingTalkIsOpen) {
  StartDefeatWorld(1036, 1);
  RunEpilogue(663);
  ASSERT_EQ(DefeatTimeOfBoss(), 664);
  EXPECT_EQ(conversationId, 27003);
  EXPECT_EQ(talkWithoutFreeze, 1);
  const double x = entityTable[kBossSlot].x;
  // The talk stays open: T stands at 664 (the driver's step takes it to 665,
  // the scene back to 664), while the boss walks on. The talk is not opened
  // again (it would start over every frame and never end).
  const std::vector<std::string> standing(39, "665 after 665");
  EXPECT_EQ(Lines(RunEpilogue(40, nullptr, true)), Lines(standing));
  EXPECT_EQ(DefeatTimeOfBoss(), 664);
  EXPECT_LT(entityTable[kBossSlot].xSpeed, 0) << "walking off to the left";
  EXPECT_EQ(entityTable[kBossSlot].x, x) << "(nothing moves it in this test)";
  // The talk ends: the scene goes on.
  conversationId = 0;
  // The room's music already plays since the first talk of event 5.
  EXPECT_EQ(Lines(RunEpilogue(400)), Lines({"882 chat 27004", "905 free", "905 event 0"}));
}

// ---- beaten bosses on the demo area ----

struct DemoBoss {
  int type, id;
  int lastT;  // T of the frame that ends it
};

// A boss of the type spawned beside the heroine on the demo area, beaten,
// plays the driver's lead-in and then its epilogue to the end in the real
// game loop. Until a few frames before its end the game runs at speed 8 (one
// drawn sub-step in eight: the world logic is the same); the last frames run
// at speed 1, so the frame that ends it is seen exactly.
void PlayBeatenBossToTheEnd(const DemoBoss& b) {
  ReplaySession session;
  ASSERT_TRUE(StartDemoPlay(session));
  // Only the world's state is read: the draw passes run, nothing is
  // rasterised (until the session ends).
  SetDrawingSkipped(true);
  const EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const int slot = SpawnEntity(b.type, TruncToInt(heroine.x + 300), TruncToInt(heroine.y - 64), FIRST_SPAWN_SLOT);
  ASSERT_GE(slot, FIRST_SPAWN_SLOT);
  EntityRecord& boss = entityTable[slot];
  boss.id = b.id;
  boss.boss = 2;
  boss.active = 1;
  boss.hp = 0;
  const int roomTrack = GetRoomMusicTrack();
  ASSERT_GE(roomTrack, 0);
  PlayMusic(roomTrack == 1 ? 2 : 1);  // the battle's music
  constexpr int kFastSpeed = 8;
  int lastT = 0;
  bool sawLeadIn = false, sawChat = false;
  for (int f = 0; f < 2000 && boss.typeCode == b.type; ++f) {
    lastT = boss.deathCounter - 1000;
    // The speed of the next frame: fast while the end is more than a fast
    // frame away (the lead-in included), then one sub-step a frame.
    const bool nearTheEnd = boss.deathCounter >= 1000 && lastT + 2 * kFastSpeed >= b.lastT;
    gameSpeed = nearTheEnd ? 1 : kFastSpeed;
    // A talk holds the world until it is read: JUMP on each complete line.
    if (conversationId > 0) HoldKeys(session, endChat > 0 && f % 2 == 0 ? "JUMP" : "");
    session.Step(1);
    sawLeadIn = sawLeadIn || (eventId == 5 && boss.deathCounter > 0 && boss.deathCounter < 1000);
    sawChat = sawChat || conversationId > 0;
  }
  gameSpeed = 1;
  HoldKeys(session, "");
  EXPECT_TRUE(sawLeadIn);
  EXPECT_EQ(sawChat, b.type != 1011) << "the default epilogue says nothing";
  EXPECT_EQ(lastT + 1, b.lastT);
  EXPECT_EQ(boss.typeCode, 0) << "the slot is free";
  EXPECT_EQ(currentBgm, roomTrack) << "the room's music plays again";
  EXPECT_EQ(eventId, 0) << "the event ended";
}

TEST(BossDefeatSequence, ABeatenBossOnTheDemoAreaPlaysTheDefaultEpilogueToTheEnd) {
  PlayBeatenBossToTheEnd({1011, 0, 209});
}

TEST(BossDefeatSequence, ABeatenBoss1009OnTheDemoAreaPlaysItsEpilogueToTheEnd) {
  PlayBeatenBossToTheEnd({1009, 0, 259});
}

TEST(BossDefeatSequence, ABeatenBoss1012OnTheDemoAreaPlaysItsBeamEpilogueToTheEnd) {
  PlayBeatenBossToTheEnd({1012, 0, 352});
}

}  // namespace
