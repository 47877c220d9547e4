#pragma once
// The game's outward links: its own store page (ratings and feedback), the studio's developer
// page (more games), the privacy policy, the share sheet with a ready-made message, and the
// two support mail links the menu and the drive open.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class FeedbackMoreGamesGenericShareManager : public Component {
 public:
  // The store's app-details page; the package identifier follows "id=" directly.
  static constexpr const char* kAppDetailsUrlPrefix = "https://apps.store.example/store/apps/details?id=";
  static constexpr const char* kDefaultSupportMailAddress = "support@dunmarrow.example";
  static constexpr const char* kFeedbackMailSubject = "Player Feedback | Dunmarrow";
  static constexpr const char* kJobItemsRequestMailSubject = "Brackenhold | Please Add More Cargo Job Items";

  // Scene settings; the defaults are what a manager made by the accessor carries.
  std::string FeedbackAndroidPackageName = "com.example.yourgame";
  std::string DeveloperPageLinkAndroid = "https://apps.store.example/store/apps/developer?id=Dunmarrow+Studio";
  std::string GameTitleAndroid = "'Game Title' Here For Generic Share";
  std::string GameSubjectAndroid = "'Game Subject' For Generic Share";
  std::string GameMessageToShareAndroid = "Message + Game Link";
  std::string PrivacyPolicyWebLink;
  // The support address of both mail links, and their fixed subjects.
  std::string SupportMailAddress = kDefaultSupportMailAddress;
  std::string FeedbackMailSubject = kFeedbackMailSubject;
  std::string JobItemsRequestMailSubject = kJobItemsRequestMailSubject;

  // The instance; when there is none, a new object "FeedbackMoreGamesGenericShareManager"
  // with a manager whose creation step has already run.
  static FeedbackMoreGamesGenericShareManager* Instance();
  static FeedbackMoreGamesGenericShareManager* InstanceOrNull();

  void OpenFeedback();
  void OpenMoreGames();
  void OpenPrivacyPolicy();
  void OpenShareIt();

  // "mailto:" + address + "?subject=" + subject + "&body=", the subject as it is (spaces and
  // the bar unescaped), for the menu's mail button and the drive's job-items request.
  std::string FeedbackMailLink() const;
  std::string JobItemsRequestMailLink() const;

  void OnCreate() override;

};

}  // namespace dm
