#include "gui_common_controls/post_render.h"

#include "iscreen.h"
#include "screen_registry.h"

PostRender::PostRender(const std::string& name, int controlId, const hgeBoundingRect& area)
    : AControl(controlId, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1) {
    (void)name;  // the name comes from the script table
}

void PostRender::Draw() {
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    if (screen) screen->PostRender(GetName());
}
