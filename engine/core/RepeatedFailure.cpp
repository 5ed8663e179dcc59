/*
 * Counts failures per subject and writes a log line only when the state changes. Failed logs the
 * first one in full and counts the rest; Worked, a change of place or shutdown closes the count
 * through SayCount. Each object guards its count with its own mutex, and a separate mutex guards
 * the list that ReportOutstanding walks.
 */
#include "engine/core/RepeatedFailure.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sr {

namespace {
std::mutex& ListMutex() {
    static std::mutex m;
    return m;
}
std::vector<RepeatedFailure*>& List() {
    static std::vector<RepeatedFailure*> list;
    return list;
}
}  // namespace

RepeatedFailure::RepeatedFailure(std::string subject, LogLevel level) : m_subject(std::move(subject)), m_level(level) {
    std::lock_guard lock(ListMutex());
    List().push_back(this);
}

RepeatedFailure::~RepeatedFailure() {
    std::lock_guard lock(ListMutex());
    std::erase(List(), this);
}

void RepeatedFailure::Failed(std::string_view where, std::string_view line) {
    bool moved;
    {
        std::lock_guard lock(m_mutex);
        moved = m_failures > 0 && m_where != where;
    }
    // Called with m_mutex released, because SayCount locks it again and the mutex is not
    // recursive. After five failures at A, one at B reports the five, then logs B's line as a
    // first failure.
    if (moved) SayCount("gave up on the old place after");
    bool first;
    {
        std::lock_guard lock(m_mutex);
        first = m_failures++ == 0;
        if (first) m_where = std::string(where);
    }
    if (first) Log::Write(m_level, line);
}

void RepeatedFailure::Worked() { SayCount("worked again after"); }

int RepeatedFailure::failures() const {
    std::lock_guard lock(m_mutex);
    return m_failures;
}

void RepeatedFailure::SayCount(const char* how) {
    int n;
    std::string where;
    {
        std::lock_guard lock(m_mutex);
        // Reading and zeroing under one lock means two threads cannot both report the same
        // failures.
        n = std::exchange(m_failures, 0);
        where = m_where;
    }
    // One failure was said in full when it happened.
    if (n > 1) Log::Write(m_level, m_subject + " (" + where + "): " + how + " " + std::to_string(n) + " failed writes");
    else if (n == 1) Log::Info(m_subject + " (" + where + "): " + how + " 1 failed write");
}

void RepeatedFailure::ReportOutstanding() {
    std::vector<RepeatedFailure*> list;
    {
        std::lock_guard lock(ListMutex());
        list = List();
    }
    for (RepeatedFailure* f : list) f->SayCount("still failing at shutdown,");
}

}  // namespace sr
