#pragma once
// A write that keeps failing (a full disk, a folder made read-only, a file where a folder
// should be) is said once, not at every try: the first failure since the last success is
// logged as given, later ones are only counted, and the count is said once when the write
// works again, or at shutdown while it still fails. Safe from any thread.
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace sr {

class RepeatedFailure {
public:
    // `subject` names what is written in the count's line ("Stored settings").
    explicit RepeatedFailure(std::string subject, LogLevel level = LogLevel::Warning);
    ~RepeatedFailure();
    RepeatedFailure(const RepeatedFailure&) = delete;
    RepeatedFailure& operator=(const RepeatedFailure&) = delete;

    // `where` is the file or folder written: failures at another place start a count of their
    // own (the old one is said first), so a store opened elsewhere is heard from at once.
    void Failed(std::string_view where, std::string_view line);
    void Worked();
    int failures() const;  // since the last success

    // Shutdown: one line for each subject still failing, with its count.
    static void ReportOutstanding();

private:
    void SayCount(const char* how);
    std::string m_subject, m_where;
    LogLevel m_level;
    mutable std::mutex m_mutex;
    int m_failures = 0;
};

}  // namespace sr
