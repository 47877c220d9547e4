#include "platform/render/scene_renderer.h"

// One frame: collect the scene once and pick each LodMeshRenderer's mesh by its distance from
// the main camera; draw the sun's depth map around the main camera (only when the light, the
// fitted box or a caster in it changed since the map was last drawn); then each camera in
// Depth order: choose its lamps (local_lights.h), then opaque meshes instanced by mesh, near
// ones first so the depth test spares later fragments, the sky behind them, the transparent
// ones back to front, the particles. Each lit draw uses the shader variant without the lamp,
// shadow and fog work the camera does not need, nor the detail map or waves its material lacks. Everything lands in an offscreen frame
// (multisampled when anti-aliasing is on) that is resolved into the window at the end, so the
// anti-aliasing can change at run time without touching the window.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/local_lights.h"
#include "platform/render/lod_mesh_renderer.h"
#include "platform/render/pass_profiler.h"
#include "platform/render/particle_pass.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/prepare_timer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_scene.h"
#include "platform/render/render_target.h"
#include "platform/render/render_textures.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/shader_sources.h"
#include "platform/render/shadow_fit.h"

namespace dm {
namespace {

using WallClock = std::chrono::steady_clock;

double Milliseconds(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct CameraView {
  glm::mat4 View{1.0f}, Projection{1.0f}, ViewProjection{1.0f};
  glm::vec3 Eye{0.0f}, Forward{0, 0, 1}, Up{0, 1, 0}, Right{1, 0, 0};
  float Aspect = 1.0f;
};

// The engine's cameras look along their local +Z with +X to the right (a left-handed view of
// the world's numbers); GL looks down -Z. The view flips Z, which mirrors the image, so front
// faces (wound counter-clockwise by the right-handed cross product) show clockwise on screen:
// camera passes draw with glFrontFace(GL_CW).
CameraView MakeView(const Camera& camera, float aspect) {
  const Transform& t = camera.GetTransform();
  CameraView v;
  v.Eye = t.Position();
  const glm::quat r = t.Rotation();
  v.Forward = r * glm::vec3(0, 0, 1);
  v.Up = r * glm::vec3(0, 1, 0);
  v.Right = r * glm::vec3(1, 0, 0);
  v.Aspect = aspect;
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), v.Eye) * glm::mat4_cast(r);
  v.View = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
  const float nearClip = std::max(camera.NearClip, 0.001f);
  const float farClip = std::max(camera.FarClip, nearClip + 0.01f);
  if (camera.Orthographic) {
    const float h = camera.OrthographicSize;
    v.Projection = glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  } else {
    v.Projection = glm::perspective(glm::radians(std::clamp(camera.FieldOfViewDegrees, 1.0f, 179.0f)), aspect,
                                    nearClip, farClip);
  }
  v.ViewProjection = v.Projection * v.View;
  return v;
}

// Pixel rectangle of a normalised viewport inside a target.
glm::ivec4 PixelRect(glm::vec4 viewport, glm::ivec2 size) {
  const glm::vec2 s(size);
  const int x0 = static_cast<int>(std::lround(std::clamp(viewport.x, 0.0f, 1.0f) * s.x));
  const int y0 = static_cast<int>(std::lround(std::clamp(viewport.y, 0.0f, 1.0f) * s.y));
  const int x1 = static_cast<int>(std::lround(std::clamp(viewport.x + viewport.z, 0.0f, 1.0f) * s.x));
  const int y1 = static_cast<int>(std::lround(std::clamp(viewport.y + viewport.w, 0.0f, 1.0f) * s.y));
  return {x0, y0, x1 - x0, y1 - y0};
}

constexpr float FarFogDepth = 1.6f;  // density x far clip; exp(-1.6^2) of the colour remains

InstanceData MakeInstance(const RenderItem& item) {
  InstanceData d;
  const float* m = &item.World[0][0];
  std::copy(m, m + 16, d.Model);
  const Material& s = item.Renderer->Surface;
  d.Color[0] = s.Color.r, d.Color[1] = s.Color.g, d.Color[2] = s.Color.b, d.Color[3] = s.Color.a;
  d.Emissive[0] = s.Emissive.r, d.Emissive[1] = s.Emissive.g, d.Emissive[2] = s.Emissive.b;
  d.Emissive[3] = s.Unlit || !s.Screen.empty() ? 1.0f : 0.0f;
  d.Params[0] = std::clamp(s.Roughness, 0.0f, 1.0f);
  d.Params[1] = item.Renderer->ReceiveShadows ? 1.0f : 0.0f;
  d.Params[2] = s.Detail && !s.Transparent && s.Screen.empty() ? std::max(s.DetailScale, 1e-4f) : 0.0f;
  d.Params[3] = std::max(s.Ripples, 0.0f);
  return d;
}

// Materials' detail maps on the GPU, uploaded once per texture and Version, released when the
// texture is gone.
class GpuTextureCache {
 public:
  ~GpuTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.Name);
  }
  GLuint Get(const TexturePtr& texture) {
    if (!texture || texture->Width <= 0 || texture->Height <= 0 ||
        texture->Pixels.size() < std::size_t(texture->Width) * std::size_t(texture->Height) * 4)
      return 0;
    Entry& entry = entries_[texture.get()];
    if (entry.Name && entry.Version == texture->Version && !entry.Source.expired()) return entry.Name;
    if (!entry.Name) glGenTextures(1, &entry.Name);
    glBindTexture(GL_TEXTURE_2D, entry.Name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width, texture->Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    entry.Version = texture->Version;
    entry.Source = texture;
    return entry.Name;
  }
  void Prune() {
    for (auto it = entries_.begin(); it != entries_.end();)
      if (it->second.Source.expired()) {
        glDeleteTextures(1, &it->second.Name);
        it = entries_.erase(it);
      } else {
        ++it;
      }
  }

 private:
  struct Entry {
    GLuint Name = 0;
    std::uint32_t Version = 0;
    std::weak_ptr<const Texture> Source;
  };
  std::map<const Texture*, Entry> entries_;
};

