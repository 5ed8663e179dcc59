/*
 * Keeps the process-wide list that caches join when constructed and leave when destroyed; being a
 * function-local static, it exists before the first cache and outlives static ones.
 */
#include "engine/core/ResourceCache.h"

#include <algorithm>
#include <vector>

namespace sr {

namespace {
std::vector<ResourceCacheBase*>& All() {
    static std::vector<ResourceCacheBase*> caches;
    return caches;
}
}  // namespace

ResourceCacheBase::ResourceCacheBase(const char* name) : m_name(name) { All().push_back(this); }

ResourceCacheBase::~ResourceCacheBase() { std::erase(All(), this); }

void ResourceCacheBase::ForEach(const std::function<void(ResourceCacheBase&)>& fn) {
    for (ResourceCacheBase* c : All()) fn(*c);
}

}  // namespace sr
