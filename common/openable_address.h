#pragma once

#include "kesh/string.h"

// Whether an address a server gave may be handed to the shell to open (the
// upload's pages, the version check's download) or kept in a shortcut:
// http:// or https:// in any letter case; a host that is not empty (what
// follows "//" up to the first '/', '?' or '#', without a user part up to
// its last '@' and without a ":port"); at most kMaxOpenableAddressLength
// characters (UTF-16 units, as the shell receives them); no double quote;
// no code point anywhere (a proper surrogate pair taken as one) that is
// default-ignorable or of the general categories format, separator (the
// spaces among them), control, private use, surrogate or unassigned
// (kRefusedCodePoints, Unicode 14.0): each shows as nothing, as a blank or
// otherwise than it is, and makes an address read otherwise than it goes.
// The host is ASCII letters, digits, '-' and '.', or an IPv6 literal in
// brackets, or those mixed with letters, marks and decimal digits
// (kHostLetters) in a name that IdnToAscii turns into ASCII letters,
// digits, '-' and '.': no lookalike of '/' or '.' in it. Nothing is
// encoded: any other address is at most shown. A server must not make a
// program run a file or a script, pass the browser arguments of its own,
// nor overflow what the shell copies the address into.
bool IsOpenableAddress(const kesh::String& address);

// The server's page addresses are a few dozen characters; the shell's
// command buffer overflows at 997 (its browser command and the address
// share 1024 units), so the limit stays well clear of it.
constexpr unsigned kMaxOpenableAddressLength = 512;
