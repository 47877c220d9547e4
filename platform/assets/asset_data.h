#pragma once
// Designer-tuned data under assets/ (trucks, prices, jobs, intro lines...), read when a scene is
// built. A missing or malformed file is reported with its path and reason; callers fall back to
// built-in values so the game still runs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dm::Assets {

// $DUNMARROW_ASSETS, else the assets folder next to the executable's share folder, else the
// source tree's folder compiled in.
const std::filesystem::path& Root();
void SetRoot(std::filesystem::path root);

// Parses assets/<relativePath>; logs "[assets] ..." and returns nullopt on failure.
std::optional<nlohmann::json> LoadJson(std::string_view relativePath);

// Parses a data file (comments allowed) for a caller that has no built-in values to fall back
// on; on failure returns nullopt and says why in *error: the path, and the line and column of
// a syntax error.
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path, std::string* error);

// Reads one field with a fallback, logging when the field has the wrong type.
template <class T>
T Get(const nlohmann::json& object, std::string_view key, T fallback, std::string_view file);

}  // namespace dm::Assets

#include "platform/assets/asset_data_inl.h"
