#pragma once
// JobQueue: the one way work leaves the main thread. A job's work runs on a background worker;
// its completion runs on the main thread at the start of a later frame, completions in the
// order their jobs were submitted. Every job has an owner: an entity or component, or a shared
// object (a request that whoever holds it keeps alive). Once the owner is gone the completion
// never runs, and work not yet started is skipped.
//
//   auto png = std::make_shared<std::vector<uint8_t>>();
//   JobQueue::Submit(*this, [png, pixels](const JobContext&) { *png = EncodePng(pixels); },
//                    [this, png] { Save(*png); });           // `this` still exists here
//
// Local work (disk, unpacking, encoding) lasts as long as the machine needs. Under a fixed frame
// step (automation, tests) each frame waits for the local work submitted before it, so it
// completes on the same frame in every run. Network work lasts the world's time and is never
// waited for; it checks JobContext::cancelled() to stop early.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace sr {

using JobId = uint64_t;

// Whose job it is. Entities and components are checked on the main thread; shared objects
// anywhere (their expiry cancels running work at once).
class JobOwner {
public:
    JobOwner(const Object& object) : m_object(object.Id()) {}
    template <class T>
    JobOwner(const std::shared_ptr<T>& holder) : m_holder(holder) {}
    template <class T>
    JobOwner(const std::weak_ptr<T>& holder) : m_holder(holder) {}

    // Main thread.
    bool gone() const { return m_object ? !Object::Resolve(m_object) : m_holder.expired(); }
    // Any thread: only a shared owner can be seen to go off the main thread.
    bool goneOffMainThread() const { return !m_object && m_holder.expired(); }

private:
    ObjectId m_object;
    std::weak_ptr<const void> m_holder;
};

// What running work may ask.
class JobContext {
public:
    // The job was cancelled or its owner went: stop as soon as convenient.
    virtual bool cancelled() const = 0;

protected:
    ~JobContext() = default;
};

class JobQueue {
public:
    enum class Kind { Local, Network };
    using Work = std::function<void(const JobContext&)>;
    using Done = std::function<void()>;

    struct Options {
        Kind kind = Kind::Local;
        const char* family = "";  // counted by pending(family): "web", "bundle"
    };

    // Main thread. `done` may be empty; so may `work` (the completion still waits a frame).
    static JobId Submit(JobOwner owner, Work work, Done done, Options options);
    static JobId Submit(JobOwner owner, Work work, Done done) { return Submit(std::move(owner), std::move(work), std::move(done), {}); }
    // Main thread: the completion will not run; running work sees cancelled().
    static void Cancel(JobId id);

    // Main thread: runs the completions of finished jobs. With `waitForLocal`, first waits until
    // every local job submitted so far has finished (the engine passes its fixed step).
    static void Deliver(bool waitForLocal = false);
    // Jobs of a family submitted and not yet delivered, cancelled ones not counted ("" : all).
    static size_t pending(const char* family = "");
    // Cancels everything and stops the workers (engine shutdown); a later Submit starts them again.
    static void Shutdown();
};

}  // namespace sr
