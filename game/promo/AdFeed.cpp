/*
 * Builds the addresses and limits for promotion downloads and turns a finished picture request
 * into a texture. Callers pass in the root address, to which the file names are appended directly,
 * so it has to end in a slash as Resolve leaves it. Picture reports failure through a null result
 * and a text in `error`.
 */
#include "game/promo/AdFeed.h"

#include <filesystem>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/net/Network.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Texture.h"
#include "game/core/App.h"
#include "game/promo/AdMessage.h"

namespace sr {

namespace {
WebRequestOptions Options(size_t maxBytes) {
    WebRequestOptions o;
    const float timeout = App::MgrConfig()._AdTimeout;
    // A setting of 0 or less means 20 seconds. Connecting gets at most 10 of them: a limit of 20
    // gives 10, a limit of 6 gives 6.
    o.timeoutSeconds = timeout > 0 ? timeout : 20;
    o.connectTimeoutSeconds = std::min(o.timeoutSeconds, 10.0);
    o.maxBytes = maxBytes;
    return o;
}
}  // namespace

std::string AdFeed::Resolve(const std::string& setting) {
    std::string out = setting;
    if (out.rfind("file:", 0) == 0 && out.rfind("file://", 0) != 0) {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::absolute(std::filesystem::path(Resources::assetRoot()) / out.substr(5), ec);
        out = "file://" + dir.lexically_normal().generic_string();
    }
    // An empty setting stays empty instead of turning into "/".
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

bool AdFeed::IsLocal(const std::string& root) { return root.rfind("file://", 0) == 0; }

bool AdFeed::Reachable(const std::string& root) { return IsLocal(root) || Network::IsReachable(); }

std::shared_ptr<WebRequest> AdFeed::GetConfig(const std::string& root) {
    // The random query keeps caches between here and the server from answering.
    return WebRequest::Get(root + "AdConfig.json?t=" + std::to_string(Random::value()), Options(AdLimits::kMaxBytes));
}

std::shared_ptr<WebRequest> AdFeed::GetPicture(const std::string& root, const std::string& name, const char* extension) {
    return WebRequest::Get(root + "Texture/" + name + extension, Options(kMaxPictureBytes));
}

std::shared_ptr<Texture> AdFeed::Picture(const WebRequest& request, std::string& error) {
    if (!request.succeeded()) {
        error = request.error().empty() ? request.url() + ": no answer" : request.error();
        return nullptr;
    }
    // The size is read from the header before decoding because the byte limit bounds only the
    // compressed file; a small file can unpack into a huge picture.
    auto header = ReadImageHeader(request.bytes());
    if (!header) {
        error = request.url() + ": not a PNG or JPEG picture";
        return nullptr;
    }
    if (header->width > kMaxPictureSide || header->height > kMaxPictureSide) {
        error = request.url() + ": the picture is " + std::to_string(header->width) + "x" +
                std::to_string(header->height) + ", larger than " + std::to_string(kMaxPictureSide) + " on a side";
        return nullptr;
    }
    // A good header does not prove the rest: a file cut short can pass the checks above and still
    // fail here.
    auto tex = Texture::Decode(request.bytes(), request.url());
    if (!tex) error = request.url() + ": the picture is damaged";
    return tex;
}

}  // namespace sr
