// Contacts and townsfolk on real tables: the hurt boxes, who hurts by
// touch, pushing apart, the save-point moves, the idle decisions and their
// draws, and the random looks.
#include <gtest/gtest.h>

#include <functional>

#include "core/frame_dispatcher.h"
#include "core/math_random.h"
#include "entities/contacts.h"
#include "entities/entities.h"
#include "events/events.h"
#include "hit_test_support.h"
#include "resources/area_map.h"
#include "resources/npc_looks.h"
#include "resources/save_files.h"
#include "tile_world.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// These tests drive the contact and townsfolk rules directly on the global entity, effect, event
// and save tables, without running the game loop. A test first resets the world with one of the
// start helpers, then changes the few fields its rule depends on, calls one function and reads the
// tables back. Because the tables are global, the order matters: edits made before a start helper
// may be lost, and switches left on can reach the next test. The townsfolk and look tests also
// queue the results of random draws, so they pin down both the outcome and the exact number and
// order of draws.
constexpr int kFirstBadgeItem = 64;
constexpr int kEnemy = 5;

// Puts the heroine and one enemy 60 px apart under a shifted camera. The fractional heroine
// position is deliberate input for the box tests: 640.7 - 100 must come out as 540 and 400.2 - 50
// as 350, so the fraction has to be dropped. Call it first, since it overwrites positions, box
// sizes and the stage and boss switches.
void StartContactWorld() {
  ResetTileWorld();
  gameMode = GAME_MODE_PLAY;
  camX = -100;
  camY = -50;
  eventId = 0;
  bossBattle = 0;
  stgTime = 0;
  frame = 1;
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 640.7;
  heroine.y = 400.2;
  heroine.hitWidth = 6;
  heroine.hitHeight = 9;
  heroine.hitOffsetY = 5;
  PlaceEnemy(700, 400);
  EntityRecord& enemy = entityTable[kEnemy];
  enemy.hitWidth = 10;
  enemy.hitHeight = 12;
  enemy.attackPower = 9;
}

// ---- boxes ----

TEST(ContactBoxes, SlidingLowersTheHurtBoxes) {
  StartContactWorld();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  // The timer's sign must not matter: both 20 and -15 lower the box by the same 32 px, and only 0
  // leaves it standing.
  for (int slide : {0, 20, -15}) {
    SCOPED_TRACE(slide);
    heroine.slideTimer = slide;
    const int drop = slide != 0 ? 32 : 0;
    const ScreenBox bullets = PlayerBulletBox(HEROINE_SLOT);
    EXPECT_EQ(bullets.x, 540);
    EXPECT_EQ(bullets.y, 350 + drop) << "bullets ignore hitOffsetY";
    EXPECT_EQ(bullets.halfW, 12);
    EXPECT_EQ(bullets.halfH, 18);
    const ScreenBox body = PlayerContactBox(HEROINE_SLOT);
    // The contact box adds hitOffsetY, so 350 + 5 gives 355 standing and 387 sliding.
    EXPECT_EQ(body.y, 355 + drop);
    EXPECT_EQ(body.halfW, 12);
    EXPECT_EQ(body.halfH, 18);
  }
  const ScreenBox enemy = BodyContactBox(kEnemy);
  EXPECT_EQ(enemy.x, 600);
  EXPECT_EQ(enemy.y, 350);
  // An enemy's width and height are treated differently: hitWidth 10 is used as the half width as
  // it is, while hitHeight 12 doubles to 24. The heroine's box doubles both, 6 to 12 and 9 to 18.
  EXPECT_EQ(enemy.halfW, 10);
  EXPECT_EQ(enemy.halfH, 24);
}

TEST(ContactBoxes, BadgeTwentyThreeAndTheShootingStage) {
  StartContactWorld();
  // Badge n is kept at item 64 + n, so this is item 87. With the value 2 the bullet box loses 2 px
  // on each half side, from 12 x 18 to 10 x 16.
  saveRecord.items[kFirstBadgeItem + 23] = 2;
  ScreenBox box = PlayerBulletBox(HEROINE_SLOT);
  EXPECT_EQ(box.halfW, 10);
  EXPECT_EQ(box.halfH, 16);
  // The badge is still set here, so the 3 x 3 result shows that the shooting stage replaces the
  // badge's size instead of shrinking it further.
  stgTime = 5;
  box = PlayerBulletBox(HEROINE_SLOT);
  EXPECT_EQ(box.halfW, 3);
  EXPECT_EQ(box.halfH, 3);
  EXPECT_EQ(PlayerContactBox(HEROINE_SLOT).halfW, 12) << "the body box keeps its size";
}

