#include "items/item_location.h"

#include "iscreen.h"
#include "screen_registry.h"

std::shared_ptr<const ItemLocation> ItemLocation::Current() {
    return std::dynamic_pointer_cast<const ItemLocation>(ScreenRegistry::GetCurrentScreen());
}
