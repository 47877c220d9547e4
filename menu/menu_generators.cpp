#include "menu/menu_generators.h"

#include <mutex>

#include "drive/world/world_description.h"
#include "menu/turntable.h"
#include "platform/assets/asset_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_effects.h"
#include "platform/engine/ui_factory.h"
#include "platform/engine/ui_pictures.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_types.h"
#include "platform/ui_draw/icons.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_catalog.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_engine_sound.h"

namespace dm {

struct MenuLocation {
  std::string Name;
  glm::vec2 MapPoint{0.5f};  // 0..1 from the map's lower left
};

// The drive's country as the menu draws it, read once per engine: the scene's three maps and
// their pins share it.
struct MenuCountry {
  bool Read = false;
  std::optional<World::Description> World;
  nlohmann::json StandIn;  // assets/data/locations.json, when the drive's world is missing
  std::vector<MenuLocation> Places;
};

namespace {

using Ui::Rgba;

// The menu's colours, as its styles (styles.json) give them to the file's widgets.
const glm::vec4 kInk = Rgba(0xF4EEE6);
const glm::vec4 kGold = Rgba(0xF6C453);
const glm::vec4 kNeutral = Rgba(0x3A4A6B);
constexpr float kPin = 80.0f;  // a pin is a full thumb target

constexpr const char* kLocationsData = "data/locations.json";

const MenuCountry& Country(Engine& engine) {
  MenuCountry& country = engine.Services().FindOrEmplace<MenuCountry>();
  if (country.Read) return country;
  country.Read = true;
  std::string error;
  country.World = World::LoadDefault(&error);
  if (country.World) {
    for (const World::Location& location : country.World->Locations)
      country.Places.push_back({location.Name, MenuMapPoint(*country.World, location.Centre)});
    return country;
  }
  // Without the drive's country the board still works, on the stand-in map.
  Log::Warning("menu", "the job board draws its stand-in map: " + error);
  country.StandIn = Assets::LoadJson(kLocationsData).value_or(nlohmann::json::object());
  for (const auto& entry : country.StandIn.value("Locations", nlohmann::json::array()))
    if (entry.is_object() && entry.contains("Name"))
      country.Places.push_back({entry.value("Name", std::string()), {entry.value("X", 0.5f), entry.value("Y", 0.5f)}});
  return country;
}

// ---------------------------------------------------------------- the yard

SceneObject* Solid(Engine& engine, SceneObject* parent, const char* name, MeshPtr mesh, glm::vec3 at, glm::vec4 color,
                   float roughness = 0.9f) {
  SceneObject* object = engine.CreateObject(name, parent);
  object->GetTransform().SetLocalPosition(at);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->MeshData = std::move(mesh);
  renderer->Surface.Color = color;
  renderer->Surface.Roughness = roughness;
  return object;
}

// The yard's props share a handful of meshes, one per surface finish, their colours in the
// vertices: a few draw calls for the whole yard instead of one per post and tree.
class PropBatch {
 public:
  void Add(const MeshPtr& part, glm::vec3 at, glm::vec4 color) {
    const auto base = std::uint32_t(mesh_->Vertices.size());
    for (MeshVertex v : part->Vertices) {
      v.Position += at;
      v.Color *= color;
      mesh_->Vertices.push_back(v);
    }
    for (std::uint32_t i : part->Indices) mesh_->Indices.push_back(base + i);
  }
  void Place(Engine& engine, SceneObject* yard, const char* name, float roughness) {
    mesh_->ComputeBounds();
    Solid(engine, yard, name, mesh_, {0, 0, 0}, {1, 1, 1, 1}, roughness);
  }