// The sample counts the context can give a colour renderbuffer, fewest first. Drivers may
// round a count they lack up to one they have (two samples silently become four): asking
// only for offered counts keeps the anti-aliasing what it says.
std::vector<int> OfferedSampleCounts(bool embedded, int maxSamples) {
  std::vector<int> counts;
  if (embedded || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
    GLint n = 0;
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &n);
    if (n > 0) {
      counts.resize(static_cast<std::size_t>(n));
      glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, n, counts.data());
    }
  }
  if (counts.empty())
    for (int c = 2; c <= maxSamples; c *= 2) counts.push_back(c);
  std::erase_if(counts, [](int c) { return c < 2; });
  std::sort(counts.begin(), counts.end());
  return counts;
}

// FNV-1a over bytes, for telling whether the shadow casters changed between frames.
struct Fingerprint {
  std::uint64_t Value = 1469598103934665603ull;
  void Add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) Value = (Value ^ p[i]) * 1099511628211ull;
  }
  // Rounded so that a body resting on its suspension (moving by far less than a shadow
  // texel) does not count as moved.
  void Add(const glm::mat4& m, float step) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        const auto q = static_cast<std::int64_t>(std::llround(m[c][r] / step));
        Add(&q, sizeof q);
      }
  }
};

}  // namespace

struct SceneRenderer::Impl {
  bool Initialized = false;
  bool Embedded = false;
  int MaxSamples = 0;
  GlProgram Shadow, Sky;
  std::array<std::unique_ptr<GlProgram>, Shaders::LitVariantCount> LitVariants;
  std::array<bool, Shaders::LitVariantCount> LitFailed{};
  PassProfiler Profiler;
  std::vector<int> SampleCounts;
  std::uint64_t ShadowFingerprint = 0;  // of what the shadow map last drew; 0 none
  int ShadowRenders = 0;
  glm::vec3 LodEye{0.0f};
  ParticlePass Particles;
  GLuint FrameBuffer = 0;     // the uniform buffer of the Frame block
  GLuint LampBuffer = 0;      // and of the LocalLights block
  GLuint InstanceBuffer = 0;
  GLuint EmptyVertexArray = 0;
  GpuMeshCache Meshes;
  GpuTextureCache Textures;
  RenderTarget MainTarget;
  RenderTarget ResolveTarget;  // GLES only: samples resolve here first (see Render)
  std::map<std::string, std::unique_ptr<RenderTarget>, std::less<>> TextureTargets;
  ShadowMap SunShadow;
  RenderScene Scene;
  FrameUniforms Frame;
  LocalLightUniforms Lamps;
  std::vector<std::size_t> ChosenLights;
  int LampCount = 0;  // the most lamps any camera of the frame was shaded by
  float LampScale = 1.0f;  // LampAdaptation of the frame
  float FogDensity = 0.0f;  // the environment's, before each camera's far-clip minimum
  std::vector<InstanceData> Instances;
  struct Draw {
    GpuMesh* Mesh;
    std::size_t Item;
    float Key;  // squared distance from the eye; for opaque draws, that of the mesh's nearest
    GLuint Detail = 0;     // the material's detail map or screen picture, 0 for none
    bool Ripples = false;  // the material's water waves
    bool Screen = false;   // Detail is a screen's picture
  };
  std::unordered_map<const GpuMesh*, float> NearestOfMesh;
  std::vector<Draw> Draws;
  std::vector<GpuMesh*> ItemMeshes;  // per Scene.Items entry, resolved (and uploaded) once a frame
  std::vector<GLuint> ItemDetails;   // and its detail map
  long long FrameNumber = 0;
  int DrawCalls = 0;
  long long Triangles = 0;
  double SubmitMs = 0.0, GpuWaitMs = 0.0, PrepareMs = 0.0;
  bool MeasureGpuWait = false;
  int ActiveSamples = 0;
  int ActiveShadowSize = 0;
  bool ReportedGlError = false;
  std::string LitBuildError;

