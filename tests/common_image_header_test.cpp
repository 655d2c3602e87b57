// What a TIFF's first directory declares, read as the platform's decoder
// reads it, or refused ({0, 0}) where the reader cannot be sure.
#include "common/image_formats.h"
#include "common/image_header.h"
#include "tests/editor_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Entry {
    std::uint16_t tag, type;
    std::uint64_t value;  // a negative one as its two's complement
    std::uint32_t count = 1;
};

// n bytes of v in the byte order asked for.
std::string Bytes(std::uint64_t v, int n, bool bigEndian)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(v >> (8 * (bigEndian ? n - 1 - i : i)));
    return out;
}

// A TIFF of one directory and no pixels: each value in its entry, left
// aligned, or (8 bytes) after the directory where the entry points.
std::string Tiff(const std::vector<Entry>& entries, bool bigEndian = false)
{
    std::string ifd = Bytes(entries.size(), 2, bigEndian), after;
    for (const Entry& e : entries) {
        const int size = e.type >= 16 ? 8 : e.type == 4 || e.type == 9 ? 4 : e.type == 3 || e.type == 8 ? 2 : 1;
        ifd += Bytes(e.tag, 2, bigEndian) + Bytes(e.type, 2, bigEndian) + Bytes(e.count, 4, bigEndian);
        ifd += size > 4 ? Bytes(8 + 2 + 12 * entries.size() + 4 + after.size(), 4, bigEndian)
                        : Bytes(e.value, size, bigEndian) + std::string(4 - size, '\0');
        if (size > 4) after += Bytes(e.value, 8, bigEndian);
    }
    return (bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4)) + Bytes(8, 4, bigEndian) + ifd +
           std::string(4, '\0') + after;
}

// An 8 x 8 picture, with tiles of tile x tile of the type given after it.
std::vector<Entry> Tiled(std::uint16_t type, std::uint64_t tile)
{
    return {{256, 3, 8}, {257, 3, 8}, {322, type, tile}, {323, type, tile}};
}

TEST(ImageHeaderTest, ATiffIsReadAsItsDecoderReadsItOrRefused)
{
    struct Case {
        const char* name;
        std::string bytes;
        SIZE size;
    } cases[] = {
        {"strips, SHORT sides", Tiff({{256, 3, 640}, {257, 3, 480}, {278, 4, 8}}), {640, 480}},
        {"big-endian SHORT sides", Tiff({{256, 3, 640}, {257, 3, 480}}, true), {640, 480}},
        {"BYTE and SSHORT sides", Tiff({{256, 1, 200}, {257, 8, 300}}), {200, 300}},
        {"SLONG8 sides after the directory", Tiff({{256, 17, 640}, {257, 17, 480}}), {640, 480}},
        {"tiles of 16", Tiff(Tiled(4, 16)), {16, 16}},
        {"LONG tiles of 4096", Tiff(Tiled(4, 4096)), {4096, 4096}},
        {"SLONG tiles of 4096", Tiff(Tiled(9, 4096)), {4096, 4096}},
        {"LONG8 tiles of 4096", Tiff(Tiled(16, 4096)), {4096, 4096}},
        {"SLONG tiles of 65536, whose bytes wrap", Tiff(Tiled(9, 65536)), {0, 0}},
        {"tiles given twice, 65536 first",
         Tiff({{256, 3, 8}, {257, 3, 8}, {322, 4, 65536}, {322, 4, 16}, {323, 4, 65536}, {323, 4, 16}}), {0, 0}},
        {"IFD8 tiles, which the decoder does not take", Tiff(Tiled(18, 16)), {0, 0}},
        {"a negative SSHORT tile", Tiff(Tiled(8, ~0ull)), {0, 0}},
        {"a tile of two values", Tiff({{256, 3, 8}, {257, 3, 8}, {322, 3, 16, 2}, {323, 3, 16}}), {0, 0}},
        {"a tile width alone, its length taken from RowsPerStrip",
         Tiff({{256, 3, 8}, {257, 3, 8}, {278, 4, 65536}, {322, 4, 65536}}), {0, 0}},
        {"a LONG8 width beyond 32 bits", Tiff({{256, 16, 1ull << 32}, {257, 3, 8}}), {0, 0}},
        {"a LONG8 width past the end", Tiff({{256, 3, 8}, {257, 16, 8}}).substr(0, 8 + 2 + 24 + 4 + 4), {0, 0}},
        {"a directory past the end", std::string("II*\0\x00\x01\0\0", 8), {0, 0}},
        // The decoder counts a row's bytes in 32 bits, at up to 8 a pixel.
        {"2^26 x 4", Tiff({{256, 4, 1u << 26}, {257, 3, 4}}), {0, 0}},
        {"2^26 - 1 x 4", Tiff({{256, 4, (1u << 26) - 1}, {257, 3, 4}}), {(1 << 26) - 1, 4}},
        {"16384 x 16384 in one strip, as GDI+ writes it", Tiff({{256, 3, 16384}, {257, 3, 16384}}), {16384, 16384}},
        {"a BigTIFF", std::string("II+\0\x08\0\0\0\x10\0\0\0\0\0\0\0", 16), {0, 0}},
    };
    editortest::TempFolder folder;
    for (const Case& c : cases) {
        const kesh::String path = folder.path("picture.tif");
        std::ofstream(path.toWide().get(), std::ios::binary) << c.bytes;
        const ImageHeader header = ReadImageHeader(path);
        if (c.size.cx > 0) {
            EXPECT_EQ(ImageHeaderKind::Raster, header.kind) << c.name;
            EXPECT_TRUE(SameFormat(kImageFormatTIFF, header.format)) << c.name;
        }
        EXPECT_EQ(std::make_pair(c.size.cx, c.size.cy), std::make_pair(header.size.cx, header.size.cy)) << c.name;
    }
}

}  // namespace