 private:
  MeshPtr mesh_ = std::make_shared<Mesh>();
};

void BuildYard(Engine& engine, SceneObject* yard) {
  Solid(engine, yard, "Ground", Meshes::Plane({160, 160}), {0, 0, 0}, {0.36f, 0.42f, 0.24f, 1});
  PropBatch matte, roof, paint;
  matte.Add(Meshes::Cylinder(11.0f, 0.04f, 40), {0, 0.02f, 0}, {0.52f, 0.47f, 0.40f, 1});  // the gravel
  // The shed behind the turntable, with its roof and open door.
  matte.Add(Meshes::Box({12, 5, 6}), {-2, 2.5f, -13}, {0.55f, 0.30f, 0.22f, 1});
  roof.Add(Meshes::Box({13, 0.4f, 7}), {-2, 5.2f, -13}, {0.25f, 0.25f, 0.28f, 1});
  matte.Add(Meshes::Box({5, 3.6f, 0.1f}), {-2, 1.8f, -9.95f}, {0.12f, 0.10f, 0.09f, 1});
  const MeshPtr post = Meshes::Box({0.18f, 1.3f, 0.18f}), rail = Meshes::Box({4.5f, 0.12f, 0.08f});
  for (int i = 0; i < 9; ++i) {
    const float x = -18.0f + float(i) * 4.5f;
    matte.Add(post, {x, 0.65f, -20}, {0.42f, 0.30f, 0.18f, 1});
    matte.Add(rail, {x + 2.25f, 1.0f, -20}, {0.46f, 0.33f, 0.2f, 1});
  }
  const MeshPtr trunk = Meshes::Cylinder(0.3f, 3.0f, 10), crown = Meshes::Sphere(2.2f, 8, 12);
  const glm::vec3 trees[] = {{-16, 0, -8}, {14, 0, -14}, {-20, 0, 6}, {18, 0, 2}, {9, 0, -24}, {-11, 0, -26}};
  for (const glm::vec3& at : trees) {
    matte.Add(trunk, at + glm::vec3(0, 1.5f, 0), {0.35f, 0.24f, 0.15f, 1});
    matte.Add(crown, at + glm::vec3(0, 4.2f, 0), {0.20f, 0.38f, 0.18f, 1});
  }
  const MeshPtr drum = Meshes::Cylinder(0.32f, 0.9f, 14);
  for (const glm::vec3& at : {glm::vec3(6.5f, 0.45f, -7), glm::vec3(7.4f, 0.45f, -6.6f), glm::vec3(6.9f, 0.45f, -5.8f)})
    paint.Add(drum, at, {0.15f, 0.35f, 0.55f, 1});
  matte.Add(Meshes::Box({1.2f, 0.9f, 1.0f}), {-7.5f, 0.45f, -6.5f}, {0.62f, 0.48f, 0.28f, 1});  // a pallet
  matte.Place(engine, yard, "Props", 0.9f);
  roof.Place(engine, yard, "ShedRoof", 0.6f);
  paint.Place(engine, yard, "Drums", 0.5f);
}

// A garage truck that only stands on show: no physics, no engine, no player input.
void ParkForShow(SceneObject& truck) {
  if (auto* controller = truck.GetComponent<VehicleController>()) {
    controller->ReadsPlayerInput = false;
    controller->SetEnabled(false);
  }
  if (auto* body = truck.GetComponent<Rigidbody>()) body->SetEnabled(false);
  if (auto* sound = truck.GetComponent<VehicleEngineSound>()) sound->SetEnabled(false);
  truck.SetTag("Untagged");
}

// The platform itself, its gold rim and lamp, and the trucks on it (all hidden: the menu's
// set-up shows the current one).
void BuildTurntable(Engine& engine, SceneObject* table) {
  auto* renderer = table->AddComponent<MeshRenderer>();
  renderer->MeshData = Meshes::Cylinder(3.8f, 0.16f, 48);
  renderer->Surface.Color = {0.30f, 0.30f, 0.32f, 1};
  renderer->Surface.Roughness = 0.35f;
  table->AddComponent<Turntable>();
  Solid(engine, table, "Rim", Meshes::Cylinder(3.95f, 0.1f, 48), {0, -0.03f, 0}, {0.85f, 0.62f, 0.18f, 1}, 0.4f);
  SceneObject* lamp = engine.CreateObject("TurntableLamp", table);
  lamp->GetTransform().SetLocalPosition({0, 6.0f, 0});
  auto* lampLight = lamp->AddComponent<PointLight>();
  lampLight->Intensity = 0.8f;
  lampLight->Range = 12.0f;

  const std::vector<TruckSpec> models = DefaultTruckSpecs();
  if (!engine.HasResource(TruckResourcePath(1))) RegisterTruckResources(engine, models);
  SceneObject* holder = engine.CreateObject("VehiclesHolder", table);
  holder->GetTransform().SetLocalPosition({0, 0.08f, 0});
  for (std::size_t i = 0; i < models.size(); ++i) {
    SceneObject* truck = engine.Instantiate(TruckResourcePath(int(i) + 1), holder);
    if (!truck) continue;
    ParkForShow(*truck);
    truck->GetTransform().SetLocalPosition({0, 0, 0});
    truck->SetActive(false);
  }
  holder->SetActive(false);
}

// ---------------------------------------------------------------- the country map

// An axis-aligned strip from a to b (map units), `thickness` wide.
void Strip(SceneObject* map, const char* name, glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color) {
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  const glm::vec2 size = glm::max(hi - lo, glm::vec2(0.0f)) + glm::vec2(thickness);
  SceneObject* strip = Ui::CreateRect(map, name, {0.0f, 0.0f}, lo - glm::vec2(thickness / 2), size);
  Ui::AddImage(strip, color, SpriteShape::RoundedRectangle, thickness / 2)->RaycastTarget = false;
}

// The country drawn into one picture, so the map is a single image however many roads and
// woods the country has. Shapes are blended with a pixel of soft edge.
class MapPicture {
 public:
  static constexpr float kDensity = 2.0f;  // pixels per map unit, for a crisp map on big screens

