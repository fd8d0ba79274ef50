// The kit's mixer, rendered into buffers without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "ogg_pages.h"
#include "sound_writer.h"
#include "test_support.h"

namespace {

std::vector<float> Render(int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  RenderKitAudio(out.data(), frames);
  return out;
}

// A mono sound at the mixer's own rate, so one rendered frame is one sample.
int LoadWav(const ScratchFolder& folder, const char* name, const std::vector<std::int16_t>& samples, int copies,
            int rate = KIT_AUDIO_RATE) {
  folder.Write(name, MakeWavBytes(samples, 1, rate));
  SetSoundStorageMode(0);
  return LoadSoundFile(name, copies, -1);
}

// A pattern that differs at every sample, so a misplaced seam shows.
std::vector<std::int16_t> Pattern(int frames) {
  std::vector<std::int16_t> samples(frames);
  for (int i = 0; i < frames; ++i) {
    samples[i] = static_cast<std::int16_t>(12000 * std::sin(i * 0.05) + 6000 * std::sin(i * 0.0031));
  }
  return samples;
}

// Every test leaves the mixer empty, so tests run in one process do not hear
// each other.
class SoundMixer : public ::testing::Test {
 protected:
  void TearDown() override { DeleteAllSoundHandles(); }
};

}  // namespace

// Past the end a looped sound goes on at its loop start: the samples after
// the end equal those at the loop start, in memory and streamed alike.
TEST_F(SoundMixer, LoopedSoundResumesAtLoopStartWithoutGap) {
  ScratchFolder folder;
  const int frames = 48000;
  const int loopMs = 250;
  const int loopFrame = 12000;
  std::vector<std::int16_t> samples = Pattern(frames);
  ASSERT_TRUE(WriteOggVorbis(folder.path() + "/music.ogg", samples, 1, KIT_AUDIO_RATE));
  for (int streamed : {0, 3}) {
    SCOPED_TRACE(streamed ? "streamed" : "in memory");
    int handle;
    if (streamed) {
      SetSoundStorageMode(3);
      handle = LoadSoundFile("music.ogg", 3, -1);
    } else {
      handle = LoadWav(folder, "music.wav", samples, 1);
    }
    ASSERT_GT(handle, 0);
    EXPECT_EQ(GetSoundHandleFrames(handle), frames);
    EXPECT_EQ(GetSoundHandleLength(handle), 1000);
    ASSERT_EQ(PlaySoundHandle(handle, SOUND_PLAY_LOOP, 1), 0);
    SetSoundHandleLoopStart(loopMs, handle);
    const int after = 6000;
    std::vector<float> out = Render(frames + after);
    for (int k = 0; k < after; ++k) {
      ASSERT_EQ(out[2 * (frames + k)], out[2 * (loopFrame + k)]) << "frame " << k << " after the end";
    }
    EXPECT_EQ(GetSoundHandlePosition(handle), (loopFrame + after) * 1000 / KIT_AUDIO_RATE);
    EXPECT_EQ(CheckSoundHandlePlaying(handle), 1);
    DeleteSoundHandle(handle);
  }
}

namespace {

// An Ogg file whose last page claims another length: its granule position
// rewritten and the pages' checksums made anew.
std::string ClaimOggLength(std::string bytes, std::int64_t frames) {
  const std::size_t page = bytes.rfind("OggS");
  for (int k = 0; k < 8; ++k) bytes[page + 6 + k] = static_cast<char>((frames >> (8 * k)) & 0xff);
  StampOggPageChecksums(reinterpret_cast<std::uint8_t*>(&bytes[0]), bytes.size());
  return bytes;
}

}  // namespace

