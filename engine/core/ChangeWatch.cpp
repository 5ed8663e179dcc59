/*
 * Keeps one-shot watches in a vector: adding scans it for the same pair, and notifying empties it.
 */
#include "engine/core/ChangeWatch.h"

namespace sr {

void ChangeWatch::Add(ObjectId watcher, std::vector<ObjectId>& notices) {
    for (const Watcher& w : m_watchers)
        if (w.id == watcher && w.notices == &notices) return;
    m_watchers.push_back({watcher, &notices});
}

void ChangeWatch::Notify() {
    for (const Watcher& w : m_watchers) w.notices->push_back(w.id);
    m_watchers.clear();
}

}  // namespace sr