  bool Initialize(std::string* error);
  void Render(Engine& engine, glm::ivec2 size);
  const Camera* MainCamera() const;
  void RenderShadows(const Camera* main, const SceneLight& light, glm::ivec2 size);
  void RenderCamera(const Camera& camera, GLuint framebuffer, glm::ivec4 rect, const ParticleSimulation* simulation);
  void UploadFrame();
  void UploadLamps(const CameraView& view);
  // With a lit variant, each batch draws with it as the batch's material needs (detail map,
  // waves); without one, with the program in use.
  void DrawBatches(std::size_t first, std::size_t last, const Shaders::LitVariant* lit = nullptr);
  GLuint LitProgram(const Shaders::LitVariant& variant);
  void UseProgram(GLuint program);
  GLuint CurrentProgram = 0;
  void RestoreState(glm::ivec2 size);
};

GLuint SceneRenderer::Impl::LitProgram(const Shaders::LitVariant& variant) {
  const auto index = static_cast<std::size_t>(variant.Index());
  const Shaders::LitVariant full;
  if (LitFailed[index]) return variant.Index() == full.Index() ? 0 : LitProgram(full);
  auto& slot = LitVariants[index];
  if (slot) return slot->Id();
  auto program = std::make_unique<GlProgram>();
  std::string error;
  if (!program->Build("lit", Shaders::LitVertex(), Shaders::LitFragment(variant), Embedded, &error)) {
    LitBuildError = error;
    LitFailed[index] = true;
    // The full variant draws the same picture, only slower.
    if (variant.Index() == full.Index()) return 0;
    Log::Error("render", "a lit shader variant failed, using the full one from now on: " + error);
    return LitProgram(full);
  }
  program->BindBlock("Frame", Shaders::FrameBlockBinding);
  program->BindBlock("LocalLights", Shaders::LocalLightsBlockBinding);
  program->BindSampler("uShadowMap", Shaders::ShadowMapUnit);
  program->BindSampler("uDetail", Shaders::DetailUnit);
  glUseProgram(0);
  CurrentProgram = 0;
  slot = std::move(program);
  return slot->Id();
}

void SceneRenderer::Impl::UseProgram(GLuint program) {
  if (program == CurrentProgram) return;
  glUseProgram(program);
  CurrentProgram = program;
  Profiler.CountState();
}

bool SceneRenderer::Impl::Initialize(std::string* error) {
  Embedded = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  if ((!Embedded && version < 33) || (Embedded && version < 30)) {
    if (error)
      *error = std::string("the 3D renderer needs OpenGL 3.3 or OpenGL ES 3.0; this context offers ") +
               (Embedded ? "ES " : "") + std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
  }
  // The variant with everything is built up front: the others are subsets of it, built when
  // first needed.
  if (!LitProgram(Shaders::LitVariant{})) {
    if (error) *error = LitBuildError;
    return false;
  }
  if (!Shadow.Build("shadow", Shaders::ShadowVertex(), Shaders::ShadowFragment(), Embedded, error)) return false;
  if (!Sky.Build("sky", Shaders::SkyVertex(), Shaders::SkyFragment(), Embedded, error)) return false;
  if (!Particles.Initialize(Embedded, error)) return false;
  for (const GlProgram* p : {&Shadow, &Sky}) p->BindBlock("Frame", Shaders::FrameBlockBinding);
  glUseProgram(0);
  glGenBuffers(1, &FrameBuffer);
  glBindBuffer(GL_UNIFORM_BUFFER, FrameBuffer);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), nullptr, GL_DYNAMIC_DRAW);
  glGenBuffers(1, &LampBuffer);
  glBindBuffer(GL_UNIFORM_BUFFER, LampBuffer);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(LocalLightUniforms), nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  glGenBuffers(1, &InstanceBuffer);
  glGenVertexArrays(1, &EmptyVertexArray);
  glGetIntegerv(GL_MAX_SAMPLES, &MaxSamples);
  SampleCounts = OfferedSampleCounts(Embedded, MaxSamples);
  Profiler.Initialize(Embedded);
  Initialized = true;
  return true;
}

