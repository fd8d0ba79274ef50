// The 222 graphic slots: a kit picture handle and a load state per slot.
#pragma once

constexpr int GRAPHIC_SLOTS = 222;

// Load states of graphicSlotState.
constexpr int SLOT_NOT_LOADED = 0;
constexpr int SLOT_LOADED = 1;    // loaded, or handled (a slot without a file)
constexpr int SLOT_DEFERRED = -1; // the loading screen skips it; it loads on first use

// Slots with a picture of their own outside the fixed table.
constexpr int SLOT_PALETTE = 1;
constexpr int SLOT_SCREEN_CAPTURE = 28;
constexpr int SLOT_BLURRED_CAPTURE = 29;
constexpr int SLOT_EVENT_CG = 131;
constexpr int SLOT_BACKGROUND_CAPTURE = 156;
constexpr int SLOT_HELP_CARD = 177;

extern int graphicHandles[GRAPHIC_SLOTS];
extern int graphicSlotState[GRAPHIC_SLOTS];
extern int requestedGraphicSlot;
extern int maskHandle;
extern int shownEventCg;

// The file of a slot of the fixed table into path; false when the slot has
// no row there (or the path would not fit).
bool GetGraphicSlotPath(int slot, char* path, int size);
// Formats the path (at most 1023 characters; a longer one is refused and
// gives -1), loads it and stores the handle in the slot, releasing the
// slot's previous picture. Leaves the state alone.
int LoadGraphicSlot(int slot, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Stores a handle in a slot, releasing the picture it held before.
void StoreGraphicSlot(int slot, int handle);
void MarkDeferredGraphics();
void PreloadGraphicGroup(int group);
// The pictures of a preload group that are not loaded yet start decoding on
// another thread, for a preload a few frames away; no slot changes.
void DecodeGraphicGroupAhead(int group);
int CountGraphicSlots(int state);
void OpenHelpPopup(int n);
void LoadEventCg(int n);
