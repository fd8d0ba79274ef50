// Kit life cycle, window and screen, pacing, random numbers and the trace.
#include "kit/kit_core.h"
#include "kit/kit_draw_skip.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <atomic>
#include <random>

#include "kit/kit_internal.h"

KitState kit;

namespace {

struct WindowSettings {
  std::string title = "Game";
  bool windowed = true;
  double scaleX = 1.0;
  double scaleY = 1.0;
  int frameStyle = 0;
  bool showCursor = true;
  bool runWhileInactive = true;
  int clearRed = 0, clearGreen = 0, clearBlue = 0;
};
WindowSettings settings;

int (*graphicsReloadCallback)() = nullptr;
bool pacingOn = true;
FramePacer pacer;
int lockFd = -1;
std::string lockPath;
std::mt19937 generator;  // default-seeded until InitialiseKit or SeedRandomGenerator
bool seededByCaller = false;
std::uint64_t drawsSinceSeed = 0;  // a seed given before start is kept (replays)
std::atomic<bool> frameClockOn{false};
std::atomic<std::int64_t> frameClockFrames{0};
bool drawingSkipped = false;
bool traceOn = false;
std::vector<std::string> traceLines;

// The lock file stands in for the look-up of a window with the same title:
// one lock per title and user, released by the system when the process ends.
bool TakeInstanceLock() {
  std::string name;
  for (char c : settings.title) name += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = (runtimeDir && *runtimeDir) ? runtimeDir : "/tmp";
  lockPath = dir + "/" + name + "." + std::to_string(getuid()) + ".lock";
  lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0) return false;
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    close(lockFd);
    lockFd = -1;
    return false;
  }
  return true;
}

void ReleaseInstanceLock() {
  if (lockFd < 0) return;
  // Removed while still held, so no lock files pile up in the runtime folder.
  unlink(lockPath.c_str());
  close(lockFd);
  lockFd = -1;
}

// The renderer must be SDL's OpenGL or OpenGL ES 2 back end: the software
// renderer lacks the blend modes the game draws with.
SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window) {
  // Naming a driver switches SDL's draw batching off unless asked for; the
  // game draws thousands of sprites a frame and needs it.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  std::vector<std::string> wanted;
  if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    if (std::strcmp(hint, "opengl") == 0 || std::strcmp(hint, "opengles2") == 0) wanted.push_back(hint);
  }
  wanted.push_back("opengl");
  wanted.push_back("opengles2");
  for (const std::string& name : wanted) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) != 0 || name != info.name) continue;
      SDL_Renderer* renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
      if (renderer) return renderer;
    }
  }
  return nullptr;
}

bool CreateBackBuffer() {
  if (kit.backBuffer) SDL_DestroyTexture(kit.backBuffer);
  kit.backBuffer = SDL_CreateTexture(kit.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     kit.bufferWidth, kit.bufferHeight);
  if (!kit.backBuffer) return false;
  SDL_SetTextureBlendMode(kit.backBuffer, SDL_BLENDMODE_NONE);
  SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
  SDL_RenderClear(kit.renderer);
  kit.currentTarget = -2;
  return true;
}

void ApplyWindowSize() {
  if (!kit.window || !settings.windowed) return;
  int w = static_cast<int>(kit.bufferWidth * settings.scaleX);
  int h = static_cast<int>(kit.bufferHeight * settings.scaleY);
  SDL_SetWindowSize(kit.window, w > 0 ? w : 1, h > 0 ? h : 1);
}

void HandleRendererReset(bool deviceLost) {
  if (deviceLost) {
    CreateBackBuffer();
    KitFontsDeviceLost();
  }
  KitRestoreRenderTarget();
  if (graphicsReloadCallback) graphicsReloadCallback();
}

// While the window is inactive and the game must not run then, wait here with
// the sound paused until it is active again or closed.
bool WaitWhileInactive() {
  KitAudioSetPaused(true);
  SDL_Event event;
  bool open = true;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) { open = false; break; }
    KitInputHandleEvent(event);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) break;
  }
  KitAudioSetPaused(false);
  pacer = FramePacer{};
  return open;
}

}  // namespace

