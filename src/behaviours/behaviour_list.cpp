// The one list of behaviour families: each family file registers the
// behaviours of its types in its Register function, called from here.
#include "behaviours/behaviours.h"

void RegisterBehaviourFamilies() {
  RegisterHoppingEnemies();
}
