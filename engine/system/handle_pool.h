// Objects reached through 64-bit handles: the low 32 bits are the slot index
// plus one, the high 32 bits the slot's generation. Freeing a slot bumps its
// generation, so a stale handle finds nothing even after the slot is reused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

template <typename T>
class HandlePool {
public:
    std::uint64_t Add(std::unique_ptr<T> object) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.object = std::move(object);
        return (static_cast<std::uint64_t>(slot.generation) << 32) | (index + 1u);
    }

    T* Get(std::uint64_t handle) const {
        const Slot* slot = Find(handle);
        return slot ? slot->object.get() : nullptr;
    }

    // Takes the object out; null for 0 and stale handles.
    std::unique_ptr<T> Remove(std::uint64_t handle) {
        Slot* slot = const_cast<Slot*>(Find(handle));
        if (!slot) return nullptr;
        std::unique_ptr<T> object = std::move(slot->object);
        ++slot->generation;
        free_.push_back(static_cast<std::uint32_t>((handle & 0xFFFFFFFFu) - 1));
        return object;
    }

    // Calls f(handle, object) for every live object.
    template <typename F>
    void ForEach(F&& f) const {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].object) continue;
            f((static_cast<std::uint64_t>(slots_[i].generation) << 32) | (i + 1), *slots_[i].object);
        }
    }

    std::size_t Count() const { return slots_.size() - free_.size(); }

    void Clear() {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].object) Remove((static_cast<std::uint64_t>(slots_[i].generation) << 32) | (i + 1));
        }
    }

private:
    struct Slot {
        std::unique_ptr<T> object;
        std::uint32_t generation = 1;
    };

    const Slot* Find(std::uint64_t handle) const {
        const std::uint64_t low = handle & 0xFFFFFFFFu;
        if (low == 0 || low > slots_.size()) return nullptr;
        const Slot& slot = slots_[low - 1];
        if (!slot.object || slot.generation != static_cast<std::uint32_t>(handle >> 32)) return nullptr;
        return &slot;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
