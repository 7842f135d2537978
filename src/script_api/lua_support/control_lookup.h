// The controls of the current screen, found by their string ids for the
// script functions.
#pragma once

#include <string>

class hgeGUIObject;

// The control of the current screen that the string id names, null when
// there is none; `screenId` receives the screen's id for the failure text.
hgeGUIObject* lua_find_control(const std::string& id, std::string& screenId);
// Raises "can't find control with id:'<id>'. on screen: '<screen id>'.".
[[noreturn]] void lua_control_not_found(const std::string& id, const std::string& screenId);

// The control of the current screen that the string id names, as class T;
// never null: a missing control or one of another class raises the failure
// above.
template <class T>
T* get_control_by_id(const std::string& id) {
    std::string screenId;
    T* control = dynamic_cast<T*>(lua_find_control(id, screenId));
    if (control == nullptr) lua_control_not_found(id, screenId);
    return control;
}

