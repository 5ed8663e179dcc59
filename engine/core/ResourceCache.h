#pragma once
// ResourceCache: loaded resources of one kind by key, shared with whoever uses them. Every
// cache of the engine is one of these and they share one unload policy: Resources::UnloadUnused()
// (run at each scene change) frees every cached resource that nothing outside the cache holds,
// no live scene object, bundle or other resource. Failures may be cached as null, so a missing
// asset is reported once; they cost nothing and stay.
//
//   ResourceCache<const Atlas> g_atlases{"atlases"};
//   if (auto hit = g_atlases.Find(name)) return *hit;
//   return g_atlases.Put(name, atlas, atlas->texture->width() * atlas->texture->height() * 4);
//
// Main thread only, like the loaders that fill them.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sr {

// Live resources across every cache: what benchmarks and tests watch over a long session.
struct ResourceStats {
    size_t count = 0;  // resources cached (failures not counted)
    size_t bytes = 0;  // their pixels, samples and text, as each kind counts itself
};

class ResourceCacheBase {
public:
    explicit ResourceCacheBase(const char* name);
    virtual ~ResourceCacheBase();
    ResourceCacheBase(const ResourceCacheBase&) = delete;
    ResourceCacheBase& operator=(const ResourceCacheBase&) = delete;

    const char* name() const { return m_name; }
    // Frees what nothing else holds; returns how many went.
    virtual size_t UnloadUnused() = 0;
    virtual ResourceStats stats() const = 0;
    virtual void Clear() = 0;

    // Every cache of the process (Resources::UnloadUnused and Resources::stats walk them).
    static void ForEach(const std::function<void(ResourceCacheBase&)>& fn);

private:
    const char* m_name;
};

template <class T, class Key = std::string>
class ResourceCache final : public ResourceCacheBase {
public:
    using Ptr = std::shared_ptr<T>;
    // Whether something outside the cache holds the resource; by default another reference
    // to it. Resources whose parts are held on their own (an atlas's sprites) say so here.
    using InUse = std::function<bool(const Ptr&)>;

    explicit ResourceCache(const char* name, InUse inUse = {}) : ResourceCacheBase(name), m_inUse(std::move(inUse)) {}

    // The cached entry (possibly a cached failure, null), or nothing when the key is unknown.
    template <class K>
    std::optional<Ptr> Find(const K& key) const {
        auto it = m_entries.find(key);
        if (it == m_entries.end()) return std::nullopt;
        return it->second.value;
    }
    // Keeps `value` (null: a failure) under the key and returns it; `bytes` is what it takes.
    Ptr Put(Key key, Ptr value, size_t bytes = 0) {
        m_entries[std::move(key)] = Entry{value, value ? bytes : 0};
        return value;
    }
    template <class K>
    void Erase(const K& key) {
        if (auto it = m_entries.find(key); it != m_entries.end()) m_entries.erase(it);
    }

    size_t UnloadUnused() override {
        return std::erase_if(m_entries, [this](const auto& kv) { return kv.second.value && !Held(kv.second.value); });
    }
    ResourceStats stats() const override {
        ResourceStats s;
        for (const auto& [key, entry] : m_entries)
            if (entry.value) ++s.count, s.bytes += entry.bytes;
        return s;
    }
    void Clear() override { m_entries.clear(); }

private:
    bool Held(const Ptr& p) const { return m_inUse ? m_inUse(p) : p.use_count() > 1; }

    struct Entry {
        Ptr value;
        size_t bytes = 0;
    };
    std::map<Key, Entry, std::less<>> m_entries;
    InUse m_inUse;
};

}  // namespace sr
