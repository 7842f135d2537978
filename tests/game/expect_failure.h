// The check that a call raises the game's failure with a given message.
#pragma once

#include "crush.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Checks that the call raises the game's failure with exactly this message;
// with a source folder, also that the failure comes from a file of src/<folder>/.
inline void ExpectFailure(const std::function<void()>& call, const std::string& message,
                          const std::string& sourceFolder = "") {
    try {
        call();
        ADD_FAILURE() << "nothing raised, expected: " << message;
    } catch (const crush_exception& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("):" + message + "\n"), std::string::npos) << text;
        if (!sourceFolder.empty()) {
            const std::string file = text.substr(0, text.find("):"));
            EXPECT_NE(file.find("/src/" + sourceFolder + "/"), std::string::npos) << text;
        }
    }
}
