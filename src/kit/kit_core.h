// Kit life cycle, window and screen, timer, pacing, random numbers, tracing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- life cycle ----
void SetKitLogEnabled(int enabled);
// 0 when the window and renderer are up; -1 when they could not start or when
// another instance with the same window title is running.
int InitialiseKit();
// 0 while the window is open; -1 once it was closed (or the process was asked
// to quit). Blocks while the window is inactive and "run while inactive" is off.
int ProcessWindowMessages();
void ShutDownKit();
bool IsKitRunning();
void RegisterGraphicsReloadCallback(int (*callback)());

// ---- window and screen ----
void SetWindowTitle(const char* title);
const char* GetWindowTitle();
void SetWindowIconResource(int resourceId);
void SetRunWhileInactive(int run);
// 1 windowed, 0 full screen (desktop full screen, picture scaled and letterboxed).
void ChangeWindowMode(int windowed);
// Window size as a factor of the back buffer; y -1 takes the x factor.
void SetWindowScale(double x, double y);
void SelectWindowFrameStyle(int style);
void ShowMouseCursor(int show);
// Back-buffer size; before InitialiseKit this only records the request.
void SetScreenMode(int width, int height, int bits, int refreshRate);
void GetScreenMode(int* width, int* height);
void SetMultisampleAntiAliasing(int samples, int quality);
// -2 is the back buffer; other values are drawable pictures.
int SetRenderTarget(int handle);
int GetRenderTarget();
void SetClearColour(int red, int green, int blue);
void ClearRenderTarget();
// Shows the back buffer, then waits for the next 1/60 s deadline.
void PresentBackBuffer();
// Writes a rectangle of the back buffer as a BMP file; 0 on success, -1 on failure.
int SaveDrawScreen(int x1, int y1, int x2, int y2, const char* path, int type = 0,
                   int quality = 80, int flag1 = 1, int flag2 = -1);
// Milliseconds of the system's monotonic clock, or of the frame clock while
// it is on.
int GetMillisecondCount();

// ---- the frame clock (replays) ----
// While on, the kit's time is derived from the frames presented since it was
// switched on: the millisecond count is 1000 x frames / 60 and the movie
// clock runs at 1/60 s per frame, so a replay reads the same times on every
// run and on any machine. Switching it on starts the count at 0.
void SetFrameClock(bool on);
bool IsFrameClockOn();
// Frames presented since the frame clock was switched on.
std::int64_t GetFrameClockFrames();
// The kit's own time in nanoseconds: the frame clock's while it is on, else
// the monotonic clock's. Pictures of movies are timed by it.
std::int64_t GetKitClockNanoseconds();

// Pacing at exactly 60 frames a second: deadlines are base + n / 60 s; when
// more than a few frames behind, the base is reset to now (that frame is shown
// at once) instead of racing.
void SetFramePacing(bool on);
struct FramePacer {
  std::int64_t baseNs = 0;
  std::int64_t frames = 0;
};
// The deadline of the next frame for a clock reading, updating the pacer.
// Exposed for the benchmark and tests: the kit uses it for every present.
std::int64_t NextFrameDeadline(FramePacer& pacer, std::int64_t nowNs);
std::int64_t GetMonotonicNanoseconds();
void SleepUntilNanoseconds(std::int64_t deadlineNs);

// ---- random numbers (MT19937) ----
// 0..n inclusive; for a negative n, n..0.
int GetRandomInteger(int n);
// A seed given here, before or after the kit starts, stands; without one the
// kit seeds the generator from the time of day when it starts.
void SeedRandomGenerator(std::uint32_t seed);
// Numbers drawn since the last seed (replays tell by it which frames drew).
std::uint64_t GetRandomDrawCount();

// ---- trace ----
// When enabled the kit records one line per drawing, sound and window call so
// tests can observe what reached the platform.
void SetKitTrace(bool enabled);
bool IsKitTraceEnabled();
std::vector<std::string> TakeKitTrace();
void KitTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
