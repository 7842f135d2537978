/*
 * Turns the text of an input script into a queue of events and hands them to the game frame by
 * frame. Load parses every line into a list of its own and merges it into the queue only at the
 * end, so a bad line leaves the queue as it was; LoadFile just reads the text for it, and Add puts
 * in a single event. Deliver takes events from the front as they fall due and stops at the first
 * one that has to wait. The queue must stay sorted by time, since the merge and Deliver's look at
 * the front alone depend on it.
 */
#include "engine/input/input_script.h"

#include "engine/hge.h"
#include "engine/input/key_table.h"
#include "engine/input/windows_1252.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// The whole text must be the number: a NUL byte ends nothing early.
bool ParseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    *out = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", so a caller that needs a finite value has to test for
    // it. *out is written even when the result is false.
    return end == text.c_str() + text.size();
}

// A word of the script for a message: quoted, and cut when long.
std::string Quoted(const std::string& word) {
    constexpr std::size_t kShown = 40;
    if (word.size() <= kShown) return "\"" + word + "\"";
    return "\"" + word.substr(0, kShown) + "...\" (" + std::to_string(word.size()) + " characters)";
}

// Strictly less, so equal times count as ties, which the stable sort and the merge in Load leave
// in order.
bool EarlierThan(const InputScript::Event& a, const InputScript::Event& b) { return a.time < b.time; }

// Events due at the frame time `now`: a little tolerance takes in the
// rounding of decimal times and of sums of steps.
bool IsDue(double time, double now) { return time <= now + 1e-9 * std::max(1.0, std::fabs(now)); }

// Events the game sees as the frame's one key or one character.
bool IsTyping(InputScript::Kind kind) {
    // Mouse buttons arrive as kKeyDown too, so a click uses up the frame's key. Releases, moves
    // and wheel turns don't count here.
    return kind == InputScript::Kind::kKeyDown || kind == InputScript::Kind::kKeyRepeat ||
           kind == InputScript::Kind::kChar;
}

}  // namespace

void InputScript::Add(const Event& event) {
    // Kept in time order; events of the same time stay in the order given.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](double t, const Event& e) { return t < e.time; });
    events_.insert(at, event);
}

