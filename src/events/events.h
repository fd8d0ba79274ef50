// Events and dialogue: event state, the event director, conversations.
#pragma once

#include <cstdint>

extern int eventId;
extern int eventTime;
extern int bossBattle;
extern int whiteF;
extern int bfade;
// The black fade: toward opaque while fadeOn is above 0, else toward clear,
// by fadeSpeed a frame; fadeAlpha 0..255 is how dark it stands.
extern int fadeOn;
extern int fadeSpeed;
extern int fadeAlpha;
extern int roomTime;
extern int stgTime;
extern int talkBoxTargetColour[3];
extern int talkBoxColour[3];
extern int endChat;
extern int msgSpd;
// The typewriter: the conversation line shown, the next character to type,
// and per character of the line its command mark and its fade-in alpha
// (cleared to start a line anew).
constexpr int TYPEWRITER_CHARS = 513;
extern int dialogueLine;
extern int dialogueCursor;
extern int commandMarks[TYPEWRITER_CHARS];
extern int charAlpha[TYPEWRITER_CHARS];
extern int hueTintUnderEntities;
extern int fhueTintUnderEntities;
extern int ambientOverlay;
extern double waveBackdropAlpha;
extern int autoTalkMode;
extern int whiteEndFade;
// A help card waiting to open: the countdown (card x 1000 + steps left) and
// the card.
extern int helpCardDelay;
extern int helpCardDelayed;
// The conversation running (0 none) and its dialogue box's opening counter
// (0..40); talkWithoutFreeze lets the world run while the box is open.
extern int conversationId;
extern int talkBoxOpen;
extern int talkWithoutFreeze;
// The portrait slot of the speaker.
extern int talkingPortrait;
// The event of the boss battle last started, -1 after a fight.
extern int battleEventId;
// A portrait cut-in: 1 when started, counted up by the portrait code, -1 when over.
extern int cutInTimer;
// The dialogue box's vertical place.
extern int talkBoxY;
// The companion is drawn one layer further back while set.
extern std::uint8_t companionBackLayer;
// 1 where roster member index k has joined the town; recomputed every step.
extern int rosterUnlocked[32];
// 1 when no damage had been taken at the last event start: enemies get more HP.
extern int noDamageRun;
// The dialogue runs on by itself while set.
extern int talkAutoAdvance;
// The side-volley flight of the shooting stage, above 0 while it runs.
extern int sideVolleyTimer;
// While set the player side takes no body-contact damage; an event's end clears it.
extern std::uint8_t noContactDamage;
// Above 0: the talk-scene letterbox bars keep their minimum height.
extern int noLetterbox;
// The screen dim of scripted scenes (0..112), which also deepens the
// letterbox, and the talk backdrop's zoom (150 outside a conversation, 0 in
// one), which lifts the top bar during a conversation.
extern int eventDim;
extern double talkBackdropZoom;
// The companion's scripted mode (0 free): while above 0 hits fill no cast
// gauge and the magic choice waits.
extern int companionMode;
// While set the companion keeps her follow point instead of following.
extern int companionStay;
// Strength 0..1 of the light-streak overlay; the boss defeats set it.
extern double lightStreakLevel;
// Above 0: entities stay inside the 1280-pixel view.
extern int keepInScreen;
// The type of the character the heroine started an event by talking to: it
// does not wander off meanwhile.
extern int talkPartnerType;
// The entity type of each boss roster index (the town-member upkeep rewrites it).
constexpr int BOSS_ROSTER_SIZE = 48;
extern int bossTypes[BOSS_ROSTER_SIZE];
// The cast into bossTypes: entries 0..30 their types, 31..47 0. The world
// reset writes it too, so no reader ever sees an empty cast.
void WriteBossTypes();

// ---- stage scripts (the world rules run them each step) ----
// Steps since the last random flyers over background 28.
extern int flyerTimer;
// The item radar's level 0..5 (5 when an unowned item lies nearest).
extern int radarLevel;
// The fade of the tiles of the fading kind and its target 0..255 (the world
// rules move the fade toward it); the side volleys' end clears the target.
extern int tileFade;
extern int tileFadeTarget;
// The radar level the HUD shows: it follows radarLevel slowly.
extern int radarShown;
// 1: event timelines hold the heroine at the centre of the view.
extern int holdPlayerAtCentre;
// One projectile of the side volleys into row 0..7, from the left edge
// (fromLeft non-zero) or the right.
void FireSideVolley(int fromLeft, int row);
// The shots of this sideVolleyTimer value and the end of the flight.
void RunSideVolleys();
// The ambush: waves as the heroine's room column passes high, and event 102
// once it is over.
void RunAmbushWaves();
// Random flyers crossing background 28.
void SpawnRandomFlyers();
// Slots firstSlot..98 of the type that are active, not defeated and alive
// (and, with onScreenOnly, on screen).
int CountEntitiesOfType(int type, int firstSlot, int onScreenOnly);
// radarLevel from the nearest item of the area not owned yet, while the
// radar (item 30) is owned.
void UpdateItemRadar();
// Items 64..95 with a count above 0.
int CountOwnedBadges();

