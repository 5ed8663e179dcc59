// The job queue's workers end before the test program does, as they do when the engine shuts
// down: each worker's TLS library state is freed as it exits, not left for the exit handlers.
#include <gtest/gtest.h>

#include "engine/jobs/JobQueue.h"

namespace {

class WorkersEnd : public ::testing::Environment {
public:
    void TearDown() override { sr::JobQueue::Shutdown(); }
};

[[maybe_unused]] ::testing::Environment* const kWorkersEnd = ::testing::AddGlobalTestEnvironment(new WorkersEnd);

}  // namespace
