// What the benchmarks that draw share: the kit started once on the offscreen
// video and dummy audio drivers, in the demo data folder, with a reset world.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "entities/entities.h"
#include "kit/kit.h"

// True once the kit runs; false when the kit or the demo data is missing.
inline bool StartBenchKit(bool& started) {
  if (started) return true;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "opengles2", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::error_code failed;
  if (!std::filesystem::is_directory(GAME_DEMO_DIR, failed)) return false;
  std::filesystem::current_path(GAME_DEMO_DIR, failed);
  if (failed) return false;
  SetWindowTitle(("Velmora Bench " + std::to_string(getpid())).c_str());
  SetFramePacing(false);
  if (InitialiseKit() != 0) return false;
  ResetWorld(1);
  started = true;
  return true;
}
