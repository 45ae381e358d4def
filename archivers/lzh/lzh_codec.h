// The LZH compression methods: -lh5-, -lh6- and -lh7- decoding (static Huffman coding over LZSS with an
// 8, 32 or 64 KiB dictionary) and -lh5- encoding.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "archivers/archive_entry.h"

namespace karvo::arc::lzh {

// Reads packed bytes: fills up to `size`, 0 at the end.
using PackedSource = std::function<std::size_t(unsigned char* data, std::size_t size)>;

// Decodes exactly `original_size` bytes into `sink`; dictionary_bits 13 (lh5), 15 (lh6) or 16 (lh7).
// The CRC-16 of the output is returned in `crc`. An error code for broken data.
int Decode(int dictionary_bits, const PackedSource& source, uint64_t original_size, DataSink& sink, uint16_t& crc);

// Encodes with -lh5-; `read` gives the input (fills up to `size`, 0 at the end), `out` takes the packed
// bytes. Returns the input size and CRC-16 through the out-fields.
int EncodeLh5(const PackedSource& read, DataSink& out, uint64_t& original_size, uint16_t& crc);

}  // namespace karvo::arc::lzh
