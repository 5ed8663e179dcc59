#pragma once
// ChangeWatch: lets an object that rarely changes (a transform, a mesh) tell those who asked
// when it next does, without their asking it every frame. A watcher adds its id and the list
// of notices it reads; the next change appends each watcher's id to its list once and forgets
// them. Ids, not pointers: a watcher destroyed meanwhile resolves to nothing. A list of notices
// must outlive every watch that names it (the render index's is static).
#include <vector>

#include "engine/core/Object.h"

namespace sr {

class ChangeWatch {
public:
    ChangeWatch() = default;
    // A copy of the watched thing is not what they watch.
    ChangeWatch(const ChangeWatch&) {}
    ChangeWatch& operator=(const ChangeWatch&) { return *this; }

    // Hears the next change; a watcher already waiting is not added twice.
    void Add(ObjectId watcher, std::vector<ObjectId>& notices);
    // Called by the owner on every change: cheap while nobody watches.
    void Changed() {
        if (!m_watchers.empty()) Notify();
    }

private:
    void Notify();
    struct Watcher {
        ObjectId id;
        std::vector<ObjectId>* notices;
    };
    std::vector<Watcher> m_watchers;
};

}  // namespace sr
