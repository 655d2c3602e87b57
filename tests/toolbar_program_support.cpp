/*
 * Supports tests that drive a separate toolbar program: starting and stopping processes, finding
 * their windows and dialogs by process, class, title or child text, reading and writing the
 * program's registry settings, removing files it adds under the user's home folder, showing a
 * known full-screen backdrop, reading screen pixels and picture files, and sending mouse and
 * keyboard input. Each window search passes a search struct to EnumWindows through LPARAM; the
 * callback fills in the match and returns FALSE to end the enumeration. Waits go through WaitFor
 * with a condition and a time limit in milliseconds. Input helpers wait after each event with
 * HandPace, so a sequence such as Drag or PressKeys reaches the target in order.
 */
#include "tests/toolbar_program_support.h"

#include "tests/editor_app_support.h"

#include "common/dib_section.h"
#include "common/gdiplus_handles.h"
#include "kesh/handles.h"
#include "kesh/property.h"

#include <shlobj.h>
#include <tlhelp32.h>
#include <shlwapi.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace toolbartest {

namespace {

// A search with marked set accepts only windows whose GWLP_USERDATA holds this value.
constexpr LONG_PTR kMarker = 0x0238554C;

// The tests see the screen in pixels at every display scale, whatever the
// programs under test declare.
[[maybe_unused]] const bool kSeesPixels = SetProcessDPIAware() != FALSE;
// Command id posted to the toolbar in WM_COMMAND to ask it to close.
constexpr UINT kExitCommand = 32771;

// Null className or title matches any; found stays null when nothing matches.
struct Search {
    DWORD process;
    const wchar_t* className;
    const wchar_t* title;
    bool marked;
    HWND found;
};

// Only visible windows of the searched process count; the class must match exactly, the title only
// as a substring of the window text.
BOOL CALLBACK Match(HWND hwnd, LPARAM l)
{
    Search* search = reinterpret_cast<Search*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->process || !IsWindowVisible(hwnd))
        return TRUE;
    if (search->marked && GetWindowLongPtrW(hwnd, GWLP_USERDATA) != kMarker)
        return TRUE;
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (search->className && std::wstring(name) != search->className)
        return TRUE;
    if (search->title && WindowText(hwnd).find(search->title) == std::wstring::npos)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

struct TextSearch {
    const wchar_t* text;
    bool found;
};

// Returns FALSE at the first child whose text contains the wanted text, which ends
// EnumChildWindows.
BOOL CALLBACK MatchChildText(HWND child, LPARAM l)
{
    TextSearch* search = reinterpret_cast<TextSearch*>(l);
    if (WindowText(child).find(search->text) != std::wstring::npos) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

struct DialogSearch {
    DWORD process;
    const wchar_t* text;
    HWND found;
};

// "#32770" is the system dialog class; EnumChildWindows also visits descendants, so text on any
// control inside the dialog selects it.
BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM l)
{
    DialogSearch* search = reinterpret_cast<DialogSearch*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (owner != search->process || !IsWindowVisible(hwnd) || std::wstring(name) != L"#32770")
        return TRUE;
    TextSearch text = {search->text, false};
    EnumChildWindows(hwnd, &MatchChildText, reinterpret_cast<LPARAM>(&text));
    if (!text.found)
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

void SendOne(INPUT input)
{
    SendInput(1, &input, sizeof(INPUT));
}

// Input comes at a hand's pace. Nothing shows when another program has read
// an event, and one that moves its window or opens a popup under the cursor
// reads each event against where its windows are by then: this cannot be a
// wait. Windows of this thread handle what they were given meanwhile.
void HandPace(DWORD ms = 30)
{
    // The condition never holds, so this always lasts the full ms.
    WaitFor([] { return false; }, ms);
}

}  // namespace

Process::Process(const std::wstring& program, const std::wstring& commandLine)
{
    // CreateProcessW may write into its command line buffer, so it gets a modifiable copy.
    std::wstring line = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return;
    process_.Attach(info.hProcess);
    // Only the process handle is kept; the thread handle is closed when this wrapper ends with the
    // constructor.
    const kesh::win::KernelHandle thread(info.hThread);
    id_ = info.dwProcessId;
}

Process::~Process()
{
    // A process still running is killed with exit code 99 and given up to 5 s to go.
    if (Running()) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
}

// Returns -1 both when nothing was started and when the process is still running at the timeout;
// otherwise its exit code.
long Process::WaitForExit(DWORD timeoutMs) const
{
    if (!started())
        return -1;
    if (!WaitFor([this] { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }, timeoutMs))
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
}

// A zero wait that times out means the process handle is not yet signalled, so it has not exited.
bool Process::Running() const { return started() && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

namespace {
std::wstring ToolbarProgram(const std::wstring& folder)
{
    // An empty folder means the copy beside the test program.
    return folder.empty() ? Wide(editorapptest::BesideTestProgram("norpa.exe")) : folder + L"\\norpa.exe";
}
}  // namespace

// The command line repeats the program path in quotes as its first argument.
Toolbar::Toolbar(const std::wstring& folder)
    : Process(ToolbarProgram(folder), L"\"" + ToolbarProgram(folder) + L"\"")
{
}

HWND Toolbar::WaitForWindow(DWORD timeoutMs) const
{
    // The marked search picks out the toolbar's own windows; null is returned on timeout.
    Search search = {id(), nullptr, nullptr, true, nullptr};
    WaitFor(
        [&search] {
            EnumWindows(&Match, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

bool Toolbar::Exit(HWND toolbar, DWORD timeoutMs) const
{
    // Posting, not sending, so this thread does not block while the toolbar opens its question.
    PostMessageW(toolbar, WM_COMMAND, kExitCommand, 0);
    HWND question = nullptr;
    // The question is a dialog of the toolbar process found by its text, awaited up to 10 s.
    WaitFor([&] { return (question = FindDialogWithText(id(), L"确定要关闭Norpa工具栏吗")) != nullptr; }, 10000);
    if (!question)
        return false;
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    // Success means the process ended with exit code 0 within timeoutMs after IDYES was posted.
    return WaitForExit(timeoutMs) == 0;
}

bool ToolbarRunning()
{
    // The toolbar counts as running when its named mutex exists; the opened handle is closed again
    // at once.
    const kesh::win::KernelHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, L"NORPA_BAR_INSTANCE_MUTEX"));
    return mutex.isValid();
}

HWND FindOverlay(DWORD process)
{
    // When no dialog exists, GetWindowRect fails and the dialog check below still rejects it.
    HWND dialog = FindWindowOf(process, L"#32770");
    RECT rect = {};
    GetWindowRect(dialog, &rect);
    // The overlay is a dialog of the process covering exactly the primary screen, e.g. 0, 0, 1920,
    // 1080 on a 1920 x 1080 screen.
    const bool full = rect.left == 0 && rect.top == 0 && rect.right == GetSystemMetrics(SM_CXSCREEN) &&
                      rect.bottom == GetSystemMetrics(SM_CYSCREEN);
    return dialog && full ? dialog : nullptr;
}

HWND WaitForOverlay(DWORD process, DWORD timeoutMs)
{
    HWND overlay = nullptr;
    if (!WaitFor([&] { return (overlay = FindOverlay(process)) != nullptr; }, timeoutMs))
        return nullptr;
    // Its picture is up once it has painted: shown, it has all to paint.
    WaitFor([&] { return !GetUpdateRect(overlay, nullptr, FALSE); }, timeoutMs);
    return overlay;
}

bool WaitForOverlayGone(DWORD process, DWORD timeoutMs)
{
    return WaitFor([&] { return FindOverlay(process) == nullptr; }, timeoutMs);
}

// Names are compared without regard to case; no match gives an empty vector.
std::vector<DWORD> ProcessesNamed(const wchar_t* exe)
{
    std::vector<DWORD> ids;
    const kesh::win::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, exe) == 0)
            ids.push_back(entry.th32ProcessID);
    return ids;
}

HWND FindWindowOf(DWORD process, const wchar_t* className, const wchar_t* title)
{
    // Unmarked: any visible window of the process with the given class and title.
    Search search = {process, className, title, false, nullptr};
    EnumWindows(&Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindowOf(DWORD process, const wchar_t* className, const wchar_t* title, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = FindWindowOf(process, className, title)) != nullptr; }, timeoutMs);
    return found;
}

HWND FindDialogWithText(DWORD process, const wchar_t* text)
{
    DialogSearch search = {process, text, nullptr};
    EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WindowText(HWND hwnd)
{
    wchar_t text[512] = {};
    // The time limit and SMTO_ABORTIFHUNG keep a hung window from stalling the test; the zeroed
    // buffer gives an empty text if the call fails, and longer texts are cut to 511 characters.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

HWND FindTitledWindow(const std::wstring& text)
{
    struct Search {
        const std::wstring* text;
        HWND found;
    } search = {&text, nullptr};
    // A lambda without captures converts to the plain callback EnumWindows needs; windows of every
    // process are searched, and the first visible one whose text contains text wins.
    EnumWindows(
        [](HWND hwnd, LPARAM l) -> BOOL {
            Search* s = reinterpret_cast<Search*>(l);
            if (!IsWindowVisible(hwnd) || WindowText(hwnd).find(*s->text) == std::wstring::npos)
                return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring SettingsKeyGuard::Read(const wchar_t* name, DWORD* type)
{
    BYTE data[256] = {};
    // One wchar_t of the zeroed buffer is kept back, so a string that fills the rest still ends in
    // NUL.
    DWORD size = sizeof(data) - sizeof(wchar_t);
    DWORD got = REG_NONE;
    const bool found = SHGetValueW(HKEY_CURRENT_USER, SubKey(), name, &got, data, &size) == ERROR_SUCCESS;
    // type receives what the read reported, set before the missing case returns.
    if (type)
        *type = got;
    if (!found)
        return L"(missing)";
    // A DWORD comes back as decimal text, e.g. 1 as "1".
    if (got == REG_DWORD)
        return std::to_wstring(*reinterpret_cast<DWORD*>(data));
    return reinterpret_cast<wchar_t*>(data);
}

void SettingsKeyGuard::WriteDword(const wchar_t* name, DWORD value)
{
    SHSetValueW(HKEY_CURRENT_USER, SubKey(), name, REG_DWORD, &value, sizeof(value));
}

void SettingsKeyGuard::WriteText(const wchar_t* name, const std::wstring& value)
{
    // The size is in bytes and includes the terminating NUL.
    SHSetValueW(HKEY_CURRENT_USER, SubKey(), name, REG_SZ, value.c_str(),
                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

std::wstring StartupShortcutPath()
{
    wchar_t folder[MAX_PATH] = {};
    // TRUE creates the Startup folder if it does not exist.
    SHGetSpecialFolderPathW(nullptr, folder, CSIDL_STARTUP, TRUE);
    return std::wstring(folder) + L"\\Norpa.lnk";
}

namespace {
// The files below folder, as paths relative to it.
void ListFiles(const std::wstring& folder, const std::wstring& prefix, std::set<std::wstring>& out)
{
    // A folder that cannot be searched adds nothing; only files are listed, with folder names
    // becoming part of their relative paths, and "." and ".." are skipped to avoid endless
    // recursion.
    WIN32_FIND_DATAW found;
    const kesh::win::FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search.isValid())
        return;
    do {
        const std::wstring name = found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            out.insert(prefix + name);
        else if (name != L"." && name != L"..")
            ListFiles(folder + L"\\" + name, prefix + name + L"\\", out);
    } while (FindNextFileW(search, &found));
}
}  // namespace

// Records whether the folder existed and which files it held, so the destructor can undo what the
// tests add.
HistoryGuard::HistoryGuard()
    : root_(Wide(kesh::sys::getProperty("user.home", "")) + L"\\My Norpa"),
      existed_(GetFileAttributesW(root_.c_str()) != INVALID_FILE_ATTRIBUTES)
{
    ListFiles(root_, L"", before_);
}

HistoryGuard::~HistoryGuard()
{
    // A folder that did not exist before is removed whole.
    if (!existed_) {
        editorapptest::RemoveTree(root_);
        return;
    }
    std::set<std::wstring> now;
    ListFiles(root_, L"", now);
    // Only files added since construction are deleted; changed files and new empty folders stay.
    for (const std::wstring& file : now)
        if (!before_.count(file))
            DeleteFileW((root_ + L"\\" + file).c_str());
}

std::vector<std::wstring> HistoryGuard::NewFiles(const wchar_t* folder) const
{
    // before_ holds paths relative to root_, so the same prefix is kept here for the comparison.
    const std::wstring prefix = std::wstring(L"History\\") + folder + L"\\";
    std::set<std::wstring> now;
    ListFiles(root_ + L"\\" + prefix, prefix, now);
    std::vector<std::wstring> added;
    const std::wstring staged = L".saving";
    // Files ending in ".saving" are left out; the size check comes first because compare throws
    // when the start lies past the end.
    for (const std::wstring& file : now)
        if (!before_.count(file) &&
            (file.size() < staged.size() || file.compare(file.size() - staged.size(), staged.size(), staged) != 0))
            added.push_back(root_ + L"\\" + file);
    return added;
}

Backdrop::Backdrop(const std::function<DWORD(int x, int y)>& colour)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    width_ = width;
    // Pixel (x, y) is at y * width + x, and the top byte is dropped so values compare with
    // ScreenPixels and ReadPicture.
    pixels_.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels_[static_cast<size_t>(y) * width + x] = colour(x, y) & 0xFFFFFF;
    void* bits = nullptr;
    picture_ = TopDownSection(width, height, &bits);
    if (bits)
        memcpy(bits, pixels_.data(), pixels_.size() * sizeof(DWORD));

    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Backdrop::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"NorpaTestBackdrop";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"backdrop", WS_POPUP, 0, 0, width, height, nullptr,
                            nullptr, wc.hInstance, nullptr);
    // Proc finds the object through GWLP_USERDATA; it must be set before the window is shown and
    // painted.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
    // Construction waits up to 10 s until the screen shows the picture where the backdrop is on
    // top.
    WaitFor([this] { return Shown(); }, 10000);
}

Backdrop::~Backdrop()
{
    DestroyWindow(hwnd_);
    DispatchQueued();
}

// No bounds check: x must lie in 0 to width - 1 and y in 0 to height - 1.
DWORD Backdrop::At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

bool Backdrop::Shown() const
{
    // The grid starts at 1 and steps 67 across and 61 down, so a 1920 x 1080 screen gives 29 x 18
    // = 522 samples; points where another window is on top are not compared.
    const int height = static_cast<int>(pixels_.size()) / width_;
    const std::vector<DWORD> screen = ScreenPixels(RECT{0, 0, width_, height});
    for (int y = 1; y < height; y += 61)
        for (int x = 1; x < width_; x += 67) {
            const size_t at = static_cast<size_t>(y) * width_ + x;
            if (WindowFromPoint(POINT{x, y}) == hwnd_ && screen[at] != pixels_[at])
                return false;
        }
    return true;
}

LRESULT CALLBACK Backdrop::Proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l)
{
    // Skipping the erase keeps the class's default background from showing before the blit.
    if (msg == WM_ERASEBKGND)
        return TRUE;
    if (msg != WM_PAINT)
        return DefWindowProcW(hwnd, msg, w, l);
    Backdrop* self = reinterpret_cast<Backdrop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    kesh::win::PaintDC dc(hwnd);
    // Until user data is set, or without a picture, nothing is drawn.
    if (self && self->picture_.isValid()) {
        kesh::win::MemoryDC memory(dc);
        kesh::win::SelectObjectGuard select(memory, self->picture_);
        const RECT& r = dc.paintStruct().rcPaint;
        // The picture is screen-sized at 0, 0, so the update rectangle is copied from the same
        // coordinates.
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
    }
    return 0;
}

Picture ReadPicture(const std::wstring& path)
{
    Picture picture;
    GpBitmapHandle bitmap;
    // Any failure returns the picture as default-constructed, without the width and height set.
    if (Gdiplus::DllExports::GdipCreateBitmapFromFile(path.c_str(), bitmap.Receive()) != Gdiplus::Ok)
        return picture;
    UINT width = 0, height = 0;
    Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
    Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
    Gdiplus::Rect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData data = {};
    // Locking as 32bpp RGB gives four bytes per pixel whatever the file stores.
    if (Gdiplus::DllExports::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB,
                                                &data) != Gdiplus::Ok)
        return picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    for (UINT y = 0; y < height; ++y) {
        // Rows are reached through Stride, which can exceed width * 4.
        const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (UINT x = 0; x < width; ++x)
            picture.pixels.push_back(row[x] & 0xFFFFFF);
    }
    Gdiplus::DllExports::GdipBitmapUnlockBits(bitmap, &data);
    return picture;
}

std::vector<DWORD> ScreenPixels(const RECT& rect)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    void* bits = nullptr;
    const kesh::win::Bitmap section = TopDownSection(width, height, &bits);
    {
        kesh::win::ClientDC screen(nullptr);
        kesh::win::MemoryDC memory(screen);
        kesh::win::SelectObjectGuard select(memory, section);
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    }
    // Without bits the pixels stay zero.
    if (bits)
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<const DWORD*>(bits)[i] & 0xFFFFFF;
    return pixels;
}

void MoveMouse(int x, int y)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute input spans 0 to 65535 across the primary screen; adding half a unit aims at the
    // middle of the pixel: x = 960 on 1920 wide gives (960 * 65536 + 32768) / 1920 = 32785.
    input.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(x) * 65536 + 32768) / GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(y) * 65536 + 32768) / GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendOne(input);
    // The cursor stays on the screen.
    const POINT there = {std::clamp(x, 0, GetSystemMetrics(SM_CXSCREEN) - 1),
                         std::clamp(y, 0, GetSystemMetrics(SM_CYSCREEN) - 1)};
    WaitFor([there] {
        POINT at = {};
        return GetCursorPos(&at) && at.x == there.x && at.y == there.y;
    }, 5000);
    HandPace();
}

