#pragma once
// What the player is told about their progress reaching the disk: a banner at the top of the
// screen for a few seconds when something happens to the save or the preference store (a save
// that cannot be read, a folder that cannot be written, a full disk, saving working again), and
// a small badge for as long as progress is not being saved. It lives for the whole run, over
// every scene.
//
// It learns what happened by looking at the two stores' status each frame (GameController's
// SaveStatus, PreferenceStore::Status) rather than being called: a store's trouble can begin
// before any scene exists (a read-only folder found at start-up), and a status read is a few
// loads, so looking costs nothing and misses nothing. The stores count episodes, so a failure
// repeated every frame is one banner.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_file.h"
#include "platform/engine/component.h"
#include "platform/engine/graphic.h"
#include "platform/engine/handle.h"
#include "platform/prefs/preference_store.h"

namespace dm {

// The player's words.
inline constexpr std::string_view kNoticeUnreadable = "Your progress could not be read. Nothing was changed.";
inline constexpr std::string_view kNoticeFolderUnwritable =
    "Progress will not be saved: the game's folder cannot be written.";
inline constexpr std::string_view kNoticeSavingAgain = "Progress is being saved again.";
inline constexpr std::string_view kNoticeDiskFull = "The disk is full: the last change was not saved.";
inline constexpr std::string_view kNoticeChangeNotSaved = "The last change could not be saved.";
inline constexpr std::string_view kNoticeMovedAside =
    "Your save could not be read, so it was kept aside and a new game begun.";
inline constexpr std::string_view kNoticeUnsynced = "Progress was saved, but a power cut now could still lose it.";
inline constexpr std::string_view kNoticeBadge = "Progress is not being saved";

class ProgressNotice : public Component {
 public:
  static constexpr double BannerSeconds = 6.0;  // of real time: a paused game still clears it

  // The instance; when there is none, a new "ProgressNotice" with its banner and badge.
  static ProgressNotice* Instance();
  static ProgressNotice* InstanceOrNull();

  // Every banner text shown this run, in order (for support dumps and the automation query).
  const std::vector<std::string>& Told() const { return told_; }
  // The banner's text while one is up, else "".
  std::string Showing() const;
  bool BadgeShown() const;

  void OnCreate() override;
  void OnFrame() override;

 private:
  void Look();
  void Tell(std::string_view text);
  void ShowNext();
  void FitToCanvas();

  ObjectHandle banner_;
  ComponentHandle<Text> bannerText_;
  ObjectHandle badge_;
  std::deque<std::string> waiting_;
  double shownFor_ = 0.0;
  std::vector<std::string> told_;
  SaveFileStatus lastSave_;
  PreferenceStoreStatus lastPrefs_;
  bool notSaving_ = false;
};

}  // namespace dm
