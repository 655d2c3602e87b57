#include "common/replacing_write.h"

#include "kesh/file.h"
#include "kesh/handles.h"
#include "kesh/path.h"

#include <windows.h>

#include <cwchar>

namespace {

constexpr wchar_t kStagedSuffix[] = L".saving";

// The longest file name: NTFS counts UTF-16 units, the Unix file systems
// Wine writes to count bytes of UTF-8.
constexpr size_t kLongestName = 255;

// path as the system's file calls take it at any length: from MAX_PATH
// characters on in the "\\?\" form, which takes a whole path only (no "/",
// "." or ".."), so it is made whole first. Shorter paths stay as they are.
std::wstring SystemPath(const std::wstring& path)
{
    if (path.size() < MAX_PATH || path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0)
        return path;
    const std::wstring whole = kesh::Wide(kesh::fs::normalizePath(kesh::String(path.c_str())));
    if (whole.size() > 2 && whole[1] == L':') return L"\\\\?\\" + whole;
    if (whole.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + whole.substr(2);
    return path;
}

// When process started, as 64 bits of FILETIME; 0 when it cannot be told.
unsigned long long StartOf(HANDLE process)
{
    FILETIME created = {}, unused[3];
    if (!GetProcessTimes(process, &created, &unused[0], &unused[1], &unused[2])) return 0;
    return (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// Whether the process id names, and when start is not 0 whether it is the
// one that started then. A process that exists but may not be asked counts
// as running: only a save known to be over is cleared away.
bool IsRunning(DWORD id, unsigned long long start)
{
    const kesh::win::KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process.isValid()) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code) || code != STILL_ACTIVE) return false;
    return start == 0 || StartOf(process) == start;
}

// The staged file's name for picture (a file name), written by process id
// that started at start: picture + ".ID.START.saving", picture cut by whole
// characters where the whole would pass kLongestName in UTF-16 units or in
// bytes of UTF-8.
std::wstring StagedName(const std::wstring& picture, DWORD id, unsigned long long start)
{
    const std::wstring tail = kesh::Wide(kesh::String::format(".%lu.%08lX%08lX", static_cast<unsigned long>(id),
                                                              static_cast<unsigned long>(start >> 32),
                                                              static_cast<unsigned long>(start & 0xFFFFFFFFu))) +
                              kStagedSuffix;
    // The tail is ASCII: as many bytes as units.
    size_t units = tail.size(), bytes = tail.size(), kept = 0;
    while (kept < picture.size()) {
        const wchar_t c = picture[kept];
        const bool pair =
            IS_HIGH_SURROGATE(c) && kept + 1 < picture.size() && IS_LOW_SURROGATE(picture[kept + 1]);
        const size_t u = pair ? 2 : 1;
        const size_t b = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (units + u > kLongestName || bytes + b > kLongestName) break;
        units += u;
        bytes += b;
        kept += u;
    }
    return picture.substr(0, kept) + tail;
}

// Reads the whole of text as digits of base (10 or 16) into value: ASCII
// digits, and for 16 upper-case A-F. False for any other character, no
// digit, or more than limit.
bool ReadNumber(const std::wstring& text, int base, unsigned long long limit, unsigned long long& value)
{
    value = 0;
    for (const wchar_t c : text) {
        const int digit = c >= L'0' && c <= L'9'                  ? c - L'0'
                          : base == 16 && c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                                  : -1;
        if (digit < 0) return false;
        if (value > (limit - static_cast<unsigned long long>(digit)) / static_cast<unsigned long long>(base))
            return false;
        value = value * static_cast<unsigned long long>(base) + static_cast<unsigned long long>(digit);
    }
    return !text.empty();
}

// A staged name taken apart: NAME.PID.START.saving, or the earlier form
// NAME.PID.saving (start 0). A process id has at most 10 digits, so a part
// of 16 is always a start.
struct StagedParts {
    std::wstring picture;
    DWORD id = 0;
    unsigned long long start = 0;
};

bool SplitStagedName(const std::wstring& name, StagedParts& parts)
{
    const size_t suffix = std::wcslen(kStagedSuffix);
    if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kStagedSuffix) != 0) return false;
    std::wstring rest = name.substr(0, name.size() - suffix);
    size_t dot = rest.rfind(L'.');
    if (dot != std::wstring::npos && rest.size() - dot - 1 == 16) {
        if (!ReadNumber(rest.substr(dot + 1), 16, ~0ull, parts.start) || parts.start == 0) return false;
        rest.resize(dot);
        dot = rest.rfind(L'.');
    }
    unsigned long long id = 0;
    if (dot == std::wstring::npos || !ReadNumber(rest.substr(dot + 1), 10, 0xFFFFFFFFu, id)) return false;
    parts.id = static_cast<DWORD>(id);
    parts.picture = rest.substr(0, dot);
    return true;
}

