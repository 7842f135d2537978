// The user's language as the locale environment gives it.
#pragma once

#include <string>

struct UserLocaleInfo {
    std::string isoCode;       // two-letter ISO 639 code: "de"
    std::string abbreviation;  // three-letter abbreviated name: "DEU"
    std::string englishName;   // "German"
};

// For a locale name such as "de_DE.UTF-8" or "pt_BR@latin". The C and POSIX
// locales, an empty name and languages the table lacks give English (US).
UserLocaleInfo LocaleInfoFor(const std::string& locale);
// From LC_ALL, LC_MESSAGES or LANG, the first that is set and not empty.
UserLocaleInfo GetUserLocaleInfo();
