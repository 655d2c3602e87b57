/*
 * Pure capture rules with no windows involved: the drag's rectangle, clamped to the screen, the
 * next free dated "cap…png" name and a test for such names, and the editor's path beside the
 * toolbar.
 */
#include "toolbar/core/capture_rules.h"

#include "common/history_folder.h"
#include "kesh/path.h"

#include <algorithm>

RECT NormalizedSelection(POINT a, POINT b)
{
    // Points (50, 10) and (20, 40) give {20, 10, 50, 40}.
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT ClampSelectionToScreen(const RECT& selection, int width, int height)
{
    // Off-screen parts are cut away. On a 50×10 screen, {-5, -5, 30, 30} becomes {0, 0, 30, 10},
    // but {100, 0, 120, 5} becomes left 100 and right 50, which is empty, so an all-zero RECT is
    // returned.
    RECT out = {std::max(selection.left, 0L), std::max(selection.top, 0L), std::min<LONG>(selection.right, width),
                std::min<LONG>(selection.bottom, height)};
    if (IsEmptySelection(out))
        return RECT{};
    return out;
}

bool IsEmptySelection(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

namespace {

constexpr const char* kCapturePrefix = "cap";
constexpr const char* kCaptureExtension = ".png";

}  // namespace

kesh::String NextCaptureFileName(const kesh::Time& day, const std::function<bool(const kesh::String&)>& taken)
{
    // The ".png" is added before taken is asked, so the check sees whole file names.
    return FirstFreeDatedName(kCapturePrefix, day,
                              [&](const kesh::String& name) { return taken(name + kCaptureExtension); }) +
           kCaptureExtension;
}

bool IsCaptureFileName(const kesh::String& name)
{
    const kesh::String extension(kCaptureExtension);
    // A name must be longer than ".png", so ".png" alone is rejected. The dated-name check runs on
    // the part before the extension.
    return name.length() > extension.length() &&
           name.substr(name.length() - extension.length()).compare(kCaptureExtension) == 0 &&
           IsDatedName(kCapturePrefix, name.left(name.length() - extension.length()));
}

kesh::String EditorProgramPath(const kesh::String& toolbarProgram)
{
    return (kesh::fs::Path(toolbarProgram).parent() / "vomla.exe").toString();
}