// One row of the touch table. setUp runs on the enemy after the world has been rebuilt, so a row
// states only what differs from an ordinary harmful enemy.
struct HurtCase {
  const char* name;
  std::function<void(EntityRecord&)> setUp;
  bool hurts;
};

TEST(ContactBoxes, WhoHurtsByTouch) {
  const HurtCase cases[] = {
      {"an ordinary enemy", [](EntityRecord&) {}, true},
      {"struck by the melee box (flashTimer)", [](EntityRecord& e) { e.flashTimer = 3; }, false},
      {"just spawned", [](EntityRecord& e) { e.aliveFrames = 4; }, false},
      {"friendly", [](EntityRecord& e) { e.friendly = 1; }, false},
      {"no contact box", [](EntityRecord& e) { e.hitWidth = 0; }, false},
      {"defeated", [](EntityRecord& e) { e.defeat = 2; }, false},
      {"negative contact damage", [](EntityRecord& e) { e.attackPower = -1; }, false},
      {"burst", [](EntityRecord& e) { e.burstDone = 1; }, false},
      {"teleporting", [](EntityRecord& e) { e.teleportTimer = 1; }, false},
      {"a fighting boss", [](EntityRecord& e) { e.boss = 2; }, true},
      {"a fighting boss with badge 16", [](EntityRecord& e) {
         e.boss = 2;
         saveRecord.items[kFirstBadgeItem + 16] = 2;
       }, false},
      {"a boss outside its fight with badge 16", [](EntityRecord& e) {
         // Badge 16 protects only against boss value 2. With boss 1 the same badge changes nothing
         // and the touch still hurts.
         e.boss = 1;
         saveRecord.items[kFirstBadgeItem + 16] = 2;
       }, true},
  };
  for (const HurtCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartContactWorld();
    c.setUp(entityTable[kEnemy]);
    EXPECT_EQ(BodyHurtsPlayer(kEnemy), c.hurts);
  }
  // A slot number that does not name a harmful entity, such as -1, must give a plain false.
  EXPECT_FALSE(BodyHurtsPlayer(-1));
  EXPECT_FALSE(BodyHurtsPlayer(99));
}

// ---- hits on the heroine ----

// The heroine (box 12 x 18 each side) and the enemy of the hit world (body
// box 20 x 40) with contact damage 10; apart by 100 px, touching at 670.
void StartTouchWorld() {
  StartHitWorld();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.hitWidth = 6;
  heroine.hitHeight = 9;
  entityTable[kHitEnemy].attackPower = 10;
}

TEST(ContactHits, AnEnemyBodyHurtsTheHeroineOnceUntilHerInvincibilityEnds) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartTouchWorld();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  const EntityRecord& enemy = entityTable[kHitEnemy];
  HitPlayerByContact(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 100) << "not touching";
  heroine.x = 668;  // 680 against 680: edges meeting do not overlap
  HitPlayerByContact(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 100);
  // One pixel further and the boxes overlap: 669 + 12 = 681 against the enemy's left edge at 700 -
  // 20 = 680. The damage of 12 fits 10 x 1.25 = 12.5 with the fraction dropped.
  heroine.x = 669;
  HitPlayerByContact(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 88) << "10, scaled at difficulty 3";
  EXPECT_EQ(heroine.godMode, 60);
  EXPECT_EQ(heroine.xSpeed, -10) << "pushed away from the enemy";
  EXPECT_EQ(enemy.hp, 100) << "without item 19 the enemy takes nothing";
  HitPlayerByContact(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 88) << "invincible now";
  // Invincibility is cleared by hand so that the next two checks can only pass through their own
  // conditions, the attack and then noContactDamage.
  heroine.godMode = 0;
  heroine.atkF = 5;  // attacking without a hammer charge
  HitPlayerByContact(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 88);
  heroine.atkF = 0;
  noContactDamage = 1;
  HitPlayerByContact(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 88);
  noContactDamage = 0;
  // With every block lifted the same touch lands again, 88 - 12 = 76. This proves that the
  // unchanged hp above came from the blocks and not from a missed overlap.
  HitPlayerByContact(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 76);
}

