// The job board: the starting-location map, the destination map, and the search panel whose
// scan band sweeps the map until it touches the start's marker.
#include "core/game_controller.h"
#include "menu/game_play_ui_controller.h"
#include "menu/job_search.h"
#include "menu/menu_scene_parts.h"
#include "menu/menu_widgets.h"
#include "menu/sweep_motion.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui_effects.h"
#include "platform/engine/ui_factory.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui_draw/icons.h"

namespace dm {
namespace {

using namespace MenuUi;
using Ui::Rgba;
using Menu = ComponentHandle<GamePlayUIController>;

// The map is 864 wide in a 912 card, which leaves 24 on each side to match its 24 offset from the
// bottom. Of the height, 676 - 520 - 24 = 132 remains above it for the heading and buttons, so
// changing either size moves both margins.
constexpr glm::vec2 kCard{912, 676};
constexpr glm::vec2 kMap = kMenuMap;

// The three levels a caller needs: panel is what gets shown and hidden and goes to the controller,
// card takes the buttons, and map is the parent for anything placed by map coordinates.
struct MapPanel {
  SceneObject* panel;
  SceneObject* card;
  SceneObject* map;
};

// Builds the frame shared by the three job panels: a dimming layer over the canvas, a card that
// slides in, and the country picture. The panel comes back still active, so each caller fills it,
// stores its handle and then hides it.
MapPanel MapCard(MenuSceneParts& parts, const char* name, const char* heading) {
  SceneObject* panel = Ui::CreateStretched(parts.canvas, name);
  Ui::AddImage(panel, Rgba(0x000000, 0.72f));
  SceneObject* card = CreateCard(panel, "Card", {0.5f, 0.5f}, {0, 0}, kCard);
  SlideIn(card, {0, -760});
  CreateLabel(card, "Heading", heading, {0.0f, 1.0f}, {28, -28}, {480, 60}, 34, Gold(), TextAnchor::MiddleLeft,
              FontFace::Bold)->Wrap = false;
  SceneObject* map = Ui::CreateRect(card, "Map", {0.5f, 0.0f}, {0, 24}, kMap);
  BuildCountryMap(parts, map);
  return {panel, card, map};
}

// Scales the place's 0..1 position to map units from the lower left corner: a MapPoint of {0.5,
// 0.25} gives {432, 130}. The layers the callers stretch over the map share that origin, so the
// result holds in them unchanged.
glm::vec2 Spot(const MenuLocation& place) { return place.MapPoint * kMap; }

// A place's button: a pin with its name under it, named exactly like the place.
Button* PlaceButton(SceneObject* map, const MenuLocation& place) {
  Button* pin = CreateIconButton(map, place.Name, Icons::MapMarker, {0.0f, 0.0f}, Spot(place) - glm::vec2(40), Neutral());
  SceneObject* label = Ui::CreateRect(&pin->Object(), "Name", {0.5f, 0.0f}, {0, -34}, {180, 30});
  // With the pivot in the middle, the -34 is the label's centre: at 30 high it spans 19 to 49
  // below the pin's bottom edge.
  label->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
  Ui::AddText(label, place.Name, 21, Ink(), TextAnchor::MiddleCenter, FontFace::Bold);
  auto* shadow = label->AddComponent<Shadow>();
  shadow->EffectColor = {0, 0, 0, 0.8f};
  shadow->EffectDistance = {0, -2};
  return pin;
}

// The gold ring that marks a chosen place, behind its pin.
SceneObject* Highlight(SceneObject* map, const MenuLocation& place, bool withCaption) {
  // The 56 is half of the ring's 112, which centres it on the spot: for a place at {432, 130} the
  // ring covers 376 to 488 across and 74 to 186 up.
  SceneObject* ring = Ui::CreateRect(map, place.Name, {0.0f, 0.0f}, Spot(place) - glm::vec2(56), {112, 112});
  Image* image = Ui::AddImage(ring, Gold(), SpriteShape::Ring);
  image->RingThickness = 10;
  image->RaycastTarget = false;
  if (withCaption) {
    SceneObject* tag = Ui::CreateRect(ring, "Tag", {0.5f, 1.0f}, {0, 26}, {140, 36});
    tag->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};
    Ui::AddImage(tag, Rgba(0x1B1622, 0.9f), SpriteShape::RoundedRectangle, 12)->RaycastTarget = false;
    // The caption starts empty because the same ring can mark either end of the trip; the wording
    // is set later on this child.
    SceneObject* caption = Ui::CreateStretched(tag, "StartOrFinishText");
    Ui::AddText(caption, "", 22, Gold(), TextAnchor::MiddleCenter, FontFace::Bold);
  }
  ring->SetActive(false);
  return ring;
}

// Shared by both map panels. It starts hidden, and the callers hand its object to the controller
// so it can appear once a place is chosen. The x offset leaves a slot one kTarget wide, with a gap
// on either side, at the card's top right corner.
Button* NextButton(SceneObject* card, const char* caption) {
  Button* next = CreateBigButton(card, "Next", caption, std::string(Icons::ChevronRight), {1.0f, 1.0f},
                                 {-kGap - kTarget - kGap, -kGap}, {260, kTarget}, Go(), 28);
  next->Object().SetActive(false);
  return next;
}

// Fills two controller lists, rings and pins, by walking parts.places in the same order, so one
// index means the same place in both. Keep the loops in step if places are ever filtered or sorted
// here.
void StartMap(MenuSceneParts& parts, Menu menu) {
  GamePlayUIController& m = *parts.menu;
  const MapPanel map = MapCard(parts, "LocationPanel", "WHERE DO YOU START?");
  // Later siblings draw on top, so creating the ring layer first puts the rings behind the pins.
  // The destination map does the reverse on purpose.
  SceneObject* rings = Ui::CreateStretched(map.map, "Highlights");
  SceneObject* pins = Ui::CreateStretched(map.map, "Pins");
  for (const MenuLocation& place : parts.places) m.StartingLocationHighlighting.push_back(Highlight(rings, place, false)->Handle());
  for (const MenuLocation& place : parts.places) {
    Button* pin = PlaceButton(pins, place);
    // The click handler runs long after this loop, so it keeps its own copy of the name and a
    // component handle rather than references. Get() gives null once the menu is gone, and the
    // click then does nothing.
    const std::string name = place.Name;
    OnClick(pin, [menu, name] {
      if (auto* mm = menu.Get()) mm->SelectLocation(name);
    });
    m.StartingLocationBtns.push_back(pin->HandleAs<Button>());
  }
  Button* next = NextButton(map.card, "NEXT");
  OnClick(next, [menu] {
    if (auto* mm = menu.Get()) mm->LocationSelected();
  });
  OnClick(CreateBackButton(map.card), [menu] {
    if (auto* mm = menu.Get()) mm->BackFrom("Location");
  });
  m.LocationSelectedBtn = next->Object().Handle();
  m.LocationPanel = map.panel->Handle();
  map.panel->SetActive(false);
}

// Follows the same steps as StartMap, with captioned rings and the destination's own lists and
// handlers. A change to how places are chosen usually has to be made in both.
void DestinationMap(MenuSceneParts& parts, Menu menu) {
  GamePlayUIController& m = *parts.menu;
  const MapPanel map = MapCard(parts, "DestinationPanel", "WHERE TO?");
  // The rings and their captions lie over the pins (the rings are hollow, and neither takes a
  // touch), so a caption stays readable where places crowd.
  SceneObject* pins = Ui::CreateStretched(map.map, "Pins");
  SceneObject* rings = Ui::CreateStretched(map.map, "Highlights");
  for (const MenuLocation& place : parts.places)
    m.DestinationLocationHighlighting.push_back(Highlight(rings, place, true)->Handle());
  for (const MenuLocation& place : parts.places) {
    Button* pin = PlaceButton(pins, place);
    const std::string name = place.Name;
    OnClick(pin, [menu, name] {
      if (auto* mm = menu.Get()) mm->SelectDestination(name);
    });
    m.DestinationLocationBtns.push_back(pin->HandleAs<Button>());
  }
  Button* next = NextButton(map.card, "FIND JOB");
  OnClick(next, [menu] {
    if (auto* mm = menu.Get()) mm->DestinationSelected();
  });
  OnClick(CreateBackButton(map.card), [menu] {
    if (auto* mm = menu.Get()) mm->BackFrom("Destination");
  });
  m.DestinationSelectedBtn = next->Object().Handle();
  m.DestinationPanel = map.panel->Handle();
  map.panel->SetActive(false);
}

// Prepares everything the search uses, switched off: a marker for each place, the moving band with
// its trigger, and the card shown when a job is found. JobSearch, sitting on the band, receives
// the markers and the card as handles.
void SearchPanel(MenuSceneParts& parts, Menu menu) {
  GamePlayUIController& m = *parts.menu;
  const MapPanel map = MapCard(parts, "SearchingJobPanel", "FINDING YOUR JOB...");
  std::vector<ObjectHandle> markers;
  SceneObject* markerLayer = Ui::CreateStretched(map.map, "Markers");
  for (const MenuLocation& place : parts.places) {
    SceneObject* marker = Ui::CreateRect(markerLayer, place.Name, {0.0f, 0.0f}, Spot(place), {72, 72});
    marker->GetComponent<RectTransform>()->Pivot = {0.5f, 0.5f};  // the box trigger is centred on it
    Image* glow = Ui::AddImage(marker, Gold(), SpriteShape::Circle);
    glow->RaycastTarget = false;
    // The glow and the trigger are disabled separately from the marker object. Activating a marker
    // therefore shows just its pin; lighting it and letting the band touch it are two further
    // steps.
    glow->SetEnabled(false);
    auto* box = marker->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetEnabled(false);
    SceneObject* pin = Ui::CreateStretched(marker, "Pin");
    Ui::AddText(pin, std::string(Icons::MapMarker), 40, Rgba(0x1B1622), TextAnchor::MiddleCenter, FontFace::Icons);
    marker->SetActive(false);
    markers.push_back(marker->Handle());
  }
  // The scan band: a tall strip with a bright leading edge, its trigger the same shape.
  SceneObject* sweep = Ui::CreateRect(map.map, "JobSearch", {0.0f, 0.0f}, {0, 0}, {70, kMap.y});
  // The pivot is the band's lower right corner, so its position is that of the leading edge. At x
  // = 0 the whole 70-wide strip lies left of the map.
  sweep->GetComponent<RectTransform>()->Pivot = {1.0f, 0.0f};
  Ui::AddImage(sweep, Rgba(0x9CFFB0, 0.28f), SpriteShape::Rectangle)->RaycastTarget = false;
  SceneObject* edge = Ui::CreateRect(sweep, "Edge", {1.0f, 0.0f}, {0, 0}, {6, kMap.y});
  Ui::AddImage(edge, Rgba(0xD8FFE0, 0.9f))->RaycastTarget = false;
  auto* polygon = sweep->AddComponent<PolygonCollider2D>();
  polygon->SetIsTrigger(true);
  // Points are relative to the pivot, hence x from -70 to 0. If the band's width or pivot changes,
  // these must change too, or the trigger no longer matches the visible strip.
  polygon->SetPoints({{-70, 0}, {0, 0}, {0, kMap.y}, {-70, kMap.y}});
  // 864 + 70 = 934 is how far the leading edge must travel for the trailing edge to clear the
  // map's right side.
  sweep->AddComponent<SweepMotion>()->Width = kMap.x + 70;

  SceneObject* found = CreateCard(map.card, "JobTaken", {0.5f, 0.5f}, {0, -20}, {560, 300});
  SlideIn(found, {0, -500}, 0.3f);
  CreateLabel(found, "Heading", "JOB FOUND!", {0.5f, 1.0f}, {0, -30}, {500, 60}, 42, Gold(), TextAnchor::MiddleCenter,
              FontFace::Bold);
  CreateLabel(found, "Route", "Cargo is waiting at your start. Drive it to the finish.", {0.5f, 1.0f}, {0, -96},
              {500, 70}, 24, Ink());
  Button* play = CreateBigButton(found, "Play", "PLAY", std::string(Icons::Play), {0.5f, 0.0f}, {0, 28}, {300, 96},
                                 Go(), 38);
  OnClick(play, [menu] {
    if (auto* mm = menu.Get()) mm->LetsPlay();
  });
  found->SetActive(false);

  auto* search = sweep->AddComponent<JobSearch>();
  // The handles follow the order of parts.places, as the pin and ring lists do.
  search->Countries = markers;
  search->JobTaken = found->Handle();
  sweep->SetActive(false);

  // Leaving the search goes back to the destination map, the way the player came.
  const ObjectHandle panel = map.panel->Handle(), sweepHandle = sweep->Handle();
  // The band is switched off as well as the panel around it, so showing the panel again does not
  // restart the sweep by itself. DestinationPanel is read at click time, not captured when the
  // button is built.
  OnClick(CreateBackButton(map.card), [menu, panel, sweepHandle] {
    GamePlayUIController* mm = menu.Get();
    if (!mm) return;
    mm->BackFrom("Search");
    SetActive(sweepHandle, false);
    SetActive(panel, false);
    SetActive(mm->DestinationPanel, true);
  });
  m.JobSearchObj = sweep->Handle();
  m.SearchingJobPanel = map.panel->Handle();
  map.panel->SetActive(false);
}

}  // namespace

// One handle to the menu component is shared by all three panels' click handlers. Each builder
// leaves its panel hidden and registered with the controller.
void BuildJobPanels(MenuSceneParts& parts) {
  const Menu menu = parts.menu->HandleAs<GamePlayUIController>();
  StartMap(parts, menu);
  DestinationMap(parts, menu);
  SearchPanel(parts, menu);
}

}  // namespace dm
