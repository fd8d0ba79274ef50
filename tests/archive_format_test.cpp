// The packed archive format: round trips through our packer for every
// version, hand-made compressed streams, and path lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_decoder.h"
#include "archive/archive_format.h"
#include "archive_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

bool ReadImage(void* user, std::uint64_t offset, void* buffer, std::size_t length) {
  const Bytes& image = *static_cast<const Bytes*>(user);
  if (offset > image.size() || length > image.size() - offset) return false;
  if (length > 0) std::memcpy(buffer, image.data() + offset, length);
  return true;
}

ArchiveSource SourceOf(const Bytes& image) {
  return ArchiveSource{const_cast<Bytes*>(&image), ReadImage, image.size()};
}

// "\x83\x61" is one Shift-JIS character whose trail byte is the letter "a".
const std::string kDoubleByteName = "\x83\x61.txt";

Bytes Patterned(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = (i / 64) % 3 == 0 ? static_cast<std::uint8_t>(random()) : static_cast<std::uint8_t>("tile row "[i % 9]);
  }
  return bytes;
}

// The tiny tree of the round trips, with the paths to look its files up by.
struct TreeFile {
  std::string path;
  Bytes data;
};
std::vector<TreeFile> TreeFiles() {
  return {
      {"abcd", ToBytes("four")},
      {kDoubleByteName, ToBytes("double-byte name")},
      {"same", ToBytes("the file, not the folder")},
      {"same/inner.bin", Patterned(3000, 1)},
      {"d1/d2/d3/d4/d5/deep.dat", Patterned(70000, 2)},
      {"empty.dat", {}},
  };
}
PackNode Tree() {
  std::vector<TreeFile> f = TreeFiles();
  PackNode deep = PackFolder("d5", {PackFile("deep.dat", f[4].data)});
  for (const char* name : {"d4", "d3", "d2", "d1"}) deep = PackFolder(name, {deep});
  return PackFolder("", {PackFile("abcd", f[0].data), PackFile(kDoubleByteName, f[1].data),
                         PackFile("same", f[2].data), PackFolder("same", {PackFile("inner.bin", f[3].data)}), deep,
                         PackFile("empty.dat", f[5].data)});
}

// Reads a whole entry; stored ones also in odd-sized pieces, which must
// give the same bytes.
bool ReadEntry(const ArchiveContext& context, const Bytes& image, const ArchiveFileRecord& record, Bytes& bytes) {
  ArchiveSource source = SourceOf(image);
  if (record.compressed) return LoadCompressedArchiveEntry(context, source, record, bytes);
  bytes.assign(static_cast<std::size_t>(record.dataSize), 0);
  if (!ReadStoredArchiveBytes(context, source, record, 0, bytes.data(), bytes.size())) return false;
  Bytes pieces(bytes.size());
  for (std::size_t at = 0; at < pieces.size(); at += 7) {
    std::size_t length = std::min<std::size_t>(7, pieces.size() - at);
    if (!ReadStoredArchiveBytes(context, source, record, at, pieces.data() + at, length)) return false;
  }
  return pieces == bytes;
}

struct RoundTrip {
  int version;
  PackCompression compression;
  bool useKey;
  bool fallbackKey;
};

TEST(ArchiveFormat, RoundTripsEveryVersionStoredAndCompressedWithAndWithoutKey) {
  std::vector<RoundTrip> cases;
  for (int version = 1; version <= 6; ++version) {
    for (PackCompression compression : {PackCompression::STORE, PackCompression::ALWAYS}) {
      cases.push_back({version, compression, true, false});
      cases.push_back({version, compression, false, false});
    }
    cases.push_back({version, PackCompression::WHEN_SMALLER, true, true});
  }
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + " compression " +
                 std::to_string(static_cast<int>(c.compression)) + " key " + std::to_string(c.useKey) +
                 " fallback " + std::to_string(c.fallbackKey));
    PackOptions options;
    options.version = c.version;
    options.compression = c.compression;
    options.useKey = c.useKey;
    options.key = "Sample-Key-0123";  // longer than 12: the first 12 count
    options.fallbackKey = c.fallbackKey;
    options.codePage = 932;
    Bytes image = WriteArchiveImage(Tree(), options);
    ASSERT_FALSE(image.empty());
    ArchiveContext context;
    // The reader's key is whatever the game set: the fallback archive opens under any.
    const char* readerKey = c.fallbackKey ? "another key" : c.useKey ? "Sample-Key-0123-other" : nullptr;
    ASSERT_TRUE(OpenArchiveContext(SourceOf(image), readerKey, context));
    EXPECT_EQ(context.version, c.version);
    for (const TreeFile& file : TreeFiles()) {
      SCOPED_TRACE(file.path);
      ArchiveFileRecord record;
      ASSERT_TRUE(FindArchiveFile(context, file.path.c_str(), record));
      EXPECT_FALSE(record.IsDirectory());
      bool compressed = c.version >= 2 && c.compression == PackCompression::ALWAYS;
      if (c.compression != PackCompression::WHEN_SMALLER) {
        EXPECT_EQ(record.compressed, compressed);
      }
      Bytes bytes;
      ASSERT_TRUE(ReadEntry(context, image, record, bytes));
      EXPECT_EQ(bytes, file.data);
    }
  }
}