void SetKitLogEnabled(int) {
  // The kit keeps no log file of its own; errors go to the game's debug log.
}

int InitialiseKit() {
  if (kit.running) return 0;
  if (!TakeInstanceLock()) {
    std::fprintf(stderr, "%s is already running\n", settings.title.c_str());
    return -1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "Could not start the video system: %s\n", SDL_GetError());
    ReleaseInstanceLock();
    return -1;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | (settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (settings.frameStyle != 0) flags |= SDL_WINDOW_BORDERLESS;
  int w = settings.windowed ? static_cast<int>(kit.bufferWidth * settings.scaleX) : kit.bufferWidth;
  int h = settings.windowed ? static_cast<int>(kit.bufferHeight * settings.scaleY) : kit.bufferHeight;
  kit.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                w > 0 ? w : 1, h > 0 ? h : 1, flags);
  if (kit.window) kit.renderer = CreateAcceleratedRenderer(kit.window);
  if (!kit.renderer || !CreateBackBuffer()) {
    std::fprintf(stderr, "Could not open an OpenGL window: %s\n", SDL_GetError());
    if (kit.renderer) SDL_DestroyRenderer(kit.renderer);
    if (kit.window) SDL_DestroyWindow(kit.window);
    kit = KitState{};
    SDL_Quit();
    ReleaseInstanceLock();
    return -1;
  }
  SDL_ShowCursor(settings.showCursor ? SDL_ENABLE : SDL_DISABLE);
  if (!seededByCaller) generator.seed(static_cast<std::uint32_t>(std::time(nullptr)));
  kit.running = true;
  pacer = FramePacer{};
  KitImagesStart();
  KitInputStart();
  KitAudioStart();
  return 0;
}

bool IsKitRunning() { return kit.running; }

int ProcessWindowMessages() {
  if (!kit.running) return -1;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        return -1;
      case SDL_RENDER_TARGETS_RESET:
        HandleRendererReset(false);
        break;
      case SDL_RENDER_DEVICE_RESET:
        HandleRendererReset(true);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !settings.runWhileInactive) {
          if (!WaitWhileInactive()) return -1;
        }
        break;
      default:
        break;
    }
    KitInputHandleEvent(event);
  }
  return 0;
}

void ShutDownKit() {
  if (!kit.running) return;
  KitMovieStop();
  KitAudioStop();
  KitInputStop();
  KitFontsStop();
  KitImagesStop();
  if (kit.backBuffer) SDL_DestroyTexture(kit.backBuffer);
  SDL_DestroyRenderer(kit.renderer);
  SDL_DestroyWindow(kit.window);
  SDL_Quit();
  int w = kit.bufferWidth, h = kit.bufferHeight;
  kit = KitState{};
  kit.bufferWidth = w;
  kit.bufferHeight = h;
  ReleaseInstanceLock();
}

void RegisterGraphicsReloadCallback(int (*callback)()) { graphicsReloadCallback = callback; }

void SetWindowTitle(const char* title) {
  settings.title = title ? title : "";
  if (kit.window) SDL_SetWindowTitle(kit.window, settings.title.c_str());
}

const char* GetWindowTitle() { return settings.title.c_str(); }

void SetWindowIconResource(int) {
  // Executables carry no icon resources on Linux; the desktop file names the icon.
}

void SetRunWhileInactive(int run) { settings.runWhileInactive = run != 0; }