// A sound kept in memory holds the frames its file decodes to, whatever
// length its last page claims; a claim past 2^31-1 frames (whose length in
// milliseconds no int holds) is refused, kept in memory or streamed.
TEST_F(SoundMixer, AnOggFileIsTakenForWhatItHoldsNotTheLengthItClaims) {
  ScratchFolder folder;
  // Five seconds, so the last page is not the first of the sound (whose
  // position the reader takes for where the sound starts).
  const int frames = 5 * KIT_AUDIO_RATE;
  ASSERT_TRUE(WriteOggVorbis(folder.path() + "/music.ogg", Pattern(frames), 1, KIT_AUDIO_RATE));
  const std::string honest = folder.Read("music.ogg");
  folder.Write("long.ogg", ClaimOggLength(honest, 0x7fffffff));
  folder.Write("longer.ogg", ClaimOggLength(honest, 0x80000000LL));
  SetSoundStorageMode(0);
  const int handle = LoadSoundFile("long.ogg", 1, -1);
  ASSERT_GT(handle, 0);
  // The last packet is no longer cut to the length the page states.
  EXPECT_GE(GetSoundHandleFrames(handle), frames);
  EXPECT_LE(GetSoundHandleFrames(handle), frames + 4096);
  for (int mode : {0, 3}) {
    SetSoundStorageMode(mode);
    EXPECT_EQ(LoadSoundFile("longer.ogg", 1, -1), -1) << "storage mode " << mode;
  }
  SetSoundStorageMode(3);
  const int streamed = LoadSoundFile("long.ogg", 1, -1);
  ASSERT_GT(streamed, 0);
  EXPECT_EQ(GetSoundHandleFrames(streamed), 0x7fffffff) << "a stream is as long as it says until it ends";
}

// A fourth play of a three-copy sound restarts the copy started longest ago.
TEST_F(SoundMixer, FourthPlayOfThreeCopiesReusesTheOldest) {
  ScratchFolder folder;
  std::vector<std::int16_t> ramp(30000);
  for (int i = 0; i < 30000; ++i) ramp[i] = static_cast<std::int16_t>(i);
  int handle = LoadWav(folder, "ramp.wav", ramp, 3);
  ASSERT_GT(handle, 0);
  for (int play = 0; play < 3; ++play) {
    PlaySoundHandle(handle, SOUND_PLAY_BACKGROUND, 1);
    Render(100);
  }
  // Copies now stand at 300, 200 and 100; the fourth play restarts the one at 300.
  PlaySoundHandle(handle, SOUND_PLAY_BACKGROUND, 1);
  std::vector<float> out = Render(1);
  EXPECT_FLOAT_EQ(out[0], (0 + 200 + 100) / 32768.0f);
  EXPECT_FLOAT_EQ(out[1], out[0]);
}