// Whether the save that staged parts is over.
bool HasEnded(const StagedParts& parts)
{
    // This process never writes the earlier form: one of its id is another's.
    if (parts.start == 0) return parts.id == GetCurrentProcessId() || !IsRunning(parts.id, 0);
    return !IsRunning(parts.id, parts.start);
}

// Removes from folder (empty, or ending in a separator) the staged files of
// saves that are over and that ours(name, parts) claims. DeleteFileW leaves
// a file someone holds open.
void RemoveEndedSavesOf(const std::wstring& folder,
                        const std::function<bool(const std::wstring& name, const StagedParts& parts)>& ours)
{
    WIN32_FIND_DATAW found;
    const kesh::win::FindHandle search(FindFirstFileW(SystemPath(folder + L"*" + kStagedSuffix).c_str(), &found));
    if (!search.isValid()) return;
    do {
        StagedParts parts;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && SplitStagedName(found.cFileName, parts) &&
            ours(found.cFileName, parts) && HasEnded(parts))
            DeleteFileW(SystemPath(folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
}

}  // namespace

void RemoveAbandonedStagedFiles(const kesh::String& folder, const std::function<bool(const kesh::String& name)>& written)
{
    std::wstring path = kesh::Wide(folder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    RemoveEndedSavesOf(path, [&](const std::wstring&, const StagedParts& parts) {
        return written(kesh::String(parts.picture.c_str()));
    });
}

bool WriteReplacing(const kesh::String& destination, const std::function<bool(const kesh::String& path)>& write)
{
    const std::wstring given = kesh::Wide(destination);
    const size_t slash = given.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : given.substr(0, slash + 1);
    const std::wstring picture = given.substr(folder.size());
    const std::wstring target = SystemPath(given);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // Windows refuses to move over a read-only file (Wine replaces it): refused
    // here alike, before anything is written.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;

    // The picture's own name in any letter case, in full or cut as this save
    // would cut it for that process.
    RemoveEndedSavesOf(folder, [&](const std::wstring& name, const StagedParts& parts) {
        return _wcsicmp(parts.picture.c_str(), picture.c_str()) == 0 ||
               (parts.start != 0 && _wcsicmp(name.c_str(), StagedName(picture, parts.id, parts.start).c_str()) == 0);
    });
    // Beside the destination, so that the final step stays on its volume. A
    // new file is staged too: under its own name it would stand half-written
    // (and could be opened by another program) while it is written and
    // checked. The name tells which process writes it, and since when that
    // process runs, so that a later save can tell a save cut off from one
    // still running (RemoveEndedSavesOf).
    const std::wstring source =
        SystemPath(folder + StagedName(picture, GetCurrentProcessId(), StartOf(GetCurrentProcess())));
    const kesh::String staged(source.c_str());
    kesh::fs::remove(staged);
    if (!write(staged)) {
        kesh::fs::remove(staged);
        return false;
    }
    // The attributes go onto the staged file without the read-only mark,
    // which would keep it from being removed should the move be refused.
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(source.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // A plain move rather than ReplaceFileW, which under Wine leaves a
    // temporary file of its own behind when the replacement is refused.
    const bool moved = MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    kesh::fs::remove(staged);  // whatever the move did
    return moved;
}
