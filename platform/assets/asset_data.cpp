/*
 * Finds the assets folder once, on first use, and parses JSON files from it. ReadJson turns a
 * failed open or parse into nullopt and a reason; LoadJson resolves the path against the root and
 * logs that reason.
 */
#include "platform/assets/asset_data.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "platform/engine/log.h"

namespace dm::Assets {
namespace {
std::filesystem::path FindRoot() {
  if (const char* env = std::getenv("DUNMARROW_ASSETS"); env && *env) return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // An executable at /opt/game/bin/run gives /opt/game/share/dunmarrow/assets.
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "dunmarrow" / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return DM_ASSET_DIR;
}
std::filesystem::path& RootStorage() {
  // The search runs on the first call only, so later changes to the environment variable have no
  // effect; SetRoot replaces the stored path.
  static std::filesystem::path root = FindRoot();
  return root;
}
}  // namespace

const std::filesystem::path& Root() { return RootStorage(); }
void SetRoot(std::filesystem::path root) { RootStorage() = std::move(root); }

std::optional<nlohmann::json> LoadJson(std::string_view relativePath) {
  std::string error;
  std::optional<nlohmann::json> data = ReadJson(Root() / relativePath, &error);
  if (!data) Log::Error("assets", error + "; using built-in values");
  return data;
}

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    *error = "cannot open " + path.string() + (std::filesystem::exists(path, ec) ? "" : " (no such file)");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // An empty file also ends in the handler below, because empty text is not valid JSON.
    return nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const std::exception& e) {
    *error = path.string() + " is not valid JSON (" + e.what() + ")";
    return std::nullopt;
  }
}

}  // namespace dm::Assets