// The pan takes hundredths of a decibel off the other side; the volume scales
// the amplitude by volume / 255.
TEST_F(SoundMixer, PanLawAndVolumeCurve) {
  ScratchFolder folder;
  int handle = LoadWav(folder, "flat.wav", std::vector<std::int16_t>(4800, 16384), 1);
  ASSERT_GT(handle, 0);
  struct Row {
    const char* name;
    int pan;
    int volume;
    double left;
    double right;
  };
  const Row rows[] = {
      {"centre, full", 0, 255, 0.5, 0.5},
      {"6 dB right", 600, 255, 0.5 * std::pow(10.0, -0.3), 0.5},
      {"20 dB left", -2000, 255, 0.5, 0.05},
      {"far right", 10000, 255, 0.5e-5, 0.5},
      {"clamped beyond far left", -30000, 255, 0.5, 0.5e-5},
      {"half volume", 0, 128, 0.5 * 128 / 255.0, 0.5 * 128 / 255.0},
      {"silent", 0, 0, 0.0, 0.0},
      {"clamped above full", 0, 999, 0.5, 0.5},
      {"pan and volume", 600, 51, 0.1 * std::pow(10.0, -0.3), 0.1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetSoundHandlePan(row.pan, handle);
    SetSoundHandleVolume(row.volume, handle);
    PlaySoundHandle(handle, SOUND_PLAY_BACKGROUND, 1);
    std::vector<float> out = Render(1);
    EXPECT_NEAR(out[0], row.left, 1e-5);
    EXPECT_NEAR(out[1], row.right, 1e-5);
    StopSoundHandle(handle);
  }
}

// The frequency resamples: twice the rate plays in half the time, half the
// rate in twice the time; Reset returns to the file's own rate.
TEST_F(SoundMixer, FrequencyChangesPitchAndLengthTogether) {
  ScratchFolder folder;
  int handle = LoadWav(folder, "tone.wav", std::vector<std::int16_t>(4800, 8000), 1, 24000);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(GetSoundHandleFrequency(handle), 24000);
  struct Row {
    int hz;
    int framesAt48k;
  };
  for (Row row : {Row{24000, 9600}, Row{48000, 4800}, Row{96000, 2400}}) {
    SCOPED_TRACE(row.hz);
    SetSoundHandleFrequency(row.hz, handle);
    PlaySoundHandle(handle, SOUND_PLAY_BACKGROUND, 1);
    std::vector<float> out = Render(20000);
    int sounding = 0;
    for (int i = 0; i < 20000; ++i) sounding += out[2 * i] != 0.0f;
    EXPECT_EQ(sounding, row.framesAt48k);
    EXPECT_EQ(CheckSoundHandlePlaying(handle), 0);
  }
  ResetSoundHandleFrequency(handle);
  EXPECT_EQ(GetSoundHandleFrequency(handle), 24000);
}

TEST_F(SoundMixer, BadFilesAndHandlesAnswerMinusOne) {
  ScratchFolder folder;
  folder.Write("broken.wav", "RIFF\x10\0\0\0WAVEfmt ");
  folder.Write("broken.ogg", "OggS not really");
  for (int mode : {0, 3}) {
    SetSoundStorageMode(mode);
    EXPECT_EQ(LoadSoundFile("missing.wav", 3, -1), -1);
    EXPECT_EQ(LoadSoundFile("broken.wav", 3, -1), -1);
    EXPECT_EQ(LoadSoundFile("broken.ogg", 3, -1), -1);
  }
  for (int handle : {-1, 0, 77}) {
    EXPECT_EQ(PlaySoundHandle(handle, SOUND_PLAY_BACKGROUND, 1), -1);
    EXPECT_EQ(SetSoundHandleVolume(100, handle), -1);
    EXPECT_EQ(GetSoundHandleLength(handle), -1);
    EXPECT_EQ(DeleteSoundHandle(handle), -1);
  }
}

// A streamed sound set to a position plays from there, and a play from the
// top starts it over.
TEST_F(SoundMixer, StreamedPositionFollowsSetAndPlay) {
  ScratchFolder folder;
  std::vector<std::int16_t> samples = Pattern(48000);
  ASSERT_TRUE(WriteOggVorbis(folder.path() + "/music.ogg", samples, 1, KIT_AUDIO_RATE));
  SetSoundStorageMode(3);
  int handle = LoadSoundFile("music.ogg", 1, -1);
  ASSERT_GT(handle, 0);
  PlaySoundHandle(handle, SOUND_PLAY_LOOP, 1);
  std::vector<float> fromTop = Render(24000);
  SetSoundHandlePosition(250, handle);
  EXPECT_EQ(GetSoundHandlePosition(handle), 250);
  std::vector<float> fromQuarter = Render(100);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(fromQuarter[2 * k], fromTop[2 * (12000 + k)]);
  PlaySoundHandle(handle, SOUND_PLAY_LOOP, 1);
  std::vector<float> again = Render(100);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(again[2 * k], fromTop[2 * k]);
}

// On the device, the refill thread keeps a streamed track fed while the
// callback plays it, round its loop again and again.
TEST_F(SoundMixer, DevicePlaysStreamedMusicFedByTheRefillThread) {
  HeadlessKit kit;
  ASSERT_TRUE(kit.ok());
  ScratchFolder folder;
  ASSERT_TRUE(WriteOggVorbis(folder.path() + "/music.ogg", Pattern(48000), 1, KIT_AUDIO_RATE));
  SetSoundStorageMode(3);
  int handle = LoadSoundFile("music.ogg", 3, -1);
  ASSERT_GT(handle, 0);
  PlaySoundHandle(handle, SOUND_PLAY_LOOP, 1);
  SetSoundHandleLoopStart(500, handle);
  // The device's callback plays at its own pace: the test waits for what it
  // has played (round the end twice, then moving on), never for a time,
  // yielding between looks. A device that never plays is reported by the
  // test run's own timeout.
  auto waitUntil = [&](auto done) {
    while (!done()) std::this_thread::yield();
    return true;
  };
  int last = GetSoundHandlePosition(handle);
  int wraps = 0;
  ASSERT_TRUE(waitUntil([&] {
    const int now = GetSoundHandlePosition(handle);
    wraps += now < last ? 1 : 0;
    last = now;
    return wraps >= 2;
  })) << "the track went round its loop";
  const int first = GetSoundHandlePosition(handle);
  ASSERT_TRUE(waitUntil([&] { return GetSoundHandlePosition(handle) != first; })) << "it keeps moving";
  const int second = GetSoundHandlePosition(handle);
  EXPECT_EQ(CheckSoundHandlePlaying(handle), 1);
  // Past the end it stays within the looped part.
  EXPECT_GE(first, 500);
  EXPECT_LT(first, 1000);
  EXPECT_GE(second, 500);
  EXPECT_LT(second, 1000);
}