void ChangeWindowMode(int windowed) {
  settings.windowed = windowed != 0;
  KitTrace("ChangeWindowMode %d", windowed);
  if (!kit.window) return;
  SDL_SetWindowFullscreen(kit.window, settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  ApplyWindowSize();
}

void SetWindowScale(double x, double y) {
  settings.scaleX = x;
  settings.scaleY = y < 0 ? x : y;
  KitTrace("SetWindowScale %.2f %.2f", settings.scaleX, settings.scaleY);
  ApplyWindowSize();
}

void SelectWindowFrameStyle(int style) {
  settings.frameStyle = style;
  if (kit.window) SDL_SetWindowBordered(kit.window, style == 0 ? SDL_TRUE : SDL_FALSE);
}

void ShowMouseCursor(int show) {
  settings.showCursor = show != 0;
  if (kit.running) SDL_ShowCursor(settings.showCursor ? SDL_ENABLE : SDL_DISABLE);
}

void SetScreenMode(int width, int height, int, int) {
  if (width <= 0 || height <= 0) return;
  kit.bufferWidth = width;
  kit.bufferHeight = height;
  if (kit.running) {
    CreateBackBuffer();
    ApplyWindowSize();
  }
}

void GetScreenMode(int* width, int* height) {
  if (width) *width = kit.bufferWidth;
  if (height) *height = kit.bufferHeight;
}

void SetMultisampleAntiAliasing(int, int) {
  // The game draws 2D pictures into a render target; multisampling has no effect there.
}

void KitRestoreRenderTarget() {
  if (!kit.renderer) return;
  SDL_Texture* target = kit.currentTarget == -2 ? kit.backBuffer : KitDrawableTexture(kit.currentTarget);
  if (!target) {
    kit.currentTarget = -2;
    target = kit.backBuffer;
  }
  SDL_SetRenderTarget(kit.renderer, target);
}

int SetRenderTarget(int handle) {
  if (handle != -2 && !KitDrawableTexture(handle)) return -1;
  kit.currentTarget = handle;
  KitRestoreRenderTarget();
  return 0;
}

int GetRenderTarget() { return kit.currentTarget; }

void SetClearColour(int red, int green, int blue) {
  settings.clearRed = red;
  settings.clearGreen = green;
  settings.clearBlue = blue;
}

void ClearRenderTarget() {
  KitTrace("ClearRenderTarget %d %d %d", settings.clearRed, settings.clearGreen, settings.clearBlue);
  if (!kit.renderer || drawingSkipped) return;
  SDL_SetRenderDrawColor(kit.renderer, settings.clearRed, settings.clearGreen, settings.clearBlue, 255);
  SDL_RenderClear(kit.renderer);
}

SDL_Rect KitLetterboxRect(int outW, int outH) {
  // Keep the picture's shape: scale to fit and letterbox the rest.
  SDL_Rect dest{0, 0, outW, outH};
  if (static_cast<std::int64_t>(outW) * kit.bufferHeight > static_cast<std::int64_t>(outH) * kit.bufferWidth) {
    dest.w = static_cast<int>(static_cast<std::int64_t>(outH) * kit.bufferWidth / kit.bufferHeight);
    dest.x = (outW - dest.w) / 2;
  } else {
    dest.h = static_cast<int>(static_cast<std::int64_t>(outW) * kit.bufferHeight / kit.bufferWidth);
    dest.y = (outH - dest.h) / 2;
  }
  return dest;
}

void SetDrawingSkipped(bool on) { drawingSkipped = on; }

bool IsDrawingSkipped() { return drawingSkipped; }

void PresentBackBuffer() {
  KitTrace("PresentBackBuffer");
  if (!kit.renderer) return;
  if (!drawingSkipped) {
    SDL_SetRenderTarget(kit.renderer, nullptr);
    SDL_SetRenderDrawColor(kit.renderer, 0, 0, 0, 255);
    SDL_RenderClear(kit.renderer);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(kit.renderer, &outW, &outH);
    SDL_Rect dest = KitLetterboxRect(outW, outH);
    SDL_RenderCopy(kit.renderer, kit.backBuffer, nullptr, &dest);
    SDL_RenderPresent(kit.renderer);
    KitRestoreRenderTarget();
  }
  KitEndFrameCoverage();
  if (frameClockOn) frameClockFrames += 1;
  if (pacingOn) SleepUntilNanoseconds(NextFrameDeadline(pacer, GetMonotonicNanoseconds()));
}

int SaveDrawScreen(int x1, int y1, int x2, int y2, const char* path, int, int, int, int) {
  if (!kit.renderer || !path) return -1;
  SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
  if (rect.w <= 0 || rect.h <= 0 || x1 < 0 || y1 < 0 || x2 > kit.bufferWidth || y2 > kit.bufferHeight) return -1;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 24, SDL_PIXELFORMAT_BGR24);
  if (!surface) return -1;
  SDL_SetRenderTarget(kit.renderer, kit.backBuffer);
  int read = SDL_RenderReadPixels(kit.renderer, &rect, SDL_PIXELFORMAT_BGR24, surface->pixels, surface->pitch);
  KitRestoreRenderTarget();
  // Written beside the target and renamed over it, so a failed write never
  // leaves a torn picture.
  std::string temp = std::string(path) + ".tmp";
  int result = -1;
  if (read == 0 && SDL_SaveBMP(surface, temp.c_str()) == 0 && std::rename(temp.c_str(), path) == 0) result = 0;
  if (result != 0) std::remove(temp.c_str());
  SDL_FreeSurface(surface);
  KitTrace("SaveDrawScreen %d %d %d %d %s -> %d", x1, y1, x2, y2, path, result);
  return result;
}

