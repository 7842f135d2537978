// A started engine with its real window on the test's (virtual) display.
// Skipped when there is no display.
#pragma once

#include "engine_fixture.h"
#include "engine/window/window.h"

#include <cstdlib>
#include <dlfcn.h>
#include <string>

class DisplayEngineTest : public StartedEngineTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        // Tests run headless by default; this one wants the real window.
        setenv("LARKSPUR_HEADLESS", "0", 1);
        PinGlLibraries();
        StartedEngineTest::SetUp();
        if (HasFailure()) return;
        ASSERT_FALSE(eng_->IsHeadless());
        window_opening_at_start_ = eng_->GetWindow()->Opening();
        // The window opens beside its caller; asking for it waits until it has.
        ASSERT_NE(hge_->System_GetState(HGE_HWND), nullptr);
    }

    void TearDown() override {
        testing_support::PinLoadedLibraries();
        StartedEngineTest::TearDown();
        setenv("LARKSPUR_HEADLESS", "1", 1);
    }

    // Whether the window was still opening on its own thread as the engine
    // had started.
    bool window_opening_at_start_ = false;

private:
    // The OpenGL libraries stay loaded to the end of the process, so the leak
    // check can still name the system libraries whose own allocations remain.
    static void PinGlLibraries() {
        for (const char* name : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "swrast_dri.so"}) {
            std::string path = name;
            if (path == "swrast_dri.so") path = "/usr/lib/x86_64-linux-gnu/dri/" + path;
            dlopen(path.c_str(), RTLD_LAZY | RTLD_NODELETE);
        }
    }
};
