// The one list of behaviour families: each family file registers the
// behaviours of its types in its Register function, called from here.
#include "behaviours/behaviours.h"
#include "entities/player.h"

void RegisterBehaviourFamilies() {
  RegisterBehaviour(1, UpdateHeroine);
  RegisterHoppingEnemies();
  RegisterArenaEnemies();
  RegisterBoss1012();
  RegisterBoss1016();
  RegisterWalkingEnemies();
  RegisterFlyingEnemies();
  RegisterShootersAndTraps();
  RegisterAllyTownsfolkProps();
  RegisterScriptlessBosses();
  RegisterBoss1009();
  RegisterBoss1014();
}
