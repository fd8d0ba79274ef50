// The one list of effect behaviour families: each family file registers its
// type steps and pattern scripts in its Register function, called from here
// (rows that register themselves from static objects would be dropped by the
// linker with the rest of an unreferenced file).
#include "effect_behaviours/effect_behaviours.h"

void RegisterEffectFamilies() {
  RegisterScriptedBullets();
  RegisterAttackObjects();
  RegisterShotsAndFields();
  RegisterCommonEnemyBullets();
  RegisterDamageNumbers();
  RegisterDebrisAndFlashes();
  RegisterArenaEnemyBullets();
  RegisterBossEffectBullets();
  RegisterBombAndStrikeColumn();
  RegisterBoss1012Bullets();
  RegisterBoss1012Carriers();
  RegisterAmbientParticles();
  RegisterSceneryPatterns();
  RegisterCompanionShots();
  RegisterPickupsAndIcons();
  RegisterBoss1009Objects();
  RegisterBoss1012OrbsAndStars();
  RegisterBoss1012Turrets();
  RegisterCompanionSpellEffects();
  RegisterBoss1014Bullets();
  RegisterBoss1016Bullets();
}
