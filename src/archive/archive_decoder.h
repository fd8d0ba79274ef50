// The compressed-entry format of the packed archive: a 9-byte header
// (decompressed size, compressed size with the header, escape code) and a
// byte-oriented LZ token stream. Pure: bytes in, bytes out, no kit.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t COMPRESSED_HEADER_SIZE = 9;

// The longest copy one token encodes: ((31) | (255 << 5)) + 4.
constexpr std::uint32_t COMPRESSED_MAX_COPY = 8195;
// No token yields more bytes per stream byte than the longest copy of a
// three-byte token (escape, code, length byte, repeated distance); a size
// field promising more than this is damaged.
constexpr std::uint32_t COMPRESSED_MAX_RATIO = (COMPRESSED_MAX_COPY + 2) / 3;

struct CompressedEntryHeader {
  std::uint32_t decompressedSize = 0;
  std::uint32_t compressedSize = 0;  // the 9 header bytes included
  std::uint8_t escape = 0;
};

// Reads the 9-byte header; false when the source is shorter than that, the
// compressed size disagrees with the source size or the decompressed size is
// beyond what the stream could encode.
bool ReadCompressedEntryHeader(const std::uint8_t* source, std::size_t sourceSize, CompressedEntryHeader& header);

// Decodes one compressed entry into destination, which holds exactly
// destinationSize bytes, the size the file record gives. False for a damaged
// entry: size fields that disagree with sourceSize or destinationSize, a token
// cut short, a copy reaching before the start of the output or past its end,
// or a stream that ends before the output is full.
bool DecompressArchiveEntry(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* destination,
                            std::size_t destinationSize);
