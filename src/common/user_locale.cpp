/*
 * Picks the user's language by matching a locale name against a fixed table. The environment
 * supplies the name, which is cut down to language and region, brought to the table's letter case
 * and looked up from the top. The first match wins, so the order of the rows is part of the logic.
 */
#include "common/user_locale.h"

#include <cctype>
#include <cstdlib>

namespace {

// One row of the lookup table; its code is in lower case and its region in upper case, as the
// lookup compares them exactly.
struct Language {
    const char* code;
    const char* region;  // "" for the language's usual region
    const char* abbreviation;
    const char* englishName;
};

// Regional forms come before the language's usual one.
const Language kLanguages[] = {
    {"en", "GB", "ENG", "English"},     {"en", "AU", "ENA", "English"},    {"en", "CA", "ENC", "English"},
    {"en", "", "ENU", "English"},       {"de", "AT", "DEA", "German"},     {"de", "CH", "DES", "German"},
    {"de", "", "DEU", "German"},        {"fr", "CA", "FRC", "French"},     {"fr", "BE", "FRB", "French"},
    {"fr", "", "FRA", "French"},        {"es", "MX", "ESM", "Spanish"},    {"es", "", "ESN", "Spanish"},
    {"pt", "BR", "PTB", "Portuguese"},  {"pt", "", "PTG", "Portuguese"},   {"zh", "TW", "CHT", "Chinese"},
    {"zh", "", "CHS", "Chinese"},       {"it", "", "ITA", "Italian"},      {"nl", "", "NLD", "Dutch"},
    {"ru", "", "RUS", "Russian"},       {"uk", "", "UKR", "Ukrainian"},    {"pl", "", "PLK", "Polish"},
    {"cs", "", "CSY", "Czech"},         {"sk", "", "SKY", "Slovak"},       {"hu", "", "HUN", "Hungarian"},
    {"ro", "", "ROM", "Romanian"},      {"bg", "", "BGR", "Bulgarian"},    {"el", "", "ELL", "Greek"},
    {"tr", "", "TRK", "Turkish"},       {"sv", "", "SVE", "Swedish"},      {"da", "", "DAN", "Danish"},
    {"nb", "", "NOR", "Norwegian"},     {"no", "", "NOR", "Norwegian"},    {"fi", "", "FIN", "Finnish"},
    {"ja", "", "JPN", "Japanese"},      {"ko", "", "KOR", "Korean"},
};

}  // namespace

UserLocaleInfo LocaleInfoFor(const std::string& locale) {
    // language[_REGION][.charset][@modifier]
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    // "pt_BR.UTF-8" arrives here as "pt_BR" and splits into "pt" and "BR". Without an underscore,
    // npos makes the next substr take the whole name.
    const std::size_t underscore = name.find('_');
    std::string code = name.substr(0, underscore);
    // The cast matters because tolower is undefined for negative values other than EOF.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string region = underscore == std::string::npos ? std::string() : name.substr(underscore + 1);
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    for (const Language& language : kLanguages) {
        // An empty region in a row matches any region: fr_CH passes the CA and BE rows and stops
        // at FRA.
        if (code == language.code && (*language.region == '\0' || region == language.region)) {
            return {language.code, language.abbreviation, language.englishName};
        }
    }
    return {"en", "ENU", "English"};
}

UserLocaleInfo GetUserLocaleInfo() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return LocaleInfoFor(value);
    }
    return LocaleInfoFor("");
}
