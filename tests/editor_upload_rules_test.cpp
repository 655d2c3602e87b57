// The upload's window-free rules: byte counts, the size line, the progress
// numbers, the judgement of the server's configuration and answer, which
// addresses the shell may be given, and the client id file.
#include "editor/upload/byte_size.h"
#include "editor/upload/client_id.h"
#include "editor/upload/upload_input_rules.h"
#include "editor/upload/upload_progress_rules.h"
#include "editor/upload/upload_response_rules.h"
#include "tests/editor_app_support.h"
#include "tests/editor_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kesh::Wide;

// Byte counts stay in bytes up to 1024, go to K with one decimal above that, and go to M above
// 1024 x 1024. For example, 1025 / 1024 = 1.0009 gives "1.0K", while 1048576 is not yet past the M
// boundary and shows "1024.0K".
TEST(ByteSizeTest, BytesKilobytesAndMegabytes)
{
    struct Case {
        unsigned count;
        const char* text;
    };
    // The largest 32-bit count, 4294967295, is 4095.999 M, which rounds to "4096.0M" at one
    // decimal.
    const Case cases[] = {
        {0, "0B"},          {1024, "1024B"},       {1025, "1.0K"},        {1536, "1.5K"},
        {1048576, "1024.0K"}, {1048577, "1.0M"},   {3145728, "3.0M"},     {4294967295u, "4096.0M"},
    };
    // The count is streamed after each check so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, FormatByteSize(c.count).c_str()) << c.count;
}

// The size line is the byte text, three spaces, then width X height and a fixed pixel suffix.
TEST(UploadInputRulesTest, SizeLineUnderTheEdits)
{
    EXPECT_EQ(L"1.5K   800 X 600像素", ImageSizeLine(1536, 800, 600));
    // The dialogs count bytes in 32 bits: 4 GiB + 10 bytes shows 10 bytes.
    EXPECT_EQ(L"10B   1 X 1像素", ImageSizeLine(0x10000000Aull, 1, 1));
}

// ProgressPosition is a whole percentage of posted over total. ProgressBytesText is posted/total
// in the byte format. A zero total gives position 0, not a division by zero.
TEST(UploadProgressRulesTest, PositionAndBytes)
{
    struct Case {
        unsigned posted, total;
        int position;
        const char* bytes;
    };
    // In the last case 4000000000 / 4294967295 = 0.9313, so the position is 93: the fraction is
    // cut off, not rounded. Also 4000000000 / 1048576 = 3814.697, which shows as "3814.7M".
    const Case cases[] = {
        {0, 0, 0, "0B/0B"},
        {0, 2000, 0, "0B/2.0K"},
        {1000, 2000, 50, "1000B/2.0K"},
        {2000, 2000, 100, "2.0K/2.0K"},
        // posted x 100 does not fit in 32 bits.
        {4000000000u, 4294967295u, 93, "3814.7M/4096.0M"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.position, ProgressPosition(c.posted, c.total)) << c.posted << "/" << c.total;
        EXPECT_STREQ(c.bytes, ProgressBytesText(c.posted, c.total).c_str()) << c.posted << "/" << c.total;
    }
}

// Stages 0, 4, 7 and 8 must give null; each other stage gives its own fixed status line.
TEST(UploadProgressRulesTest, StageLineFollowsTheStages)
{
    const wchar_t* expected[] = {nullptr, L"获取服务器配置...", L"验证数据有效性...", L"发送图片数据...", nullptr,
                                 L"接收服务器回应...", L"操作完成", nullptr, nullptr};
    for (unsigned stage = 0; stage < 9; ++stage) {
        const wchar_t* text = UploadStageText(stage);
        // Comparing through std::wstring needs a non-null pointer. A missing text is therefore
        // replaced by a marker, since C++ leaves building a string from null undefined.
        if (!expected[stage])
            EXPECT_EQ(nullptr, text) << stage;
        else
            EXPECT_EQ(std::wstring(expected[stage]), text ? text : L"<null>") << stage;
    }
}

