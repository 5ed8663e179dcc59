#pragma once
// Requests to the promotion server: its base address for this build, the configuration and
// pictures, each bounded in time and size, and pictures checked before they are decoded.
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace sr {

class Texture;

class AdFeed {
public:
    static constexpr int kMaxPictureSide = 2048;
    static constexpr size_t kMaxPictureBytes = 8u << 20;

    // A base address from the settings, made usable: "file:feed/ad/" becomes the file:// address
    // of that folder of the assets; anything else is kept. Always ends in "/".
    static std::string Resolve(const std::string& setting);
    // A local feed needs no network.
    static bool IsLocal(const std::string& root);
    // The build can reach the feed: a local one always, a server when the device has a network.
    static bool Reachable(const std::string& root);

    static std::shared_ptr<WebRequest> GetConfig(const std::string& root);
    static std::shared_ptr<WebRequest> GetPicture(const std::string& root, const std::string& name,
                                                  const char* extension);
    // The finished request's picture; null and `error` when it failed, is not a PNG or JPEG, or is
    // larger than kMaxPictureSide on a side.
    static std::shared_ptr<Texture> Picture(const WebRequest& request, std::string& error);
};

}  // namespace sr
