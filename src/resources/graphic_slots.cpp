// The graphic slots: the fixed table of slot files, loading on first use,
// deferred slots, the boot pictures, and the two pictures that change at run
// time (the help card and the event picture).
#include "resources/graphic_slots.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/math_random.h"
#include "core/sprite_drawing.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hud/hud.h"
#include "kit/kit.h"
#include "resources/resources.h"
#include "resources/save_files.h"

// Keeps a picture handle and a load state for each slot, and finds slot files in a compact text
// table parsed once, on first use. Loads go through LoadGraphicSlot, which builds the path, and
// StoreGraphicSlot, which releases the picture being replaced. Neither touches the state, so
// callers that track it set it themselves. LoadRequestedGraphicSlot takes its slot from
// requestedGraphicSlot, which must be set beforehand.
int graphicHandles[GRAPHIC_SLOTS] = {};
// The order of the state values matters: DecodeGraphicGroupAhead takes any value below SLOT_LOADED
// as not loaded yet.
int graphicSlotState[GRAPHIC_SLOTS] = {};
int requestedGraphicSlot = 0;
int maskHandle = 0;
int shownEventCg = 0;

namespace {

constexpr int kMaxPath = 1024;  // 1023 characters and the end

// One folder of the fixed table: its slots with the file names, all ending
// in the same way.
struct SlotFolder {
  const char* folder;
  const char* ending;
  // The parser does not check this text: each pair needs a decimal slot below GRAPHIC_SLOTS, one
  // '=' and a name without spaces, with a single space between pairs.
  const char* slots;  // "slot=name" pairs separated by spaces
};

// A path is folder, name and ending joined, so slot 21 is "pack/gfx/bg/bg0_a.png". If a slot were
// listed twice, the later row would win.
constexpr SlotFolder kSlotFolders[] = {
    {"pack/gfx/bg/", "_a.png",
     "21=bg0 23=bg1 43=bg2 44=bg3 71=bg4 74=bg5 75=bg2b 86=title 87=title2 89=bg6 90=sky 92=hill 93=firem "
     "94=prpr 97=skytown 104=lab 109=park 112=void 114=town 128=rainbow 129=underwater 142=ccave 143=rainbow2 "
     "144=ccave2 145=motherbg1 146=motherbg2 147=3dsky 148=moon 149=bonus 153=shopboss 155=street 160=cave "
     "173=stage 180=forest 190=tree 191=beachn 195=x6 196=x6bg 197=skytownb 198=bigtree 199=towns 209=title3 "
     "217=avelibg 218=rush"},
    {"pack/gfx/eff/", "_a.png",
     "91=focus 118=wind2 132=star 133=starb 134=slash 135=slash2 137=ballb 138=cyber 175=wind 179=circle 205=x5 "
     "206=bshield 207=spark 219=starc 220=flash 221=cyberexit"},
    {"pack/gfx/event/", "_a.png", "80=chatw 81=chatn 103=chatbgx"},
    {"pack/gfx/font/", "_a.png", "9=2 39=4 139=damage 140=damage2 183=6"},
    {"pack/gfx/font/", "_a.tga", "7=1 38=3 170=5"},
    {"pack/gfx/help/", "_a.png", "178=0"},
    {"pack/gfx/obj/boss/", "_a.png",
     "19=boss4 24=boss5 30=boss6 31=boss7 33=boss8 36=boss9 37=boss9b 40=boss1 41=boss10 52=boss12 53=boss13 "
     "54=boss13b 73=boss16 100=golem 141=boss3n 159=boss17 166=boss18 172=boss11n 181=boss17b 182=boss17c "
     "200=boss19 216=boss19b"},
    {"pack/gfx/obj/eff/", "_a.png",
     "5=effect 11=projectile 15=led 22=heffect 26=explos 32=effectb 34=wba 58=yeffect 59=beffect 62=aeffect "
     "99=maho 101=explos2 130=bubble 162=maho2 165=hiteffect 193=rabbit 201=finalform 208=ex"},
    {"pack/gfx/obj/enemy/", "_a.png",
     "20=oldboss3 51=oldboss11 60=enemy1 61=enemy2 63=enemy3 64=enemy4 65=bunny 66=enemy5 67=enemy6 68=enemy7 "
     "76=enemy10 96=sandbag 98=stg 105=enemy11 106=enemy12 108=enemy13 110=cube1 111=crystal 151=enemy15 "
     "192=enemy14"},
    {"pack/gfx/obj/ent/", "_a.png", "4=item 16=save 25=object 78=warp 79=len 95=spring 154=stone"},
    {"pack/gfx/obj/main/", "_a.png",
     "0=player 14=sarvo 57=playerb 72=bbox 88=hammer 113=shopping 157=fairy 161=fairys"},
    {"pack/gfx/obj/npc/", "_a.png", "45=npcface 46=npceye 47=npchair 48=npchat 49=npcbody 50=npcbase"},
    {"pack/gfx/sys/", "_a.png",
     "2=map 8=hud 12=pause 13=pausebgc 17=metal 18=overlay 42=en 77=style 82=continue 107=frame2 115=pmenu "
     "116=circle1 117=circle2 119=statustext 120=line1 121=line2 122=shopbox 123=shopmenu 124=key 125=sdmenu "
     "126=cur 127=figure 150=mapbox 152=sdcutec 164=warpl 167=sdcute2 168=pattern 169=bossrush 171=sdcute "
     "174=ui 176=border 184=hud2 185=mainmenu2 188=frame 189=velmora 194=rabbita 202=layout 210=demo 211=ss "
     "212=help 213=help2 214=island 215=islandb"},
    {"pack/gfx/tile/", "_a.png", "3=tile1 6=event 10=npc 35=timeblock 102=light 163=backdrop1"},
    {"pack/media/cg/", "_a.png", "203=gameover 204=gameoverb"},
    {"pack/media/other/", "_a.png", "186=aveli 187=pirrel"},
};

// Where each slot's row is: folder index and the name's place in its list.
struct SlotFile {
  // Stays null for a slot without a row, which is how GetGraphicSlotPath tells that there is no
  // file.
  const SlotFolder* folder = nullptr;
  // Points into the folder's list and is not terminated after the name, so it is only usable
  // together with nameLength.
  const char* name = nullptr;
  int nameLength = 0;
};

struct SlotTable {
  SlotFile files[GRAPHIC_SLOTS];
  SlotTable() {
    for (const SlotFolder& folder : kSlotFolders) {
      const char* p = folder.slots;
      while (*p) {
        char* end = nullptr;
        // For "23=bg1 43=bg2" this reads 23 and leaves end at the '='; the name is then "bg1" with
        // length 3, and p moves on to "43".
        long slot = std::strtol(p, &end, 10);
        const char* name = end + 1;  // past '='
        const char* nameEnd = std::strchr(name, ' ');
        if (!nameEnd) nameEnd = name + std::strlen(name);
        files[slot] = SlotFile{&folder, name, static_cast<int>(nameEnd - name)};
        p = *nameEnd ? nameEnd + 1 : nameEnd;
      }
    }
  }
};

const SlotTable& Table() {
  // Built on the first call and kept for the whole run; its pointers stay valid because the folder
  // rows and their strings are constants.
  static const SlotTable table;
  return table;
}

bool IsSlot(int slot) { return slot >= 0 && slot < GRAPHIC_SLOTS; }
// 0 is a slot never filled and -1 a failed load; neither may be passed on for deletion.
bool IsHandle(int handle) { return handle != 0 && handle != -1; }

// Slots the loading screen leaves for their first use.
constexpr int kDeferredSlots[] = {185, 23,  43,  75,  44,  71,  74,  89,  112, 168, 191, 199, 160,
                                  97,  197, 180, 109, 148, 147, 114, 127, 129, 142, 144, 92,  104,
                                  94,  128, 143, 90,  173, 155, 86,  87,  195, 35,  196, 164, 34,
                                  3,   165, 171, 138, 26,  101, 115, 145, 146, 186, 187};

// The slots of both groups are also in kDeferredSlots; a group only brings their loading forward.
constexpr int kPreloadGroup0[] = {164, 34, 3, 165, 171};
constexpr int kPreloadGroup1[] = {138, 26, 101, 115};

}  // namespace