  MapPicture() : size_(glm::ivec2(kMenuMap * kDensity)), rgba_(std::size_t(size_.x) * std::size_t(size_.y) * 4, 0) {}

  // A disc of `radius` map units.
  void Disc(glm::vec2 centre, float radius, glm::vec4 colour) {
    Shape(centre - glm::vec2(radius), centre + glm::vec2(radius), colour,
          [&](glm::vec2 p) { return radius - glm::length(p - centre); });
  }
  // A line through map points, `width` map units wide with round ends and joints.
  void Line(const std::vector<glm::vec2>& points, float width, glm::vec4 colour) {
    const float half = width / 2;
    for (std::size_t i = 1; i < points.size(); ++i) {
      const glm::vec2 a = points[i - 1], b = points[i];
      Shape(glm::min(a, b) - glm::vec2(half), glm::max(a, b) + glm::vec2(half), colour, [&](glm::vec2 p) {
        const glm::vec2 ab = b - a;
        const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
        return half - glm::length(p - (a + ab * t));
      });
    }
  }
  // A rounded square from `min` to `max`.
  void RoundedBox(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 colour) {
    Shape(min, max, colour, [&](glm::vec2 p) {
      const glm::vec2 centre = (min + max) / 2.0f, half = (max - min) / 2.0f - glm::vec2(radius);
      const glm::vec2 q = glm::abs(p - centre) - half;
      return radius - (glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f));
    });
  }

  glm::ivec2 Size() const { return size_; }
  std::vector<std::uint8_t> Take() { return std::move(rgba_); }