bool InputScript::Load(const std::string& text, std::string* error) {
    std::vector<Event> parsed;
    std::istringstream lines(text);
    std::string line;
    // A "+s" on the first event line counts from 0. Later ones count from the line before in the
    // text, not from the latest time: 5, 2, +1 gives 5, 2 and 3.
    double last_time = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The cut comes before the line is split into words, so "#" can't appear in a text line
        // either; "char 35" gives that character.
        const std::size_t hash = line.find('#');
        std::istringstream words(hash == std::string::npos ? line : line.substr(0, hash));
        std::string time_word, verb;
        if (!(words >> time_word)) continue;
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        const bool relative = time_word[0] == '+';
        double time = 0;
        // The sign test also refuses "+-1", which would otherwise step back from the line before.
        if (!ParseNumber(relative ? time_word.substr(1) : time_word, &time) || !std::isfinite(time) || time < 0) {
            return fail("bad time " + Quoted(time_word));
        }
        if (relative) time += last_time;
        // Two finite times can still add up to infinity.
        if (!std::isfinite(time)) return fail("time " + Quoted(time_word) + " after the line before is too late");
        last_time = time;
        if (!(words >> verb)) return fail("no event after the time");

        Event e;
        e.time = time;
        std::string arg;
        auto key_arg = [&](int* vk) {
            // When the word is missing, arg stays empty and the message reads: unknown key "".
            if (!(words >> arg)) return false;
            *vk = VirtualKeyFromName(arg);
            return *vk != 0;
        };
        if (verb == "down" || verb == "up" || verb == "press" || verb == "repeat") {
            if (!key_arg(&e.key)) return fail("unknown key " + Quoted(arg));
            e.kind = verb == "up" ? Kind::kKeyUp : verb == "repeat" ? Kind::kKeyRepeat : Kind::kKeyDown;
            parsed.push_back(e);
            // A press becomes two events with the same time. The down must come first, and
            // own_frame on the up makes Deliver hold it for the next call, so the game gets a
            // frame with the key held.
            if (verb == "press") {
                e.kind = Kind::kKeyUp;
                e.own_frame = true;
                parsed.push_back(e);
            }
        } else if (verb == "char") {
            if (!(words >> arg)) return fail("char needs a character");
            const std::string byte = Utf8ToWindows1252(arg);
            double code = 0;
            // A single character wins over a code: "7" is the digit's character, 55, while "65"
            // has two characters and is read as code 65. A letter such as "é" is two bytes in
            // UTF-8 but one after the conversion, so it passes here as well.
            if (byte.size() == 1 && !(arg.size() > 1 && ParseNumber(arg, &code))) {
                e.key = static_cast<unsigned char>(byte[0]);
            } else if (ParseNumber(arg, &code) && code >= 1 && code <= 255) {
                e.key = static_cast<int>(code);
            } else {
                return fail("bad character " + Quoted(arg));
            }
            e.kind = Kind::kChar;
            parsed.push_back(e);
        } else if (verb == "text") {
            std::string rest;
            std::getline(words, rest);
            // Only the one space after the verb goes; further spaces are part of the text. The
            // getline has used up the line, so the check for extra words below finds nothing.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            e.kind = Kind::kChar;
            for (char c : Utf8ToWindows1252(rest)) {
                e.key = static_cast<unsigned char>(c);
                parsed.push_back(e);
                // Set after the first character, so that one may share a frame with earlier events
                // and each later one waits: "hi" at 2.0 gives "h" in one call and "i" in the next.
                e.own_frame = true;
            }
        } else if (verb == "move" || verb == "click") {
            std::string xs, ys;
            double x = 0, y = 0;
            auto coordinate = [](const std::string& word, double* v) {
                return ParseNumber(word, v) && std::fabs(*v) <= 1e6;   // NaN fails too
            };
            if (!(words >> xs >> ys) || !coordinate(xs, &x) || !coordinate(ys, &y)) {
                return fail(verb + " needs X and Y");
            }
            e.kind = Kind::kMove;
            e.x = static_cast<float>(x);
            e.y = static_cast<float>(y);
            parsed.push_back(e);
            if (verb == "click") {
                int button = HGEK_LBUTTON;
                // Without a third word the assignment is never reached and the left button stands.
                // A word that is there must name a key, as 0 means unknown.
                if ((words >> arg) && (button = VirtualKeyFromName(arg)) == 0) {
                    return fail("unknown key " + Quoted(arg));
                }
                // The down and up are made from the same event as the move, so they carry its X
                // and Y too.
                e.key = button;
                e.kind = Kind::kKeyDown;
                parsed.push_back(e);
                e.kind = Kind::kKeyUp;
                e.own_frame = true;
                parsed.push_back(e);
            }
        } else if (verb == "wheel") {
            double n = 0;
            if (!(words >> arg) || !ParseNumber(arg, &n) || std::fabs(n) > 1000) {
                return fail("wheel needs a number of notches");
            }
            e.kind = Kind::kWheel;
            e.key = static_cast<int>(n);
            parsed.push_back(e);
        } else if (verb == "focus") {
            if (!(words >> arg) || (arg != "lost" && arg != "gained")) return fail("focus needs lost or gained");
            e.kind = Kind::kFocus;
            e.key = arg == "gained";
            parsed.push_back(e);
        } else if (verb == "close") {
            e.kind = Kind::kClose;
            parsed.push_back(e);
        } else if (verb == "snapshot") {
            e.kind = Kind::kSnapshot;
            parsed.push_back(e);
        } else {
            return fail("unknown event " + Quoted(verb));
        }
        if (words >> arg) return fail("unexpected " + Quoted(arg));
    }
    // Sorted once and merged: events of the same time keep the order given,
    // after those already there.
    std::stable_sort(parsed.begin(), parsed.end(), EarlierThan);
    std::deque<Event> merged;
    std::merge(events_.begin(), events_.end(), parsed.begin(), parsed.end(), std::back_inserter(merged), EarlierThan);
    events_.swap(merged);
    return true;
}

bool InputScript::LoadFile(const std::string& path, std::string* error) {
    std::error_code ignored;
    // On Linux a folder can be opened for reading and fails only at the read, which would pass for
    // an empty script. The error_code form keeps a missing path from throwing; it goes on to the
    // open below, which reports it.
    if (std::filesystem::is_directory(path, ignored)) {
        if (error) *error = path + " is a folder, not a file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "can't open " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Load(text.str(), error);
}

void InputScript::Deliver(double now, bool typed, const std::function<void(const Event&)>& handle) {
    bool delivered = false;
    while (!events_.empty() && IsDue(events_.front().time, now)) {
        const Event e = events_.front();
        // An event with own_frame still goes out when it is the first of a call, so it waits one
        // call at most on this account, whatever its time.
        if (delivered && e.own_frame) break;
        // The game reads one key and one character a frame: a second one
        // waits for the next frame, and the events behind it with it.
        if (typed && IsTyping(e.kind)) break;
        // Taken off the queue before the handler runs, and handled from a copy, so a handler that
        // calls Add can't disturb the event in hand.
        events_.pop_front();
        handle(e);
        delivered = true;
        typed = typed || IsTyping(e.kind);
    }
}

}  // namespace engine