// A colour tint that eases toward its target; the world rules move it.
struct TintFade {
  int targetR, targetG, targetB;
  int targetAlpha;
  int alpha;
  int steps;
  int blendMode;
  int r, g, b;
};
extern TintFade hueTint;
// The full-screen tint of a boss's fall, drawn by DrawFhueLayer.
extern TintFade fhueTint;
// The three full-screen tint layers drawn by DrawHue1Layer.
extern TintFade hue1Tint[3];
// 1 while the heroine may leave the room; event scripts close it.
extern int roomChangeEnabled;
// A screen capture asked by a scene: 1 after the tile pass, 2 after the
// foreground pass.
extern int bgCaptureRequest;
// While set, the code-176 gate tiles are closed.
extern int closeGateTiles;
// The event a warp portal starts instead of the warp screen (0 none).
extern int prepare;

// One portrait slot of the talk scenes, the hurt cut-in and the start menu.
struct StandRecord {
  double targetX;  // where the portrait eases to
  double targetY;
  double x;        // the body picture's centre now
  double y;
  double scale;
  int character;   // picture set 0..30
  int eyes;        // chosen eye, eyebrow and mouth pictures 1..19 (0 shows as 1)
  int brows;
  int mouth;
  double eyeFade[20];    // weight 0..1 of each picture of that feature
  double browFade[20];
  double mouthFade[20];
  int pose;        // body picture 0..9; above 9 the portrait is not drawn
  int age;         // frames since the slot was opened
  int facing;      // 1 normal, -1 mirrored
  int active;      // 1 while the slot is in use
  int blush;       // overlays wanted (0/1) and their alphas 0..255
  int blushAlpha;
  int sweat;
  int item;        // held item picture 1..10, 0 none
  int tear;
  int tearAlpha;
  int sweatAlpha;
  double alpha;    // fade-in 0..1
};
constexpr int STAND_SLOTS = 6;
extern StandRecord* standTable;
// Slot 0..5 of standTable; any other slot reads as a blank record and takes
// writes into a scratch record nobody draws.
StandRecord& StandSlot(int slot);

// The full-screen event picture: shown (fading in) while set, its alpha and
// its fade step.
extern int eventCgShown;
extern int eventCgAlpha;
extern int eventCgFadeSpeed;
// Scene looks: the upper gradient's alpha (raw; its drawing clamps) and the
// companion's side in scenes.
extern int upperGradientAlpha;
extern int companionSide;
// The world point an event scene gathers on: its lights converge there, the
// companion flies to it while companionMode is -5, and the floating stone prop
// rewrites it every frame it is drawn.
struct TargetPoint {
  double x;
  double y;
};
extern TargetPoint targetPoint;

// Every running value of the events back to 0 (world reset).
void ResetEventState();

// Starts event id unless an event runs, boss rush or a mission runs (but
// for 134), its done flag is set or its precondition refuses it.
void StartEvent(int id);
// Opens conversation id (the text of the event file for that id); refused
// (nothing changes) while a cutscene skip runs or in boss rush. With id
// below 0 it only resets the conversation state.
void StartChat(int id);
// Conversations opened so far (a refused call opens none).
extern int conversationsOpened;
// Ends the running event: camera locks and zoom focus off, a story event
// marked done, the conversation hold and the tint layers released.
void EndEvent();
// Ends the running event leaving the camera, the tints and the flag alone.
void EndEventKeepCamera();
// Marks story event 256..767 done; the repeatable ones and others are ignored.
void SetEventFlag(int id);
void ClearEventFlag(int id);
void ClearAllEventFlags();
// Steps the director still waits after a conversation closed before the
// running event's timeline goes on.
extern int postTalkDelay;
// One step of the running event (the event director).
void RunEventScript();
void UpdateStageRules();
void UpdateTownMembers();
void UpdateTalk();
// The black fade and the white end fade (which ends in the title), once per
// overlay pass.
void DrawFadeOverlays();
// The event picture of graphic slot 131 over the screen, once per overlay
// pass; a picture that stood out clearly is marked seen for the gallery.
void DrawEventCg();
// A character's signature colour by entity type: channel 0 or 100 red, 1 or
// 101 green, 2 or 102 blue (the 100s leave out type 1014's own colour), 3 the
// emblem cell of the bar frame, any other 255. Unknown types are grey with
// emblem cell 4.
int GetTypeColour(int type, int channel);
// The colour of dialogue character characterId: 0..31 by the type in
// bossTypes, every other id by GetExtraCharacterColour. The channel is
// handed through.
int GetCharacterColour(int characterId, int channel);
// The dialogue characters with no entity type, by code '0'..'9': channel 0
// red, 1 green, 2 blue, any other 255; an unknown code is grey.
int GetExtraCharacterColour(int code, int channel);
// Activates the fresh boss-class entities (with forced every fresh
// non-friendly one) and starts the boss battle (bossBattle 1).
void StartBossBattle(int forced);
// Clears the stage of enemies: mode 0 sends the active, living, ordinary
// enemies into their defeat fly-off; 1 also frees the defeated, 2 the
// inactive, 3 the bosses; 4 frees every slot 4..98.
void DismissEnemies(int mode);
// A townsfolk conversation from talk file id; refused when StartChat is.
void StartNpcTalk(int id);

