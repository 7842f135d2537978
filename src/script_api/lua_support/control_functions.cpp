// The table "hge": controls. The first argument is always the control's id
// on the current screen. A control is found either through the bridge
// (get_control_by_id and its typed twins, whose failure names the screen)
// or directly in the screen's GUI (Direct below); each function uses the
// one its script contract names.
#include "common/common.h"
#include "crush.h"
#include "gui_common_controls/acontrol.h"
#include "gui_common_controls/button.h"
#include "gui_common_controls/check.h"
#include "gui_common_controls/image.h"
#include "gui_common_controls/input.h"
#include "gui_common_controls/label.h"
#include "gui_common_controls/number.h"
#include "gui_common_controls/progress_bar.h"
#include "gui_common_controls/slider.h"
#include "gui_common_controls/video.h"
#include "helpers/values/hgecolor.h"
#include "helpers/gui/hgegui.h"
#include "helpers/values/hgerect.h"
#include "helpers/values/hgevector.h"
#include "iscreen.h"
#include "lua_support/args.h"
#include "lua_support/text.h"
#include "managers/entity_manager/entity_manager.h"
#include "managers/resourse_manager.h"
#include "screen_registry.h"
#include "script_api/lua_support/control_lookup.h"
#include "script_api/lua_support/hge_table.h"

#include <iterator>
#include <algorithm>
#include <memory>
#include <string>

