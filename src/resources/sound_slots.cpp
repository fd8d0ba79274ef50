// The sound slots and loader mode 4: every sound effect into memory.
#include "resources/sound_slots.h"

#include <cstdio>

#include "kit/kit.h"
#include "resources/resources.h"

int soundHandles[SOUND_SLOTS] = {};

namespace {

// File name per id under "pack/wav/"; the 13 ids without a file are nullptr.
const char* const kSoundSlotNames[SOUND_SLOTS] = {
    "explode", "jump", "land", "damage", "hit1", "btimer", "warning", "slide", "hammer", "rotate",
    "menu_m", "laser1", "laser2", "laser3", "magic1", "magic2", "shoot1", "lava", "swing1",
    "laser4", "laser5", "block1", "shoot2", "shoot3", "hit2", "hit3", "charge", "hit4", "hit5",
    "hit6", "bon", "bad", "shot1", "land2", "teleport", "swing2", "shot2", "max1", "max2", "slot",
    "magic3", "laser6", "magic4", "magic5", "hit7", "nomp", "magic6", "ready", "ready2", "hit8",
    "hit9", "shot3", "magic7", "magic8", "magic9", "magic10", "magic11", "magic12", "magic13",
    "magic14", "magic15", "magic16", "magic17", "magic18", "magic19", "magic20", "magic21",
    "magic22", "loop1", "rankup", "rankdown", "finish", "select1", "select2", "select3", "black1",
    "black2", "black3", "black4", "box", "camera", "loop2", "mail", "select4", "select5",
    "itemget1", "itemget2", "itemget3", "popup", "dash", "upper", "special", "special2", "blocka",
    "stghit", "stgko", "shoot4", "shoot5", "shoot6", "click", "talk", "explode2", "explode3",
    "jump2", "loop3", "alert", "points", "hit10", "hit11", "hit12", "quickbomb", "shot4", "shot5",
    nullptr, nullptr, "hit13", "hit14", "magic23", nullptr, "magic25", "magic26", "magic27",
    "magic28", "magic29", "magic30", "magic31", "magic32", "magic33", "magic34", "magic35", nullptr,
    "jump3", "jump4", "jump5", "jump6", "jump7", "hit15", "hit16", "hp", "gameover", "explode4",
    "explode5", "explode6", "laser7", "laser8", "laser9", "shoot7", "shoot8", nullptr, nullptr,
    "explode7", "explode8", "explode9", "explode10", nullptr, nullptr, "loopbr", "hit17", "hit18",
    "blockb", "blockc", "jump0", "ylaser", "warp", "time_mission", "jump8", "jump9", "jump10",
    "jump11", "jump12", "jump13", "jump14", "jump15", "jump16", "jump17", "laser10", "laser11",
    "laser12", "laser13", "laser14", "laser15", nullptr, nullptr, nullptr, nullptr, nullptr,
    "special3", "special4", "special5", "special6", "special7", "special8", "special9", "special10",
    "special11", "special12", "special13", "special14", "special15", "special16", "special17",
    "special18", "special19", "special20", "special21", "etc1", "etc2", "etc3", "etc4", "etc5",
    "etc6", "etc7", "etc8", "etc9", "etc10", "etc11", "etc12", "etc13", "etc14", "etc15", "jump18",
    "jump19", "hit19", "hit20", "sselect1", "sselect2", "sselect3", "sselect4", "sselect5",
    "mselect1", "mselect2", "mselect3", "mselect4", "etc16", "etc17", "etc18", "etc19", "etc20",
};

}  // namespace

const char* GetSoundSlotName(int id) { return id >= 0 && id < SOUND_SLOTS ? kSoundSlotNames[id] : nullptr; }

// Each file is decoded whole into memory with three buffer copies, so up to
// three plays of one id overlap. A second load releases the first set before
// it replaces it (the handles of the first would otherwise be lost).
int LoadSoundGroup() {
  SetSoundStorageMode(0);
  int last = 0;
  for (int id = 0; id < SOUND_SLOTS; ++id) {
    if (soundHandles[id] > 0) DeleteSoundHandle(soundHandles[id]);
    soundHandles[id] = 0;
    const char* name = kSoundSlotNames[id];
    if (!name) continue;
    char path[64];
    std::snprintf(path, sizeof path, "pack/wav/%s.wav", name);
    soundHandles[id] = LoadSoundFile(path, 3, -1);
    last = soundHandles[id];
  }
  return last;
}