bool GetGraphicSlotPath(int slot, char* path, int size) {
  if (!IsSlot(slot) || !path || size <= 0) return false;
  const SlotFile& file = Table().files[slot];
  if (!file.folder) return false;
  // The name needs its explicit length, or the rest of the folder's list would follow it into the
  // path.
  int written = std::snprintf(path, size, "%s%.*s%s", file.folder->folder, file.nameLength, file.name,
                              file.folder->ending);
  // snprintf returns the length it wanted to write, so a result of size or more means the path was
  // cut off. The buffer then holds the cut text, which must not be used.
  return written >= 0 && written < size;
}

// Takes over the handle: with a slot out of range the picture is deleted here, since nobody else
// would hold it. Storing 0 or -1 still releases the old picture. The comparison with the new
// handle keeps a picture stored twice from being deleted while in use.
void StoreGraphicSlot(int slot, int handle) {
  if (!IsSlot(slot)) {
    if (IsHandle(handle)) DeleteImage(handle);
    return;
  }
  // The picture a slot held before is released; the game never did, so
  // every reload of a slot, help card or event picture leaked a texture.
  if (IsHandle(graphicHandles[slot]) && graphicHandles[slot] != handle) DeleteImage(graphicHandles[slot]);
  graphicHandles[slot] = handle;
}

// The path is given printf style, so a ready-made path must go in through "%s" to keep a percent
// sign literal. The new picture is loaded before the old one is released, and a failed load stores
// -1, leaving the slot without its earlier picture.
int LoadGraphicSlot(int slot, const char* format, ...) {
  char path[kMaxPath];
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(path, sizeof path, format, args);
  va_end(args);
  // A path that does not fit is refused rather than cut into another name.
  int handle = (written < 0 || written >= static_cast<int>(sizeof path)) ? -1 : LoadImageFile(path);
  StoreGraphicSlot(slot, handle);
  return handle;
}

