// Packs a folder into a data archive the game reads, such as "pack.murlen":
//   pack_archive [options] <folder> <archive>
//     --version N     archive version 1 to 6 (default 6)
//     --store         store every file as it is
//     --compress-all  compress every file (default: where it saves bytes)
//     --key TEXT      scramble with this key (default: the game's own key)
//     --no-key        scramble with no key
//     --fallback-key  scramble with the fallback key, which any reader tries
//     --code-page N   code page of the names (932, 936, 949, 950), versions 4 to 6
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive_writer.h"
#include "core/startup.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: pack_archive [--version N] [--store|--compress-all] [--key TEXT|--no-key|--fallback-key]\n"
               "                    [--code-page N] <folder> <archive>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  PackOptions options;
  char gameKey[13];
  FormArchiveKey(gameKey);
  options.useKey = true;
  options.key = gameKey;
  std::string folder;
  std::string archive;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--version" && hasValue) {
      options.version = std::atoi(argv[++i]);
      if (options.version < 1 || options.version > 6) return Usage();
    } else if (arg == "--store") {
      options.compression = PackCompression::STORE;
    } else if (arg == "--compress-all") {
      options.compression = PackCompression::ALWAYS;
    } else if (arg == "--key" && hasValue) {
      options.key = argv[++i];
    } else if (arg == "--no-key") {
      options.useKey = false;
    } else if (arg == "--fallback-key") {
      options.fallbackKey = true;
    } else if (arg == "--code-page" && hasValue) {
      options.codePage = std::atoi(argv[++i]);
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (folder.empty()) {
      folder = arg;
    } else if (archive.empty()) {
      archive = arg;
    } else {
      return Usage();
    }
  }
  if (folder.empty() || archive.empty()) return Usage();
  PackNode root;
  if (!ReadPackTree(folder, root)) {
    std::fprintf(stderr, "pack_archive: cannot read the folder %s\n", folder.c_str());
    return 1;
  }
  std::vector<std::uint8_t> image = WriteArchiveImage(root, options);
  if (image.empty()) {
    std::fprintf(stderr, "pack_archive: the folder is too large for version %d\n", options.version);
    return 1;
  }
  if (!WriteFileReplacing(archive, image)) {
    std::fprintf(stderr, "pack_archive: cannot write %s\n", archive.c_str());
    return 1;
  }
  std::memset(gameKey, 0, sizeof gameKey);
  return 0;
}
