#include "engine/input/input_script.h"

#include "engine/hge.h"
#include "engine/input/key_table.h"
#include "engine/input/windows_1252.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

bool ParseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    *out = std::strtod(text.c_str(), &end);
    return *end == '\0';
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
    double last_time = 0;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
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
        if (!ParseNumber(relative ? time_word.substr(1) : time_word, &time) || !std::isfinite(time) || time < 0) {
            return fail("bad time \"" + time_word + "\"");
        }
        if (relative) time += last_time;
        last_time = time;
        if (!(words >> verb)) return fail("no event after the time");

        Event e;
        e.time = time;
        std::string arg;
        auto key_arg = [&](int* vk) {
            if (!(words >> arg)) return false;
            *vk = VirtualKeyFromName(arg);
            return *vk != 0;
        };
        if (verb == "down" || verb == "up" || verb == "press" || verb == "repeat") {
            if (!key_arg(&e.key)) return fail("unknown key \"" + arg + "\"");
            e.kind = verb == "up" ? Kind::kKeyUp : verb == "repeat" ? Kind::kKeyRepeat : Kind::kKeyDown;
            parsed.push_back(e);
            if (verb == "press") {
                e.kind = Kind::kKeyUp;
                e.own_frame = true;
                parsed.push_back(e);
            }
        } else if (verb == "char") {
            if (!(words >> arg)) return fail("char needs a character");
            const std::string byte = Utf8ToWindows1252(arg);
            double code = 0;
            if (byte.size() == 1 && !(arg.size() > 1 && ParseNumber(arg, &code))) {
                e.key = static_cast<unsigned char>(byte[0]);
            } else if (ParseNumber(arg, &code) && code >= 1 && code <= 255) {
                e.key = static_cast<int>(code);
            } else {
                return fail("bad character \"" + arg + "\"");
            }
            e.kind = Kind::kChar;
            parsed.push_back(e);
        } else if (verb == "text") {
            std::string rest;
            std::getline(words, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            e.kind = Kind::kChar;
            for (char c : Utf8ToWindows1252(rest)) {
                e.key = static_cast<unsigned char>(c);
                parsed.push_back(e);
                e.own_frame = true;
            }
        } else if (verb == "move" || verb == "click") {
            std::string xs, ys;
            double x = 0, y = 0;
            auto coordinate = [](const std::string& text, double* v) {
                return ParseNumber(text, v) && std::fabs(*v) <= 1e6;   // NaN fails too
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
                if ((words >> arg) && (button = VirtualKeyFromName(arg)) == 0) {
                    return fail("unknown key \"" + arg + "\"");
                }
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
        } else {
            return fail("unknown event \"" + verb + "\"");
        }
        if (words >> arg) return fail("unexpected \"" + arg + "\"");
    }
    for (const Event& e : parsed) Add(e);
    return true;
}

bool InputScript::LoadFile(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "can't open " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Load(text.str(), error);
}

void InputScript::Deliver(double now, const std::function<void(const Event&)>& handle) {
    bool delivered = false;
    while (!events_.empty() && events_.front().time <= now) {
        if (events_.front().own_frame && delivered) break;
        const Event e = events_.front();
        events_.pop_front();
        handle(e);
        delivered = true;
    }
}

}  // namespace engine