const Camera* SceneRenderer::Impl::MainCamera() const {
  // The shadows follow the camera that shows most of the window.
  const Camera* best = nullptr;
  float bestArea = -1.0f;
  for (const Camera* camera : Scene.Cameras) {
    if (!camera->TargetTexture.empty() || camera->ClearDepthOnly) continue;
    const float area = camera->Viewport.z * camera->Viewport.w;
    if (area > bestArea) best = camera, bestArea = area;
  }
  if (!best && !Scene.Cameras.empty()) best = Scene.Cameras.front();
  return best;
}

void SceneRenderer::Impl::UploadFrame() {
  // Fresh storage every time (orphaning): rewriting the block that queued draws still read
  // would make the driver wait for them.
  glBindBuffer(GL_UNIFORM_BUFFER, FrameBuffer);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), &Frame, GL_STREAM_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  glBindBufferBase(GL_UNIFORM_BUFFER, Shaders::FrameBlockBinding, FrameBuffer);
}

void SceneRenderer::Impl::UploadLamps(const CameraView& view) {
  {
    PrepareTimer timer(PrepareMs);
    ChooseLocalLights(Scene.Lights, view.Eye, view.ViewProjection, ChosenLights);
    PackLocalLights(Scene.Lights, ChosenLights, LampScale, Lamps);
    LampCount = std::max(LampCount, static_cast<int>(ChosenLights.size()));
  }
  glBindBuffer(GL_UNIFORM_BUFFER, LampBuffer);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(LocalLightUniforms), &Lamps, GL_STREAM_DRAW);  // orphaned, as the frame's
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  glBindBufferBase(GL_UNIFORM_BUFFER, Shaders::LocalLightsBlockBinding, LampBuffer);
}