 private:
  // `inside(p)`: how far a map point lies inside the shape (map units, negative outside).
  template <class Inside>
  void Shape(glm::vec2 min, glm::vec2 max, glm::vec4 colour, Inside inside) {
    const glm::ivec2 lo = glm::max(glm::ivec2(glm::floor(min * kDensity)) - 1, glm::ivec2(0));
    const glm::ivec2 hi = glm::min(glm::ivec2(glm::ceil(max * kDensity)) + 1, size_ - 1);
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) {
        const glm::vec2 p = (glm::vec2(x, y) + 0.5f) / kDensity;
        const float cover = std::clamp(inside(p) * kDensity + 0.5f, 0.0f, 1.0f) * colour.a;
        if (cover <= 0.0f) continue;
        std::uint8_t* px = &rgba_[(std::size_t(y) * std::size_t(size_.x) + std::size_t(x)) * 4];
        const float under = px[3] / 255.0f;
        const float alpha = cover + under * (1 - cover);
        for (int c = 0; c < 3; ++c) {
          const float mixed = (colour[c] * cover + px[c] / 255.0f * under * (1 - cover)) / std::max(alpha, 1e-6f);
          px[c] = std::uint8_t(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
        }
        px[3] = std::uint8_t(std::lround(alpha * 255));
      }
  }

