/*
 * Opens the game's outward links from the configured scene values. Web pages go to UrlOpener,
 * sharing goes to the Android activity as an intent, and the mail methods only build a link that
 * the caller opens. One persistent instance carries the settings from scene to scene.
 */
#include "ads/feedback_more_games_generic_share_manager.h"

#include "platform/bridge/android_activity.h"
#include "platform/bridge/android_intent.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/engine/persistent_instance.h"

namespace dm {
namespace {
// Nothing is escaped, so an "&" inside a subject would end the subject early. A subject of "Hello"
// gives a link that ends in "?subject=Hello&body=", with the body left blank for the player.
std::string MailLink(const std::string& address, const std::string& subject) {
  return "mailto:" + address + "?subject=" + subject + "&body=";
}
}  // namespace

FeedbackMoreGamesGenericShareManager* FeedbackMoreGamesGenericShareManager::Instance() {
  return EnsurePersistentInstance<FeedbackMoreGamesGenericShareManager>(Engine::Current(),
                                                                        "FeedbackMoreGamesGenericShareManager");
}

FeedbackMoreGamesGenericShareManager* FeedbackMoreGamesGenericShareManager::InstanceOrNull() {
  return FindPersistentInstanceInUse<FeedbackMoreGamesGenericShareManager>();
}

void FeedbackMoreGamesGenericShareManager::OnCreate() {
  // The result can be ignored because no set-up follows that a surplus copy would have to skip.
  ClaimPersistentInstance(*this);
}

void FeedbackMoreGamesGenericShareManager::OpenFeedback() {
  // The prefix already ends in "id=", so the setting must be the bare package identifier, not a
  // full link.
  UrlOpener::Open(std::string(kAppDetailsUrlPrefix) + FeedbackAndroidPackageName);
}

void FeedbackMoreGamesGenericShareManager::OpenMoreGames() { UrlOpener::Open(DeveloperPageLinkAndroid); }

void FeedbackMoreGamesGenericShareManager::OpenPrivacyPolicy() { UrlOpener::Open(PrivacyPolicyWebLink); }

void FeedbackMoreGamesGenericShareManager::OpenShareIt() {
  using Android::Intent;
  Intent intentObject;
  // A send intent needs both the action and a MIME type, since the system matches receiving apps
  // on the two together. Plain text goes with the message in EXTRA_TEXT; the subject and title are
  // extras that the receiving app may ignore.
  intentObject.setAction(Intent::ACTION_SEND);
  intentObject.setType("text/plain");
  intentObject.putExtra(Intent::EXTRA_SUBJECT, GameSubjectAndroid);
  intentObject.putExtra(Intent::EXTRA_TITLE, GameTitleAndroid);
  intentObject.putExtra(Intent::EXTRA_TEXT, GameMessageToShareAndroid);
  // Straight to the activity, with no chooser around it: the system lists what takes text.
  Android::CurrentActivity().startActivity(intentObject);
}

std::string FeedbackMoreGamesGenericShareManager::FeedbackMailLink() const {
  return MailLink(SupportMailAddress, FeedbackMailSubject);
}

std::string FeedbackMoreGamesGenericShareManager::JobItemsRequestMailLink() const {
  return MailLink(SupportMailAddress, JobItemsRequestMailSubject);
}

}  // namespace dm
