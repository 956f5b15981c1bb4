// Conversions between the locale's codeset ("local" text), UTF-8 and 16-bit wide text.
#pragma once

#include <string>
#include <string_view>

// The codeset of the current locale. A plain ASCII locale (C, POSIX) counts as UTF-8, since
// device names and SSIDs could not be held in it otherwise.
std::string LocalCodeset();
bool LocalCodesetIsUtf8();

// Whether the bytes are well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The text with each ill-formed sequence (each maximal ill-formed part of one) replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
// The longest start of UTF-8 text that fits in maxBytes without splitting a character.
std::string_view CutUtf8(std::string_view text, size_t maxBytes);
// The text without a last character whose bytes end before it is complete (a field cut short).
std::string_view DropIncompleteUtf8Tail(std::string_view text);

// Invalid input bytes become U+FFFD (wide, and UTF-8 out of a UTF-8 locale) or '?' (other narrow
// codesets); the conversions never fail, and their UTF-8 results are always well-formed.
std::u16string LocalToWide(std::string_view text);
std::string WideToLocal(std::u16string_view text);
std::string LocalToUtf8(std::string_view text);
std::string Utf8ToLocal(std::string_view text);
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