// CheckConfiguration reads the server's configuration XML and takes the first limit and the first
// entry that are direct children of the root, matching element and attribute names in any case. It
// judges the file against the limit before handing back the entry text.
TEST(UploadProgressRulesTest, ConfigurationLimitsAndEntry)
{
    // The three expected failure texts are compared byte for byte with what the verdict holds.
    const char* const unrecognised = "无法识别的服务器回应";
    const char* const tooLarge = "图片文件大小超出限制";
    const char* const tooManyPixels = "图片文件像素数超出限制";
    struct Case {
        const char* what;
        const char* body;
        unsigned long long fileSize;
        int width, height;
        const char* entry;    // when accepted
        const char* failure;  // when refused
    };
    // In one traced case, 800 x 600 = 480000 equals the pixel limit and passes, while 800 x 601 =
    // 480800 is refused. In another, 65536 x 65536 = 2^32 would wrap to 0 in 32 bits, so refusing
    // it shows the product is taken wider. A negative size limit lifts the limit, but a negative
    // pixel limit refuses every image. When both limits are broken, the size failure is the one
    // reported.
    const Case cases[] = {
        {"no limit: anything goes", "<c><entry>http://u/p</entry></c>", 1ull << 40, 60000, 60000, "http://u/p", nullptr},
        {"size 100 takes 100 bytes", "<c><limit size='100'/><entry>e</entry></c>", 100, 1, 1, "e", nullptr},
        {"size 100 refuses 101 bytes", "<c><limit size='100'/><entry>e</entry></c>", 101, 1, 1, nullptr, tooLarge},
        {"names in any case", "<c><LIMIT SIZE='10'/><ENTRY>e</ENTRY></c>", 11, 1, 1, nullptr, tooLarge},
        {"a negative size refuses nothing", "<c><limit size='-1'/><entry>e</entry></c>", 1ull << 40, 1, 1, "e", nullptr},
        {"size without digits reads 0", "<c><limit size='big'/><entry>e</entry></c>", 1, 1, 1, nullptr, tooLarge},
        {"pixels exactly at the limit", "<c><limit pixel='480000'/><entry>e</entry></c>", 1, 800, 600, "e", nullptr},
        {"one pixel row more", "<c><limit pixel='480000'/><entry>e</entry></c>", 1, 800, 601, nullptr, tooManyPixels},
        {"a negative pixel limit refuses all", "<c><limit pixel='-1'/><entry>e</entry></c>", 1, 1, 1, nullptr,
         tooManyPixels},
        {"width x height past 32 bits", "<c><limit pixel='2147483647'/><entry>e</entry></c>", 1, 65536, 65536,
         nullptr, tooManyPixels},
        {"the size is judged first", "<c><limit size='1' pixel='1'/><entry>e</entry></c>", 2, 2, 2, nullptr, tooLarge},
        {"a limit below the root is not seen", "<c><x><limit size='1'/></x><entry>e</entry></c>", 5, 1, 1, "e",
         nullptr},
        {"the first limit counts", "<c><limit size='1000'/><limit size='1'/><entry>e</entry></c>", 5, 1, 1, "e",
         nullptr},
        {"the first entry counts", "<c><entry>a</entry><entry>b</entry></c>", 1, 1, 1, "a", nullptr},
        {"no entry", "<c><limit/></c>", 1, 1, 1, nullptr, unrecognised},
        {"an entry below the root", "<c><x><entry>e</entry></x></c>", 1, 1, 1, nullptr, unrecognised},
        {"an empty entry", "<c><entry></entry></c>", 1, 1, 1, nullptr, unrecognised},
        {"not XML", "<c><entry>e</c>", 1, 1, 1, nullptr, unrecognised},
        {"empty", "", 1, 1, 1, nullptr, unrecognised},
    };
    for (const Case& c : cases) {
        const ConfigurationVerdict verdict = CheckConfiguration(c.body, c.fileSize, c.width, c.height);
        // The verdict is accepted exactly when an entry is expected. The unused one of entry and
        // failure must come back empty, since each is compared against "" when absent.
        EXPECT_EQ(c.entry != nullptr, verdict.ok) << c.what;
        EXPECT_STREQ(c.entry ? c.entry : "", verdict.entry.c_str()) << c.what;
        EXPECT_STREQ(c.failure ? c.failure : "", verdict.failure.c_str()) << c.what;
    }
}

