#pragma once
// "The one X" of an engine: its sky, its preference store, its long-lived game services, the
// packages' bookkeeping. Each engine holds its own store, so two engines (two threads, or a
// test that relaunches the game) never see each other's; nothing else in the process keeps
// such state.
//
//   engine.Services().Emplace<VehicleRegistry>();        // made and owned by the store
//   engine.Services().Provide<PreferenceStore>(store);   // owned elsewhere, found here
//   if (auto* sky = engine.Services().Find<SkyRegistry>()) ...
//
// One entry per type. The store destroys what it owns last in, first out, after its engine's
// objects are gone, so a component's OnDestroy may still find the services it used.
#include <cassert>
#include <memory>
#include <utility>
#include <vector>

namespace dm {

class ServiceStore {
 public:
  ServiceStore() = default;
  ~ServiceStore() { Clear(); }
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  // Makes the engine's T from args; a T already there is destroyed first.
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& made = *owned;
    Put(Key<T>(), owned.release(), [](void* p) { delete static_cast<T*>(p); });
    return made;
  }
  // The engine's T, made with no arguments on first use.
  template <class T>
  T& FindOrEmplace() {
    if (T* found = Find<T>()) return *found;
    return Emplace<T>();
  }
  // Hands the store a T someone else owns (and must keep alive while it is here, or Remove it).
  template <class T>
  void Provide(T& service) {
    Put(Key<T>(), &service, nullptr);
  }
  template <class T>
  T* Find() const {
    for (const Entry& e : entries_)
      if (e.Type == Key<T>()) return static_cast<T*>(e.Service);
    return nullptr;
  }
  // Destroys (or forgets, if provided) the engine's T; nothing happens when there is none.
  template <class T>
  void Remove() {
    Erase(Key<T>());
  }
  void Clear() {
    while (!entries_.empty()) {
      Entry last = entries_.back();
      entries_.pop_back();
      if (last.Destroy) last.Destroy(last.Service);
    }
  }

 private:
  using TypeKey = const void*;
  struct Entry {
    TypeKey Type;
    void* Service;
    void (*Destroy)(void*);
  };
  // One address per type: cheaper than type_info and needs no RTTI lookups.
  template <class T>
  static TypeKey Key() {
    static constexpr char tag = 0;
    return &tag;
  }
  void Put(TypeKey type, void* service, void (*destroy)(void*)) {
    Erase(type);
    entries_.push_back({type, service, destroy});
  }
  void Erase(TypeKey type) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->Type != type) continue;
      Entry gone = *it;
      entries_.erase(it);
      if (gone.Destroy) gone.Destroy(gone.Service);
      return;
    }
  }

  std::vector<Entry> entries_;
};

}  // namespace dm
