// Interface overlaps: a handful of shapes (map markers and a search sweep), so every pair is
// tested each step after a bounds check. Enter events are queued with handles and delivered
// after the test; a collider disabled by an earlier callback is skipped.
#include "platform/physics/physics_2d_world.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/point_in_polygon.h"

namespace dm {

namespace {

// A collider as it stands in one step. The outline is worked out once per step and shared by all
// the pair tests; the raw pointer is used only until the callbacks start, which go through handles
// instead.
struct Placed {
  Collider2D* Collider;
  std::uint64_t Id;
  std::vector<glm::vec2> Points;
  glm::vec2 Min, Max;
};

Placed Place(Collider2D& c) {
  Placed p{&c, c.Id(), c.WorldPoints(), glm::vec2(0.0f), glm::vec2(0.0f)};
  // An empty outline keeps a zero box, which does no harm because Overlaps turns away anything
  // with fewer than three points.
  if (!p.Points.empty()) {
    p.Min = p.Max = p.Points.front();
    for (const glm::vec2& v : p.Points) {
      p.Min = glm::min(p.Min, v);
      p.Max = glm::max(p.Max, v);
    }
  }
  return p;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Each d tells which side of one segment's line an endpoint of the other lies on; opposite signs
// for both pairs mean a proper crossing. For (0,0)-(2,2) against (0,2)-(2,0), d1 to d4 are -4, 4,
// 4, -4, so they cross.
bool SegmentsCross(glm::vec2 p1, glm::vec2 p2, glm::vec2 q1, glm::vec2 q2) {
  const float d1 = Cross(q2 - q1, p1 - q1);
  const float d2 = Cross(q2 - q1, p2 - q1);
  const float d3 = Cross(p2 - p1, q1 - p1);
  const float d4 = Cross(p2 - p1, q2 - p1);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto onSegment = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
  };
  // A zero puts that endpoint on the other segment's line, and the box check then tells whether it
  // is within the segment itself. Polygons that merely touch therefore count as overlapping.
  return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2)) || (d3 == 0 && onSegment(p1, p2, q1)) ||
         (d4 == 0 && onSegment(p1, p2, q2));
}

// Simple polygons (convex or not) overlap when an edge crosses an edge or one holds the other.
bool Overlaps(const Placed& a, const Placed& b) {
  if (a.Points.size() < 3 || b.Points.size() < 3) return false;
  // Strict comparisons, so boxes that share just an edge still go on to the exact test.
  if (a.Max.x < b.Min.x || b.Max.x < a.Min.x || a.Max.y < b.Min.y || b.Max.y < a.Min.y) return false;
  for (std::size_t i = 0, ni = a.Points.size(); i < ni; ++i)
    for (std::size_t j = 0, nj = b.Points.size(); j < nj; ++j)
      if (SegmentsCross(a.Points[i], a.Points[(i + 1) % ni], b.Points[j], b.Points[(j + 1) % nj])) return true;
  // With no edges crossing, one polygon is wholly inside the other or they are apart, so a single
  // corner of each settles it.
  return detail::PointInPolygon(b.Points, a.Points.front()) || detail::PointInPolygon(a.Points, b.Points.front());
}

}  // namespace

Physics2DWorld::Physics2DWorld(Engine& engine) : engine_(engine) {
  // Asked before AddSystem, since afterwards the lookup could find this very object.
  if (For(engine)) {
    assert(!"Physics2DWorld: this engine already has one; use Physics2DWorld::For(engine)");
    Log::Error("physics", "a second Physics2DWorld was created for one engine");
  }
  engine_.AddSystem(this);
  for (Collider2D* c : engine_.FindObjectsOfType<Collider2D>())
    if (c->IsCreated() && c->IsActiveAndEnabled()) Add(*c);
}

Physics2DWorld::~Physics2DWorld() {
  engine_.RemoveSystem(this);
  // Colliders may outlive the world, so their back pointers are cleared.
  for (const Entry& e : colliders_) e.Collider->world_ = nullptr;
}

Physics2DWorld* Physics2DWorld::For(const Engine& engine) { return engine.GetSystem<Physics2DWorld>(); }

void Physics2DWorld::Add(Collider2D& collider) {
  // A second Add changes nothing: a duplicate entry would be tested against itself.
  if (collider.world_) return;
  collider.world_ = this;
  colliders_.push_back({&collider, collider.Id()});
}

void Physics2DWorld::Remove(Collider2D& collider) {
  if (collider.world_ != this) return;
  collider.world_ = nullptr;
  const std::uint64_t id = collider.Id();
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [id](const Entry& e) { return e.Id == id; }),
                   colliders_.end());
  // A pair that loses a side may begin again when it comes back.
  current_.erase(std::remove_if(current_.begin(), current_.end(),
                                [id](const PairKey& k) { return k.first == id || k.second == id; }),
                 current_.end());
}

void Physics2DWorld::PhysicsStep(double) {
  std::vector<Placed> placed;
  placed.reserve(colliders_.size());
  for (const Entry& e : colliders_) placed.push_back(Place(*e.Collider));

  std::vector<PairKey> now;
  struct Begin {
    ComponentHandle<Collider2D> A, B;
  };
  std::vector<Begin> begins;
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& a = placed[i];
      const Placed& b = placed[j];
      if (!a.Collider->IsTrigger() && !b.Collider->IsTrigger()) continue;
      if (!Overlaps(a, b)) continue;
      // Smaller id first, so ids 7 and 3 give {3, 7} whichever was added earlier.
      const PairKey key = a.Id < b.Id ? PairKey{a.Id, b.Id} : PairKey{b.Id, a.Id};
      now.push_back(key);
      // The search relies on current_ being sorted: the sort below sees to it, and Remove erases
      // without reordering.
      if (!std::binary_search(current_.begin(), current_.end(), key))
        begins.push_back({a.Collider->HandleAs<Collider2D>(), b.Collider->HandleAs<Collider2D>()});
    }
  std::sort(now.begin(), now.end());
  // Stored before any callback runs, so a Remove made by one drops its pairs from the new set.
  current_ = std::move(now);

  for (const Begin& begin : begins) {
    Collider2D* a = begin.A.Get();
    Collider2D* b = begin.B.Get();
    if (!a || !b || a->world_ != this || b->world_ != this) continue;
    a->Object().SendTriggerEnter2D({&b->Object()});
    // Looked up again because the first callback may have destroyed or disabled either side; the
    // second side then hears nothing.
    a = begin.A.Get();
    b = begin.B.Get();
    if (!a || !b || a->world_ != this || b->world_ != this) continue;
    b->Object().SendTriggerEnter2D({&a->Object()});
  }
}

}  // namespace dm
