/*
 * Fills a location's two item lists. Each item learns its location before it is stored, so the
 * pointer passed in must not be null; adding an item twice lists it twice.
 */
#include "items/item_location.h"

#include "items/search_item/search_item.h"
#include "items/usable_item.h"

ItemLocation::~ItemLocation() {
    for (const std::shared_ptr<UsableItem>& item : m_usableItems) item->SetLocation(nullptr);
    for (const std::shared_ptr<SearchItem>& item : m_searchItems) item->SetLocation(nullptr);
}

void ItemLocation::AddUsableItem(const std::shared_ptr<UsableItem>& item) {
    item->SetLocation(this);
    m_usableItems.push_back(item);
}

void ItemLocation::AddSearchItem(const std::shared_ptr<SearchItem>& item) {
    item->SetLocation(this);
    m_searchItems.push_back(item);
}