namespace hge_api {

namespace {

// The control of the current screen named by argument 1 as class T, looked
// up in the screen's GUI; a missing control, or one of another class, fails
// without naming the screen.
template <class T>
T* Direct(lua_State* L) {
    const std::string id = ArgText(L, 1);
    std::string screenId;
    // Both casts pass null through, so no current screen, an unknown id and a control of another
    // class all end in the same failure below. The screen's id is received only because the lookup
    // asks for it.
    T* control = dynamic_cast<T*>(dynamic_cast<AControl*>(lua_find_control(id, screenId)));
    if (control == nullptr) CRUSH("can't find control with id:'" + id + "'.");
    return control;
}

// The same through the bridge's lookup.
template <class T>
T* Bridged(lua_State* L) {
    // Never null, because get_control_by_id raises its own failure for a missing or wrongly typed
    // control; callers use the result at once.
    return get_control_by_id<T>(ArgText(L, 1));
}


// Refuses to put the control where no hit test could find it: `function`
// would leave it, and every control inside it, dead to the mouse.
void CheckPlace(const AControl& control, const char* function, double x, double y, double width, double height) {
    // An empty text means the place is accepted. The numbers come as double, so they are judged
    // before the callers narrow them to float.
    const std::string problem = ControlRectProblem(x, y, width, height);
    if (!problem.empty()) CRUSH(problem + " (hge." + function + "; " + control.Where() + ")");
}

// A colour channel held to 0..1, so that packing it cannot spill into the
// neighbouring channels; NaN packs as 0.
float Channel(lua_State* L, int n) { return std::clamp(ArgFloat(L, n), 0.0f, 1.0f); }

// The font alignment bits of the keywords found anywhere in the text, in
// any letter case.
int AlignmentBits(std::string text) {
    ToUpper(text);
    static const struct {
        const char* keyword;
        int bits;
    } kKeywords[] = {{"LEFT", 0}, {"RIGHT", 1}, {"CENTER", 2}, {"TOP", 0}, {"BOTTOM", 4}, {"MIDDLE", 8}};
    // Each keyword counts once however often it appears, so "center middle" gives 2 + 8 = 10 and
    // "right bottom" gives 1 + 4 = 5. LEFT and TOP add 0, so a text without any keyword means the
    // same as "left top".
    int bits = 0;
    for (const auto& entry : kKeywords) {
        if (text.find(entry.keyword) != std::string::npos) bits += entry.bits;
    }
    return bits;
}

}  // namespace

int control_set_focus(lua_State* L) {
    // With no current screen, or a screen without a GUI, the call does nothing and its argument is
    // not even read. The shared pointer keeps the screen alive while its GUI is used.
    const std::shared_ptr<IScreen> screen = ScreenRegistry::GetCurrentScreen();
    hgeGUIContainer* gui = screen ? screen->GetGui() : nullptr;
    // An unregistered name gives -1, which no control has: the focus is cleared.
    if (gui != nullptr) gui->SetFocusControl(screen->GetControlId(ArgText(L, 1)));
    return 0;
}

int control_set_position(lua_State* L) {
    AControl* control = Bridged<AControl>(L);
    const double x = ArgNumber(L, 2), y = ArgNumber(L, 3);
    // The script gives only a position, so the size comes from the present rectangle. The check
    // runs before anything is changed, and a refused place leaves the control where it was.
    CheckPlace(*control, "control_set_position", x, y, control->rect.x2 - control->rect.x1,
               control->rect.y2 - control->rect.y1);
    // Move takes an offset, not a target: a control whose x1 is 100, sent to 130, is moved by 30.
    control->Move(static_cast<float>(x) - control->rect.x1, static_cast<float>(y) - control->rect.y1);
    return 0;
}

int control_get_position(lua_State* L) {
    const AControl* control = Direct<AControl>(L);
    lua_pushnumber(L, control->rect.x1);
    lua_pushnumber(L, control->rect.y1);
    return 2;
}

int control_get_rect(lua_State* L) {
    const hgeBoundingRect& rect = Direct<AControl>(L)->rect;
    lua_pushnumber(L, rect.x1);
    lua_pushnumber(L, rect.y1);
    // The far corner is turned into a size, the form control_set_rect takes: a rectangle 10, 20,
    // 110, 70 is returned as 10, 20, 100, 50.
    lua_pushnumber(L, rect.x2 - rect.x1);
    lua_pushnumber(L, rect.y2 - rect.y1);
    return 4;
}

int control_set_rect(lua_State* L) {
    AControl* control = Direct<AControl>(L);
    CheckPlace(*control, "control_set_rect", ArgNumber(L, 2), ArgNumber(L, 3), ArgNumber(L, 4), ArgNumber(L, 5));
    const float x = ArgFloat(L, 2);
    const float y = ArgFloat(L, 3);
    // The size becomes a far corner: x 10 and width 100 give x2 110. The rectangle is assigned
    // directly, without the Move that control_set_position uses.
    control->rect = hgeBoundingRect(x, y, x + ArgFloat(L, 4), y + ArgFloat(L, 5));
    return 0;
}

int control_ge_set_scale(lua_State* L) {
    const AControl* control = Bridged<AControl>(L);
    const std::string entityId = ArgText(L, 2);
    // Two lookups can fail here with different messages: the control through the bridge, then the
    // entity inside it, whose failure names both. The shared pointer holds the entity while it is
    // scaled.
    const std::shared_ptr<Entity> entity = control->FindGraphicsEntity(entityId);
    if (!entity) {
        CRUSH("can't find graphic entity with id:'" + entityId + "' for control with id: " + control->GetName());
    }
    entity->SetScale(ArgFloat(L, 3));
    return 0;
}

int control_set_visible(lua_State* L) {
    Bridged<AControl>(L)->bVisible = ArgBool(L, 2);
    return 0;
}

int control_get_visible(lua_State* L) {
    lua_pushboolean(L, Bridged<AControl>(L)->bVisible);
    return 1;
}

int control_get_color(lua_State* L) {
    // The channels are returned alpha first, in the order control_set_color takes them after the
    // id, so a script can pass them straight back.
    const hgeFloatColor colour(Bridged<AControl>(L)->colour);
    lua_pushnumber(L, colour.a);
    lua_pushnumber(L, colour.r);
    lua_pushnumber(L, colour.g);
    lua_pushnumber(L, colour.b);
    return 4;
}

int control_set_color(lua_State* L) {
    // The id and four channels make five. The count is checked before the control is looked up, so
    // a wrong count is reported even when the id is wrong too.
    if (ArgCount(L) != 5) CRUSH("Incorrect parameters count.");
    AControl* control = Bridged<AControl>(L);
    // The script gives alpha as argument 2, but the colour takes it last: 1, 0.5, 0, 0 after the
    // id becomes red 0.5, green 0, blue 0, alpha 1.
    control->SetTint(hgeFloatColor(Channel(L, 3), Channel(L, 4), Channel(L, 5), Channel(L, 2)).ToARGB());
    return 0;
}

int control_set_hide(lua_State* L) {
    Bridged<AControl>(L)->SetHidden(ArgBool(L, 2));
    return 0;
}

int control_get_hide(lua_State* L) {
    // Reads the same flag that control_set_visible writes, inverted, so after control_set_visible
    // with false this gives true.
    lua_pushboolean(L, !Bridged<AControl>(L)->bVisible);
    return 1;
}

int control_get_param(lua_State* L) {
    PushText(L, Bridged<AControl>(L)->GetParam());
    return 1;
}

int control_set_param(lua_State* L) {
    Bridged<AControl>(L)->SetParam(ArgText(L, 2));
    return 0;
}

int button_set_state(lua_State* L) {
    Bridged<Controls::Button>(L)->SetState(ArgRounded(L, 2));
    return 0;
}

int button_get_state(lua_State* L) {
    lua_pushinteger(L, Direct<Controls::Button>(L)->GetState());
    return 1;
}

int button_set_text(lua_State* L) {
    Direct<Controls::Button>(L)->SetText(ArgText(L, 2));
    return 0;
}

int image_get_sprite(lua_State* L) {
    PushText(L, Direct<Image>(L)->GetSprite());
    return 1;
}

int image_set_sprite(lua_State* L) {
    Direct<Image>(L)->SetSprite(ArgText(L, 2));
    return 0;
}

int image_set_blink(lua_State* L) {
    Direct<Image>(L)->SetBlink(ArgFloat(L, 2), ArgFloat(L, 3), ArgText(L, 4));
    return 0;
}

int image_start_scroll(lua_State* L) {
    Image* image = Bridged<Image>(L);
    // Arguments 2 to 7 are read as three x, y pairs, in the order StartScroll takes its vectors.
    image->StartScroll(hgeVector(ArgFloat(L, 2), ArgFloat(L, 3)), hgeVector(ArgFloat(L, 4), ArgFloat(L, 5)),
                       hgeVector(ArgFloat(L, 6), ArgFloat(L, 7)));
    return 0;
}

int label_get_string(lua_State* L) {
    PushText(L, Direct<Label>(L)->GetString());
    return 1;
}

int label_set_string(lua_State* L) {
    Bridged<Label>(L)->SetString(ArgText(L, 2));
    return 0;
}

int label_get_state(lua_State* L) {
    // Indexed by the label's state number, so the order is fixed: 0 is finish_typing, 1 is
    // wait_pause, 2 is typing.
    static const char* const kStates[] = {"finish_typing", "wait_pause", "typing"};
    const int state = Bridged<Label>(L)->GetState();
    // Guards the array index below. A further label state would need both a name in the array and
    // a higher limit here.
    if (state < 0 || state > 2) CRUSH("Unknown state!");
    lua_pushstring(L, kStates[state]);
    return 1;
}

int label_start_typing(lua_State* L) {
    Label* label = Bridged<Label>(L);
    // The end handler is read only when more than four arguments are given.
    const std::string onEnd = ArgCount(L) > 4 ? ArgText(L, 5) : std::string();
    label->StartTyping(ArgText(L, 2), ArgFloat(L, 3), ArgFloat(L, 4), onEnd);
    return 0;
}

int label_set_font(lua_State* L) {
    Label* label = Bridged<Label>(L);
    const std::string name = ArgText(L, 2);
    // Without a resource manager the font counts as not found, so both cases end in the failure
    // below instead of a null pointer reaching the label.
    hgeFont* font = g_resourceManager != nullptr ? g_resourceManager->GetFont(name) : nullptr;
    if (font == nullptr) CRUSH("Can't find font by name: " + name);
    label->SetFont(font);
    return 0;
}

int label_set_align(lua_State* L) {
    Bridged<Label>(L)->SetAlign(AlignmentBits(ArgText(L, 2)));
    return 0;
}

int input_get_string(lua_State* L) {
    PushText(L, Direct<Input>(L)->GetString());
    return 1;
}

int input_set_string(lua_State* L) {
    Direct<Input>(L)->SetString(ArgText(L, 2));
    return 0;
}

int check_get_value(lua_State* L) {
    lua_pushboolean(L, Direct<Check>(L)->GetValue());
    return 1;
}

int check_set_value(lua_State* L) {
    Direct<Check>(L)->SetValue(ArgBool(L, 2));
    return 0;
}

int slider_get_value(lua_State* L) {
    lua_pushnumber(L, Direct<Slider>(L)->GetValue());
    return 1;
}

int slider_set_value(lua_State* L) {
    Direct<Slider>(L)->SetValue(ArgFloat(L, 2));
    return 0;
}

int progress_get_value(lua_State* L) {
    lua_pushnumber(L, Direct<ProgressBar>(L)->GetValue());
    return 1;
}

// A flag left out counts as false: both cases take the SetValueNow branch, and only an explicit
// true takes SetValue.
int progress_set_value(lua_State* L) {
    ProgressBar* bar = Direct<ProgressBar>(L);
    const float value = ArgFloat(L, 2);
    // The flag is read only when more than two arguments are given.
    if (ArgCount(L) > 2 && ArgBool(L, 3)) {
        bar->SetValue(value);
    } else {
        bar->SetValueNow(value);
    }
    return 0;
}

// The third argument is read on each call, unlike the optional flag of progress_set_value.
int number_set_value(lua_State* L) {
    Direct<Number>(L)->SetValue(ArgFloat(L, 2), ArgBool(L, 3));
    return 0;
}

int video_play(lua_State* L) {
    Bridged<Video>(L)->Play(ArgText(L, 2));
    return 0;
}

int video_stop(lua_State* L) {
    Bridged<Video>(L)->Stop();
    return 0;
}

// This area's functions of the table "hge", each with its index in the table's order.
constexpr HgeFunction kEntries[] = {
    HGE_FUNCTION(62, control_set_focus),
    HGE_FUNCTION(63, control_set_position),
    HGE_FUNCTION(64, control_get_position),
    HGE_FUNCTION(65, control_get_rect),
    HGE_FUNCTION(66, control_set_rect),
    HGE_FUNCTION(67, control_ge_set_scale),
    HGE_FUNCTION(68, control_set_visible),
    HGE_FUNCTION(69, control_get_visible),
    HGE_FUNCTION(70, control_get_color),
    HGE_FUNCTION(71, control_set_color),
    HGE_FUNCTION(72, control_set_hide),
    HGE_FUNCTION(73, control_get_hide),
    HGE_FUNCTION(74, control_get_param),
    HGE_FUNCTION(75, control_set_param),
    HGE_FUNCTION(76, button_set_state),
    HGE_FUNCTION(77, button_get_state),
    HGE_FUNCTION(78, button_set_text),
    HGE_FUNCTION(79, image_get_sprite),
    HGE_FUNCTION(80, image_set_sprite),
    HGE_FUNCTION(81, image_set_blink),
    HGE_FUNCTION(82, image_start_scroll),
    HGE_FUNCTION(83, label_get_string),
    HGE_FUNCTION(84, label_set_string),
    HGE_FUNCTION(85, label_get_state),
    HGE_FUNCTION(86, label_start_typing),
    HGE_FUNCTION(87, label_set_font),
    HGE_FUNCTION(88, label_set_align),
    HGE_FUNCTION(89, input_get_string),
    HGE_FUNCTION(90, input_set_string),
    HGE_FUNCTION(91, check_get_value),
    HGE_FUNCTION(92, check_set_value),
    HGE_FUNCTION(93, slider_get_value),
    HGE_FUNCTION(94, slider_set_value),
    HGE_FUNCTION(95, progress_get_value),
    HGE_FUNCTION(96, progress_set_value),
    HGE_FUNCTION(97, number_set_value),
    HGE_FUNCTION(100, video_play),
    HGE_FUNCTION(101, video_stop),
};

}  // namespace hge_api

// The array has static storage, so the pointers that the merged table keeps into it stay valid for
// the whole run. Indexes 98 and 99 are left to other areas, and hge_merge_areas fails if none
// provides them. A function added to the array is counted by std::size without further change, but
// its index must be free and kHgeFunctionCount must grow with it.
HgeArea hge_control_area() { return {hge_api::kEntries, std::size(hge_api::kEntries)}; }
