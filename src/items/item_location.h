// The items of a location as the items themselves see them: its usable items
// and its search items, in the location's order. The location screen keeps
// its items here and hands itself to each item it keeps (SetLocation of the
// item); an item consults its own location, and none once that location is
// gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

class SearchItem;
class UsableItem;

class ItemLocation {
public:
    ItemLocation(const ItemLocation&) = delete;
    ItemLocation& operator=(const ItemLocation&) = delete;
    virtual ~ItemLocation() = default;

    const std::vector<std::shared_ptr<UsableItem>>& GetUsableItems() const { return m_usableItems; }
    const std::vector<std::shared_ptr<SearchItem>>& GetSearchItems() const { return m_searchItems; }
    // The index of the first search item of this name; the location fails
    // for a name not in its list.
    virtual int GetSearchItemById(const std::string& id) const = 0;
    // How texts name the location: location '<id>'.
    virtual std::string TextName() const = 0;

protected:
    ItemLocation() = default;

    std::vector<std::shared_ptr<UsableItem>> m_usableItems;
    std::vector<std::shared_ptr<SearchItem>> m_searchItems;
};