// With item 19 the toucher takes its own touch: halved, never lethal, and
// not while it is intangible.
TEST(ContactHits, TheSelfTouchOfItemNineteenNeverKills) {
  // The enemy loses half of its unscaled attack power: 30 / 2 = 15 turns 100 into 85. With 3 hp
  // the same loss stops at 1, so defeat stays 0 and the enemy keeps hurting by touch.
  struct Case {
    const char* name;
    int enemyHp;
    int intangible;
    int enemyHpAfter;
  };
  const Case cases[] = {
      {"a healthy enemy loses half its touch", 100, 0, 85},
      {"a weak enemy is left with 1 hp", 3, 0, 1},
      {"an intangible enemy is spared", 3, 4, 3},
  };
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world is rebuilt for each row because a hit leaves the heroine invincible, which would
    // make the next row's touch do nothing.
    StartTouchWorld();
    saveRecord.items[19] = 1;
    EntityRecord& heroine = entityTable[HEROINE_SLOT];
    EntityRecord& enemy = entityTable[kHitEnemy];
    enemy.attackPower = 30;
    enemy.hp = c.enemyHp;
    enemy.intangibleTimer = c.intangible;
    heroine.x = 669;
    HitPlayerByContact(HEROINE_SLOT);
    EXPECT_EQ(heroine.hp, 100 - 37) << "30, scaled at difficulty 3";
    EXPECT_EQ(enemy.hp, c.enemyHpAfter);
    EXPECT_EQ(enemy.defeat, 0);
    EXPECT_TRUE(BodyHurtsPlayer(kHitEnemy)) << "still alive and still harmful";
  }
  // The save record is shared by the tests, so the item is taken away again here.
  saveRecord.items[19] = 0;
}

TEST(ContactHits, EnemyBulletsHurtTheHeroineAndStay) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  StartTouchWorld();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  EffectRecord& bullet = PutHitEffect(21, 0, 10, kHitEnemy);
  bullet.x = 700;
  bullet.y = 300;
  // The copy overlaps her at the same moment as the first bullet. If both counted she would lose
  // 24 hp; the expected 88 shows that the invincibility from the first hit already applies within
  // the same call.
  effectTable[kHitEffect + 1] = bullet;  // a second bullet on the same spot
  heroine.x = 678;  // 690 against 690: no overlap
  HitPlayerWithBullets(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 100);
  heroine.x = 679;
  HitPlayerWithBullets(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 88) << "one bullet: the first hit makes her invincible";
  EXPECT_EQ(heroine.godMode, 60);
  EXPECT_EQ(bullet.type, 21) << "a bullet is not used up by the hit";
  // The player side's own shots never hurt her.
  StartTouchWorld();
  // The last argument is the owner's slot. She stands right on the shot here, so only its owner
  // can explain why her hp does not change.
  PutHitEffect(21, 0, 10, HEROINE_SLOT);
  heroine.x = 700;
  HitPlayerWithBullets(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 100);
  // The shooting stage shrinks her box to 3 x 3.
  StartTouchWorld();
  PutHitEffect(21, 0, 10, kHitEnemy);
  stgTime = 5;
  heroine.x = 687;  // 690 against 690
  HitPlayerWithBullets(HEROINE_SLOT);
  EXPECT_EQ(heroine.hp, 100);
  // With a half width of 3 her edge is at 691, one pixel past the bullet's edge at 700 - 10 = 690.
  // With the usual 12 she would have been hit from 679 on.
  heroine.x = 688;
  HitPlayerWithBullets(HEROINE_SLOT);
  EXPECT_LT(heroine.hp, 100);
  stgTime = 0;
}

// ---- pushing apart ----

TEST(PushApart, EqualXSeparatedBySlotParity) {
  // Two entities on exactly the same x have no left or right to be pushed toward, so the slot
  // number decides: odd slot 7 goes 4 px right, even slot 6 goes 4 px left. Without such a rule
  // both could choose the same side and stay stuck together.
  StartContactWorld();
  for (int slot : {6, 7}) {
    entityTable[slot] = entityTable[kEnemy];
    entityTable[slot].solid = 1;
  }
  // Changed only after the copies are made, so slots 6 and 7 keep the enemy's type while slot 5,
  // also at x 700, stays out of the comparison.
  entityTable[kEnemy].typeCode = 0;
  PushEntitiesApart(7);
  EXPECT_DOUBLE_EQ(entityTable[7].x, 704);
  entityTable[7].x = 700;
  PushEntitiesApart(6);
  EXPECT_DOUBLE_EQ(entityTable[6].x, 696);
  EXPECT_DOUBLE_EQ(entityTable[7].x, 700) << "only the stepping slot moves";
  EXPECT_EQ(entityTable[6].staggerTimer, 0);
  // In town the push is the same 4 px, but it also starts the stagger timer, which stayed 0
  // outside.
  saveRecord.town = 1;
  entityTable[6].x = 690;
  PushEntitiesApart(6);
  EXPECT_DOUBLE_EQ(entityTable[6].x, 686) << "left of the other: further left";
  EXPECT_EQ(entityTable[6].staggerTimer, 13);
}