TEST(ArchiveFormat, AnotherKeyDoesNotOpenTheArchive) {
  PackOptions options;
  options.useKey = true;
  options.key = "right key";
  Bytes image = WriteArchiveImage(Tree(), options);
  ArchiveContext context;
  EXPECT_FALSE(OpenArchiveContext(SourceOf(image), "wrong key", context));
  EXPECT_FALSE(OpenArchiveContext(SourceOf(image), nullptr, context));
  EXPECT_TRUE(OpenArchiveContext(SourceOf(image), "right key", context));
  // An empty key text is no key.
  options.useKey = false;
  image = WriteArchiveImage(Tree(), options);
  EXPECT_TRUE(OpenArchiveContext(SourceOf(image), "", context));
}

TEST(ArchiveFormat, ScramblingTwiceRestoresAndPiecesContinueThePosition) {
  ArchiveKey key;
  ExpandArchiveKey("abc", key);
  Bytes original = Patterned(100, 3);
  Bytes whole = original;
  ScrambleArchiveBytes(whole.data(), whole.size(), 5, key);
  EXPECT_NE(whole, original);
  Bytes pieces = original;
  ScrambleArchiveBytes(pieces.data(), 13, 5, key);
  ScrambleArchiveBytes(pieces.data() + 13, pieces.size() - 13, 5 + 13, key);
  EXPECT_EQ(pieces, whole);
  for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(whole[i], original[i] ^ key[(5 + i) % 12]);
  ScrambleArchiveBytes(whole.data(), whole.size(), 5, key);
  EXPECT_EQ(whole, original);
}

TEST(ArchiveFormat, KeyTextRepeatsToTwelveBytes) {
  ArchiveKey shortKey, repeated, none, empty;
  ExpandArchiveKey("abcde", shortKey);
  ExpandArchiveKey("abcdeabcdeab-and-more", repeated);
  ExpandArchiveKey(nullptr, none);
  ExpandArchiveKey("", empty);
  EXPECT_EQ(shortKey, repeated);
  EXPECT_EQ(none, empty);
  EXPECT_NE(none, shortKey);
}

TEST(ArchiveFormat, NameKeys) {
  ArchiveNameKey key;
  EXPECT_EQ(MakeArchiveNameKey("abcd/rest", 0, key), 4u);
  EXPECT_EQ(key.words, std::string("ABCD\0\0\0\0", 8));  // 4 characters take 2 words
  EXPECT_EQ(key.parity, 'A' + 'B' + 'C' + 'D');
  MakeArchiveNameKey("abc", 0, key);
  EXPECT_EQ(key.WordCount(), 1u);
  // A two-byte character keeps its trail byte, even one that looks like "\".
  EXPECT_EQ(MakeArchiveNameKey("\x83\x5c" "b\\c", 932, key), 3u);
  EXPECT_EQ(key.words, std::string("\x83\x5c" "B\0", 4));
  EXPECT_EQ(key.parity, 0x83 + 0x5c + 'B');
  MakeArchiveNameKey("\x83\x61", 0, key);  // single-byte names upper-case it
  EXPECT_EQ(key.words, std::string("\x83\x41\0\0", 4));
}

