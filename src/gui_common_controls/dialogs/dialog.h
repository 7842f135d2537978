// The control of kind "dialog": a panel of child controls that scripts open
// and close by named events. It fades in and out, covers the rest of its
// screen with a modal blocker while shown, shakes when the player clicks
// outside it, plays a sound for each of these, reports its opening and
// closing to its screen and may wait its turn in the screen's dialog queue.
#pragma once

#include "common/fade_timer.h"
#include "dialog_queue.h"
#include "gui_common_controls/acontrol.h"
#include "gui_common_controls/button.h"

#include <memory>
#include <vector>

class hgeSprite;

class Dialog : public AControl, public IQueueControl {
public:
    enum State { kHidden = 0, kFadingIn = 1, kFadingOut = 2, kShaking = 3, kVisible = 4 };

    // The modal blocker: a transparent button over the whole screen just
    // before its dialog in the GUI container; a click on it shakes the dialog
    // and reaches nothing behind it.
    class SpecialButton : public Controls::Button {
    public:
        SpecialButton();

        void Draw() override;
        bool OnLeftButton(bool down) override;
        bool OnRightButton(bool down) override { return OnLeftButton(down); }
        // The name of its dialog.
        const std::string& GetName() const override;

    private:
        // The next control in the container, which must be a dialog.
        Dialog& OwnDialog(const char* failure) const;
    };

    Dialog(const std::string& name, int id, const hgeBoundingRect& rect);
    ~Dialog() override;

    void Draw() override;
    void Tick(float dt) override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void SetHidden(bool hide) override;
    // Turns the blocker just before this dialog on or off.
    virtual void SetBlocker(bool on);
    void OnEvent(Event* event) override;

    void Show(bool show) override;
    std::string GetName() override { return AControl::GetName(); }
    using AControl::GetName;

    int GetState() const { return m_state; }
    float GetTimer() const { return m_fade.Left(); }

protected:
    // The length of a fade, in seconds.
    static constexpr float kFadeTime = 0.5f;

    // Tells the cursor when the mouse is over the dialog.
    void ReportMouseOver();
    // Whether a show or hide event is meant for this dialog; the failure for
    // any other name.
    bool IsShowName(const std::string& name) const;
    bool IsHideName(const std::string& name) const;
    // The fade of the states 1 and 2: the tint for the timer.
    void TintForFade(bool in);
    // The queue of the dialog's screen while that screen is current; none
    // otherwise.
    IDialogQueue* CurrentQueue();
    // The same when this dialog waits in it.
    IDialogQueue* CurrentQueueHolding();
    void LeaveCurrentQueue();

    int m_state = kHidden;
    FadeTimer m_fade{kFadeTime};

private:
    const FieldSpecs& KindKeys() const override;
    void StartShake();
    // Reads an array of event names and subscribes to each.
    void LoadEventNames(lua_State* L, const char* field, std::vector<std::string>& names);
    // Fails unless the value on the stack top, `field` of the table below
    // it, is a list (of `what`): `missing` for none, else a failure that
    // names the value. A failure pops the value.
    void RequireList(lua_State* L, const char* field, const std::string& missing, const char* what) const;

    std::unique_ptr<hgeSprite> m_back;
    HEFFECT m_showSound = 0;
    HEFFECT m_hideSound = 0;
    HEFFECT m_shakeSound = 0;
    HCHANNEL m_showChannel = 0;
    HCHANNEL m_hideChannel = 0;
    float m_shakeStart = 0.0f;
    std::vector<std::string> m_showNames;
    std::vector<std::string> m_hideNames;
    // The queue of the screen that loaded the dialog; it may go first when
    // the screen is destroyed.
    std::weak_ptr<IDialogQueue> m_ownQueue;
    // The screen that loaded the dialog, told of its opening and closing;
    // none for a dialog of no screen. The screen outlives its controls.
    IControlHost* m_screen = nullptr;
};

// Runs the ticks of a dialog that is fading out, four times as fast, until it
// has closed (at most 100 of them); nothing for any other control.
void FastForwardClosingDialog(hgeGUIObject* control, float dt);
