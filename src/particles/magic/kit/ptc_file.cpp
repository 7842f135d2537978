/*
 * Turns the text of an effect file into lists of images and emitters, checking every value on the
 * way. ParsePtc walks the lines, handles 'image' and 'emitter' itself and looks up other keys in a
 * table whose entries know their value count and how to store them in the newest emitter. The
 * first fault ends the parse, so a caller must not use a half-filled result. Links from emitters
 * to images are checked last.
 */
#include "particles/magic/kit/ptc_file.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

// Splits at white space, which also swallows the '\r' of Windows line ends. "rate 20 # fast" gives
// "rate" and "20"; a blank or comment line gives nothing. There is no quoting, so a name or path
// cannot hold a space, '#' or ';'.
std::vector<std::string> Words(const std::string& line) {
    // A comment runs from '#' or ';' to the end of the line.
    const std::string text = line.substr(0, line.find_first_of("#;"));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole word must be a number: "1.5x" stops short of `end` and fails. The finite test is
// needed because from_chars also reads "inf" and "nan". A number out of range is already stored
// when this returns false.
bool ToFloat(const std::string& word, float lo, float hi, float* value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*value) && *value >= lo && *value <= hi;
}

// Takes one to eight hex digits without a prefix: "FF" gives 0x000000FF, while "0xFF" fails
// because reading stops at the 'x'.
bool ToColor(const std::string& word, DWORD* value) {
    if (word.empty() || word.size() > 8) return false;
    const char* end = word.data() + word.size();
    std::uint32_t color = 0;
    const auto result = std::from_chars(word.data(), end, color, 16);
    *value = color;
    return result.ec == std::errc() && result.ptr == end;
}

// One emitter key: how many values it takes and how it stores them.
struct Key {
    // ParsePtc compares this with the words given before it calls `store`, so the store functions
    // index their values unchecked.
    std::size_t count;
    std::function<bool(const std::vector<std::string>&, EmitterParams*)> store;
};

// A key of two numbers in [lo, hi], the first not above the second.
Key Pair(float lo, float hi, float EmitterParams::*first, float EmitterParams::*second) {
    // Captures by copy, since the function outlives this call. The order is tested once both
    // numbers are stored, so "life 2 1" fails and "life 1 1" passes.
    return {2, [=](const std::vector<std::string>& v, EmitterParams* p) {
                return ToFloat(v[0], lo, hi, &(p->*first)) && ToFloat(v[1], lo, hi, &(p->*second)) &&
                       p->*first <= p->*second;
            }};
}

// A key of two independent numbers in [lo, hi].
Key Two(float lo, float hi, float EmitterParams::*first, float EmitterParams::*second) {
    return {2, [=](const std::vector<std::string>& v, EmitterParams* p) {
                return ToFloat(v[0], lo, hi, &(p->*first)) && ToFloat(v[1], lo, hi, &(p->*second));
            }};
}

Key One(float lo, float hi, float EmitterParams::*field) {
    return {1, [=](const std::vector<std::string>& v, EmitterParams* p) { return ToFloat(v[0], lo, hi, &(p->*field)); }};
}

const std::map<std::string, Key>& Keys() {
    static const std::map<std::string, Key> keys = {
        {"sprite", {1, [](const std::vector<std::string>& v, EmitterParams* p) {
                        // Not checked against the images here, because the image may be declared
                        // further down.
                        p->image = v[0];
                        return true;
                    }}},
        {"duration", One(0.0f, 3600.0f, &EmitterParams::duration)},
        {"rate", One(0.0f, 100000.0f, &EmitterParams::rate)},
        {"max", {1, [](const std::vector<std::string>& v, EmitterParams* p) {
                     float count = 0;
                     // Read as a float and then held to whole numbers: "1e3" gives 1000, "100.5"
                     // is refused. Floats hold whole numbers up to the limit exactly.
                     if (!ToFloat(v[0], 0.0f, 100000.0f, &count) || count != std::floor(count)) return false;
                     p->maxParticles = static_cast<int>(count);
                     return true;
                 }}},
        {"life", Pair(0.001f, 60.0f, &EmitterParams::lifeMin, &EmitterParams::lifeMax)},
        {"speed", Pair(-10000.0f, 10000.0f, &EmitterParams::speedMin, &EmitterParams::speedMax)},
        {"direction", One(-3600.0f, 3600.0f, &EmitterParams::direction)},
        {"spread", One(0.0f, 360.0f, &EmitterParams::spread)},
        {"gravity", Two(-100000.0f, 100000.0f, &EmitterParams::gravityX, &EmitterParams::gravityY)},
        {"size", Two(0.0f, 4096.0f, &EmitterParams::sizeStart, &EmitterParams::sizeEnd)},
        {"spin", Pair(-36000.0f, 36000.0f, &EmitterParams::spinMin, &EmitterParams::spinMax)},
        {"area", Two(0.0f, 8192.0f, &EmitterParams::areaWidth, &EmitterParams::areaHeight)},
        {"color", {2, [](const std::vector<std::string>& v, EmitterParams* p) {
                       return ToColor(v[0], &p->colorStart) && ToColor(v[1], &p->colorEnd);
                   }}},
        {"blend", {1, [](const std::vector<std::string>& v, EmitterParams* p) {
                       if (v[0] != "alpha" && v[0] != "add") return false;
                       p->additive = v[0] == "add";
                       return true;
                   }}},
    };
    return keys;
}

}  // namespace

// Expects an empty `file`: entries are appended, and the sets that catch repeated names know only
// this text.
bool ParsePtc(const std::string& text, PtcFile* file, std::string* error) {
    std::istringstream in(text);
    std::set<std::string> images;
    std::set<std::string> emitters;
    int number = 0;
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in a message matches the text.
        ++number;
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        // A copy, not a reference: the erase below shifts the first value into the front word.
        const std::string key = words.front();
        words.erase(words.begin());
        if (key == "image") {
            if (words.size() != 2) return fail("'image' takes a name and a file");
            if (!images.insert(words[0]).second) return fail("image '" + words[0] + "' named twice");
            file->images.push_back({words[0], words[1]});
        } else if (key == "emitter") {
            if (words.size() != 1) return fail("'emitter' takes a name");
            if (!emitters.insert(words[0]).second) return fail("emitter '" + words[0] + "' named twice");
            // Starts from the default parameters; the keys that follow change this emitter until
            // the next 'emitter' line, and a repeated key overwrites the earlier value.
            file->emitters.push_back({words[0], EmitterParams()});
        } else {
            const auto found = Keys().find(key);
            if (found == Keys().end()) return fail("unknown key '" + key + "'");
            if (file->emitters.empty()) return fail("'" + key + "' before the first emitter");
            if (words.size() != found->second.count || !found->second.store(words, &file->emitters.back().params))
                return fail("bad value for '" + key + "'");
        }
    }
    // Waits for the end of the text so that an emitter may come before its image. An emitter
    // without a sprite passes.
    for (const PtcEmitter& emitter : file->emitters) {
        if (!emitter.params.image.empty() && images.count(emitter.params.image) == 0) {
            *error = "emitter '" + emitter.name + "' uses the unknown image '" + emitter.params.image + "'";
            return false;
        }
    }
    return true;
}