TEST(ArchiveFormat, Lookups) {
  PackOptions options;
  options.version = 5;
  options.codePage = 932;
  Bytes image = WriteArchiveImage(Tree(), options);
  ArchiveContext context;
  ASSERT_TRUE(OpenArchiveContext(SourceOf(image), nullptr, context));
  struct Case {
    const char* path;
    bool found;
  };
  const Case cases[] = {
      {"ABCD", true},
      {"AbCd", true},                       // ASCII case ignored
      {"\x83\x61.TXT", true},               // the double-byte character as written
      {"\x83\x41.txt", false},              // its case is kept
      {"/same/inner.bin", true},            // a leading separator starts at the root
      {"\\SAME\\INNER.BIN", true},
      {"d1/d2/../d2/d3/d4/d5/deep.dat", true},
      {"d1/./d2/d3/d4/d5/deep.dat", true},
      {"../abcd", false},                   // ".." above the root
      {"d1/missing/d3/d4/d5/deep.dat", false},  // a missing middle folder
      {"abcd/deep.dat", false},             // a file is no folder
      {"d1", false},                        // a folder is no file
      {"d1/", false},
      {"", false},
      {"/", false},
  };
  for (const Case& c : cases) {
    ArchiveFileRecord record;
    EXPECT_EQ(FindArchiveFile(context, c.path, record), c.found) << c.path;
  }
  ArchiveFileRecord file;
  ASSERT_TRUE(FindArchiveFile(context, "same", file));
  EXPECT_FALSE(file.IsDirectory());
  EXPECT_EQ(file.dataSize, 24u);
  std::vector<ArchiveListing> root;
  ASSERT_TRUE(ListArchiveDirectory(context, 0, root));
  int sameCount = 0;
  for (const ArchiveListing& entry : root) sameCount += entry.name == "same";
  EXPECT_EQ(sameCount, 2);  // a file and a folder of one name
}

TEST(ArchiveFormat, DamagedHeadersAreRefused) {
  PackOptions options;
  options.version = 6;
  Bytes good = WriteArchiveImage(Tree(), options);
  ArchiveContext context;
  // Every truncation is refused or opens within bounds; none reads outside.
  for (std::size_t size = 0; size < good.size(); size += 97) {
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(OpenArchiveContext(SourceOf(cut), nullptr, context)) << size;
  }
  // A version above 6, with the fallback key's plain bytes.
  Bytes plain = {'D', 'X', 7, 0};
  plain.resize(64);
  EXPECT_FALSE(OpenArchiveContext(SourceOf(plain), nullptr, context));
  plain[2] = 1;  // version 1 with all-zero offsets: a block of size 0 has no root
  EXPECT_FALSE(OpenArchiveContext(SourceOf(plain), nullptr, context));
}

// ---- hand-made compressed streams ----

Bytes Stream(std::uint8_t escape, std::uint32_t decompressedSize, const Bytes& tokens) {
  Bytes stream(COMPRESSED_HEADER_SIZE);
  std::uint32_t compressedSize = static_cast<std::uint32_t>(COMPRESSED_HEADER_SIZE + tokens.size());
  for (int i = 0; i < 4; ++i) {
    stream[i] = static_cast<std::uint8_t>(decompressedSize >> (8 * i));
    stream[4 + i] = static_cast<std::uint8_t>(compressedSize >> (8 * i));
  }
  stream[8] = escape;
  stream.insert(stream.end(), tokens.begin(), tokens.end());
  return stream;
}

bool Decode(const Bytes& stream, std::size_t size, Bytes& out) {
  out.assign(size, 0);
  return DecompressArchiveEntry(stream.data(), stream.size(), out.data(), out.size());
}

struct StreamCase {
  const char* name;
  std::uint8_t escape;
  Bytes tokens;
  std::string expected;
};

TEST(ArchiveDecoder, HandMadeStreams) {
  const StreamCase cases[] = {
      {"escape then escape", 0x10, {'a', 0x10, 0x10, 'b'}, "a\x10" "b"},
      // c = 8 is written 9 (above the escape): length 5, distance 2.
      {"c above the escape", 0x05, {'a', 'b', 0x05, 0x09, 0x01}, "abababa"},
      {"c below the escape", 0xf0, {'x', 0xf0, 0x00, 0x00}, "xxxxx"},
      // bit 2 set: length ((3) | (2 << 5)) + 4 = 71 at distance 1.
      {"a long length", 0xff, {'q', 0xff, 0x1c, 0x02, 0x00}, std::string(72, 'q')},
      {"length 10 at distance 3", 0xff, {'a', 'b', 'c', 0xff, 0x30, 0x02}, "abcabcabcabca"},
      // mode 3 repeats the copy before it (distance 2); the first copy of a
      // stream repeats distance 1.
      {"copy mode 3 repeats the last distance", 0xff, {'a', 'b', 0xff, 0x00, 0x01, 'c', 'd', 0xff, 0x03},
       "ababab" "cd" "cdcd"},
      {"copy mode 3 first is distance 1", 0xff, {'z', 0xff, 0x03}, "zzzzz"},
      {"empty", 0x00, {}, ""},
  };
  for (const StreamCase& c : cases) {
    Bytes out;
    Bytes stream = Stream(c.escape, static_cast<std::uint32_t>(c.expected.size()), c.tokens);
    ASSERT_TRUE(Decode(stream, c.expected.size(), out)) << c.name;
    EXPECT_EQ(std::string(out.begin(), out.end()), c.expected) << c.name;
  }
}

