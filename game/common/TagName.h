/*
 * Holds the tag strings as compile-time constants, so a mistyped tag name in code fails to compile
 * instead of silently matching nothing.
 */
#pragma once
// The tags game code compares entity tags with; scenes and templates use the same strings.
//   if (other.entity().CompareTag(TagName::_Bus)) ...
#include <string_view>

namespace sr {

// Each value is the constant's name without its leading underscore: _Bus holds "Bus". Changing a
// value here means changing the scenes and templates that carry it as well.
struct TagName {
    static constexpr std::string_view _Prop = "Prop";
    static constexpr std::string_view _UI = "UI";
    static constexpr std::string_view _Stop = "Stop";
    static constexpr std::string_view _Train = "Train";
    static constexpr std::string_view _LeftWheel = "LeftWheel";
    static constexpr std::string_view _RightWheel = "RightWheel";
    static constexpr std::string_view _Land = "Land";
    static constexpr std::string_view _Water = "Water";
    static constexpr std::string_view _SnowBall = "SnowBall";
    static constexpr std::string_view _Star = "Star";
    static constexpr std::string_view _Platform = "Platform";
    static constexpr std::string_view _Dino = "Dino";
    static constexpr std::string_view _Seat = "Seat";
    static constexpr std::string_view _Bus = "Bus";
    // A separate tag from _Stop: an exact comparison with "Stop" does not match it.
    static constexpr std::string_view _ShootStarStop = "ShootStarStop";
    static constexpr std::string_view _Obs = "Obs";
};

}  // namespace sr