// ReadAnswer needs a result directly under the root. A nonzero code refuses with the result's own
// text and ignores any content. Code 0, which also covers a missing code or one without digits,
// needs a content element, and each url child is listed with its title.
TEST(UploadProgressRulesTest, AnswerResultAndAddresses)
{
    const char* const unrecognised = "无法识别的服务器回应";
    struct Case {
        const char* what;
        const char* body;
        const char* failure;    // null: accepted
        const char* addresses;  // "title=address;" for each
    };
    // An empty content is accepted with no addresses; only a missing content after success is
    // refused as unrecognised.
    const Case cases[] = {
        {"two pages", "<r><result code='0'/><content><url title='a'>http://x/1</url><url title='b'>http://x/2</url>"
                      "</content></r>", nullptr, "a=http://x/1;b=http://x/2;"},
        {"no code counts as success", "<r><result/><content><url title='a'>u</url></content></r>", nullptr, "a=u;"},
        {"a code without digits reads 0", "<r><result code='ok'/><content/></r>", nullptr, ""},
        {"an empty content", "<r><result code='0'/><content></content></r>", nullptr, ""},
        {"url without title", "<r><result code='0'/><content><url>u</url></content></r>", nullptr, "=u;"},
        {"other children are skipped", "<r><result code='0'/><content><img>i</img><URL TITLE='t'>u</URL></content></r>",
         nullptr, "t=u;"},
        {"code 3 refuses with its text", "<r><result code='3'>图片格式不被接受</result></r>", "图片格式不被接受", ""},
        {"a refusal needs no content", "<r><result code='12'>no</result><content><url>u</url></content></r>", "no", ""},
        {"success without content", "<r><result code='0'/></r>", unrecognised, ""},
        {"no result", "<r><content><url>u</url></content></r>", unrecognised, ""},
        {"a result below the root", "<r><x><result code='0'/></x><content/></r>", unrecognised, ""},
        {"not XML", "<r><result code='0'/><content>", unrecognised, ""},
    };
    for (const Case& c : cases) {
        const AnswerVerdict verdict = ReadAnswer(c.body);
        EXPECT_EQ(c.failure == nullptr, verdict.ok) << c.what;
        EXPECT_STREQ(c.failure ? c.failure : "", verdict.failure.c_str()) << c.what;
        // Each address is flattened to "title=address;" so the whole list, order included, is
        // checked in one comparison.
        std::string listed;
        for (unsigned i = 0; i < verdict.addresses.size(); ++i)
            listed += std::string(verdict.addresses.at(i).first.c_str()) + "=" + verdict.addresses.at(i).second.c_str() + ";";
        EXPECT_EQ(c.addresses, listed) << c.what;
    }
}

