// Writes the seed inputs of the fuzz targets (fuzz/seeds/<target>/): whole
// records written by the game's own save, settings and look writers, and
// files of the demo data set made by make_demo_data, so a fuzz run starts
// from real inputs of every kind.
//   make_fuzz_seeds <demo data folder> <seeds folder>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive_writer.h"
#include "picture_files.h"
#include "sound_writer.h"
#include "entities/entities.h"
#include "resources/area_map.h"
#include "resources/npc_looks.h"
#include "resources/save_files.h"
#include "resources/settings_file.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

bool failed = false;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot read %s\n", path.c_str());
    failed = true;
    return Bytes();
  }
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteSeed(const fs::path& seeds, const std::string& target, const std::string& name, const Bytes& bytes) {
  if (bytes.empty()) return;
  fs::create_directories(seeds / target);
  if (!WriteFileReplacing((seeds / target / name).string(), bytes)) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot write %s/%s\n", target.c_str(), name.c_str());
    failed = true;
  }
}

// Some targets take a few leading bytes of their own before the text.
Bytes Prefixed(const Bytes& prefix, const Bytes& text) {
  Bytes bytes = prefix;
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// The game's own writers, in a scratch folder that is the working folder
// meanwhile: a saved game in the middle of play, the system file it updates,
// the settings with their defaults and one townsperson's look.
void WriteRecordSeeds(const fs::path& seeds) {
  const fs::path previous = fs::current_path();
  char pattern[] = "/tmp/fuzz_seeds_XXXXXX";
  if (!mkdtemp(pattern)) {
    failed = true;
    return;
  }
  const fs::path scratch = pattern;
  fs::current_path(scratch);
  fs::create_directories("save");
  fs::create_directories("data/npc");
  ResetWorld(1);
  ReadConfig(0);
  WriteConfig(0);
  entityTable[0].hp = 80;
  entityTable[0].x = 3 * 1280 + 400;
  entityTable[0].y = 2 * 720 + 300;
  saveRecord.chapter = 3;
  saveRecord.items[1] = 1;
  saveRecord.items[100] = 1;
  WriteSaveSlot(2);
  npcLooks[0] = NpcLook{3, 1, 2, 4, 5, 2, 1, 3, 2, 0, 1};
  WriteNpcSet(7, 0);
  fs::current_path(previous);
  WriteSeed(seeds, "fuzz_settings_file", "default_settings", ReadBytes(scratch / "save/config.dat"));
  WriteSeed(seeds, "fuzz_save_record", "saved_game", ReadBytes(scratch / "save/save2.sav"));
  WriteSeed(seeds, "fuzz_system_record", "system_file", ReadBytes(scratch / "save/sys.dat"));
  WriteSeed(seeds, "fuzz_npc_look", "look", ReadBytes(scratch / "data/npc/set7.npc"));
  fs::remove_all(scratch);
}

void WriteDemoSeeds(const fs::path& demo, const fs::path& seeds) {
  // The map fuzzer takes the room tables and what follows them.
  const Bytes map = ReadBytes(demo / "data/area/area8.map");
  if (map.size() == sizeof(AreaMap)) {
    const auto tables = map.begin() + offsetof(AreaMap, roomTypes);
    WriteSeed(seeds, "fuzz_area_map", "demo_area8_rooms", Bytes(tables, tables + 4096));
  } else {
    failed = true;
  }
  WriteSeed(seeds, "fuzz_loop_table", "demo_loop", ReadBytes(demo / "data/misc/loop.dat"));
  WriteSeed(seeds, "fuzz_masks", "demo_mask1", ReadBytes(demo / "pack/stat/mask/mask1.txt"));
  for (const char* script : {"walk", "attack", "room", "save"}) {
    WriteSeed(seeds, "fuzz_replay_script", std::string("demo_") + script,
              ReadBytes(demo / "replays" / (std::string(script) + ".txt")));
  }
  WriteSeed(seeds, "fuzz_image_decode", "demo_box", ReadBytes(demo / "pack/gfx/sys/box.png"));
  WriteSeed(seeds, "fuzz_image_decode", "demo_logo", ReadBytes(demo / "pack/gfx/sys/logo_a.png"));
  // The other two picture kinds the game reads, from the box's colours.
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 6 * 4; ++i) rgba.insert(rgba.end(), {std::uint8_t(i * 10), std::uint8_t(255 - i * 10), 40, 200});
  WriteSeed(seeds, "fuzz_image_decode", "box_bmp", ToBytes(EncodeBmpBytes(6, 4, rgba, 24)));
  WriteSeed(seeds, "fuzz_image_decode", "box_tga", ToBytes(EncodeTgaBytes(6, 4, rgba, 32, true, false)));
  for (const auto& entry : fs::directory_iterator(demo / "pack/wav")) {
    WriteSeed(seeds, "fuzz_wav_decode", "demo_" + entry.path().stem().string(), ReadBytes(entry.path()));
    break;  // one sound is enough: they differ only in their tone
  }
  // Short tones in one and two channels, encoded as the demo's music is.
  fs::create_directories(seeds / "fuzz_vorbis_decode");
  for (int channels = 1; channels <= 2; ++channels) {
    std::vector<std::int16_t> tone;
    for (int i = 0; i < 2205 * channels; ++i) tone.push_back(static_cast<std::int16_t>((i * 37 % 400 - 200) * 40));
    const fs::path path = seeds / "fuzz_vorbis_decode" / (channels == 1 ? "tone_mono" : "tone_stereo");
    if (!WriteOggVorbis(path.string(), tone, channels, 22050)) failed = true;
  }
  const Bytes english = ReadBytes(demo / "pack/stat/name/en/item.txt");
  const Bytes chinese = ReadBytes(demo / "pack/stat/name/tc/area.txt");
  WriteSeed(seeds, "fuzz_text_lines", "demo_items", Prefixed({40, 5}, english));
  WriteSeed(seeds, "fuzz_text_pieces", "demo_items", Prefixed({0, 0, 0, 0, 64, 0}, english));
  WriteSeed(seeds, "fuzz_text_pieces", "demo_areas_big5", Prefixed({0, 0, 2, 2, 64, 0}, chinese));
  WriteSeed(seeds, "fuzz_talk_commands", "demo_fixture", ReadBytes(demo / "pack/stat/event/en/ev9990.txt"));
  // The archive fuzzer opens its input with no key and with "fuzz key".
  PackNode masks;
  if (ReadPackTree((demo / "pack/stat/mask").string(), masks)) {
    PackNode tree = PackFolder("", {PackFolder("stat", {masks})});
    tree.children[0].children[0].name = "mask";
    PackOptions plain;
    WriteSeed(seeds, "fuzz_archive_reader", "demo_masks_v6", WriteArchiveImage(tree, plain));
    PackOptions keyed;
    keyed.version = 4;
    keyed.useKey = true;
    keyed.key = "fuzz key";
    keyed.compression = PackCompression::STORE;
    WriteSeed(seeds, "fuzz_archive_reader", "demo_masks_v4_keyed", WriteArchiveImage(tree, keyed));
  } else {
    failed = true;
  }
  WriteSeed(seeds, "fuzz_archive_decoder", "demo_items", CompressArchiveEntry(english.data(), english.size()));
  // The boss-rush lists, asked for their first and their last record.
  for (const char* list : {"bossrush_demo", "bossrush_demoex"}) {
    const Bytes text = ReadBytes(demo / "pack/stat" / (std::string(list) + ".txt"));
    WriteSeed(seeds, "fuzz_stage_lists", std::string("demo_") + list, Prefixed({0}, text));
    WriteSeed(seeds, "fuzz_stage_lists", std::string("demo_") + list + "_last", Prefixed({3}, text));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <demo data folder> <seeds folder>\n");
    return 2;
  }
  const fs::path demo = fs::absolute(argv[1]);
  const fs::path seeds = fs::absolute(argv[2]);
  WriteRecordSeeds(seeds);
  WriteDemoSeeds(demo, seeds);
  return failed ? 1 : 0;
}
