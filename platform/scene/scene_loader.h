#pragma once
// The strict scene loader. It reads a scene file (JSON with comments) from the scenes folder,
// folds in the pieces it includes by name, the styles it names and the data values it takes
// from assets/data, checks every component, field, style, operation, generator and path
// against the type registry, and resolves references only once the whole tree is known, so
// the order of a file does not matter. Any error leaves no document: the errors name the
// file, the line, the JSON pointer and what was expected.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/scene_document.h"

namespace dm {

// One file's text and what it parses to (or why it does not).
struct SceneFileText {
  std::string Text;
  SceneJson Json;
  bool Ok = false;
  int ErrorLine = 0;
  std::string Error;
};
// Reads and parses a file; nullptr when it cannot be opened.
std::shared_ptr<const SceneFileText> ReadSceneFileText(const std::string& path);

// Files read and parsed, kept while unchanged (same size and modification time): the scenes of
// one engine share the styles and pieces they all use, so a scene's first load parses only
// what no earlier scene read. An engine keeps one in its service store (RegisterSceneFile).
class SceneTextCache {
 public:
  std::shared_ptr<const SceneFileText> Get(const std::string& path);

 private:
  struct Entry {
    std::shared_ptr<const SceneFileText> Text;
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time;
  };
  std::map<std::string, Entry> entries_;
};

class SceneLoader {
 public:
  // `scenes`: where scene, piece and style files live; `data`: what "data/..." values are read
  // relative to (the assets folder); `cache`: parsed files to share with other loads, if any.
  SceneLoader(std::filesystem::path scenes, std::filesystem::path data, const SceneTypes& types,
              SceneTextCache* cache = nullptr);

  std::optional<SceneDocument> Load(const std::string& file);
  const std::vector<std::string>& Errors() const { return errors_; }
  // Every error on its own line.
  std::string ErrorText() const;

  static constexpr const char* kStylesFile = "styles.json";

 private:
  using FileText = SceneFileText;
  const FileText* Read(const std::filesystem::path& root, const std::string& file, const SceneOrigin& from);
  void Error(const SceneOrigin& at, const std::string& message);
  SceneOrigin At(const std::string& file, const std::string& pointer);

  void ParseNodeInto(SceneNode& node, const SceneJson& j, const std::string& file, const std::string& pointer,
                     std::vector<std::string>& includes, bool isStyle = false);
  void ApplyStyle(SceneNode& node, const std::string& style, const SceneOrigin& at, std::vector<std::string>& includes,
                  std::vector<std::string>& styleChain);
  void ParseRect(SceneNode& node, const SceneJson& j, const std::string& file, const std::string& pointer);
  void ParseComponent(SceneNode& node, const std::string& typeName, const SceneJson& j, const std::string& file,
                      const std::string& pointer);
  void ParseBinding(SceneNode& node, const ComponentType& type, const SignalDesc& signal, const SceneJson& j,
                    const std::string& file, const std::string& pointer);
  bool ParseField(SceneComponentNode& component, const std::string& name, const SceneJson& value,
                  const SceneOrigin& at);
  std::optional<SceneJson> DataValue(const std::string& reference, const SceneOrigin& at);

  void Check(SceneDocument& document);
  void IndexPaths(SceneNode& node, const std::string& parentPath);
  void CheckNode(SceneNode& node, const std::string& path);
  // The absolute path a reference written at `from` names, or empty when it leaves the tree.
  static std::string Absolute(const std::string& written, const std::string& from);

  std::filesystem::path scenes_;
  std::filesystem::path data_;
  const SceneTypes& types_;
  std::vector<std::string> errors_;
  SceneTextCache* cache_ = nullptr;
  std::map<std::string, std::shared_ptr<const FileText>> files_;
  std::vector<std::string> filesRead_;
  std::map<std::string, SceneNode*> paths_;  // every object of the document by absolute path
  std::set<std::string> provided_;           // paths that generators promise to make
};

// The line of a JSON pointer's key or value in a JSON text with comments (1-based), 0 when
// not found.
int LineOfPointer(const std::string& text, const std::string& pointer);

}  // namespace dm
