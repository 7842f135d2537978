// What a location checks of the panel items that its usable items need, as
// the save and the panel hold them: a panel item gone for good while a usable
// item of a loaded location still waits for it leaves that location unable
// to end, and is a failure that names both.
#include "common/common.h"
#include "common/log_warning.h"
#include "crush.h"
#include "items/interactive_item/interactive_item.h"
#include "items/interactive_item/interactive_item_on_location.h"
#include "items/item_support.h"
#include "items/usable_item.h"
#include "screen_registry.h"
#include "screens/location_screen/location_screen.h"

#include <string>
#include <vector>

namespace {

// The twins of the loaded locations that bring the panel item, as a text:
// " (interactive item 't' on location 'l' brings it)", "" when none does.
std::string TwinsBringing(const std::vector<const LocationScreen*>& locations, const std::string& panelId) {
    std::string twins;
    for (const LocationScreen* location : locations) {
        for (const auto& twin : location->GetInteractiveItems()) {
            if (twin->GetPanelId() != panelId) continue;
            twins += std::string(twins.empty() ? "" : ", ") + "interactive item '" + twin->GetName() + "' on " +
                     location->TextName();
        }
    }
    return twins.empty() ? "" : " (" + twins + " brings it)";
}

}  // namespace

std::vector<const LocationScreen*> LocationScreen::LoadedLocations() const {
    std::vector<const LocationScreen*> locations{this};
    for (const std::shared_ptr<IScreen>& screen : ScreenRegistry::GetScreens()) {
        const LocationScreen* location = dynamic_cast<const LocationScreen*>(screen.get());
        if (location != nullptr && location != this) locations.push_back(location);
    }
    return locations;
}

bool LocationScreen::WaitsFor(const UsableItem& usable, const std::string& panelId) const {
    return usable.GetInteractOnId() == panelId && usable.GetState() == UsableItem::kIdle &&
           !items::IsRecorded(GetName(), "founded_usable_items", usable.GetName());
}

void LocationScreen::CheckUsedUpPanelItems() const {
    for (const auto& usable : m_usableItems) {
        const std::string& panelId = usable->GetInteractOnId();
        // The panel leaves out only the items that the save records as used up.
        if (InteractiveItem::Find(panelId) || !InteractiveItem::IsDeclared(panelId)) continue;
        std::string state;
        if (!items::IsRecorded("", "interactive_items", panelId, &state) || state != "deleted") continue;
        if (!WaitsFor(*usable, panelId)) continue;
        CRUSH("the save records panel item '" + panelId + "' as used up ('deleted' in interactive_items), but usable "
              "item '" + usable->GetName() + "' on " + TextName() + ", which needs it, is not recorded as used (in "
              "founded_usable_items): the location can never end." + TwinsBringing(LoadedLocations(), panelId));
    }
}

void LocationScreen::ReportMissingPanelItem(const InteractiveItemOnLocation& twin) {
    const std::string& panelId = twin.GetPanelId();
    // The location checked the id against the panel as it loaded: the panel
    // has been loaded again since, or the save holds the item as used up.
    std::string state;
    std::string why;
    if (!InteractiveItem::IsDeclared(panelId)) {
        why = "the panel, loaded again since the location, declares no such item";
    } else if (items::IsRecorded("", "interactive_items", panelId, &state) && state == "deleted") {
        why = "the save records it as used up ('deleted'), though its twin is found only now";
    } else {
        why = "the panel declares it but did not load it";
    }
    const std::string twinText = "interactive item '" + twin.GetName() + "' on " + TextName();
    // Any loaded location may hold the usable item that needs it.
    for (const LocationScreen* location : LoadedLocations()) {
        for (const auto& usable : location->GetUsableItems()) {
            if (!location->WaitsFor(*usable, panelId)) continue;
            CRUSH(twinText + " brings panel item '" + panelId + "', which is not in the panel: " + why +
                  ". Usable item '" + usable->GetName() + "' on " + location->TextName() +
                  " needs it: that location can never end.");
        }
    }
    LogWarning(twinText + " brings panel item '" + panelId + "', which is not in the panel: " + why +
               "; it flies to the first slot.");
}
