// What a TIFF's first directory, a BMP's or an icon's DIB header declares,
// read as the platform's decoder reads it, or refused ({0, 0}) where the
// reader cannot be sure or the decoder would fault.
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

struct Case {
    const char* name;
    std::string bytes;
    SIZE size;
};

// Each case's bytes as a file of its own: read as a picture of format with
// the size given, or with no size.
void ExpectSizes(const std::vector<Case>& cases, const GUID& format)
{
    editortest::TempFolder folder;
    for (const Case& c : cases) {
        const kesh::String path = folder.path("picture");
        std::ofstream(path.toWide().get(), std::ios::binary) << c.bytes;
        const ImageHeader header = ReadImageHeader(path);
        if (c.size.cx > 0) {
            EXPECT_EQ(ImageHeaderKind::Raster, header.kind) << c.name;
            EXPECT_TRUE(SameFormat(format, header.format)) << c.name;
        }
        EXPECT_EQ(std::make_pair(c.size.cx, c.size.cy), std::make_pair(header.size.cx, header.size.cy)) << c.name;
    }
}

TEST(ImageHeaderTest, ATiffIsReadAsItsDecoderReadsItOrRefused)
{
    ExpectSizes({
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
    }, kImageFormatTIFF);
}

// A DIB header of the old 12-byte form (16-bit sides), or of 40 bytes, of
// 16-bit pixels with masks (32-bit signed sides, a negative height top-down).
std::string Dib(std::int64_t width, std::int64_t height, bool old = false)
{
    if (old)
        return Bytes(12, 4, false) + Bytes(width, 2, false) + Bytes(height, 2, false) + Bytes(1, 2, false) +
               Bytes(24, 2, false);
    return Bytes(40, 4, false) + Bytes(width, 4, false) + Bytes(height, 4, false) + Bytes(1, 2, false) +
           Bytes(16, 2, false) + Bytes(3, 4, false) + std::string(20, '\0');
}

// A BMP of that header and no pixels.
std::string Bmp(const std::string& dib) { return "BM" + std::string(12, '\0') + dib; }

// An icon of one entry, 256 x 256 by its directory, whose DIB (its height
// counting the mask too) follows.
std::string Icon(const std::string& dib)
{
    return std::string("\0\0\1\0\1\0", 6) + std::string(8, '\0') + Bytes(dib.size(), 4, false) +
           Bytes(22, 4, false) + dib;
}

TEST(ImageHeaderTest, ABmpOrAnIconIsReadAsItsDecoderReadsItOrRefused)
{
    ExpectSizes({
        {"2^26 - 1 x 4", Bmp(Dib((1 << 26) - 1, 4)), {(1 << 26) - 1, 4}},
        {"16384 x 16384", Bmp(Dib(16384, 16384)), {16384, 16384}},
        // The decoder counts a row's bytes in 32 bits, at 4 a pixel: 2^28 x 1
        // of 16-bit pixels with masks faulted in it before any message.
        {"2^28 x 1", Bmp(Dib(1 << 28, 1)), {0, 0}},
        {"2^26 x 4 top-down", Bmp(Dib(1 << 26, -4)), {0, 0}},
    }, kImageFormatBMP);
    // Read as 256 x 256 by the directory, these faulted in the decoder.
    ExpectSizes({
        {"a top-down DIB of 65536 x 65537", Icon(Dib(65536, -2 * 65537)), {65536, 65537}},
        {"an old DIB of 65535 x 16385", Icon(Dib(65535, 2 * 16385, true)), {65535, 16385}},
    }, kImageFormatIcon);
}

}  // namespace
