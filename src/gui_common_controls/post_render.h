// The control of kind "post_render": draws nothing of its own and hands its
// drawing turn to the current screen, so that a screen can draw its content
// at the control's place in the control order.
#pragma once

#include "gui_common_controls/acontrol.h"

class PostRender : public AControl {
public:
    PostRender(const std::string& name, int id, const hgeBoundingRect& rect);

    void Draw() override;
};