TEST(ArchiveDecoder, TwoAndThreeByteDistances) {
  // 300 distinct-ish literals, then 4 bytes from distance 300 (two-byte field).
  Bytes tokens;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    auto b = static_cast<std::uint8_t>(i % 250);
    tokens.push_back(b);
    expected.push_back(static_cast<char>(b));
  }
  tokens.insert(tokens.end(), {0xff, 0x01, 0x2b, 0x01});  // field 299
  expected += expected.substr(0, 4);
  Bytes out;
  ASSERT_TRUE(Decode(Stream(0xff, static_cast<std::uint32_t>(expected.size()), tokens), expected.size(), out));
  EXPECT_EQ(std::string(out.begin(), out.end()), expected);

  // "WXYZ", a long run of "a" by repeated copies, then "WXYZ" again from
  // more than 65536 bytes back (three-byte field).
  tokens = {'W', 'X', 'Y', 'Z', 'a'};
  expected = "WXYZa";
  while (expected.size() < 70000) {
    tokens.insert(tokens.end(), {0xff, 0xfc, 0xff, 0x00});  // the longest copy at distance 1
    expected.append(8195, 'a');
  }
  std::uint32_t field = static_cast<std::uint32_t>(expected.size() - 1);
  tokens.insert(tokens.end(), {0xff, 0x02, static_cast<std::uint8_t>(field), static_cast<std::uint8_t>(field >> 8),
                               static_cast<std::uint8_t>(field >> 16)});
  expected += "WXYZ";
  ASSERT_TRUE(Decode(Stream(0xff, static_cast<std::uint32_t>(expected.size()), tokens), expected.size(), out));
  EXPECT_EQ(std::string(out.begin(), out.end()), expected);
}

TEST(ArchiveDecoder, DamagedStreamsFailCleanly) {
  struct Damaged {
    const char* name;
    Bytes tokens;
    std::uint32_t size;
  };
  const Damaged cases[] = {
      {"ends after the escape", {'a', 0xff}, 1},
      {"ends in the length byte", {'a', 0xff, 0x04}, 40},
      {"ends in the distance", {'a', 0xff, 0x01, 0x00}, 5},
      {"distance before the start", {'a', 0xff, 0x00, 0x05}, 5},
      {"first copy before the start", {0xff, 0x03}, 4},
      {"copy past the end", {'a', 0xff, 0x00, 0x00}, 3},
      {"literal past the end", {'a', 'b'}, 1},
      {"escaped literal past the end", {'a', 0xff, 0xff}, 1},
      {"ends before the output is full", {'a'}, 2},
  };
  for (const Damaged& c : cases) {
    Bytes out;
    EXPECT_FALSE(Decode(Stream(0xff, c.size, c.tokens), c.size, out)) << c.name;
  }
  Bytes out;
  Bytes stream = Stream(0xff, 1, {'a'});
  EXPECT_FALSE(Decode(stream, 2, out)) << "size other than the file record's";
  stream[4] = 20;
  EXPECT_FALSE(Decode(stream, 1, out)) << "compressed size other than the stored bytes";
  stream = Stream(0xff, 100000, {'a', 0xff, 0x03});
  EXPECT_FALSE(Decode(stream, 100000, out)) << "a size the stream cannot encode";
  EXPECT_FALSE(DecompressArchiveEntry(stream.data(), 5, out.data(), out.size())) << "shorter than its header";
}

TEST(ArchiveDecoder, EncoderRoundTrips) {
  std::vector<Bytes> inputs = {{}, ToBytes("a"), Bytes(20000, 0xff), Patterned(200000, 9)};
  Bytes everyByte;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<std::uint8_t>(b));
  }
  inputs.push_back(everyByte);  // the escape must also appear as a literal
  for (const Bytes& input : inputs) {
    Bytes stream = CompressArchiveEntry(input.data(), input.size());
    Bytes out;
    ASSERT_TRUE(Decode(stream, input.size(), out));
    EXPECT_EQ(out, input);
  }
  Bytes runs(100000, 'r');
  EXPECT_LT(CompressArchiveEntry(runs.data(), runs.size()).size(), 200u);
}

}  // namespace