  glm::ivec2 size_;
  std::vector<std::uint8_t> rgba_;
};

constexpr const char* kMapPicture = "CountryMap";

void DrawWorldMap(const World::Description& world, UiPictures& pictures) {
  MapPicture picture;
  const float side = kMenuMap.y;
  // The country's own square, a shade lighter than what lies beyond its border.
  picture.RoundedBox({(kMenuMap.x - side) / 2, 0}, {(kMenuMap.x + side) / 2, side}, 18, Rgba(0x6A8A4C));
  auto at = [&](glm::vec2 xz) { return MenuMapPoint(world, xz) * kMenuMap; };
  const float scale = side / std::max(1.0f, world.Size);
  for (const World::Forest& forest : world.Forests) picture.Disc(at(forest.Centre), forest.Radius * scale, Rgba(0x4A6538));
  for (const World::Field& field : world.Fields)
    picture.Disc(at(field.Centre), std::max(field.Size.x, field.Size.y) * scale / 2, Rgba(0x8A9A58));
  for (const World::Lake& lake : world.Lakes) picture.Disc(at(lake.Centre), lake.Radius * scale, Rgba(0x4C86B8));
  for (const World::River& river : world.Rivers) {
    std::vector<glm::vec2> line;
    for (glm::vec2 p : river.Points) line.push_back(at(p));
    picture.Line(line, 10, Rgba(0x4C86B8));
  }
  auto node = [&](const std::string& name) -> std::optional<glm::vec2> {
    if (const World::Location* location = world.FindLocation(name)) return location->Centre;
    for (const World::Junction& junction : world.Junctions)
      if (junction.Name == name) return junction.Centre;
    return std::nullopt;
  };
  // Tracks under roads, so a road crossing a track reads as the better way.
  for (const bool roads : {false, true})
    for (const World::Road& road : world.Roads) {
      if ((road.Kind == World::RoadKind::Road) != roads) continue;
      const auto from = node(road.From), to = node(road.To);
      if (!from || !to) continue;
      std::vector<glm::vec2> line{at(*from)};
      for (glm::vec2 via : road.Via) line.push_back(at(via));
      line.push_back(at(*to));
      picture.Line(line, roads ? 8 : 5, roads ? Rgba(0xE2D2A8) : Rgba(0xA47E52));
    }
  const glm::ivec2 size = picture.Size();
  pictures.Set(kMapPicture, size, picture.Take());
}

// The map's picture over the whole map, drawn once per engine.
void WorldMap(Engine& engine, const World::Description& world, SceneObject* map) {
  UiPictures& pictures = engine.Services().FindOrEmplace<UiPictures>();
  if (!pictures.Find(kMapPicture)) DrawWorldMap(world, pictures);
  SceneObject* country = Ui::CreateStretched(map, "Country");
  Image* image = Ui::AddImage(country, {1, 1, 1, 1});
  image->Texture = kMapPicture;
  image->RaycastTarget = false;
}

void StandInMap(const MenuCountry& country, SceneObject* map) {
  const glm::vec2 size = kMenuMap;
  Ui::AddImage(Ui::CreateRect(map, "Woods", {0.0f, 0.0f}, {size.x * 0.02f, size.y * 0.05f}, {size.x * 0.3f, size.y * 0.3f}),
               Rgba(0x4A6538), SpriteShape::RoundedRectangle, 40)->RaycastTarget = false;
  auto point = [size](const nlohmann::json& p) { return glm::vec2(p.at(0).get<float>() * size.x, p.at(1).get<float>() * size.y); };
  for (const auto& river : country.StandIn.value("Rivers", nlohmann::json::array()))
    for (std::size_t i = 1; i < river.size(); ++i) Strip(map, "River", point(river[i - 1]), point(river[i]), 14, Rgba(0x4C86B8));
  auto where = [&](const std::string& name) -> std::optional<glm::vec2> {
    for (const MenuLocation& place : country.Places)
      if (place.Name == name) return place.MapPoint * size;
    return std::nullopt;
  };
  for (const auto& road : country.StandIn.value("Roads", nlohmann::json::array())) {
    if (!road.is_array() || road.size() != 2) continue;
    const auto a = where(road[0].get<std::string>()), b = where(road[1].get<std::string>());
    if (!a || !b) continue;
    // Country roads run along the field edges: across first, then up or down.
    const glm::vec2 corner{b->x, a->y};
    Strip(map, "Road", *a, corner, 9, Rgba(0xC9B38A));
    Strip(map, "Road", corner, *b, 9, Rgba(0xC9B38A));
  }
}

// ---------------------------------------------------------------- places on the map

glm::vec2 Spot(const MenuLocation& place) { return place.MapPoint * kMenuMap; }

// "Path.Operation" run with the place's name: the operation is looked up when pressed, so a
// pin does not outlive what it calls.
void CallWithPlace(Engine& engine, const std::string& call, const std::string& place) {
  const std::size_t dot = call.rfind('.');
  SceneObject* target = dot == std::string::npos ? nullptr : engine.Find(call.substr(0, dot));
  if (target)
    for (const auto& c : target->Components())
      if (const ComponentType* type = SceneTypes::Shared().TypeOf(*c))
        if (const OperationDesc* op = type->FindOperation(call.substr(dot + 1))) {
          op->Call(*c, SceneJson(place));
          return;
        }
  Log::Error("menu", "a place's pin calls \"" + call + "\", which this scene does not offer");
}

// A place's button: a pin with its name under it, named exactly like the place.
void PlacePins(Engine& engine, SceneObject* pins, const std::string& call) {
  for (const MenuLocation& place : Country(engine).Places) {
    Button* pin = Ui::CreateButton(pins, place.Name, "", {0.0f, 0.0f}, Spot(place) - glm::vec2(kPin / 2), {kPin, kPin},
                                   kNeutral, 30);
    // The chosen place's pin stops taking presses but keeps its look: the gold ring marks it,
    // and its name stays readable.
    pin->DisabledTint = {1, 1, 1, 1};
    if (Text* glyph = pin->Object().FindChild("Text")->GetComponent<Text>()) {
      glyph->Content = std::string(Icons::MapMarker);
      glyph->Face = FontFace::Icons;
      glyph->FontSize = kPin * 0.42f;
    }
    SceneObject* label = Ui::CreateRect(&pin->Object(), "Name", {0.5f, 0.0f}, {0, -34}, {180, 30});
    label->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
    Ui::AddText(label, place.Name, 21, kInk, TextAnchor::MiddleCenter, FontFace::Bold);
    auto* shadow = label->AddComponent<Shadow>();
    shadow->EffectColor = {0, 0, 0, 0.8f};
    shadow->EffectDistance = {0, -2};
    const std::string name = place.Name;
    Engine* owner = &engine;
    pin->OnClick.AddListener([owner, call, name] { CallWithPlace(*owner, call, name); });
  }
}

// The gold ring that marks a chosen place, behind or over its pin.
void PlaceRings(Engine& engine, SceneObject* rings, bool withCaption) {
  for (const MenuLocation& place : Country(engine).Places) {
    SceneObject* ring = Ui::CreateRect(rings, place.Name, {0.0f, 0.0f}, Spot(place) - glm::vec2(56), {112, 112});
    Image* image = Ui::AddImage(ring, kGold, SpriteShape::Ring);
    image->RingThickness = 10;
    image->RaycastTarget = false;
    if (withCaption) {
      SceneObject* tag = Ui::CreateRect(ring, "Tag", {0.5f, 1.0f}, {0, 26}, {140, 36});
      tag->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
      Ui::AddImage(tag, Rgba(0x1B1622, 0.9f), SpriteShape::RoundedRectangle, 12)->RaycastTarget = false;
      SceneObject* caption = Ui::CreateStretched(tag, "StartOrFinishText");
      Ui::AddText(caption, "", 22, kGold, TextAnchor::MiddleCenter, FontFace::Bold);
    }
    ring->SetActive(false);
  }
}

// The search's markers: hidden until the search shows the start's, its box trigger what the
// sweep touches.
void PlaceMarkers(Engine& engine, SceneObject* layer) {
  for (const MenuLocation& place : Country(engine).Places) {
    SceneObject* marker = Ui::CreateRect(layer, place.Name, {0.0f, 0.0f}, Spot(place), {72, 72});
    marker->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};  // the box trigger is centred on it
    Image* glow = Ui::AddImage(marker, kGold, SpriteShape::Circle);
    glow->RaycastTarget = false;
    glow->SetEnabled(false);
    auto* box = marker->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetEnabled(false);
    SceneObject* pin = Ui::CreateStretched(marker, "Pin");
    Ui::AddText(pin, std::string(Icons::MapMarker), 40, Rgba(0x1B1622), TextAnchor::MiddleCenter, FontFace::Icons);
    marker->SetActive(false);
  }
}