TEST(PushApart, WhoIsLeftAlone) {
  struct Case {
    const char* name;
    // typeS belongs to slot 5, which takes the step, and typeI to slot 6 at x 710. A push
    // therefore moves slot 5 left, from 700 to 696.
    int typeS, typeI, area;
    double speed;
    bool moves;
  };
  const Case cases[] = {
      {"two solid enemies", 1099, 1099, 3, 0, true},
      {"two allies of type 1046", 1046, 1046, 3, 0, false},
      {"a townsperson outside area 5", 1028, 1099, 3, 0, false},
      {"a townsperson in area 5", 1028, 1099, 5, 0, true},
      {"area 5 while moving", 1099, 1099, 5, 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartContactWorld();
    currentArea = c.area;
    entityTable[6] = entityTable[kEnemy];
    entityTable[6].x = 710;
    entityTable[6].typeCode = c.typeI;
    entityTable[kEnemy].typeCode = c.typeS;
    entityTable[kEnemy].solid = entityTable[6].solid = 1;
    entityTable[kEnemy].xSpeed = c.speed;
    PushEntitiesApart(kEnemy);
    EXPECT_DOUBLE_EQ(entityTable[kEnemy].x, c.moves ? 696 : 700);
  }
  StartContactWorld();
  entityTable[6] = entityTable[kEnemy];
  entityTable[kEnemy].solid = 1;
  entityTable[6].solid = 0;
  PushEntitiesApart(kEnemy);
  EXPECT_DOUBLE_EQ(entityTable[kEnemy].x, 700) << "both must be solid";
}

// ---- save points ----

TEST(SavePointMoves, RightIgnoresPointsWithinSixtyFourPixels) {
  StartContactWorld();
  EntityRecord& heroine = entityTable[HEROINE_SLOT];
  heroine.x = 640;
  SetEventCell(11, 3, 224);  // 64 px right: ignored
  EXPECT_FALSE(MovePlayerToSavePointRight());
  EXPECT_DOUBLE_EQ(heroine.x, 640);
  // Row 7 is set before row 2, so landing on row 2 shows that the column is searched from the top
  // and not in the order of setting. Cell 30, 2 lies at 30 x 64 = 1920 and 2 x 64 = 128.
  SetEventCell(30, 7, 224);
  SetEventCell(30, 2, 224);
  EXPECT_TRUE(MovePlayerToSavePointRight());
  EXPECT_DOUBLE_EQ(heroine.x, 1920);
  EXPECT_DOUBLE_EQ(heroine.y, 128) << "the first row of the first column";
  SetEventCell(2, 9, 224);
  SetEventCell(2, 4, 224);
  // From x 1920 the point at column 11 is now far enough away to count: 11 x 64 = 704 and 3 x 64 =
  // 192. The points in column 2 have to wait for the next call.
  EXPECT_TRUE(MovePlayerToSavePointLeft());
  EXPECT_DOUBLE_EQ(heroine.x, 704) << "the nearest column on her left first";
  EXPECT_DOUBLE_EQ(heroine.y, 192);
  EXPECT_TRUE(MovePlayerToSavePointLeft());
  EXPECT_DOUBLE_EQ(heroine.x, 128);
  EXPECT_DOUBLE_EQ(heroine.y, 576) << "rows from the bottom up";
  // Column 2 holds the leftmost points, so from x 128 nothing remains on her left and the move
  // reports false.
  EXPECT_FALSE(MovePlayerToSavePointLeft());
}

// ---- townsfolk ----

constexpr int kWalker = 10;

// Builds a townsperson from an empty record, so clocks and walks left by an earlier case cannot
// leak in. The slot number itself enters the expected values through the town threshold and the
// clock's growth.
void PlaceWalker(int type, double x) {
  EntityRecord& e = entityTable[kWalker];
  e = EntityRecord{};
  e.typeCode = type;
  e.active = 1;
  e.hp = 100;
  e.x = x;
  e.y = 600;
  e.solid = 1;
  e.scale = e.speedScale = e.timeScale = 1.0;
}

// Outside the town a townsperson only pauses, deciding each time its clock
// passes 0.6 of the town threshold (slot 10: 593 -> 355).
TEST(TownsfolkIdle, OutsideTheTownOnlyPauses) {
  StartContactWorld();
  saveRecord.town = 0;
  PlaceWalker(1028, 2000);
  EntityRecord& e = entityTable[kWalker];
  int decisions = 0, pauses = 0;
  for (int step = 0; step < 20000; ++step) {
    frame += 1;
    // Both clocks are read before the step because a decision or a new pause shows only as a
    // change across it: the idle clock falls from 355 to 100 or less, and the pause rises from 0
    // to a positive value.
    const double clock = e.aiValues[9];
    const double pauseBefore = e.aiValues[7];
    UpdateTownsfolkIdle(kWalker);
    ASSERT_LE(e.aiValues[9], 355);
    EXPECT_EQ(e.aiValues[8], 0) << "no walk or hop at step " << step;
    if (clock >= 355 && e.aiValues[9] <= 100) ++decisions;
    if (pauseBefore <= 0 && e.aiValues[7] > 0) ++pauses;
  }
  EXPECT_GT(decisions, 10);
  EXPECT_GT(pauses, 0);
  EXPECT_EQ(e.layer, 3);
}

// One decision with its queued draws. The first draw turns the walker when it is 1, and the third
// is the g of the case names. A new walk or pause already loses one count in the same step: a
// drawn 100 reads 99, a hop run of 50 is stored negative and reads -49, and a pause of 400 reads
// 399.
struct DecisionCase {
  const char* name;
  int type;
  int talkEvent;
  std::vector<int> draws;  // from the decision on, in order
  double walk, pause;      // aiValues[8] and [7] after the step
  int atkF;
};

TEST(TownsfolkIdle, DecisionDrawsInOrder) {
  const DecisionCase cases[] = {
      {"g 12: a hop run", 1028, 0, {1, 40, 12, 50}, -49, 0, 0},
      {"g 12 for type 1025: a walk", 1025, 0, {0, 0, 12, 100}, 99, 0, 0},
      {"g 1: a long walk", 1028, 0, {0, 0, 1, 1200}, 1199, 0, 0},
      {"g 1 with a talk event: the pause draws", 1028, 7, {0, 0, 1, 0, 400, 0}, 0, 399, 101},
      {"g 3, no pause", 1028, 0, {0, 0, 3, 2}, 0, 0, 0},
      {"the heroine's type pauses 45 and may shorten it", 1, 0, {0, 0, 3, 0, 400, 1}, 0, 45 - 1 - 16, 1},
      {"type 1011 decides nothing more", 1011, 0, {0, 5}, 0, 0, 0},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartContactWorld();
    saveRecord.town = 1;
    PlaceWalker(c.type, 2000);
    EntityRecord& e = entityTable[kWalker];
    e.talkEventId = c.talkEvent;
    e.aiValues[6] = 1;
    e.aiValues[9] = 593;  // slot 10's town threshold: the next step decides
    const int facing = e.facing;
    for (int draw : c.draws) QueueRandomIntResult(draw);
    UpdateTownsfolkIdle(kWalker);
    // An empty queue matters as much as the values: a draw added, dropped or moved in the code
    // shifts the results of all later ones.
    EXPECT_EQ(QueuedRandomIntResults(), 0) << "every draw taken";
    EXPECT_EQ(e.facing, c.draws[0] == 1 ? 1 - facing : facing);
    EXPECT_DOUBLE_EQ(e.aiValues[8], c.walk);
    EXPECT_DOUBLE_EQ(e.aiValues[7], c.pause);
    EXPECT_EQ(e.atkF, c.atkF);
    // A failed expectation does not stop the loop, so draws left over are removed before they can
    // feed the next case.
    ClearRandomIntQueue();
  }
}

TEST(TownsfolkIdle, GrowthAddsTheSlotNumber) {
  StartContactWorld();
  saveRecord.town = 1;
  PlaceWalker(1028, 2000);
  EntityRecord& e = entityTable[kWalker];
  e.aiValues[6] = 599;  // the icon test comes first at 600
  e.aiValues[9] = 10;
  for (int draw : {3, 2, 4}) QueueRandomIntResult(draw);
  UpdateTownsfolkIdle(kWalker);
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  // The clock goes from 10 to 11 by the normal step, then gains the last draw, 4, and the slot
  // number, 10, which makes 25.
  EXPECT_DOUBLE_EQ(e.aiValues[9], 11 + 4 + kWalker);
  ClearRandomIntQueue();
}

TEST(TownsfolkIdle, FarWalkerComesBackWithANewLook) {
  StartContactWorld();
  saveRecord.town = 1;
  PlaceWalker(1028, 640 + 2000);
  EntityRecord& e = entityTable[kWalker];
  e.facing = 1;
  e.aiValues[6] = 1;
  e.aiValues[9] = 150;
  e.aiValues[8] = 261;
  // All eleven draws go to the new look: nine for its main parts, then one 0 each that denies
  // glasses and a bag. The first becomes eyeColour 1, which is checked below.
  for (int draw : {1, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0}) QueueRandomIntResult(draw);
  UpdateTownsfolkIdle(kWalker);
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  EXPECT_DOUBLE_EQ(e.aiValues[8], 0) << "a long walk ends at 260";
  EXPECT_EQ(e.facing, 0) << "turned toward the heroine";
  EXPECT_EQ(npcLooks[kWalker].eyeColour, 1);
  ClearRandomIntQueue();
}

TEST(TownsfolkIdle, TurnTilesOffTheMapAndAtColumnZero) {
  StartContactWorld();
  saveRecord.town = 1;
  PlaceWalker(1028, -200);
  EntityRecord& e = entityTable[kWalker];
  e.y = -900;
  // The position is negative on both axes, so these steps exercise the tile lookup outside the
  // map. There is nothing to expect afterwards except that they return.
  for (int step = 0; step < 50; ++step) UpdateTownsfolkIdle(kWalker);  // reads nothing outside the plane
  SetEventCell(0, 9, 196);
  // Division toward zero turns -40 / 64 into 0, where rounding down would give -1 and miss the
  // tile. Row 9 comes from 600 / 64.
  e.x = -40;  // x / 64 truncates to column 0
  e.y = 600;
  e.facing = 1;
  // Well below the threshold of 593, so no idle decision can cause the turn; it has to come from
  // the tile.
  e.aiValues[9] = 150;
  UpdateTownsfolkIdle(kWalker);
  EXPECT_EQ(e.facing, 0);
}

TEST(TownsfolkIdle, BossBattleSendsWalkersAwayFromTheMiddle) {
  StartContactWorld();
  saveRecord.town = 1;
  bossBattle = 1;
  frame = 20;
  PlaceWalker(1017, 300);  // a prop: only the battle step
  EntityRecord& e = entityTable[kWalker];
  UpdateTownsfolkIdle(kWalker);
  EXPECT_DOUBLE_EQ(e.aiValues[8], 1000);
  EXPECT_DOUBLE_EQ(e.aiValues[9], 0) << "the idle steps are skipped";
  EXPECT_EQ(e.facing, 0) << "left of the screen's middle: walks left";
}

TEST(RandomNpcLook, DrawsInTheStatedOrder) {
  StartContactWorld();
  // The 10 and the 8 are not stored: they grant the glasses and the bag, and the draw after each,
  // 7 and 6, picks which one.
  for (int draw : {1, 2, 0, 3, 4, 1, -1, 5, 3, 10, 7, 8, 6}) QueueRandomIntResult(draw);
  RandomizeNpcLook(12);
  EXPECT_EQ(QueuedRandomIntResults(), 0);
  const NpcLook& look = npcLooks[12];
  EXPECT_EQ(look.eyeColour, 1);
  EXPECT_EQ(look.hairColour, 2);
  EXPECT_EQ(look.cloth, 0);
  EXPECT_EQ(look.clothColour, 3);
  EXPECT_EQ(look.hatColour, 4);
  EXPECT_EQ(look.mouth, 1);
  EXPECT_EQ(look.hat, -1);
  EXPECT_EQ(look.hair, 5);
  EXPECT_EQ(look.eye, 3);
  EXPECT_EQ(look.glasses, 7);
  EXPECT_EQ(look.bag, 6);
  // Here 9 and 7 deny both extras, which become -1, so only eleven draws are used instead of
  // thirteen.
  for (int draw : {0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 7}) QueueRandomIntResult(draw);
  RandomizeNpcLook(12);
  EXPECT_EQ(QueuedRandomIntResults(), 0) << "no glasses or bag: two draws fewer";
  EXPECT_EQ(npcLooks[12].glasses, -1);
  EXPECT_EQ(npcLooks[12].bag, -1);
  ClearRandomIntQueue();
}

}  // namespace
