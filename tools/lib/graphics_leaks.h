// Leak checks of the sanitizer builds. Mesa's GL drivers and SDL's video back
// end keep a few allocations until the process ends; those are not ours and
// are suppressed by library name (our own code is never suppressed). Linking
// this file's object into an executable installs the suppressions and moves
// the leak check from the exit to FinishWithLeakCheck.
#pragma once

// SDL unloads the GL libraries at shut-down; this keeps them loaded so that
// what they leak can still be named and suppressed. Call it before the kit
// starts.
void PinGraphicsLibraries();
// The end of main: checks for leaks (sanitizer builds only) and returns the
// status to exit with, 1 on leaks, else result. Now and then the leak checker
// itself trips over a stale thread-local entry of the GL driver's libraries
// while it stops the threads: that ends the process through the sanitizer's
// death callback, which then exits with result.
int FinishWithLeakCheck(int result);