// Returns 0 when the slot is out of range or has no file, and otherwise whatever the load gave,
// which may be -1.
int LoadRequestedGraphicSlot() {
  const int slot = requestedGraphicSlot;
  if (!IsSlot(slot)) return 0;
  int handle = 0;
  char path[kMaxPath];
  if (GetGraphicSlotPath(slot, path, sizeof path)) handle = LoadGraphicSlot(slot, "%s", path);
  // Handled also without a file, so selecting it never calls the loader again.
  graphicSlotState[slot] = SLOT_LOADED;
  return handle;
}

int LoadBootPictures() {
  LoadGraphicSlot(SLOT_PALETTE, "pack/gfx/sys/box.png");
  LoadGraphicSlot(83, "pack/gfx/event/chatr_a.png");
  char path[kMaxPath];
  if (GetGraphicSlotPath(77, path, sizeof path)) LoadGraphicSlot(77, "%s", path);
  LoadGraphicSlot(158, "pack/gfx/sys/gameover_a.png");
  // The mask is not in a graphic slot, so StoreGraphicSlot cannot release the earlier one on a
  // repeated call.
  if (IsHandle(maskHandle)) DeleteMask(maskHandle);
  maskHandle = LoadMaskFile("pack/gfx/shader/mask.bmp");
  // Set whatever the loads returned, so a missing boot picture also counts as loaded.
  for (int slot : {83, 1, 158, 77}) graphicSlotState[slot] = SLOT_LOADED;
  LoadGraphicSlot(27, "pack/gfx/sys/logo_a.png");
  LoadGraphicSlot(84, "pack/gfx/sys/loading_a.png");
  const int picture = RandomInt(0, 1);
  int handle = LoadGraphicSlot(85, "pack/gfx/sys/loadcg/loadcg%d_a.png", picture);
  for (int slot : {27, 84, 85}) graphicSlotState[slot] = SLOT_LOADED;
  // Only the result for slot 85 is returned; failures of the other pictures show just in their
  // handles.
  return handle;
}

void MarkDeferredGraphics() {
  // Overwrites the state of a slot already loaded too, but leaves its handle, which is released
  // when the slot is next stored.
  for (int slot : kDeferredSlots) graphicSlotState[slot] = SLOT_DEFERRED;
}

namespace {

// The slots of a preload group (none for other groups).
std::pair<const int*, const int*> PreloadGroup(int group) {
  if (group == 0) return {std::begin(kPreloadGroup0), std::end(kPreloadGroup0)};
  if (group == 1) return {std::begin(kPreloadGroup1), std::end(kPreloadGroup1)};
  // Two null pointers make an empty range, so the loops of both callers do nothing for an unknown
  // group.
  return {nullptr, nullptr};
}

}  // namespace

void PreloadGraphicGroup(int group) {
  const auto [first, last] = PreloadGroup(group);
  // Selecting a slot as the sprite source is what triggers its load; nothing is drawn here.
  for (const int* slot = first; slot != last; ++slot) SelectSpriteSource(0, 0, 2, 2, *slot);
}

void DecodeGraphicGroupAhead(int group) {
  const auto [first, last] = PreloadGroup(group);
  char path[kMaxPath];
  for (const int* slot = first; slot != last; ++slot) {
    // Skips slots already loaded. The handle and state are not changed here, so the slot still has
    // to be loaded afterwards.
    if (graphicSlotState[*slot] < SLOT_LOADED && GetGraphicSlotPath(*slot, path, sizeof path)) {
      DecodeImageFileAhead(path);
    }
  }
}

int CountGraphicSlots(int state) {
  int count = 0;
  for (int value : graphicSlotState)
    if (value == state) ++count;
  return count;
}

void OpenHelpPopup(int n) {
  // Checked before anything changes, so a refused call leaves the current card and its timers
  // alone.
  if (GetPlayMode() != 0 || eventId > 0) return;
  // The result is not looked at: the popup opens even if the card fails to load.
  LoadGraphicSlot(SLOT_HELP_CARD, "pack/gfx/help/%d_a.png", n);
  helpCardTime = 0;
  helpCardFade = 0.0;
  helpCardId = n;
  helpPopupTimer = 1;
  menuItem = 0;
}

void LoadEventCg(int n) {
  // The two hardest difficulties show other pictures in two places.
  if (saveRecord.difficulty >= 4) {
    // The chain swaps at most once: 10 becomes 103 and 102 becomes 104, while other numbers pass
    // through.
    if (n == 10) n = 103;
    else if (n == 102) n = 104;
  }
  LoadGraphicSlot(SLOT_EVENT_CG, "pack/media/cg/%d.png", n);
  // Holds the number after the swap, so a request for 10 at difficulty 4 is remembered as 103.
  shownEventCg = n;
}