int GetMillisecondCount() {
  if (frameClockOn) return static_cast<int>(frameClockFrames * 1000 / 60);
  return static_cast<int>(GetMonotonicNanoseconds() / 1000000);
}

void SetFrameClock(bool on) {
  frameClockFrames = 0;
  frameClockOn = on;
}

bool IsFrameClockOn() { return frameClockOn; }

std::int64_t GetFrameClockFrames() { return frameClockFrames; }

std::int64_t GetKitClockNanoseconds() {
  if (frameClockOn) return frameClockFrames * 1000000000 / 60;
  return GetMonotonicNanoseconds();
}

void SetFramePacing(bool on) {
  pacingOn = on;
  pacer = FramePacer{};
}

std::int64_t NextFrameDeadline(FramePacer& p, std::int64_t nowNs) {
  constexpr std::int64_t kSecond = 1000000000;
  constexpr std::int64_t kBehindLimit = 4 * kSecond / 60;
  if (p.frames == 0 && p.baseNs == 0) p.baseNs = nowNs;
  p.frames += 1;
  std::int64_t deadline = p.baseNs + p.frames * kSecond / 60;
  if (nowNs - deadline > kBehindLimit) {
    // Far behind: the base moves to now and this frame, already late, is
    // shown at once; the frames after it are paced from here. Waiting a
    // whole frame more would slow a machine that needs 20 ms a frame to
    // 48 frames a second instead of 50.
    p.baseNs = nowNs;
    p.frames = 0;
    deadline = nowNs;
  }
  return deadline;
}

std::int64_t GetMonotonicNanoseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void SleepUntilNanoseconds(std::int64_t deadlineNs) {
  // Sleep most of the way, then yield for the last fraction of a millisecond:
  // the system's sleep overshoots by up to a few hundred microseconds.
  constexpr std::int64_t kSpin = 300000;
  for (;;) {
    std::int64_t left = deadlineNs - GetMonotonicNanoseconds();
    if (left <= 0) return;
    if (left > kSpin) {
      timespec ts{static_cast<time_t>((left - kSpin) / 1000000000), static_cast<long>((left - kSpin) % 1000000000)};
      nanosleep(&ts, nullptr);
    } else {
      sched_yield();
    }
  }
}

int GetRandomInteger(int n) {
  drawsSinceSeed += 1;
  std::uint64_t draw = generator();
  if (n >= 0) return static_cast<int>(draw % (static_cast<std::uint64_t>(n) + 1));
  // A negative n draws from n..0 inclusive, the mirror of 0..n.
  std::uint64_t span = static_cast<std::uint64_t>(-static_cast<std::int64_t>(n)) + 1;
  return static_cast<int>(-static_cast<std::int64_t>(draw % span));
}

void SeedRandomGenerator(std::uint32_t seed) {
  generator.seed(seed);
  seededByCaller = true;
  drawsSinceSeed = 0;
}

std::uint64_t GetRandomDrawCount() { return drawsSinceSeed; }

void SetKitTrace(bool enabled) {
  traceOn = enabled;
  traceLines.clear();
}

bool IsKitTraceEnabled() { return traceOn; }

std::vector<std::string> TakeKitTrace() {
  std::vector<std::string> lines;
  lines.swap(traceLines);
  return lines;
}

void KitTrace(const char* format, ...) {
  if (!traceOn) return;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  traceLines.emplace_back(line);
}
