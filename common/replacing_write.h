#pragma once

#include "kesh/string.h"

#include <functional>

// Writes destination through write(path), path being a staged file beside
// it, so that the destination is named only once the new content stands
// complete: a write that fails half-way (a full disk, a crashed encoder)
// leaves an old file as it was and makes no new one, and no staged file is
// left behind. The new file takes the replaced one's attributes (hidden,
// archive...). A read-only destination is not replaced (nothing is
// written). False when the write or the replacement failed.
//
// The staged file is named NAME.PID.START.saving beside destination, NAME
// being destination's file name: the id of the process that writes it (in
// decimal) and when that process started (its creation time, 16 upper-case
// hex digits of FILETIME); only those digits, in ASCII, make such a name.
// Where that name would pass the longest one a file system takes (255
// UTF-16 units, and under Wine 255 bytes of UTF-8, which its Unix file
// systems count), NAME is cut, by whole characters, to fit. A path of
// MAX_PATH characters or more goes to the system in its "\\?\" form,
// write's path included.
//
// Before it writes, a save removes the staged files that earlier saves of
// the same destination left when they were cut off (their process ended
// before they were done): the names of that form, NAME in full or cut as
// above, whose process no longer runs (no process has that id, or the one
// that has it started at another time), and the earlier form NAME.PID.saving
// when no other process has that id. A save still running in another
// process is never touched, nor is any other name; a staged file someone
// holds open stays (the system refuses to delete it). One save of a
// destination at a time in a process.
bool WriteReplacing(const kesh::String& destination, const std::function<bool(const kesh::String& path)>& write);

// What WriteReplacing removes before it writes, for every name of folder
// that written(NAME) accepts instead of one destination's: the staged files
// (of either form) of saves cut off whose NAME is one of them. For the
// folders a program keeps files of its own in under ever new names (each
// capture, each upload's copy), where no later save of the same name would
// clear what one cut off left.
void RemoveAbandonedStagedFiles(const kesh::String& folder, const std::function<bool(const kesh::String& name)>& written);