// ---- conversations, the typewriter and the dialogue box ----
// The open conversation's script: its file number, and 1 for a townsfolk
// talk file (0 an event file).
extern int dialogueFileId;
extern int isNpcTalk;
// Frames before the line starts typing (below 0 the typewriter waits), the
// typewriter passes still to run this frame, and the reveal's pause (above
// 0 counts down; below 0 counts up and then moves the cursor on).
extern int lineDelay;
extern int typeBurst;
extern int typePause;
// The pen inside the box, rebuilt on every typewriter pass.
extern int textPenX;
extern int textPenY;
// A colour change recorded by the script at a byte of the line.
struct TextColourSlot {
  int used;
  int start;
  int r, g, b;
};
constexpr int TEXT_COLOUR_SLOTS = 6;
extern TextColourSlot textColourSlots[TEXT_COLOUR_SLOTS];
// Passes spent on a line while an automatic mode runs.
extern int autoAdvanceTimer;
// The speaker's portrait slot, the box colour of speakers without one of
// their own, the name plate's variant and the box's shake strength.
extern int talkingPortrait;
extern int talkBoxColourOverride[3];
extern int nameSuffix;
extern int talkBoxShake;
// The name plate: its alpha, the speaker it shows (type - 1000) and its x.
extern int namePlateAlpha;
extern int namePlateSpeaker;
extern int namePlateX;
// Fresh per-line state (colours, marks, alphas, shake, speed 2).
void ResetText();
// The typewriter's and the dialogue box's running values back to 0 (part of
// the world reset): a conversation cut off by a death or a mode change leaves
// nothing to the next one.
void ResetConversationState();
void ResetDialogueBoxState();
// Sets the reveal's pause when none runs; INSTANT divides it by 5.
void SetTypewriterPause(int frames);
// One typewriter call; pass 0 draws, the others only advance.
void RunTypewriter(int pass);
// The dialogue box and the per-frame bookkeeping of the open conversation.
void DrawTalkWindow();
// ---- end of conversations ----
// A slot back to the blank record: every field 0, y 360.
void ResetPortraitSlot(int slot);
// The speaker name suffix cleared and the six portrait slots blank.
void ResetPortraits();
// Ages, fades, moves and draws every active portrait; once per frame.
void UpdatePortraits();
// Draws one portrait slot, with the hurt cut-in around it while one runs.
void DrawPortrait(int slot);
// Active portraits with x strictly inside the screen and a character below 27.
int CountOnScreenPortraits();
// Opens portrait slot `slot` (below 0: the first free one) showing character,
// sliding from the start to the target; mirrored when facing is -1. The slot
// used, or -1 when none is free or the slot lies outside 0..5.
int PlacePortrait(int slot, double targetX, double targetY, double startX, double startY, int character, int facing);
// A running cut-in whose portrait was not drawn this frame: its timer still
// advances, fades and closes the slot, so the frozen world always resumes.
void FinishUndrawnCutIn();
// The conversation's backdrop behind the portraits.
void DrawTalkBackdrop();
// Per drawn in-game frame after the minimap: the scene dim, the blurred still
// behind an open dialogue box, the health bars, the letterbox, the shop, the
// talk backdrop, the portraits and the portrait viewer.
void DrawTalkScene();
// Set by a conversation's start: the talk scene captures the screen once
// the dialogue box opens.
extern int talkCaptureRequest;

