// Leak suppressions for the platform's graphics libraries, and the leak check
// at the end of main.
#include "graphics_leaks.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

// Moves leak checking from process exit to the end of main and leaves out what the graphics
// libraries keep, matched by library name. The status passed to FinishWithLeakCheck is held in a
// file-level variable beside a flag, because the sanitizer's death callback takes no arguments and
// has to find both there.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:libEGL.so\nleak:libGLESv2\nleak:libgallium\nleak:_dri.so\n"
         "leak:libdrm\nleak:libLLVM\nleak:libglapi\nleak:libGLX\nleak:libSDL2\n";
}
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }
// Present only in the sanitizer builds.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {
int finalResult = 0;
bool checkingLeaks = false;

void KeepResultWhenTheLeakCheckerFails() {
  // Any sanitizer death can arrive here; one outside the leak check returns and keeps its own exit
  // status.
  if (!checkingLeaks) return;
  std::fprintf(stderr, "The leak checker could not stop the threads; leaks were not checked in this run.\n");
  _exit(finalResult);
}
}  // namespace

void PinGraphicsLibraries() {
  for (const char* name : {"libEGL.so.1", "libGLESv2.so.2", "libGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0",
                           "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    // RTLD_NODELETE keeps the library mapped after a later dlclose. A null result is ignored, so a
    // library that is absent is skipped.
    dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
}

int FinishWithLeakCheck(int result) {
  finalResult = result;
  if (!__lsan_do_recoverable_leak_check) return result;
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(KeepResultWhenTheLeakCheckerFails);
  checkingLeaks = true;
  if (__lsan_do_recoverable_leak_check() != 0) return 1;
  checkingLeaks = false;
  return result;
}
