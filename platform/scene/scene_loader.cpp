/*
 * Reads a scene's JSON and folds it into one tree of nodes, then checks that tree as a whole.
 * Parsing is recursive: a node takes its include, then its styles, then its own keys, and each of
 * these writes over the same SceneNode. Problems are collected in errors_ rather than thrown, so
 * one load can report many, and a document is returned only if the list is empty. The checks on
 * references and calls come after parsing because they need the path of every node, and they
 * rewrite the paths they resolve. Files are read once per load and held in files_, where the
 * scanner at the end finds line numbers for messages.
 */
#include "platform/scene/scene_loader.h"

#include <cstdio>
#include <sstream>

namespace dm {
namespace {

const std::vector<std::string> kNodeKeys{"name",     "tag",   "layer",    "active",     "position", "rotation",
                                         "scale",    "rect",  "components", "children", "include",  "style",
                                         "override", "generate", "params"};
const std::vector<std::string> kRectKeys{"anchor", "anchorMin", "anchorMax", "pivot", "position", "size", "stretch"};

// Escapes a key for use in a JSON pointer, one character at a time, so the '~' written for a '/'
// is not escaped again. The key "a/b~c" becomes "a~1b~0c".
std::string Escape(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// The whole of a small file in one read: a stream's buffering costs more than the text.
bool ReadWholeFile(const std::string& path, std::string& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buffer[16384];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
  // fread returns 0 both at the end of the file and on a failure, and ferror tells the two apart.
  // It has to be asked while the file is still open.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::string Quote(const SceneJson& j) {
  std::string text = j.dump();
  // A text over 60 bytes is cut to 57 and three dots, so a large wrong value does not flood the
  // message.
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

bool IsVec(const SceneJson& j, std::size_t n) { return IsNumberArray(j, n); }
// Vec2 and Vec3 index without looking, so callers must have passed the value through IsVec with
// the right count first.
glm::vec2 Vec2(const SceneJson& j) { return {j[0].get<float>(), j[1].get<float>()}; }
glm::vec3 Vec3(const SceneJson& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

}  // namespace

std::string SceneOrigin::Where() const {
  std::string out = File;
  if (Line > 0) out += ":" + std::to_string(Line);
  return out + " (" + (Pointer.empty() ? "/" : Pointer) + ")";
}

SceneFieldValue* SceneComponentNode::FindField(std::string_view name) {
  for (SceneFieldValue& f : Fields)
    if (f.Name == name) return &f;
  return nullptr;
}

// The result points into Components, so adding a component to the node may leave it dangling. The
// same holds for FindField with Fields and FindChild with Children.
SceneComponentNode* SceneNode::FindComponent(const ComponentType* type) {
  for (SceneComponentNode& c : Components)
    if (c.Type == type) return &c;
  return nullptr;
}

// With two children of the same name the first one is found, so an override path reaches that one.
SceneNode* SceneNode::FindChild(std::string_view name) {
  for (SceneNode& c : Children)
    if (c.Name == name) return &c;
  return nullptr;
}

SceneLoader::SceneLoader(std::filesystem::path scenes, std::filesystem::path data, const SceneTypes& types,
                         SceneTextCache* cache)
    : scenes_(std::move(scenes)), data_(std::move(data)), types_(types), cache_(cache) {}

std::string SceneLoader::ErrorText() const {
  std::string out;
  for (const std::string& e : errors_) out += e + "\n";
  return out;
}

// Lines are looked up only for errors: finding one scans its file.
void SceneLoader::Error(const SceneOrigin& at, const std::string& message) {
  SceneOrigin where = at;
  if (where.Line == 0)
    if (auto it = files_.find(where.File); it != files_.end() && it->second) where.Line = LineOfPointer(it->second->Text, where.Pointer);
  errors_.push_back(where.Where() + ": " + message);
}

SceneOrigin SceneLoader::At(const std::string& file, const std::string& pointer) { return SceneOrigin{file, pointer, 0}; }

// Has three outcomes: nullptr when the file cannot be read, a text with Ok unset and Error filled
// when it does not parse, and a parsed text with Ok set. The text is kept beside the JSON because
// line numbers are counted in it later.
std::shared_ptr<const SceneFileText> ReadSceneFileText(const std::string& path) {
  auto text = std::make_shared<SceneFileText>();
  if (!ReadWholeFile(path, text->Text)) return nullptr;
  try {
    // The last two arguments make the parser throw on bad input and accept comments in the file.
    text->Json = SceneJson::parse(text->Text, nullptr, true, true);
    text->Ok = true;
  } catch (const SceneJson::parse_error& e) {
    // The parser's byte offset gives the line.
    text->ErrorLine = 1;
    for (std::size_t i = 0; i < e.byte && i < text->Text.size(); ++i) text->ErrorLine += text->Text[i] == '\n';
    text->Error = e.what();
  } catch (const SceneJson::exception& e) {
    // The parser's other refusals carry no offset.
    text->ErrorLine = 0;
    text->Error = e.what();
  }
  return text;
}

std::shared_ptr<const SceneFileText> SceneTextCache::Get(const std::string& path) {
  std::error_code ec;
  // Size and time are taken before the file is read. If it is edited in between, the entry holds
  // the older stamp, so the next call sees a difference and reads again.
  const auto size = std::filesystem::file_size(path, ec);
  const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
  if (ec) {
    entries_.erase(path);
    return nullptr;
  }
  Entry& entry = entries_[path];
  // A text that failed to parse is kept like a good one and not parsed again until the file
  // changes. One that could not be read leaves a null Text, so the next call tries again.
  if (!entry.Text || entry.Size != size || entry.Time != time) entry = {ReadSceneFileText(path), size, time};
  return entry.Text;
}

const SceneLoader::FileText* SceneLoader::Read(const std::filesystem::path& root, const std::string& file,
                                               const SceneOrigin& from) {
  // The entry is made before the read, so a file is tried once per load. Asking again for one that
  // failed gives nullptr without a second message, and a broken piece used in ten places is
  // reported once.
  auto [it, fresh] = files_.try_emplace(file);
  if (!fresh) return it->second && it->second->Ok ? it->second.get() : nullptr;
  const std::string path = (root / file).string();
  it->second = cache_ ? cache_->Get(path) : ReadSceneFileText(path);
  const FileText* text = it->second.get();
  if (!text) {
    Error(from, "cannot open \"" + file + "\" (looked in " + root.string() + ")");
    return nullptr;
  }
  // The full path is recorded, not the name as written, because SceneFileCache later asks the file
  // system for its size and time.
  filesRead_.push_back(path);
  if (!text->Ok) {
    // A refusal without an offset (a number past the range of a double) names no line.
    const std::string line = text->ErrorLine > 0 ? ":" + std::to_string(text->ErrorLine) : "";
    errors_.push_back(file + line + ": not valid JSON: " + text->Error);
    return nullptr;
  }
  return text;
}

std::optional<SceneDocument> SceneLoader::Load(const std::string& file) {
  // All the state of an earlier load is dropped, so one loader can load several files in turn.
  // Errors must be fetched before the next call.
  errors_.clear();
  files_.clear();
  filesRead_.clear();
  paths_.clear();
  provided_.clear();
  SceneDocument document;
  document.File = file;
  const FileText* text = Read(scenes_, file, {file, "", 0});
  if (!text) return std::nullopt;
  const SceneJson& root = text->Json;
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    Error(At(file, ""), "a scene file is an object with an \"objects\" list");
    return std::nullopt;
  }
  // Unknown keys are reported but do not stop the parse, so the errors in the objects below are
  // found in the same load.
  for (const auto& [key, value] : root.items())
    if (key != "objects") Error(At(file, "/" + Escape(key)), "unknown key \"" + key + "\"; a scene file has only \"objects\"");
  const SceneJson& objects = root["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SceneNode node;
    // The chain starts with the scene file itself, so a piece that includes the scene again is
    // caught as a cycle. Each root object gets a fresh chain.
    std::vector<std::string> includes{file};
    ParseNodeInto(node, objects[i], file, "/objects/" + std::to_string(i), includes);
    document.Roots.push_back(std::move(node));
  }
  // The tree is checked only after a parse without errors. CheckNode relies on the value shapes
  // ParseField accepted, and a node left half parsed would bring further messages about paths that
  // are missing only because of the first error.
  if (errors_.empty()) Check(document);
  if (!errors_.empty()) return std::nullopt;
  document.FilesRead = filesRead_;
  return document;
}

// The node may already hold values, since this runs on the same node for a piece, a style, the
// node's own keys and an override. Keys that are absent leave the earlier value alone. If a piece
// gives position [0, 0, 0] and a style gives a scale, a node that writes position [1, 2, 3] ends
// with its own position and the style's scale.
void SceneLoader::ParseNodeInto(SceneNode& node, const SceneJson& j, const std::string& file,
                                const std::string& pointer, std::vector<std::string>& includes, bool isStyle) {
  if (!j.is_object()) {
    Error(At(file, pointer), "an object is a JSON object; found " + Quote(j));
    return;
  }
  // The first call sets the origin, and calls for a piece, style or override on the same node
  // leave it. Messages about the object therefore point to where it was first written.
  if (node.Origin.File.empty()) node.Origin = At(file, pointer);
  for (const auto& [key, value] : j.items())
    if (IndexOf(kNodeKeys, key) < 0 && !(isStyle && key == "extends"))
      Error(At(file, pointer + "/" + Escape(key)), "unknown key \"" + key + "\" of an object; expected one of " + JoinNames(kNodeKeys));

  // A piece first, then the styles, then what this node itself says.
  if (auto it = j.find("include"); it != j.end()) {
    const SceneOrigin at = At(file, pointer + "/include");
    if (!it->is_string()) {
      Error(at, "\"include\" names a piece file; found " + Quote(*it));
    } else {
      const std::string piece = it->get<std::string>() + ".json";
      bool cycle = false;
      for (const std::string& f : includes) cycle |= f == piece;
      if (cycle) {
        std::string chain;
        for (const std::string& f : includes) chain += f + " -> ";
        Error(at, "include cycle: " + chain + piece);
      } else if (const FileText* text = Read(scenes_, piece, at)) {
        // A piece is on the chain only while it is being parsed. Two siblings may therefore
        // include the same piece, and only a piece inside itself is a cycle. The piece's pointer
        // starts empty because its file is one object with no list around it.
        includes.push_back(piece);
        ParseNodeInto(node, text->Json, piece, "", includes);
        includes.pop_back();
      }
    }
  }
  if (auto it = j.find("style"); it != j.end()) {
    const SceneOrigin at = At(file, pointer + "/style");
    std::vector<std::string> names;
    if (it->is_string()) names.push_back(it->get<std::string>());
    else if (SceneValue<std::vector<std::string>>::Fits(*it)) names = it->get<std::vector<std::string>>();
    else Error(at, "\"style\" is a style name or a list of them; found " + Quote(*it));
    // Styles are applied in the order listed, so a later one replaces what an earlier one set.
    // Each starts its own chain, which lets two of them extend the same base.
    for (const std::string& name : names) {
      std::vector<std::string> chain;
      ApplyStyle(node, name, at, includes, chain);
    }
  }

  // Looks up a key and tests its value. An absent key gives nullptr silently, and a value of the
  // wrong kind gives nullptr with an error, so the lines below handle only values that fit.
  auto need = [&](const char* key, auto fits, const char* expected) -> const SceneJson* {
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!fits(*it)) {
      Error(At(file, pointer + "/" + key), std::string("\"") + key + "\" is " + Quote(*it) + "; expected " + expected);
      return nullptr;
    }
    return &*it;
  };
  if (auto v = need("name", [](const SceneJson& x) { return x.is_string() && !x.get<std::string>().empty(); }, "a name")) {
    node.Name = v->get<std::string>();
    if (node.Name.find('/') != std::string::npos) Error(At(file, pointer + "/name"), "a name has no '/'");
  }
  if (auto v = need("tag", [](const SceneJson& x) { return x.is_string(); }, "a string")) node.Tag = v->get<std::string>();
  if (auto v = need("layer", [](const SceneJson& x) { return x.is_number_integer() && x.get<int>() >= 0 && x.get<int>() < 32; },
                    "a layer number 0 to 31"))
    node.Layer = v->get<int>();
  if (auto v = need("active", [](const SceneJson& x) { return x.is_boolean(); }, "true or false")) node.Active = v->get<bool>();
  if (auto v = need("position", [](const SceneJson& x) { return IsVec(x, 3); }, "[x, y, z]")) node.Position = Vec3(*v);
  if (auto v = need("rotation", [](const SceneJson& x) { return IsVec(x, 3); }, "[x, y, z] in degrees")) node.Rotation = Vec3(*v);
  if (auto v = need("scale", [](const SceneJson& x) { return IsVec(x, 3); }, "[x, y, z]")) node.Scale = Vec3(*v);
  if (auto v = need("rect", [](const SceneJson& x) { return x.is_object(); }, "an object of rect values")) ParseRect(node, *v, file, pointer + "/rect");
  if (auto v = need("components", [](const SceneJson& x) { return x.is_object(); }, "an object of components by type"))
    for (const auto& [type, body] : v->items()) ParseComponent(node, type, body, file, pointer + "/components/" + Escape(type));
  if (auto v = need("generate", [](const SceneJson& x) { return x.is_string(); }, "a generator name")) {
    node.Generator = types_.FindGenerator(v->get<std::string>());
    if (!node.Generator)
      Error(At(file, pointer + "/generate"), "unknown generator \"" + v->get<std::string>() + "\"; expected one of " + types_.GeneratorNames());
  }
  // Parameters are merged key by key, so a node can change one parameter of a piece's generator
  // and keep the others.
  if (auto v = need("params", [](const SceneJson& x) { return x.is_object(); }, "an object of generator parameters"))
    for (const auto& [key, value] : v->items()) node.GeneratorParams[key] = value;
  // The generator may have come from a piece or a style rather than from this object's own keys.
  // Only the parameters written here are gone through, so each message points to the place that
  // wrote the value.
  if (j.contains("params") && node.Generator) {
    for (const auto& [key, value] : j["params"].items()) {
      const SceneOrigin at = At(file, pointer + "/params/" + Escape(key));
      const FieldDesc* param = nullptr;
      std::vector<std::string> names;
      for (const auto& [name, desc] : node.Generator->Params) {
        names.push_back(name);
        if (name == key) param = &desc;
      }
      if (!param) Error(at, "unknown parameter \"" + key + "\" of generator " + node.Generator->Name + "; expected one of " + JoinNames(names));
      else if (!param->Fits(value)) Error(at, "parameter \"" + key + "\" of generator " + node.Generator->Name + " is " + Quote(value) + "; expected " + param->Expected);
    }
  }
  // Children are added after those a piece brought and do not replace them. To change a piece's
  // child, an override is needed, as a child of the same name written here would be a second
  // object.
  if (auto v = need("children", [](const SceneJson& x) { return x.is_array(); }, "a list of objects")) {
    for (std::size_t i = 0; i < v->size(); ++i) {
      SceneNode child;
      ParseNodeInto(child, (*v)[i], file, pointer + "/children/" + std::to_string(i), includes);
      node.Children.push_back(std::move(child));
    }
  }
  // Overrides come last, when the children from the piece and from this node are both in place to
  // be found.
  if (auto v = need("override", [](const SceneJson& x) { return x.is_object(); }, "an object of child paths")) {
    for (const auto& [path, partial] : v->items()) {
      SceneNode* target = &node;
      std::stringstream parts(path);
      // Each part of the path goes one child deeper: "Panel/Title" finds Panel under this node,
      // then Title under Panel. The walk stops at the first missing child with target null. An
      // empty path has no parts and leaves target at this node.
      std::string part;
      while (target && std::getline(parts, part, '/')) target = target->FindChild(part);
      const std::string at = pointer + "/override/" + Escape(path);
      if (!target) Error(At(file, at), "no child \"" + path + "\" to override under \"" + node.Name + "\"");
      else ParseNodeInto(*target, partial, file, at, includes);
    }
  }
}

// Applies the style it extends first and its own body second, so the extending style wins where
// both set a key. styleChain holds the names followed through "extends" so far. It needs no pop,
// because a style extends a single other one and the chain does not branch.
void SceneLoader::ApplyStyle(SceneNode& node, const std::string& style, const SceneOrigin& at,
                             std::vector<std::string>& includes, std::vector<std::string>& styleChain) {
  const FileText* styles = Read(scenes_, kStylesFile, at);
  if (!styles) return;
  if (!styles->Json.is_object()) {
    Error(At(kStylesFile, ""), "the styles file is an object of styles by name");
    return;
  }
  auto it = styles->Json.find(style);
  if (it == styles->Json.end()) {
    std::vector<std::string> names;
    for (const auto& [key, value] : styles->Json.items()) names.push_back(key);
    Error(at, "unknown style \"" + style + "\"; " + kStylesFile + " has " + JoinNames(names));
    return;
  }
  for (const std::string& s : styleChain)
    if (s == style) {
      Error(at, "style \"" + style + "\" extends itself");
      return;
    }
  styleChain.push_back(style);
  const SceneJson& body = *it;
  // From here on pointers lead into the styles file, so a wrong value in a style is reported there
  // and not at the object using it.
  const std::string pointer = "/" + Escape(style);
  if (body.is_object() && body.contains("extends")) {
    if (body["extends"].is_string()) ApplyStyle(node, body["extends"].get<std::string>(), At(kStylesFile, pointer + "/extends"), includes, styleChain);
    else Error(At(kStylesFile, pointer + "/extends"), "\"extends\" names a style");
  }
  // A style gives looks, not identity.
  for (const char* key : {"name", "include", "children", "override"})
    if (body.is_object() && body.contains(key))
      Error(At(kStylesFile, pointer + "/" + key), std::string("a style cannot set \"") + key + "\"");
  // A "name" in a style has been reported above, but the parse goes on to collect more errors and
  // would still set it. Putting the name back keeps later messages about this object under its own
  // name.
  const std::string keepName = node.Name;
  ParseNodeInto(node, body, kStylesFile, pointer, includes, true);
  node.Name = keepName;
}

void SceneLoader::ParseRect(SceneNode& node, const SceneJson& j, const std::string& file, const std::string& pointer) {
  // Starts from the rect a piece or style left, or from the defaults, so a node can write
  // "position" alone and keep the anchors and size.
  SceneRect rect = node.Rect.value_or(SceneRect{});
  for (const auto& [key, value] : j.items()) {
    const SceneOrigin at = At(file, pointer + "/" + Escape(key));
    if (IndexOf(kRectKeys, key) < 0) {
      Error(at, "unknown rect key \"" + key + "\"; expected one of " + JoinNames(kRectKeys));
      continue;
    }
    const std::size_t size = key == "stretch" ? 4 : 2;
    if (!IsVec(value, size)) {
      Error(at, "rect \"" + key + "\" is " + Quote(value) + "; expected " + (size == 4 ? "[left, bottom, right, top]" : "[x, y]"));
      continue;
    }
    // "anchor" sets three values at once: both anchor corners and the pivot. A "pivot" handled
    // after it replaces that share, and one handled before it is lost.
    if (key == "anchor") rect.AnchorMin = rect.AnchorMax = rect.Pivot = Vec2(value);
    else if (key == "anchorMin") rect.AnchorMin = Vec2(value);
    else if (key == "anchorMax") rect.AnchorMax = Vec2(value);
    else if (key == "pivot") rect.Pivot = Vec2(value);
    else if (key == "position") rect.Position = Vec2(value);
    else if (key == "size") rect.Size = Vec2(value);
    else {
      // Fill the parent, inset by margins, as RectTransform::Stretch does.
      const float l = value[0].get<float>(), b = value[1].get<float>(), r = value[2].get<float>(), t = value[3].get<float>();
      // Sets all five values, replacing what earlier keys gave. With [10, 20, 30, 40] the size is
      // (-40, -60), which makes the rect that much smaller than its parent, and the position is
      // (-10, -10), which moves its centre to make the margins uneven.
      rect.AnchorMin = {0, 0};
      rect.AnchorMax = {1, 1};
      rect.Pivot = {0.5f, 0.5f};
      rect.Size = {-(l + r), -(b + t)};
      rect.Position = {(l - r) * 0.5f, (b - t) * 0.5f};
    }
  }
  node.Rect = rect;
}

// Splits a reference at the '#': "data/file.json#/Key" reads data/file.json under the data folder
// and takes the value at /Key. Without a '#' the whole document is the value. The result is a
// copy, so it does not depend on files_.
std::optional<SceneJson> SceneLoader::DataValue(const std::string& reference, const SceneOrigin& at) {
  const std::size_t hash = reference.find('#');
  const std::string file = reference.substr(0, hash);
  const FileText* text = Read(data_, file, at);
  if (!text) return std::nullopt;
  if (hash == std::string::npos) return text->Json;
  try {
    // Both a malformed pointer and a missing key throw here, and the handler turns either into the
    // same error.
    return text->Json.at(SceneJson::json_pointer(reference.substr(hash + 1)));
  } catch (const std::exception&) {
    Error(at, "\"" + file + "\" has no value at " + reference.substr(hash + 1));
    return std::nullopt;
  }
}

bool SceneLoader::ParseField(SceneComponentNode& component, const std::string& name, const SceneJson& written,
                             const SceneOrigin& at) {
  const ComponentType& type = *component.Type;
  const FieldDesc* field = type.FindField(name);
  if (!field) {
    Error(at, "unknown field \"" + name + "\" of " + type.Name + "; expected one of " + type.FieldNames());
    return false;
  }
  // {"data": "data/file.json#/Key"}: a designer's value kept with the game's data.
  std::optional<SceneJson> data;
  // Only an object with "data" as its single key and a string under it is taken as a reference.
  // One with other keys beside it goes on as a literal value.
  if (written.is_object() && written.size() == 1 && written.contains("data") && written["data"].is_string()) {
    data = DataValue(written["data"].get<std::string>(), at);
    if (!data) return false;
  }
  const SceneJson& value = data ? *data : written;
  // A reference is written as the path of an object, so its shape is tested here and not by the
  // field's own Fits. A list takes either a list of paths or {"children": "path"}. CheckNode reads
  // these shapes without testing them again.
  const bool fits = !field->IsReference ? field->Fits(value)
                    : !field->IsList    ? value.is_string()
                                        : SceneValue<std::vector<std::string>>::Fits(value) ||
                                           (value.is_object() && value.size() == 1 && value.contains("children") &&
                                            value["children"].is_string());
  if (!fits) {
    Error(at, "field \"" + name + "\" of " + type.Name + " is " + Quote(value) + "; expected " + field->Expected);
    return false;
  }
  // A repeated field keeps its place in the list but takes the new value and origin, so a later
  // error names the place whose value won and not the one it replaced.
  if (SceneFieldValue* existing = component.FindField(name)) {
    existing->Value = value;
    existing->Origin = at;
    existing->Desc = field;
  } else {
    component.Fields.push_back({name, value, at, field});
  }
  return true;
}

void SceneLoader::ParseComponent(SceneNode& node, const std::string& typeName, const SceneJson& j,
                                 const std::string& file, const std::string& pointer) {
  const SceneOrigin at = At(file, pointer);
  const ComponentType* type = types_.Find(typeName);
  if (!type) {
    Error(at, "unknown component \"" + typeName + "\"; expected one of " + types_.Names());
    return;
  }
  if (!j.is_object()) {
    Error(at, "component " + typeName + " is an object of its fields; found " + Quote(j));
    return;
  }
  // A node holds one component of a type here. Writing a type that a piece or style already
  // brought adds to its fields rather than making a second component.
  SceneComponentNode* component = node.FindComponent(type);
  if (!component) {
    node.Components.push_back({type, {}, at});
    // The pointer is taken after the push, which may move the vector. It stays good through the
    // loop below, as parsing fields and bindings does not add components.
    component = &node.Components.back();
  }
  for (const auto& [key, value] : j.items()) {
    const std::string fieldPointer = pointer + "/" + Escape(key);
    if (key == "data") {
      // Every value of a data file's object as a field of this component.
      const SceneOrigin dataAt = At(file, fieldPointer);
      if (!value.is_string()) {
        Error(dataAt, "\"data\" names a data file (\"data/outreach.json\")");
        continue;
      }
      auto data = DataValue(value.get<std::string>(), dataAt);
      if (!data) continue;
      if (!data->is_object()) {
        Error(dataAt, "\"" + value.get<std::string>() + "\" is not an object of fields");
        continue;
      }
      // The origin names the data file, since the value is written there. For "data/outreach.json"
      // a misfit in a field X is told at /X of that file and not in the scene.
      for (const auto& [name, fieldValue] : data->items())
        ParseField(*component, name, fieldValue, SceneOrigin{value.get<std::string>(), "/" + Escape(name), 0});
    } else if (const SignalDesc* signal = type->FindSignal(key)) {
      ParseBinding(node, *type, *signal, value, file, fieldPointer);
    } else {
      ParseField(*component, key, value, At(file, fieldPointer));
    }
  }
}

void SceneLoader::ParseBinding(SceneNode& node, const ComponentType& type, const SignalDesc& signal, const SceneJson& j,
                               const std::string& file, const std::string& pointer) {
  SceneBindingNode* binding = nullptr;
  // A node keeps one binding for a signal of a given type, so the same signal name on two
  // component types gives two separate bindings.
  for (SceneBindingNode& b : node.Bindings)
    if (b.Type == &type && b.Signal == signal.Name) binding = &b;
  if (!binding) {
    node.Bindings.push_back({&type, signal.Name, {}});
    binding = &node.Bindings.back();
  }
  // Because the old calls go first, an empty list written here removes what a piece or style had
  // bound.
  binding->Calls.clear();  // a later binding replaces an earlier one (a piece's, a style's)
  // A single call and a list are brought to one form with the pointer of each call: "/onClick" for
  // a lone call and "/onClick/0" for the first of a list. The JSON is pointed to and not copied,
  // as j outlives this.
  std::vector<std::pair<const SceneJson*, std::string>> calls;
  if (j.is_array())
    for (std::size_t i = 0; i < j.size(); ++i) calls.push_back({&j[i], pointer + "/" + std::to_string(i)});
  else
    calls.push_back({&j, pointer});
  for (const auto& [call, at] : calls) {
    const SceneOrigin origin = At(file, at);
    if (!call->is_object() || !call->contains("call") || !(*call)["call"].is_string()) {
      Error(origin, "\"" + signal.Name + "\" is {\"call\": \"Path.Operation\", \"arg\": value} or a list of them; found " + Quote(*call));
      continue;
    }
    for (const auto& [key, value] : call->items())
      if (key != "call" && key != "arg") Error(At(file, at + "/" + Escape(key)), "unknown key \"" + key + "\" of a call; expected call, arg");
    const std::string text = (*call)["call"].get<std::string>();
    // The last dot divides the text, so object names may contain dots: "Menu/v1.2.Open" is the
    // operation Open on "Menu/v1.2". A dot at either end would leave one half empty and is
    // refused.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
      Error(At(file, at + "/call"), "\"" + text + "\" is not \"Path.Operation\"");
      continue;
    }
    binding->Calls.push_back({text.substr(0, dot), text.substr(dot + 1), call->value("arg", SceneJson()), At(file, at + "/call")});
  }
}

// ---------------------------------------------------------------- checks on the whole tree

std::string SceneLoader::Absolute(const std::string& written, const std::string& from) {
  // A path that is "." or begins with "./" or "../" is relative, and other paths are taken as
  // written. The base is the object itself, not its parent: from "Menu/Panel", "./Title" is
  // "Menu/Panel/Title" and "../Close" is "Menu/Close".
  if (written != "." && written.rfind("./", 0) != 0 && written.rfind("../", 0) != 0) return written;
  std::vector<std::string> parts;
  std::stringstream base(from);
  for (std::string p; std::getline(base, p, '/');) parts.push_back(p);
  std::stringstream rest(written);
  for (std::string p; std::getline(rest, p, '/');) {
    if (p == "." || p.empty()) continue;
    if (p == "..") {
      // Climbing above the top gives an empty path. Unnamed nodes are not indexed, so no object is
      // found there and the caller reports the reference.
      if (parts.empty()) return {};
      parts.pop_back();
    } else {
      parts.push_back(p);
    }
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

void SceneLoader::IndexPaths(SceneNode& node, const std::string& parentPath) {
  // A node without a name adds nothing to the path, so what lies below it counts as lying under
  // its parent. A nameless generator under "Menu" that provides "Row" promises "Menu/Row".
  // CheckNode must work out paths the same way.
  const std::string path = node.Name.empty() ? parentPath : (parentPath.empty() ? node.Name : parentPath + "/" + node.Name);
  // Stores the address of the node, which holds only because the tree no longer grows once this
  // runs. If two objects share a path, emplace keeps the first.
  if (!node.Name.empty()) paths_.emplace(path, &node);
  if (node.Generator)
    for (const std::string& p : node.Generator->Provides) provided_.insert(path.empty() ? p : path + "/" + p);
  for (SceneNode& child : node.Children) IndexPaths(child, path);
}

void SceneLoader::Check(SceneDocument& document) {
  // All roots are indexed before any is checked, so a reference may point to an object that stands
  // later in the file.
  for (SceneNode& root : document.Roots) IndexPaths(root, "");
  for (SceneNode& root : document.Roots) CheckNode(root, "");
}

void SceneLoader::CheckNode(SceneNode& node, const std::string& parentPath) {
  const std::string path = node.Name.empty() ? parentPath : (parentPath.empty() ? node.Name : parentPath + "/" + node.Name);
  if (node.Name.empty() && !node.Generator) Error(node.Origin, "an object needs a \"name\" (only a generator may go without)");
  if (node.Generator && !node.Components.empty())
    Error(node.Origin, "a generator's object takes its components from the generator " + node.Generator->Name);
  // A path into a generator's objects cannot be seen before it runs; its promised paths and
  // what lies below them are accepted.
  auto provided = [&](const std::string& target) {
    // The added "/" makes the match end at a whole name: a promised "Menu/Row" covers
    // "Menu/Row/Icon" but not "Menu/Rows".
    for (const std::string& p : provided_)
      if (target == p || target.rfind(p + "/", 0) == 0) return true;
    return false;
  };
  // One written path of a reference field, checked and made absolute; `at` is where it was
  // written, `what` names the field (and the entry of a list).
  auto resolve = [&](SceneJson& written, const ComponentType& owner, const FieldDesc& desc, const SceneOrigin& at,
                     const std::string& what, bool needsType) {
    const std::string text = written.get<std::string>();
    const std::string target = Absolute(text, path);
    auto it = paths_.find(target);
    if (it == paths_.end()) {
      if (!provided(target))
        Error(at, "reference " + what + " of " + owner.Name + ": no object at \"" + text + "\"" +
                      (target == text ? "" : " (\"" + target + "\")") + " in this scene");
      return;
    }
    // Writes the full path into the field's own value in the tree, so the document carries it from
    // the top and the reader need not know where the reference was written.
    written = target;
    // The component test is left out when the field's RefType is void, and also when types_ does
    // not know the type, as there is then nothing to look for on the node.
    if (needsType && desc.RefType != std::type_index(typeid(void))) {
      const ComponentType* wanted = types_.Find(desc.RefType);
      if (wanted && !it->second->FindComponent(wanted))
        Error(at, "reference " + what + " of " + owner.Name + ": \"" + target + "\" has no " + wanted->Name);
    }
  };
  for (SceneComponentNode& component : node.Components) {
    for (SceneFieldValue& field : component.Fields) {
      const FieldDesc* desc = component.Type->FindField(field.Name);
      if (!desc || !desc->IsReference) continue;
      const std::string what = "\"" + field.Name + "\"";
      if (!desc->IsList) {
        resolve(field.Value, *component.Type, *desc, field.Origin, what, true);
      } else if (field.Value.is_object()) {
        // The children are whatever the parent holds once built; only the parent is checked.
        SceneOrigin at = field.Origin;
        // The pointer is lengthened on a copy of the origin, so the message leads to the inner key
        // while the field keeps its own place.
        at.Pointer += "/children";
        resolve(field.Value["children"], *component.Type, *desc, at, what + " (children)", false);
      } else {
        for (std::size_t i = 0; i < field.Value.size(); ++i) {
          SceneOrigin at = field.Origin;
          at.Pointer += "/" + std::to_string(i);
          resolve(field.Value[i], *component.Type, *desc, at, what + " [" + std::to_string(i) + "]", true);
        }
      }
    }
  }
  for (SceneBindingNode& binding : node.Bindings) {
    for (SceneCall& call : binding.Calls) {
      const std::string target = Absolute(call.Target, path);
      const ComponentType* owner = nullptr;
      // An object at the path comes before a service of the same name. The service branch is
      // reached only when no object is found.
      if (auto it = paths_.find(target); it != paths_.end()) {
        std::vector<std::string> offered;
        for (SceneComponentNode& c : it->second->Components) {
          // The loop does not stop at a match, so if two components offer the operation the later
          // one becomes the owner. It also runs on to gather all the offered names for the
          // message.
          if (c.Type->FindOperation(call.Operation)) owner = c.Type;
          for (const OperationDesc& op : c.Type->Operations) offered.push_back(op.Name);
        }
        if (!owner) {
          Error(call.Origin, "unknown operation \"" + call.Operation + "\" on \"" + target + "\"; it offers " +
                                 (offered.empty() ? std::string("none") : JoinNames(offered)));
          continue;
        }
        // An object's path is stored in full, while a service's target stays as written, since it
        // is a type name and not a path.
        call.Target = target;
      } else if (const ComponentType* service = types_.Find(call.Target); service && service->Service) {
        owner = service;
        if (!owner->FindOperation(call.Operation)) {
          Error(call.Origin, "unknown operation \"" + call.Operation + "\" of " + owner->Name + "; it offers " + owner->OperationNames());
          continue;
        }
      } else {
        Error(call.Origin, "no object at \"" + call.Target + "\" in this scene, and no service of that name");
        continue;
      }
      // op is not null here: both ways of finding an owner have already confirmed that it has this
      // operation.
      const OperationDesc* op = owner->FindOperation(call.Operation);
      const SignalDesc* signal = binding.Type->FindSignal(binding.Signal);
      // A signal that carries a value passes it on itself, so its kind must equal the operation's
      // and a written "arg" is an error. Other signals go on to the test below, where a call
      // without "arg" is tested with null.
      if (signal && signal->Carries != ArgKind::None) {
        // The signal's value is the argument.
        if (!call.Arg.is_null())
          Error(call.Origin, "\"" + binding.Signal + "\" passes its value to the operation; a call there takes no \"arg\"");
        else if (op->Arg != signal->Carries)
          Error(call.Origin, "operation " + owner->Name + "." + op->Name + " takes " + ArgKindName(op->Arg) + "; \"" +
                                 binding.Signal + "\" passes " + ArgKindName(signal->Carries));
        continue;
      }
      if (!ArgFits(op->Arg, call.Arg))
        Error(call.Origin, "operation " + owner->Name + "." + op->Name + " takes " + ArgKindName(op->Arg) + "; given " + Quote(call.Arg));
    }
  }
  for (SceneNode& child : node.Children) CheckNode(child, path);
}

// ---------------------------------------------------------------- lines of pointers

namespace {
// A small scanner over JSON with comments that follows the pointer of where it is.
struct PointerScanner {
  // Both strings are held by reference and must outlive the scanner, as the arguments of
  // LineOfPointer do. found is the result and also the stop signal: once it is not 0, the nested
  // calls return.
  const std::string& s;
  const std::string& target;
  std::size_t i = 0;
  int line = 1;
  int found = 0;

  void Space() {
    while (i < s.size()) {
      if (s[i] == '\n') ++line, ++i;
      else if (std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      else if (s.compare(i, 2, "//") == 0) {
        // Ended where the JSON reader ends it: a line break, or a NUL, which it swallows.
        while (i < s.size() && s[i] != '\n' && s[i] != '\r' && s[i] != '\0') ++i;
        if (i < s.size() && s[i] == '\0') ++i;
      }
      else if (s.compare(i, 2, "/*") == 0) {
        // Line breaks inside the comment still count, or lines after it would be told too low. If
        // the comment is not closed, i ends past the text, which is why the end tests compare with
        // the size by order and not by equality.
        i += 2;
        while (i < s.size() && s.compare(i, 2, "*/") != 0) line += s[i++] == '\n';
        i += 2;
      } else break;
    }
  }
  // Begins on the opening quote and ends just after the closing one. A backslash is dropped and
  // the character after it taken as it stands, so an escaped quote does not end the string.
  std::string String() {
    std::string out;
    ++i;
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\' && i + 1 < s.size()) ++i;
      out += s[i++];
    }
    ++i;
    return out;
  }
  // Walks one value, with path as its pointer, and leaves i just behind it. Blanks and comments
  // are skipped before the comparison, so a match gives the line on which the value itself starts.
  void Value(const std::string& path) {
    Space();
    if (found || i >= s.size()) return;
    if (path == target) {
      found = line;
      return;
    }
    if (s[i] == '{') {
      ++i;
      for (;;) {
        Space();
        if (i >= s.size() || s[i] == '}') break;
        const int keyLine = line;
        const std::string key = String();
        // The key is escaped as in the pointers the loader builds, or a key containing '/' or '~'
        // would not match its target.
        const std::string child = path + "/" + Escape(key);
        if (child == target) {
          found = keyLine;
          return;
        }
        Space();
        if (i < s.size() && s[i] == ':') ++i;
        Value(child);
        if (found) return;
        Space();
        if (i < s.size() && s[i] == ',') ++i;
      }
      ++i;
    } else if (s[i] == '[') {
      ++i;
      for (int index = 0;; ++index) {
        Space();
        if (i >= s.size() || s[i] == ']') break;
        const std::size_t before = i;
        Value(path + "/" + std::to_string(index));
        if (found) return;
        Space();
        if (i < s.size() && s[i] == ',') ++i;
        // Text this scanner reads otherwise than the JSON reader did: step over it rather
        // than stand on it (the line told is then a guess, never a hang).
        if (i == before) ++i;
      }
      ++i;
    } else if (s[i] == '"') {
      // Read as a string so that brackets, commas and comment marks inside it are not taken for
      // structure.
      String();
    } else {
      while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
  }
};
}  // namespace

// The walk starts from the empty pointer, so an empty target gives the line where the document's
// value begins. A pointer that is not met gives 0, which SceneOrigin reads as not known.
int LineOfPointer(const std::string& text, const std::string& pointer) {
  PointerScanner scanner{text, pointer};
  scanner.Value("");
  return scanner.found;
}

}  // namespace dm