template <class V>
std::pair<std::string, FieldDesc> Param(std::string name) {
  return GeneratorParam<V>(std::move(name));
}

}  // namespace

glm::vec2 MenuMapPoint(const World::Description& world, glm::vec2 xz) {
  const float size = std::max(1.0f, world.Size);
  const glm::vec2 share = (xz + glm::vec2(world.HalfSize())) / size;  // 0..1, x east, z north
  const float side = kMenuMap.y;
  return {((kMenuMap.x - side) / 2 + share.x * side) / kMenuMap.x, share.y};
}

void RegisterMenuGenerators() {
  static std::once_flag once;
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    types.AddGenerator({"MenuYard", {}, {}, [](Engine& engine, SceneObject* parent, const SceneJson&) { BuildYard(engine, parent); }});
    types.AddGenerator({"MenuTurntable", {}, {"VehiclesHolder"},
                        [](Engine& engine, SceneObject* parent, const SceneJson&) { BuildTurntable(engine, parent); }});
    types.AddGenerator({"CountryMap", {}, {}, [](Engine& engine, SceneObject* parent, const SceneJson&) {
                          const MenuCountry& country = Country(engine);
                          if (country.World) WorldMap(engine, *country.World, parent);
                          else StandInMap(country, parent);
                        }});
    types.AddGenerator({"PlacePins", {Param<std::string>("call")}, {},
                        [](Engine& engine, SceneObject* parent, const SceneJson& params) {
                          PlacePins(engine, parent, params.value("call", std::string()));
                        }});
    types.AddGenerator({"PlaceRings", {Param<bool>("Caption")}, {},
                        [](Engine& engine, SceneObject* parent, const SceneJson& params) {
                          PlaceRings(engine, parent, params.value("Caption", false));
                        }});
    types.AddGenerator({"PlaceMarkers", {}, {}, [](Engine& engine, SceneObject* parent, const SceneJson&) { PlaceMarkers(engine, parent); }});
  });
}

}  // namespace dm
