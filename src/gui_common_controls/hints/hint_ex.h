// The control of kind "hint_ex": the panel and fade of a dialog without
// blocker, sounds, shake, queue or open-dialog counting.
#pragma once

#include "gui_common_controls/dialogs/dialog.h"

class HintEx : public Dialog {
public:
    HintEx(const std::string& name, int id, const hgeBoundingRect& rect);

    void Tick(float dt) override;
    void SetBlocker(bool) override {}
    void OnEvent(Event* event) override;
    void Show(bool show) override { SetHidden(!show); }
};
