#pragma once
// The desktop's answer to a plain-text share: a sheet over the game with the message and two
// ways a desktop player shares text, copying it to the clipboard or sending it by mail, plus a
// notice saying what happened.
//
//   ShareSheet (canvas)
//     Backdrop, Card/Title, Card/Subject, Card/Message, Card/CopyMessage, Card/SendByMail,
//     Card/Close, Card/Notice
#include <string>

#include "platform/bridge/android_intent.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace dm {

class Engine;
class Text;

inline constexpr int kShareSheetSortOrder = 29000;

class DesktopShareSheet : public Component {
 public:
  std::string Subject;
  std::string Title;
  std::string Message;
  ComponentHandle<Text> TitleText;
  ComponentHandle<Text> SubjectText;
  ComponentHandle<Text> MessageText;
  ComponentHandle<Text> Notice;

  void CopyMessage();
  void SendByMail();
  void Close();
  // Shows the texts of a (new) share.
  void Present(const Android::Intent& intent);

  // "mailto:?subject=...&body=..." with both parts percent-encoded.
  static std::string MailLink(const std::string& subject, const std::string& body);

 private:
  void Tell(std::string notice);
};

// Opens the sheet on the current scene, or shows the new share on the one already open.
ObjectHandle ShowDesktopShareSheet(Engine& engine, const Android::Intent& intent);

}  // namespace dm