// Draws Draws[first, last), merging neighbours that share a mesh, a detail map and waves into
// one instanced call.
void SceneRenderer::Impl::DrawBatches(std::size_t first, std::size_t last, const Shaders::LitVariant* lit) {
  if (first >= last) return;
  {
    PrepareTimer timer(PrepareMs);
    Instances.clear();
    for (std::size_t i = first; i < last; ++i) {
      Instances.push_back(MakeInstance(Scene.Items[Draws[i].Item]));
      if (!Draws[i].Detail) Instances.back().Params[2] = 0.0f;  // no map to read (shadow pass, failed upload)
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
  const auto bytes = static_cast<GLsizeiptr>(Instances.size() * sizeof(InstanceData));
  glBufferData(GL_ARRAY_BUFFER, bytes, Instances.data(), GL_STREAM_DRAW);  // new storage: no wait
  std::size_t begin = first;
  GLuint boundDetail = 0;
  while (begin < last) {
    std::size_t end = begin + 1;
    while (end < last && Draws[end].Mesh == Draws[begin].Mesh && Draws[end].Detail == Draws[begin].Detail &&
           Draws[end].Ripples == Draws[begin].Ripples && Draws[end].Screen == Draws[begin].Screen)
      ++end;
    if (lit) {
      Shaders::LitVariant variant = *lit;
      variant.Detail = Draws[begin].Detail != 0 && !Draws[begin].Screen;
      variant.Screen = Draws[begin].Screen;
      variant.Ripples = Draws[begin].Ripples;
      UseProgram(LitProgram(variant));
    }
    if (Draws[begin].Detail != boundDetail) {
      boundDetail = Draws[begin].Detail;
      glActiveTexture(GL_TEXTURE0 + Shaders::DetailUnit);
      glBindTexture(GL_TEXTURE_2D, boundDetail);
      Profiler.CountState();
    }
    GpuMesh& mesh = *Draws[begin].Mesh;
    glBindVertexArray(mesh.VertexArray);
    BindInstanceAttributes(static_cast<GLintptr>((begin - first) * sizeof(InstanceData)));
    const auto count = static_cast<GLsizei>(end - begin);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, count);
    ++DrawCalls;
    const long long triangles = static_cast<long long>(mesh.IndexCount / 3) * count;
    Triangles += triangles;
    Profiler.CountState();  // the vertex array
    Profiler.CountDraw(triangles);
    begin = end;
  }
  glBindVertexArray(0);
  if (boundDetail) {
    glActiveTexture(GL_TEXTURE0 + Shaders::DetailUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

void SceneRenderer::Impl::RenderShadows(const Camera* main, const SceneLight& light, glm::ivec2 size) {
  const ShadowQuality quality = QualitySettings::Shadows();
  Frame.ShadowParams = glm::vec4(0.0f);
  ActiveShadowSize = 0;
  if (quality == ShadowQuality::Disable || !main || !light.CastsShadows) {
    ShadowFingerprint = 0;
    return;
  }
  const int mapSize = QualitySettings::ShadowMapSize();
  if (!SunShadow.Ensure(mapSize)) return;
  ActiveShadowSize = mapSize;

  ShadowView view;
  const Transform& t = main->GetTransform();
  view.Eye = t.Position();
  view.Forward = t.Forward();
  view.Orthographic = main->Orthographic;
  view.FieldOfViewDegrees = main->FieldOfViewDegrees;
  view.OrthographicSize = main->OrthographicSize;
  const glm::ivec4 rect = PixelRect(main->Viewport, size);
  view.Aspect = rect.w > 0 ? static_cast<float>(rect.z) / static_cast<float>(rect.w) : 1.0f;
  view.NearClip = main->NearClip;
  view.FarClip = main->FarClip;
  const ShadowFit fit = FitShadow(view, light.Travel, QualitySettings::ShadowDistance(), mapSize);
  Frame.LightViewProjection = fit.ViewProjection;
  Frame.ShadowParams = glm::vec4(quality == ShadowQuality::All ? 2.0f : 1.0f, fit.TexelWorldSize, fit.Distance,
                                 1.0f / static_cast<float>(mapSize));
  UploadFrame();

  Fingerprint print;
  {
    PrepareTimer timer(PrepareMs);
    const Frustum lightBox(fit.ViewProjection);
    // A caster smaller than a couple of texels leaves no shadow anyone could make out, and one
    // wholly past the reach (plus its own size, for the length of its shadow) only shades
    // ground where shadows have faded out.
    const float smallest = 1.5f * fit.TexelWorldSize;
    Draws.clear();
    for (std::size_t i = 0; i < Scene.Items.size(); ++i) {
      const RenderItem& item = Scene.Items[i];
      const MeshRenderer& r = *item.Renderer;
      if (!r.CastShadows || r.Surface.Transparent || r.Surface.Unlit) continue;
      if (!(item.LayerBit & main->CullingMask)) continue;
      if (item.Radius < smallest) continue;
      if (const auto* lod = dynamic_cast<const LodMeshRenderer*>(item.Renderer))
        if (!lod->CastsShadowAt(std::max(glm::length(item.Centre - LodEye) - item.Radius, 0.0f))) continue;
      if (glm::length(item.Centre - view.Eye) - 3.0f * item.Radius > fit.Distance) continue;
      if (!lightBox.Sees(item.Centre, item.Radius)) continue;
      if (GpuMesh* mesh = ItemMeshes[i]) Draws.push_back({mesh, i, 0.0f});
    }
    std::sort(Draws.begin(), Draws.end(), [](const Draw& a, const Draw& b) {
      return a.Mesh != b.Mesh ? a.Mesh < b.Mesh : a.Item < b.Item;
    });
    // What the map would show: the light's box and every caster in it, each rounded to a
    // fraction of a texel.
    const float step = 0.05f * fit.TexelWorldSize;
    print.Add(fit.ViewProjection, 1e-5f);
    print.Add(&mapSize, sizeof mapSize);
    for (const Draw& d : Draws) {
      print.Add(&d.Mesh, sizeof d.Mesh);
      print.Add(&d.Mesh->Version, sizeof d.Mesh->Version);
      print.Add(Scene.Items[d.Item].World, step);
    }
  }
  if (print.Value == ShadowFingerprint) return;  // the map already shows this
  ShadowFingerprint = print.Value;
  ++ShadowRenders;

  Profiler.Begin(RenderPass::Shadow);
  Profiler.CountState(6);
  glBindFramebuffer(GL_FRAMEBUFFER, SunShadow.Framebuffer());
  glViewport(0, 0, mapSize, mapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Slope-scaled offset against acne on faces the light grazes; the receiver's normal offset
  // does the rest, so the constant part stays small and shadows stay attached to their casters.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.6f, 2.0f);
  glDisable(GL_CULL_FACE);  // planes and open meshes cast from both sides
  UseProgram(Shadow.Id());
  DrawBatches(0, Draws.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  Profiler.End();
}

void SceneRenderer::Impl::RenderCamera(const Camera& camera, GLuint framebuffer, glm::ivec4 rect,
                                       const ParticleSimulation* simulation) {
  if (rect.z <= 0 || rect.w <= 0) return;
  const CameraView v = MakeView(camera, static_cast<float>(rect.z) / static_cast<float>(rect.w));
  Frame.ViewProjection = v.ViewProjection;
  Frame.InverseViewProjection = glm::inverse(v.ViewProjection);
  Frame.CameraPosition = glm::vec4(v.Eye, camera.Orthographic ? 1.0f : 0.0f);
  Frame.CameraRight = glm::vec4(v.Right, 0.0f);
  Frame.CameraUp = glm::vec4(v.Up, 0.0f);
  Frame.CameraForward = glm::vec4(v.Forward, 0.0f);
  // With fog on, a perspective camera's fog is at least thick enough to hide its far clip
  // (about 8% of a colour left there), so terrain fades out instead of being cut off.
  Frame.FogColor.w = FogDensity;
  if (FogDensity > 0.0f && !camera.Orthographic)
    Frame.FogColor.w = std::max(FogDensity, FarFogDepth / std::max(camera.FarClip, 1.0f));
  UploadFrame();
  UploadLamps(v);

  Profiler.Begin(RenderPass::Opaque);
  Profiler.CountState(8);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(rect.x, rect.y, rect.z, rect.w);
  glScissor(rect.x, rect.y, rect.z, rect.w);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (camera.ClearDepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(Frame.FogColor.r, Frame.FogColor.g, Frame.FogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);

  glActiveTexture(GL_TEXTURE0 + Shaders::ShadowMapUnit);
  glBindTexture(GL_TEXTURE_2D, ActiveShadowSize ? SunShadow.Texture() : 0);

  std::size_t opaqueCount = 0;
  {
  PrepareTimer timer(PrepareMs);
  const Frustum frustum(v.ViewProjection);
  // Pixels per metre at unit distance (perspective) or anywhere (orthographic): what is
  // smaller on screen than half a pixel across would only flicker in and out of the samples.
  const float pixelsPerMetre =
      camera.Orthographic ? static_cast<float>(rect.w) * 0.5f / std::max(camera.OrthographicSize, 1e-3f)
                          : static_cast<float>(rect.w) * 0.5f * v.Projection[1][1];
  Draws.clear();
  for (std::size_t i = 0; i < Scene.Items.size(); ++i) {
    const RenderItem& item = Scene.Items[i];
    if (!(item.LayerBit & camera.CullingMask) || !frustum.Sees(item.Centre, item.Radius)) continue;
    GpuMesh* mesh = ItemMeshes[i];
    if (!mesh) continue;
    const bool transparent = item.Renderer->Surface.Transparent;
    const glm::vec3 d = item.Centre - v.Eye;
    const float distance = camera.Orthographic ? 1.0f : glm::length(d);
    if (item.Radius * pixelsPerMetre < 0.25f * distance) continue;
    // Opaque keys are negative: the distance to the sphere's surface, so the ground under
    // the camera counts as near however large its chunk.
    const float surface = std::max(glm::length(d) - item.Radius, 0.0f);
    GLuint texture = transparent ? 0u : ItemDetails[i];
    bool screen = false;
    if (const std::string& name = item.Renderer->Surface.Screen; !name.empty()) {
      if (name == camera.TargetTexture) continue;  // it would read the picture it is drawing
      texture = RenderTextures::Find(name);
      screen = texture != 0;
    }
    Draws.push_back({mesh, i, transparent ? glm::dot(d, d) : -1.0f - surface, texture,
                     item.Renderer->Surface.Ripples > 0.0f, screen});
    if (!transparent) ++opaqueCount;
  }
  // Opaque ones first, near to far so that the depth test spares what they hide, but meshes
  // drawn several times kept together (one instanced call) at the place of their nearest
  // copy; then the transparent ones, farthest first.
  NearestOfMesh.clear();
  for (const Draw& d : Draws)
    if (d.Key < 0.0f) {
      auto [entry, fresh] = NearestOfMesh.try_emplace(d.Mesh, d.Key);
      if (!fresh) entry->second = std::max(entry->second, d.Key);
    }
  for (Draw& d : Draws)
    if (d.Key < 0.0f) d.Key = NearestOfMesh[d.Mesh];
  std::sort(Draws.begin(), Draws.end(), [](const Draw& a, const Draw& b) {
    const bool at = a.Key >= 0.0f, bt = b.Key >= 0.0f;
    if (at != bt) return bt;
    if (!at) {
      if (a.Key != b.Key) return a.Key > b.Key;
      if (a.Mesh != b.Mesh) return a.Mesh < b.Mesh;
      if (a.Detail != b.Detail) return a.Detail < b.Detail;
      if (a.Ripples != b.Ripples) return b.Ripples;
      return a.Item < b.Item;
    }
    return a.Key > b.Key;
  });
  }
  // The work this camera's lit pixels need, and none they do not.
  Shaders::LitVariant variant;
  variant.ShadowMode = ActiveShadowSize ? static_cast<int>(Frame.ShadowParams.x + 0.5f) : 0;
  variant.Lamps = !ChosenLights.empty();
  variant.Fog = Frame.FogColor.w > 0.0f;
  variant.Gloss = QualitySettings::Current().Gloss;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  DrawBatches(0, opaqueCount, &variant);
  Profiler.End();

  if (!camera.ClearDepthOnly) {
    Profiler.Begin(RenderPass::Sky);
    Profiler.CountState(5);
    // Behind everything already drawn: only the uncovered pixels run the sky's shader.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    UseProgram(Sky.Id());
    glBindVertexArray(EmptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++DrawCalls;
    ++Triangles;
    Profiler.CountDraw(1);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    Profiler.End();
  }

  if (opaqueCount < Draws.size()) {
    Profiler.Begin(RenderPass::Transparent);
    Profiler.CountState(5);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    DrawBatches(opaqueCount, Draws.size(), &variant);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    Profiler.End();
  }

  if (simulation && !Scene.ParticleSystems.empty()) {
    Profiler.Begin(RenderPass::Particles);
    const int calls = Particles.Draw(Scene, *simulation, v.Eye, camera.CullingMask);
    CurrentProgram = 0;  // the particle pass picks its own
    PrepareMs += Particles.LastPrepareMilliseconds();
    DrawCalls += calls;
    Triangles += Particles.LastQuadCount() * 2;
    Profiler.CountState(6 + calls);
    for (int i = 0; i < calls; ++i) Profiler.CountDraw(i == 0 ? Particles.LastQuadCount() * 2 : 0);
    Profiler.End();
  }
}

void SceneRenderer::Impl::RestoreState(glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CCW);
  glUseProgram(0);
  CurrentProgram = 0;
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::Impl::Render(Engine& engine, glm::ivec2 size) {
  const auto start = WallClock::now();
  Profiler.EndFrame();  // the last one, with the interface drawn after it
  CurrentProgram = 0;
  DrawCalls = 0;
  Triangles = 0;
  LampCount = 0;
  ++FrameNumber;
  size = glm::max(size, glm::ivec2(1));
  PrepareMs = 0.0;
  {
    PrepareTimer timer(PrepareMs);
    Scene.Collect(engine);
  }
  if (FrameNumber % 120 == 0) {
    Meshes.Prune();
    Textures.Prune();
  }
  // Uploads (first sight of a mesh, or a new Version) happen here, outside the timed passes.
  // Levels of detail follow the main camera, so every view of the frame shows the same ground.
  const Camera* main = MainCamera();
  if (main) LodEye = main->GetTransform().Position();
  ItemMeshes.resize(Scene.Items.size());
  ItemDetails.resize(Scene.Items.size());
  for (std::size_t i = 0; i < Scene.Items.size(); ++i) {
    const RenderItem& item = Scene.Items[i];
    const MeshPtr* mesh = &item.Renderer->MeshData;
    if (const auto* lod = dynamic_cast<const LodMeshRenderer*>(item.Renderer))
      mesh = lod->MeshAt(std::max(glm::length(item.Centre - LodEye) - item.Radius, 0.0f));
    ItemMeshes[i] = mesh ? Meshes.Get(*mesh) : nullptr;
    ItemDetails[i] = Textures.Get(item.Renderer->Surface.Detail);
  }

  if (Scene.Cameras.empty()) {
    // Interface-only screens (start-up, menus) show no world: no shadow map and no multisampled
    // target to make, just a cleared window for the interface to draw on.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RestoreState(size);
    ActiveSamples = 0;
    SubmitMs = Milliseconds(WallClock::now() - start);
    GpuWaitMs = 0.0;
    return;
  }

  const SceneLight light = FillLighting(Frame, RenderEnvironment::Of(engine), Scene.Sun,
                                        QualitySettings::Current().SkyDetail, engine.Time().GameTime);
  FogDensity = Frame.FogColor.w;
  LampScale = LampAdaptation(Frame);
  RenderShadows(main, light, size);

  // The largest count the context offers up to the one asked for; when it offers none that
  // small, its smallest, so anti-aliasing asked for is never silently dropped.
  ActiveSamples = 0;
  if (const int asked = QualitySettings::MsaaSamples(); asked > 1 && !SampleCounts.empty()) {
    ActiveSamples = SampleCounts.front();
    for (const int count : SampleCounts)
      if (count <= asked) ActiveSamples = count;
  }
  if (!MainTarget.EnsureRenderbuffers(size, ActiveSamples)) {
    RestoreState(size);
    return;
  }
  // A first camera that fills the frame clears it itself; otherwise what no camera covers
  // shows the fog colour.
  bool coveredByFirst = false;
  for (const Camera* camera : Scene.Cameras)
    if (camera->TargetTexture.empty()) {
      coveredByFirst = !camera->ClearDepthOnly && PixelRect(camera->Viewport, size) == glm::ivec4(0, 0, size.x, size.y);
      break;
    }
  if (!coveredByFirst) {
    glBindFramebuffer(GL_FRAMEBUFFER, MainTarget.Framebuffer());
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(Frame.FogColor.r, Frame.FogColor.g, Frame.FogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  const ParticleSimulation* simulation = engine.GetSystem<ParticleSimulation>();
  for (const Camera* camera : Scene.Cameras) {
    if (camera->TargetTexture.empty()) {
      RenderCamera(*camera, MainTarget.Framebuffer(), PixelRect(camera->Viewport, size), simulation);
      continue;
    }
    auto& target = TextureTargets[camera->TargetTexture];
    if (!target) target = std::make_unique<RenderTarget>();
    const glm::ivec2 textureSize = glm::clamp(camera->TargetSize, glm::ivec2(1), glm::ivec2(4096));
    if (!target->EnsureTexture(textureSize)) continue;
    RenderTextures::Register(camera->TargetTexture, target->ColorTexture(), textureSize);
    RenderCamera(*camera, target->Framebuffer(), PixelRect(camera->Viewport, textureSize), simulation);
  }
  Profiler.Begin(RenderPass::Resolve);
  Profiler.CountState(3);
  if (Embedded && ActiveSamples > 0 && ResolveTarget.EnsureRenderbuffers(size, 0)) {
    // GLES resolves samples only between identical formats, and the window's is not ours to
    // choose: resolve into a plain RGBA8 buffer, then copy that across with conversion.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, MainTarget.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ResolveTarget.Framebuffer());
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    ResolveTarget.ResolveToDefault(size);
  } else {
    MainTarget.ResolveToDefault(size);
  }
  RestoreState(size);
  Profiler.End();

  if (!ReportedGlError) {
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
      ReportedGlError = true;
      Log::Error("render", "GL error " + std::to_string(error) + " during a frame (reported once)");
    }
  }
  SubmitMs = Milliseconds(WallClock::now() - start);
  if (MeasureGpuWait) {
    const auto waitStart = WallClock::now();
    glFinish();
    GpuWaitMs = Milliseconds(WallClock::now() - waitStart);
  } else {
    GpuWaitMs = 0.0;
  }
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}

SceneRenderer::~SceneRenderer() {
  if (impl_->Initialized) {
    for (auto& [name, target] : impl_->TextureTargets) RenderTextures::Unregister(name);
    glDeleteBuffers(1, &impl_->FrameBuffer);
    glDeleteBuffers(1, &impl_->LampBuffer);
    glDeleteBuffers(1, &impl_->InstanceBuffer);
    glDeleteVertexArrays(1, &impl_->EmptyVertexArray);
  }
}

bool SceneRenderer::Initialize(std::string* error) {
  if (impl_->Initialized) return true;
  return impl_->Initialize(error);
}

bool SceneRenderer::IsInitialized() const { return impl_->Initialized; }

void SceneRenderer::Render(Engine& engine, glm::ivec2 framebufferSize) {
  if (!impl_->Initialized) {
    impl_->DrawCalls = 0;
    impl_->Triangles = 0;
    impl_->LampCount = 0;
    return;
  }
  impl_->Render(engine, framebufferSize);
}

int SceneRenderer::DrawCalls() const { return impl_->DrawCalls; }
long long SceneRenderer::Triangles() const { return impl_->Triangles; }
double SceneRenderer::SubmitMilliseconds() const { return impl_->SubmitMs; }
double SceneRenderer::PrepareMilliseconds() const { return impl_->PrepareMs; }
void SceneRenderer::SetMeasureGpuWait(bool measure) { impl_->MeasureGpuWait = measure; }
double SceneRenderer::GpuWaitMilliseconds() const { return impl_->GpuWaitMs; }
int SceneRenderer::LocalLightCount() const { return impl_->LampCount; }
int SceneRenderer::MsaaSamples() const { return impl_->ActiveSamples; }
PassProfiler& SceneRenderer::Profiler() { return impl_->Profiler; }
int SceneRenderer::ShadowMapRenders() const { return impl_->ShadowRenders; }
std::vector<int> SceneRenderer::SupportedSampleCounts() const { return impl_->SampleCounts; }
int SceneRenderer::ShadowMapSize() const { return impl_->ActiveShadowSize; }
bool SceneRenderer::IsEmbeddedContext() const { return impl_->Embedded; }

}  // namespace dm
