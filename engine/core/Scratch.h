#pragma once
// Scratch: a list that keeps its capacity from one use to the next, for the lists a frame
// builds and walks (notices to deliver, components to tell), so a warm frame allocates nothing.
//
//   Scratch<Ref<Component>> targets;   // a cleared list, taken from this thread's spares
//   targets->push_back(...);
//   for (auto& t : *targets) ...      // handed back, emptied, when `targets` goes
//
// Each use takes a list of its own, and the spares belong to the thread, not to the object
// using them: a handler that re-enters, or destroys that object, never touches a list still
// being walked.
#include <utility>
#include <vector>

namespace sr {

template <class T>
class Scratch {
public:
    Scratch() {
        auto& spares = Spares();
        if (!spares.empty()) {
            m_list = std::move(spares.back());
            spares.pop_back();
        }
    }
    ~Scratch() {
        m_list.clear();
        Spares().push_back(std::move(m_list));
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T>& operator*() { return m_list; }
    std::vector<T>* operator->() { return &m_list; }

private:
    static std::vector<std::vector<T>>& Spares() {
        thread_local std::vector<std::vector<T>> spares;  // as many as uses have ever nested
        return spares;
    }
    std::vector<T> m_list;
};

}  // namespace sr