// IsOpenableAddress takes UTF-8 text and allows only http or https addresses that have a host.
// They must have no spaces and no control, format, invisible, private-use or unassigned
// characters, and be at most 512 characters long.
TEST(UploadResponseRulesTest, OnlyWebAddressesWithoutControlCharactersAreOpened)
{
    struct Case {
        std::string address;
        bool openable;
    };
    // The site prefix is 25 characters, so the two length cases pad it to exactly 512 and 513.
    const std::string site = "http://img.norpasoft.com/";
    // A UTF-8 literal in C++ cannot hold a lone surrogate, so that case and the code points above
    // U+FFFF are built from wide text through kesh::String.
    const auto utf16 = [](const wchar_t* text) { return std::string(kesh::String(text).c_str()); };
    // The prefix with two CJK host characters is 24 characters but 28 bytes in UTF-8; padded to
    // 512 it is accepted, so the limit counts characters, not bytes. Non-ASCII hosts that convert
    // to ASCII are accepted, as is a bracketed IPv6 host.
    const Case cases[] = {
        {"http://img.norpasoft.com/p/1", true},
        {"https://img.norpasoft.com/p/1?a=b&c=%20", true},
        {"HTTPS://IMG.NORPASOFT.COM/", true},
        {"http://图片.norpasoft.com/路径", true},
        {"file:///C:/windows/system32/calc.exe", false},
        {"javascript:alert(1)", false},
        {"C:\\windows\\notepad.exe", false},
        {"ftp://img.norpasoft.com/", false},
        {" http://img.norpasoft.com/", false},
        {"http://img.norpasoft.com/a\r\nSet-Cookie: x", false},
        {"http://img.norpasoft.com/\ta", false},
        {"http://img.norpasoft.com/\x7f", false},
        {"http:/img.norpasoft.com/", false},
        {"", false},
        // What would reach the browser as more than one argument, and no host.
        {"http://img.norpasoft.com/\" --evil-switch \"x", false},
        {"http://img.norpasoft.com/a b", false},
        {"http:///x", false},
        {"http://:80/", false},
        {"http://user@/", false},
        {"http://user:pw@img.norpasoft.com:8080?a", true},
        // 512 characters at most, well below where the shell overflows (997).
        {site + std::string(512 - site.size(), 'a'), true},
        {site + std::string(513 - site.size(), 'a'), false},
        {"http://\u56fe\u7247.norpasoft.com/" + std::string(512 - 24, 'a'), true},
        // C1 controls, and the bidirectional marks that make it read otherwise.
        {site + "\u0080", false},
        {site + "a\u0085b", false},
        {site + "\u009f", false},
        {"http://img.norpasoft\u202e" + std::string("moc.exe/"), false},
        {site + "\u202a", false},
        {site + "\u2066", false},
        {site + "\u2069", false},
        {site + "\u200e", false},
        {site + "\u200f", false},
        {site + "\u061c", false},
        // What hides in an address or makes it look like another: Unicode
        // spaces, line and paragraph separators, zero-width characters (in a
        // host too), the byte order mark, the soft hyphen and the fillers.
        {site + "a\u00a0b", false},
        {"http://img.norpasoft.com\u3000.evil.example/", false},
        {site + "a\u2028b", false},
        {"http://img\u200b.norpasoft.com/p/1", false},
        {site + "p\u2060/1", false},
        {site + "\ufeff", false},
        {"http://img.norpa\u00adsoft.com/", false},
        {site + "\u3164", false},
        // The same by Unicode's classes rather than a list: default-ignorable
        // (U+034F, U+FE0F), format (U+180E, U+2061, U+110BD, U+FFF9), private
        // use, a lone surrogate, unassigned. UTF-16 text puts each unit of a
        // pair in a String by itself; a proper pair is one code point.
        {site + "a\u034fb", false},
        {"http://img\u180e.norpasoft.com/", false},
        {site + "\u2061", false},
        {site + "p\ufe0f", false},
        {site + utf16(L"\U000110BD"), false},
        {site + "\ufff9", false},
        {site + "\ue000", false},
        {site + utf16(L"\xD800") + "p", false},
        {site + "\u0378", false},
        {site + utf16(L"\U0001F600") + "\u8bf4\u660e", true},
        // A host of ASCII letters, digits, '-' and '.', or one that converts
        // to such: no lookalike of '/' or '.' makes it read as another.
        {"http://norpasoft.com\u2215evil.example/", false},
        {"http://norpasoft.com\u2044evil.example/", false},
        {"http://norpasoft.com\uff0fevil.example/", false},
        {"http://norpasoft\u2024com.evil.example/", false},
        {"http://img\u3002norpasoft.com/", false},
        {"http://img.norpasoft.com_/", false},
        {"http://\u4f8b\u3048.\u30c6\u30b9\u30c8/", true},
        {"https://B\u00dcCHER.de:8443/", true},
        {"http://[::1]:8080/", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.openable, IsOpenableAddress(c.address.c_str())) << c.address;
    // CopyNoticeText wraps the given text in double quotes ahead of a fixed notice.
    EXPECT_EQ(L"\"图片地址\" 已经复制到剪贴板", CopyNoticeText(L"图片地址"));
}

// LoadOrCreateOidAt keeps a file's contents as the id only when they are exactly 32 hexadecimal
// characters, upper case included. Otherwise it writes a new 32-character lower-case hexadecimal
// id and returns it.
TEST(ClientIdTest, KeepsAWholeIdAndReplacesAnythingElse)
{
    // TempFolder gives a scratch folder, and every case rewrites the same file in it.
    editortest::TempFolder folder;
    const kesh::String path = folder.path("oid");
    const std::string kept = "0123456789abcdef0123456789ABCDEF";
    struct Case {
        const char* what;
        std::string contents;
        bool keptAsItIs;
    };
    // The 31, 33, line-end and zero-byte cases each differ from a valid id only in length or in
    // one or two bytes. This shows every byte and the exact length are checked.
    const Case cases[] = {
        {"32 hexadecimal characters", kept, true},
        {"31 characters", kept.substr(1), false},
        {"33 characters", kept + "0", false},
        {"empty", "", false},
        {"32 bytes that are not hexadecimal", std::string(32, 'z'), false},
        {"a line end inside", kept.substr(0, 30) + "\r\n", false},
        {"a zero byte inside", kept.substr(0, 16) + std::string(1, '\0') + kept.substr(17), false},
    };
    for (const Case& c : cases) {
        editorapptest::WriteFileBytes(path, c.contents);
        const kesh::String id = LoadOrCreateOidAt(path);
        const std::string stored = editorapptest::ReadFileBytes(path);
        // The returned id always matches the stored file, whether kept or replaced.
        EXPECT_EQ(stored, id.c_str()) << c.what;
        if (c.keptAsItIs) {
            EXPECT_EQ(c.contents, stored) << c.what;
            continue;
        }
        ASSERT_EQ(32u, stored.size()) << c.what;
        EXPECT_EQ(std::string::npos, stored.find_first_not_of("0123456789abcdef")) << c.what;
        // A replacement must differ from what was there, even when the old contents were nearly an
        // id.
        EXPECT_NE(c.contents, stored) << c.what;
        // Made once, then kept.
        EXPECT_STREQ(id.c_str(), LoadOrCreateOidAt(path).c_str()) << c.what;
    }
    DeleteFileW(Wide(path).c_str());
    // With the file deleted, a fresh id is made and written, and it must differ from the fixed id
    // used above.
    const kesh::String made = LoadOrCreateOidAt(path);
    EXPECT_EQ(32u, made.length());
    EXPECT_EQ(editorapptest::ReadFileBytes(path), made.c_str());
    EXPECT_STRNE(made.c_str(), kept.c_str());
    DeleteFileW(Wide(path).c_str());

    // Without its folder there is no file and no id; the folder is not made.
    const kesh::String inMissingFolder = folder.path("My Norpa\\oid");
    // The id is empty when the file's folder does not exist. The attribute check that follows
    // shows the folder was not created.
    EXPECT_STREQ("", LoadOrCreateOidAt(inMissingFolder).c_str());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Wide(folder.path("My Norpa")).c_str()));
    // ClientIdPathUnder turns forward slashes into backslashes and appends the fixed subfolder and
    // file name.
    EXPECT_STREQ((kesh::String("C:\\users\\me\\Documents") + "\\My Norpa\\oid").c_str(),
                 ClientIdPathUnder("C:/users/me/Documents").c_str());
}

}  // namespace
