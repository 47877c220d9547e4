// The cab as a shell a camera can sit in: painted lower doors and rear wall, a roof on slim
// pillars, the windscreen leaning back between the A-pillars, tinted glass all round, and
// inside it the trim a driver sees: door cards, headliner, floor, seats, sun visors and the
// mirror on the windscreen. Parts of one look are merged (part_mesh.h), so the whole cab costs
// a handful of draws. Its physics stays the solid box of truck_body.cpp.
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/particle_shelter.h"
#include "platform/vehicle/part_mesh.h"
#include "platform/vehicle/truck_parts.h"

namespace dm {
namespace {

constexpr glm::vec4 White{1.0f};
constexpr glm::vec4 Trim{0.16f, 0.16f, 0.17f, 1.0f};        // dark plastic
constexpr glm::vec4 Headliner{0.52f, 0.5f, 0.47f, 1.0f};
constexpr glm::vec4 Fabric{0.22f, 0.21f, 0.2f, 1.0f};
constexpr glm::vec4 Carpet{0.1f, 0.1f, 0.1f, 1.0f};
constexpr float Panel = 0.04f;  // sheet and trim thickness

}  // namespace

void BuildTruckCab(SceneObject& truck, const TruckSpec& model, const TruckLayout& l) {
  using namespace TruckParts;
  SceneObject* cab = Empty(&truck, "Cab", glm::vec3(0.0f));
  const float half = l.HalfWidth - 0.05f;  // the cab is a little narrower than the body
  const float front = l.CabFront, rear = l.CabRear;
  const float roofFront = front - l.ScreenRake;
  const float roofY = l.Roof - Panel * 0.5f;

  // ---- painted shell: roof, the doors and rear wall below the windows, the cowl
  PartMesh shell;
  shell.Box({half * 2.0f, Panel, roofFront - rear + 0.02f}, {0.0f, roofY, (roofFront + rear) * 0.5f}, White);
  const float lowerHeight = l.Beltline - l.Deck;
  for (float side : {-1.0f, 1.0f})
    shell.Box({Panel, lowerHeight, front - rear}, {side * (half - Panel * 0.5f), l.Deck + lowerHeight * 0.5f, (front + rear) * 0.5f},
              White);
  shell.Box({half * 2.0f, lowerHeight, Panel}, {0.0f, l.Deck + lowerHeight * 0.5f, rear + Panel * 0.5f}, White);
  // The cowl between the hood and the windscreen's foot.
  shell.Box({half * 2.0f, l.Beltline - l.HoodTop + 0.01f, 0.12f}, {0.0f, (l.HoodTop + l.Beltline) * 0.5f, front - 0.06f}, White);
  Part(cab, "Shell", shell.Finish(), glm::vec3(0.0f), Paint(model.BodyColour, 0.35f));

  // ---- pillars and window frames, blacked out as on most working trucks
  PartMesh frame;
  const float top = l.Roof - Panel;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (half - 0.035f);
    frame.Beam({x, l.Beltline - 0.02f, front - 0.02f}, {x, top, roofFront}, {0.07f, 0.06f}, Trim);  // A-pillar
    frame.Beam({x, l.Beltline - 0.02f, rear + 0.05f}, {x, top, rear + 0.05f}, {0.07f, 0.1f}, Trim);  // C-pillar
    // The door's window frame along the sill and the roof.
    frame.Beam({x, l.Beltline, rear + 0.05f}, {x, l.Beltline, front - 0.02f}, {0.08f, 0.04f}, Trim);
    frame.Beam({x, top, rear + 0.05f}, {x, top, roofFront}, {0.07f, 0.04f}, Trim);
  }
  frame.Beam({-half, top, roofFront}, {half, top, roofFront}, {0.05f, 0.07f}, Trim);            // header
  frame.Beam({-half, l.Beltline, front - 0.02f}, {half, l.Beltline, front - 0.02f}, {0.05f, 0.05f}, Trim);
  frame.Beam({-half, top, rear + 0.05f}, {half, top, rear + 0.05f}, {0.06f, 0.06f}, Trim);
  frame.Beam({-half, l.Beltline, rear + 0.05f}, {half, l.Beltline, rear + 0.05f}, {0.06f, 0.05f}, Trim);

