/*
 * Tells the shared SceneTypes registry which engine components a scene can name, and the fields,
 * references, operations and signals each one offers. The scene builder sets fields and connects
 * signals through these descriptions, and the `call` command finds operations in them. Field
 * points straight at a public member, Property goes through a getter and setter, and Raw takes a
 * description written by hand. The strings are the names scenes and calls use, so renaming one
 * breaks whatever still has the old name.
 */
#include <mutex>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_library.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphic.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_effects.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/render_components.h"
#include "platform/scene/scene_types.h"

namespace dm {
namespace {

// Adds the fields both collider types share to a describer the caller goes on using. It is a
// template so that the lambdas take the concrete collider type. The `.template` spelling is needed
// because the describer depends on T: without it the `<` would be read as less-than.
template <class T>
void ColliderFields(SceneTypes::Describer<T>& d) {
  d.template Property<glm::vec3>("Center", [](const T& c) { return c.Center(); }, [](T& c, glm::vec3 v) { c.SetCenter(v); })
      .template Property<bool>("IsTrigger", [](const T& c) { return c.IsTrigger(); }, [](T& c, bool v) { c.SetIsTrigger(v); })
      .template Property<float>("Friction", [](const T& c) { return c.Friction(); }, [](T& c, float v) { c.SetFriction(v); })
      .template Property<float>("Bounciness", [](const T& c) { return c.Bounciness(); },
                                [](T& c, float v) { c.SetBounciness(v); });
}

void RegisterWidgets(SceneTypes& types) {
  // Enum gets a member and one of these lists with no values beside the names, so a name's place
  // in its list is what ties it to a value. Keep the order in step with the enum.
  const std::vector<std::string> shapes{"Rectangle", "RoundedRectangle", "Circle", "Ring", "Gradient"};
  const std::vector<std::string> fills{"None", "Horizontal", "Vertical", "Radial360"};
  const std::vector<std::string> anchors{"UpperLeft",  "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};
  const std::vector<std::string> faces{"Regular", "Bold", "Icons"};

  types.Define<Canvas>("Canvas").Field("SortOrder", &Canvas::SortOrder).Field("ReferenceResolution", &Canvas::ReferenceResolution);
  // FillAmount is the one entry here that goes through a setter; the others are members written
  // directly.
  types.Define<Image>("Image")
      .Field("Color", &Image::Color)
      .Field("RaycastTarget", &Image::RaycastTarget)
      .Enum("Shape", &Image::Shape, shapes)
      .Field("CornerRadius", &Image::CornerRadius)
      .Field("RingThickness", &Image::RingThickness)
      .Field("Texture", &Image::Texture)
      .Enum("Fill", &Image::Fill, fills)
      .Field("FillOrigin", &Image::FillOrigin)
      .Field("FillClockwise", &Image::FillClockwise)
      .Property<float>("FillAmount", [](const Image& i) { return i.FillAmount(); },
                       [](Image& i, float v) { i.SetFillAmount(v); })
      .Field("GradientTop", &Image::GradientTop);
  types.Define<Text>("Text")
      .Field("Content", &Text::Content)
      .Field("Color", &Text::Color)
      .Field("RaycastTarget", &Text::RaycastTarget)
      .Field("FontSize", &Text::FontSize)
      .Enum("Alignment", &Text::Alignment, anchors)
      .Enum("Face", &Text::Face, faces)
      .Field("Wrap", &Text::Wrap)
      .Field("LineSpacing", &Text::LineSpacing);
  // Click is wrapped in a lambda that drops its bool result, so running this operation by `call`
  // reports success even when the button did not take the click. The signals are what a scene's
  // bindings connect to.
  types.Define<Button>("Button")
      .Field("Interactable", &Button::Interactable)
      .Field("NormalTint", &Button::NormalTint)
      .Field("PressedTint", &Button::PressedTint)
      .Field("DisabledTint", &Button::DisabledTint)
      .OperationFn("Click", [](Button& b) { b.Click(); })
      .Signal("onClick", &Button::OnClick)
      .Signal("onPress", &Button::OnPress)
      .Signal("onRelease", &Button::OnRelease);
  // Value is set without notifying, so filling in a scene's slider does not fire onValueChanged.
  // The two rects are references to other objects, which the builder sets only after the whole
  // tree stands. onValueChanged carries the slider's number, and that number replaces any argument
  // written in the binding.
  types.Define<Slider>("Slider")
      .Field("MinValue", &Slider::MinValue)
      .Field("MaxValue", &Slider::MaxValue)
      .Field("WholeNumbers", &Slider::WholeNumbers)
      .Field("Interactable", &Slider::Interactable)
      .Property<float>("Value", [](const Slider& s) { return s.Value(); },
                       [](Slider& s, float v) { s.SetValueWithoutNotify(v); })
      .Ref("FillRect", &Slider::FillRect)
      .Ref("HandleRect", &Slider::HandleRect)
      .FloatSignal("onValueChanged", &Slider::OnValueChanged);
  types.Define<Shadow>("Shadow").Field("EffectColor", &Shadow::EffectColor).Field("EffectDistance", &Shadow::EffectDistance);
  types.Define<Outline>("Outline").Field("EffectColor", &Outline::EffectColor).Field("EffectDistance", &Outline::EffectDistance);
}

void RegisterWorld(SceneTypes& types) {
  // All of these are plain members, so setting one from a scene runs no camera code; a field that
  // needs a reaction to a change would have to be a Property.
  types.Define<Camera>("Camera")
      .Field("FieldOfViewDegrees", &Camera::FieldOfViewDegrees)
      .Field("NearClip", &Camera::NearClip)
      .Field("FarClip", &Camera::FarClip)
      .Field("Depth", &Camera::Depth)
      .Field("Orthographic", &Camera::Orthographic)
      .Field("OrthographicSize", &Camera::OrthographicSize)
      .Field("Viewport", &Camera::Viewport)
      .Field("TargetTexture", &Camera::TargetTexture)
      .Field("ClearDepthOnly", &Camera::ClearDepthOnly);
  types.Define<DirectionalLight>("DirectionalLight")
      .Field("Color", &DirectionalLight::Color)
      .Field("Intensity", &DirectionalLight::Intensity)
      .Field("Shadows", &DirectionalLight::Shadows);
  types.Define<PointLight>("PointLight")
      .Field("Color", &PointLight::Color)
      .Field("Intensity", &PointLight::Intensity)
      .Field("Range", &PointLight::Range);
  types.Define<SpotLight>("SpotLight")
      .Field("Color", &SpotLight::Color)
      .Field("Intensity", &SpotLight::Intensity)
      .Field("Range", &SpotLight::Range)
      .Field("InnerAngleDegrees", &SpotLight::InnerAngleDegrees)
      .Field("OuterAngleDegrees", &SpotLight::OuterAngleDegrees);
  // Play and Stop are offered by name beside the fields, so a binding can run them, such as a
  // button's onClick calling "Smoke.Play" on an object named Smoke, and so can the `call` command.
  types.Define<ParticleSystem>("ParticleSystem")
      .Field("MaxParticles", &ParticleSystem::MaxParticles)
      .Field("EmissionRate", &ParticleSystem::EmissionRate)
      .Field("StartLifetime", &ParticleSystem::StartLifetime)
      .Field("StartSpeed", &ParticleSystem::StartSpeed)
      .Field("StartSize", &ParticleSystem::StartSize)
      .Field("EndSize", &ParticleSystem::EndSize)
      .Field("StartColor", &ParticleSystem::StartColor)
      .Field("EndColor", &ParticleSystem::EndColor)
      .Field("Gravity", &ParticleSystem::Gravity)
      .Field("ConeAngleDegrees", &ParticleSystem::ConeAngleDegrees)
      .Field("BoxEmitter", &ParticleSystem::BoxEmitter)
      .Field("Looping", &ParticleSystem::Looping)
      .Field("Duration", &ParticleSystem::Duration)
      .Field("PlayOnCreate", &ParticleSystem::PlayOnCreate)
      .Field("WorldSpace", &ParticleSystem::WorldSpace)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop);
  {
    // The describer gets a name because ColliderFields takes a non-const reference, to which a
    // temporary cannot bind.
    auto box = types.Define<BoxCollider>("BoxCollider");
    ColliderFields(box);
    box.Property<glm::vec3>("Size", [](const BoxCollider& c) { return c.Size(); },
                            [](BoxCollider& c, glm::vec3 v) { c.SetSize(v); });
  }
  {
    auto sphere = types.Define<SphereCollider>("SphereCollider");
    ColliderFields(sphere);
    sphere.Property<float>("Radius", [](const SphereCollider& c) { return c.Radius(); },
                           [](SphereCollider& c, float v) { c.SetRadius(v); });
  }
  // Each value goes through its setter rather than a member pointer, so whatever the setter does
  // besides storing the number also happens when a scene is built.
  types.Define<Rigidbody>("Rigidbody")
      .Property<float>("Mass", [](const Rigidbody& r) { return r.Mass(); }, [](Rigidbody& r, float v) { r.SetMass(v); })
      .Property<float>("Drag", [](const Rigidbody& r) { return r.Drag(); }, [](Rigidbody& r, float v) { r.SetDrag(v); })
      .Property<float>("AngularDrag", [](const Rigidbody& r) { return r.AngularDrag(); },
                       [](Rigidbody& r, float v) { r.SetAngularDrag(v); })
      .Property<bool>("UseGravity", [](const Rigidbody& r) { return r.UseGravity(); },
                      [](Rigidbody& r, bool v) { r.SetUseGravity(v); })
      .Property<bool>("IsKinematic", [](const Rigidbody& r) { return r.IsKinematic(); },
                      [](Rigidbody& r, bool v) { r.SetIsKinematic(v); });
}

// A clip by its sound library name and the mixer group by its name in the engine's mixer.
void RegisterAudio(SceneTypes& types) {
  // Clip and OutputGroup point at things that live outside the scene, so a scene gives their names
  // instead. That needs a check, a lookup and a way back to the name, which is why both are
  // written out by hand.
  auto source = types.Define<AudioSource>("AudioSource");
  FieldDesc clip;
  clip.Name = "Clip";
  clip.Expected = "a sound library name";
  // The type test comes first because get<std::string> throws on JSON that is not a string. The
  // name must then match a library entry exactly, including case.
  clip.Fits = [](const SceneJson& j) {
    if (!j.is_string()) return false;
    for (std::string_view n : SoundLibrary::Names())
      if (n == j.get<std::string>()) return true;
    return false;
  };
  // Relies on Fits having accepted the value, since a non-string would throw here. The cast holds
  // because this description is registered for AudioSource alone.
  clip.Apply = [](Component& c, const SceneJson& j) { static_cast<AudioSource&>(c).Clip = SoundLibrary::Get(j.get<std::string>()); };
  // A source without a clip prints as JSON null, a value Fits itself does not accept.
  clip.Print = [](const Component& c) {
    const AudioClipPtr& p = static_cast<const AudioSource&>(c).Clip;
    return p ? SceneJson(p->Name()) : SceneJson();
  };
  FieldDesc group;
  group.Name = "OutputGroup";
  group.Expected = "a mixer group name";
  // Fits is given the JSON and no engine, and the mixer belongs to an engine, so it can check only
  // that the value is a string.
  group.Fits = [](const SceneJson& j) { return j.is_string(); };
  group.Apply = [](Component& c, const SceneJson& j) {
    // In an engine without an audio system the group is left as it was.
    if (AudioSystem* audio = AudioSystem::Of(c.GetEngine()))
      static_cast<AudioSource&>(c).OutputGroup = audio->Mixer().FindGroup(j.get<std::string>());
  };
  group.Print = [](const Component& c) {
    const AudioMixerGroup* g = static_cast<const AudioSource&>(c).OutputGroup;
    return g ? SceneJson(g->Name()) : SceneJson();
  };
  source.Field("Loop", &AudioSource::Loop)
      .Field("Volume", &AudioSource::Volume)
      .Field("Pitch", &AudioSource::Pitch)
      .Field("SpatialBlend", &AudioSource::SpatialBlend)
      .Field("PlayOnEnable", &AudioSource::PlayOnEnable)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
  source.Raw(std::move(clip)).Raw(std::move(group));
}

}  // namespace

void RegisterPlatformSceneTypes() {
  static std::once_flag once;
  // The registry is shared by the whole process, so a second run would define each type again.
  // call_once makes repeated calls harmless, and a thread that arrives during the first run waits
  // until the types are there.
  std::call_once(once, [] {
    SceneTypes& types = SceneTypes::Shared();
    RegisterWidgets(types);
    RegisterWorld(types);
    RegisterAudio(types);
  });
}

}  // namespace dm
