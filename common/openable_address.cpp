#include "common/openable_address.h"

#include "common/address_code_points.h"

#include <windows.h>

#include <algorithm>

namespace {

bool Contains(const CodePointTable& table, char32_t c)
{
    const CodePointRange* end = table.ranges + table.count;
    const CodePointRange* range =
        std::upper_bound(table.ranges, end, c, [](char32_t value, const CodePointRange& r) { return value < r.first; });
    return range != table.ranges && c <= (range - 1)->last;
}

// The code point at i, a proper surrogate pair taken as one; i moves past
// it. A lone surrogate stays itself, which kRefusedCodePoints holds.
char32_t NextCodePoint(const std::wstring& text, std::wstring::size_type& i)
{
    const char32_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    return c;
}

bool IsPlainHostCharacter(char32_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

bool IsPlainHost(const wchar_t* host, size_t length)
{
    return std::all_of(host, host + length, IsPlainHostCharacter);
}

// An IPv6 literal: hexadecimal digits, ':' and '.' (an IPv4 tail) between
// brackets.
bool IsAddressLiteral(const std::wstring& host)
{
    return host.size() > 2 && host.front() == L'[' && host.back() == L']' &&
           std::all_of(host.begin() + 1, host.end() - 1,
                       [](wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') ||
                                              (c >= L'A' && c <= L'F') || c == L':' || c == L'.'; });
}

// A host reads as the one it goes to when it is plain ASCII, or when its
// other characters are letters, marks or digits and the system turns it
// into a plain ASCII name. Without that, a lookalike of '/' or '.' (U+2215,
// U+2044, U+FF0F, U+2024, U+3002) would make "norpasoft.com" the start of
// a host elsewhere. IDN_USE_STD3_ASCII_RULES is not asked for: Wine then
// refuses every character beyond ASCII; the plain result stands for it.
bool IsReadableHost(const std::wstring& host)
{
    if (IsPlainHost(host.data(), host.size()) || IsAddressLiteral(host))
        return true;
    for (std::wstring::size_type i = 0; i < host.size();) {
        const char32_t c = NextCodePoint(host, i);
        if (c < 0x80 ? !IsPlainHostCharacter(c) : !Contains(kHostLetters, c))
            return false;
    }
    // A DNS name is at most 255 characters; the conversion refuses longer.
    wchar_t ascii[256];
    const int length = IdnToAscii(0, host.data(), static_cast<int>(host.size()), ascii, 256);
    return length > 0 && IsPlainHost(ascii, static_cast<size_t>(length));
}

// The host of what follows "//": the authority ends at the first '/', '?'
// or '#'; a user part ends at its last '@', a port starts at the last ':'
// that is not inside an IPv6 literal's brackets.
std::wstring HostOf(const std::wstring& address, std::wstring::size_type schemeEnd)
{
    const std::wstring::size_type start = schemeEnd + 3;  // past "://"
    std::wstring::size_type end = address.find_first_of(L"/?#", start);
    if (end == std::wstring::npos)
        end = address.size();
    std::wstring host = address.substr(start, end - start);
    const std::wstring::size_type at = host.rfind(L'@');
    if (at != std::wstring::npos)
        host.erase(0, at + 1);
    const std::wstring::size_type colon = host.rfind(L':');
    const std::wstring::size_type bracket = host.rfind(L']');
    if (colon != std::wstring::npos && (bracket == std::wstring::npos || colon > bracket))
        host.erase(colon);
    return host;
}

}  // namespace

bool IsOpenableAddress(const kesh::String& address)
{
    if (!address.startsWith("http://", true) && !address.startsWith("https://", true))
        return false;
    const std::wstring wide = kesh::Wide(address);
    if (wide.size() > kMaxOpenableAddressLength)
        return false;
    // A double quote or a space would end the address where the shell builds
    // the browser's command line, and what follows would reach the browser
    // as switches of its own; the space is one of the separators refused.
    for (std::wstring::size_type i = 0; i < wide.size();) {
        const char32_t c = NextCodePoint(wide, i);
        if (c == L'"' || Contains(kRefusedCodePoints, c))
            return false;
    }
    const std::wstring host = HostOf(wide, wide.find(L':'));
    return !host.empty() && IsReadableHost(host);
}
