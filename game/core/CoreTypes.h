#pragma once
// The core enumerations every part of the game shares.
#include <cstdint>

#include "engine/core/Fields.h"

namespace sr {

enum class ExportType : int32_t {
    GoogleFree = 0,
    GooglePaid = 1,
    AmazonFree = 2,
    AmazonPaid = 3,
    HuaWeiFree = 4,
    HuaWeiPaid = 5,
    ApplePay = 6,
};

enum class AssetType : int32_t { Resource = 0, Bundle = 1 };

}  // namespace sr

SR_ENUM_NAMES(sr::ExportType, {0, "GoogleFree"}, {1, "GooglePaid"}, {2, "AmazonFree"}, {3, "AmazonPaid"},
              {4, "HuaWeiFree"}, {5, "HuaWeiPaid"}, {6, "ApplePay"});
SR_ENUM_NAMES(sr::AssetType, {0, "Resource"}, {1, "Bundle"});
