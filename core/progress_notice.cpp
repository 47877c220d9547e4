#include "core/progress_notice.h"

#include <algorithm>

#include "core/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/persistent_instance.h"
#include "platform/engine/ui_factory.h"

namespace dm {
namespace {

using Ui::Rgba;

// Above every scene's own canvases.
constexpr int kSortOrder = 1000;
constexpr float kBannerWidth = 860.0f;
constexpr float kBannerHeight = 72.0f;
constexpr float kNarrowBannerHeight = 116.0f;
constexpr float kBadgeWidth = 380.0f;
constexpr float kSideMargin = 16.0f;
// A few lines at most wait their turn; more would keep the banner up for minutes.
constexpr std::size_t kMaxWaiting = 4;

// A dark rounded panel that lets pointers through: a notice never stands between the player
// and a button under it.
SceneObject* Panel(SceneObject* parent, std::string name, float top, glm::vec2 size, float radius, float alpha) {
  SceneObject* panel = Ui::CreateRect(parent, std::move(name), {0.5f, 1.0f}, {0, -top}, size);
  Ui::AddImage(panel, Rgba(0x14101A, alpha), SpriteShape::RoundedRectangle, radius)->RaycastTarget = false;
  return panel;
}

Text* Caption(SceneObject* panel, std::string content, float fontSize, float margin) {
  SceneObject* caption = Ui::CreateStretched(panel, "Text");
  caption->GetComponent<RectTransform>()->Stretch(margin, 4, margin, 4);
  return Ui::AddText(caption, std::move(content), fontSize, Rgba(0xFFFFFF));
}

}  // namespace

ProgressNotice* ProgressNotice::Instance() {
  return EnsurePersistentInstance<ProgressNotice>(Engine::Current(), "ProgressNotice");
}

ProgressNotice* ProgressNotice::InstanceOrNull() { return FindPersistentInstanceInUse<ProgressNotice>(); }

void ProgressNotice::OnCreate() {
  if (!ClaimPersistentInstance(*this)) return;
  SceneObject& root = Object();
  root.SetLayer(5);
  root.AddComponent<Canvas>()->SortOrder = kSortOrder;
  root.AddComponent<RectTransform>();
  // The badge first, so that a banner, drawn later and opaque, hides it while it is up. The
  // badge stays within the top 44 units, clear of the panels scenes put near the top.
  SceneObject* badge = Panel(&root, "Badge", 8, {kBadgeWidth, 36}, 12, 0.9f);
  Caption(badge, std::string(kNoticeBadge), 20, 14);
  badge->SetActive(false);
  badge_ = badge->Handle();
  SceneObject* banner = Panel(&root, "Banner", 8, {kBannerWidth, kBannerHeight}, 20, 1.0f);
  bannerText_ = Caption(banner, "", 26, 28)->HandleAs<Text>();
  banner->SetActive(false);
  banner_ = banner->Handle();
  // What start-up found (a folder that cannot be written) is up with the first scene.
  Look();
  if (!waiting_.empty()) ShowNext();
}

std::string ProgressNotice::Showing() const {
  const SceneObject* banner = GetEngine().Resolve(banner_);
  const Text* text = GetEngine().Resolve(bannerText_);
  return banner && text && banner->ActiveSelf() ? text->Content : std::string();
}

bool ProgressNotice::BadgeShown() const {
  const SceneObject* badge = GetEngine().Resolve(badge_);
  return badge && badge->ActiveSelf();
}

void ProgressNotice::OnFrame() {
  Look();
  SceneObject* banner = GetEngine().Resolve(banner_);
  if (!banner) return;
  if (banner->ActiveSelf()) {
    shownFor_ += GetEngine().Time().RealDeltaTime;
    if (shownFor_ >= BannerSeconds) banner->SetActive(false);
  }
  if (!banner->ActiveSelf() && !waiting_.empty()) ShowNext();
  FitToCanvas();
}

void ProgressNotice::FitToCanvas() {
  // A narrow window (a portrait one) gets narrower panels, and a banner tall enough for its
  // words to wrap onto three lines.
  const Canvas* canvas = Object().GetComponent<Canvas>();
  if (!canvas) return;
  const float room = canvas->Size().x - 2 * kSideMargin;
  for (const ObjectHandle handle : {banner_, badge_}) {
    SceneObject* panel = GetEngine().Resolve(handle);
    auto* rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    const bool isBanner = handle == banner_;
    rect->SizeDelta.x = std::min(isBanner ? kBannerWidth : kBadgeWidth, room);
    if (isBanner) rect->SizeDelta.y = room < kBannerWidth * 0.7f ? kNarrowBannerHeight : kBannerHeight;
  }
}

void ProgressNotice::Look() {
  const GameController* game = GameController::InstanceOrNull();
  const SaveFileStatus save = game ? game->SaveStatus() : lastSave_;
  const PreferenceStoreStatus prefs = PreferenceStore::Of(GetEngine()).Status();

  // The lasting state first: it is what the player most needs to know.
  if (!prefs.Saved && lastPrefs_.Saved) Tell(kNoticeFolderUnwritable);
  if (prefs.WriteFailureRuns > lastPrefs_.WriteFailureRuns)
    Tell(prefs.WriteFailureDiskFull ? kNoticeDiskFull : kNoticeChangeNotSaved);
  if (save.UnreadableEpisodes > lastSave_.UnreadableEpisodes) Tell(kNoticeUnreadable);
  if (save.MovedAside > lastSave_.MovedAside) Tell(kNoticeMovedAside);
  if (save.WriteFailureEpisodes > lastSave_.WriteFailureEpisodes)
    Tell(save.WriteFailureDiskFull ? kNoticeDiskFull : kNoticeFolderUnwritable);
  if (save.UnsyncedEpisodes > lastSave_.UnsyncedEpisodes) Tell(kNoticeUnsynced);

  const bool notSaving = save.NotSaving() || prefs.NotSaving();
  if (notSaving_ && !notSaving) Tell(kNoticeSavingAgain);
  notSaving_ = notSaving;
  if (SceneObject* badge = GetEngine().Resolve(badge_); badge && badge->ActiveSelf() != notSaving)
    badge->SetActive(notSaving);
  lastSave_ = save;
  lastPrefs_ = prefs;
}

void ProgressNotice::Tell(std::string_view text) {
  // The same words twice in a row (the save and the store refusing one read-only folder) are
  // one banner; news that things work again drops what is still waiting to say they do not.
  if (Showing() == text || std::find(waiting_.begin(), waiting_.end(), text) != waiting_.end()) return;
  if (text == kNoticeSavingAgain) waiting_.clear();
  if (waiting_.size() >= kMaxWaiting) waiting_.pop_front();
  waiting_.emplace_back(text);
}

void ProgressNotice::ShowNext() {
  SceneObject* banner = GetEngine().Resolve(banner_);
  Text* text = GetEngine().Resolve(bannerText_);
  if (!banner || !text) return;
  text->Content = std::move(waiting_.front());
  waiting_.pop_front();
  told_.push_back(text->Content);
  shownFor_ = 0.0;
  banner->SetActive(true);
}

}  // namespace dm