void MouseButton(bool down)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendOne(input);
    HandPace();
}

void Drag(POINT from, POINT to, int steps)
{
    MoveMouse(from.x, from.y);
    // The thread is taken before the press, while the window under the point is still the one to
    // be pressed.
    const DWORD pressed = GetWindowThreadProcessId(WindowFromPoint(from), nullptr);
    MouseButton(true);
    // Moving only after that thread has captured the mouse sends every step to the window being
    // dragged.
    WaitFor([pressed] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(pressed, &info) && info.hwndCapture != nullptr;
    }, 5000);
    // steps must be at least 1; integer steps end exactly on to: 0 to 10 in 3 steps gives 3, 6,
    // 10.
    for (int i = 1; i <= steps; ++i)
        MoveMouse(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    MouseButton(false);
}

void PressKeys(std::initializer_list<WORD> keys)
{
    for (WORD key : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        SendOne(input);
        HandPace();
    }
    // Keys are released in reverse order, so {VK_CONTROL, 'S'} presses Control, S, then releases
    // S, Control.
    for (auto it = keys.end(); it != keys.begin();) {
        --it;
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *it;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        SendOne(input);
    }
    HandPace();
}

void TypeText(const std::wstring& text)
{
    for (wchar_t c : text) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE each UTF-16 unit goes as itself, whatever the keyboard layout; a
        // character beyond 16 bits goes as two units.
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        SendOne(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendOne(input);
    }
    HandPace(50);
}

void ClickWindow(HWND hwnd)
{
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    MoveMouse((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    MouseButton(true);
    MouseButton(false);
}

bool ClickCaption(HWND hwnd)
{
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    // Aims half a caption height below the top frame, at the middle of the width.
    MoveMouse((rect.left + rect.right) / 2,
              rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
    MouseButton(true);
    MouseButton(false);
    // True when the window becomes the foreground within 5 s.
    return WaitFor([hwnd] { return GetForegroundWindow() == hwnd; }, 5000);
}

}  // namespace toolbartest