  // ---- inside: door cards, rear wall, floor, headliner, seats, visors, the mirror
  const float inner = half - Panel - 0.02f;
  const float cardHeight = l.Beltline - l.CabFloor;
  for (float side : {-1.0f, 1.0f}) {
    frame.Box({0.03f, cardHeight - 0.04f, front - rear - 0.1f}, {side * inner, l.CabFloor + cardHeight * 0.5f, (front + rear) * 0.5f},
              Trim);
    // Arm rest along each door.
    frame.Box({0.08f, 0.05f, 0.5f}, {side * (inner - 0.05f), l.Beltline - 0.14f, l.Eye.z + 0.1f}, Fabric);
  }
  frame.Box({inner * 2.0f, cardHeight - 0.02f, 0.03f}, {0.0f, l.CabFloor + cardHeight * 0.5f, rear + Panel + 0.02f}, Trim);
  frame.Box({inner * 2.0f, 0.03f, front - rear - 0.1f}, {0.0f, l.CabFloor, (front + rear) * 0.5f}, Carpet);
  frame.Box({inner * 2.0f, 0.02f, roofFront - rear - 0.1f}, {0.0f, l.Roof - Panel - 0.015f, (roofFront + rear) * 0.5f},
            Headliner);
  const float seatFront = l.Eye.z + 0.3f;
  for (float x : {l.Eye.x, -l.Eye.x}) {
    const float cushionTop = l.Eye.y - 0.72f;
    frame.Box({0.52f, 0.14f, 0.5f}, {x, cushionTop - 0.07f, seatFront - 0.25f}, Fabric);
    frame.Box({0.5f, cushionTop - 0.07f - l.CabFloor, 0.36f}, {x, (l.CabFloor + cushionTop - 0.07f) * 0.5f, seatFront - 0.28f},
              Trim);
    // The backrest leans back a little; the head rest sits on it.
    const glm::quat lean = glm::angleAxis(glm::radians(-12.0f), glm::vec3(1, 0, 0));
    frame.Box({0.5f, 0.6f, 0.12f}, {x, cushionTop + 0.3f, seatFront - 0.55f}, Fabric, lean);
    frame.Box({0.26f, 0.17f, 0.1f}, {x, cushionTop + 0.72f, seatFront - 0.66f}, Fabric, lean);
  }
  // Sun visors folded up under the header, and the rear-view mirror at the windscreen's top.
  const glm::quat visorTilt = glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));
  for (float x : {l.Eye.x, -l.Eye.x})
    frame.Box({0.38f, 0.02f, 0.16f}, {x, top - 0.035f, roofFront - 0.12f}, Headliner * 0.85f, visorTilt);
  frame.Box({0.02f, 0.06f, 0.02f}, {0.0f, top - 0.05f, roofFront - 0.05f}, Trim);
  frame.Box({0.24f, 0.07f, 0.03f}, {0.0f, top - 0.11f, roofFront - 0.06f}, Trim,
            glm::angleAxis(glm::radians(14.0f), glm::vec3(0, 1, 0)));
  Part(cab, "Trim", frame.Finish(), glm::vec3(0.0f), Paint(White, 0.8f));

  // ---- glass: tinted but see-through, drawn after everything solid
  Material glass = Paint({0.10f, 0.13f, 0.16f, 0.3f}, 0.08f);
  glass.Transparent = true;
  PartMesh panes;
  const float windowHeight = top - l.Beltline;
  const glm::vec3 screenFoot(0.0f, l.Beltline, front - 0.03f), screenTop(0.0f, top, roofFront + 0.02f);
  panes.Beam(screenFoot + glm::vec3(0, 0, 0), screenTop, {half * 2.0f - 0.1f, 0.012f}, White);  // lies along its slope
  panes.Box({half * 2.0f - 0.16f, windowHeight - 0.04f, 0.012f}, {0.0f, l.Beltline + windowHeight * 0.5f, rear + 0.05f}, White);
  // The side windows end at the A-pillar's top, so no glass stands out in front of it.
  for (float side : {-1.0f, 1.0f})
    panes.Box({0.012f, windowHeight - 0.02f, roofFront - rear - 0.1f},
              {side * (half - 0.035f), l.Beltline + windowHeight * 0.5f, (roofFront + rear) * 0.5f}, White);
  Part(cab, "Glass", panes.Finish(), glm::vec3(0.0f), glass);
}

}  // namespace dm
