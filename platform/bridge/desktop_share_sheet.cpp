/*
 * Builds the share sheet and carries out its buttons. ShowDesktopShareSheet either refills the
 * sheet already open in this engine or builds a canvas, attaches the component and wires the
 * buttons to it. Present copies the intent's texts into the component, and the copy and mail
 * actions later work from those copies, not from the widgets. Each action reports its outcome
 * through Tell, which writes to both the log and the notice line.
 */
#include "platform/bridge/desktop_share_sheet.h"

#include "platform/bridge/clipboard.h"
#include "platform/bridge/url_opener.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ui_factory.h"

namespace dm {
namespace {

using Ui::Rgba;

constexpr const char* kChooseNotice = "Copy the message, or send it by mail.";

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Where char is signed, a byte above 0x7F would be negative and the shift below would index
    // outside kHex.
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      // The high four bits give the first digit and the low four the second: '&' is 0x26, so it
      // becomes "%26".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The engine's open sheet, if any: a second share fills it rather than stacking another.
struct OpenShareSheet {
  ComponentHandle<DesktopShareSheet> Sheet;
};

}  // namespace

std::string DesktopShareSheet::MailLink(const std::string& subject, const std::string& body) {
  // Encoding keeps the texts from being read as link syntax: the subject "A&B" becomes "A%26B" and
  // doesn't start a new field.
  return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void DesktopShareSheet::Present(const Android::Intent& intent) {
  Subject = intent.getStringExtra(Android::Intent::EXTRA_SUBJECT).value_or("");
  Title = intent.getStringExtra(Android::Intent::EXTRA_TITLE).value_or("");
  Message = intent.getStringExtra(Android::Intent::EXTRA_TEXT).value_or("");
  // "Share" is only what the heading displays; Title itself stays empty.
  if (Text* t = TitleText.Get()) t->Content = Title.empty() ? "Share" : Title;
  if (Text* t = SubjectText.Get()) t->Content = Subject;
  if (Text* t = MessageText.Get()) t->Content = Message;
  // Resets the line, so a refilled sheet doesn't show the outcome of the previous share.
  if (Text* t = Notice.Get()) t->Content = kChooseNotice;
}

void DesktopShareSheet::Tell(std::string notice) {
  // Logged first, because the next line moves the text away.
  Log::Info("outreach", "share: " + notice);
  if (Text* t = Notice.Get()) t->Content = std::move(notice);
}

void DesktopShareSheet::CopyMessage() {
  if (CopyToClipboard(Message))
    Tell("The message is on your clipboard: paste it wherever you want to share it.");
  else
    Tell("The clipboard could not be reached. The message is shown above.");
}

void DesktopShareSheet::SendByMail() {
  // True means the link was accepted and the opener started, or launching is off; it doesn't prove
  // that a mail app appeared, hence "should".
  if (UrlOpener::Open(MailLink(Subject, Message)))
    Tell("Your mail app should open with the message ready to send.");
  else
    Tell("No mail app could be opened. Copy the message instead.");
}

// The component sits on the canvas object, so this removes the whole sheet and not just the card.
void DesktopShareSheet::Close() { GetEngine().Destroy(&Object()); }

ObjectHandle ShowDesktopShareSheet(Engine& engine, const Android::Intent& intent) {
  OpenShareSheet& opened = engine.Services().FindOrEmplace<OpenShareSheet>();
  // A closed sheet may still resolve while its destruction is pending; filling that one would lose
  // the new share, so a fresh sheet is built instead.
  if (DesktopShareSheet* open = engine.Resolve(opened.Sheet); open && !open->Object().IsDestroyPending()) {
    open->Present(intent);
    return open->Object().Handle();
  }
  SceneObject* canvas = Ui::CreateCanvas(engine, "ShareSheet", kShareSheetSortOrder);
  Ui::AddImage(Ui::CreateStretched(canvas, "Backdrop"), Rgba(0x000000, 0.6f));
  SceneObject* card = Ui::CreateRect(canvas, "Card", {0.5f, 0.5f}, {0, 0}, {860, 560});
  Ui::AddImage(card, Rgba(0x1B1622, 0.96f), SpriteShape::RoundedRectangle, 28);

  Text* title = Ui::AddText(Ui::CreateRect(card, "Title", {0.5f, 1.0f}, {0, -30}, {780, 56}), "", 40,
                            Rgba(0xF6C453), TextAnchor::MiddleCenter, FontFace::Bold);
  Text* subject = Ui::AddText(Ui::CreateRect(card, "Subject", {0.5f, 1.0f}, {0, -92}, {780, 40}), "", 28,
                              Rgba(0xFBE3C2), TextAnchor::MiddleCenter);
  SceneObject* messageBox = Ui::CreateRect(card, "Message", {0.5f, 1.0f}, {0, -150}, {780, 190});
  Ui::AddImage(messageBox, Rgba(0x000000, 0.35f), SpriteShape::RoundedRectangle, 14)->RaycastTarget = false;
  Text* message = Ui::AddText(Ui::CreateStretched(messageBox, "Text", 16), "", 26, Rgba(0xF4EEE6),
                              TextAnchor::UpperLeft);
  // The two buttons are 410 apart and 370 wide, which leaves a gap of 40 and spans 780, the width
  // of the texts above.
  Button* copy =
      Ui::CreateButton(card, "CopyMessage", "COPY MESSAGE", {0.5f, 0.0f}, {-205, 120}, {370, 70}, Rgba(0x3FA34D), 28);
  Button* mail =
      Ui::CreateButton(card, "SendByMail", "SEND BY MAIL", {0.5f, 0.0f}, {205, 120}, {370, 70}, Rgba(0x2F6FB0), 28);
  Button* close = Ui::CreateButton(card, "Close", "CLOSE", {1.0f, 1.0f}, {-20, -20}, {140, 50}, Rgba(0x000000, 0.5f), 22);
  Text* notice = Ui::AddText(Ui::CreateRect(card, "Notice", {0.5f, 0.0f}, {0, 44}, {780, 60}), "", 24,
                             Rgba(0xFFFFFF), TextAnchor::MiddleCenter);

  auto* sheet = canvas->AddComponent<DesktopShareSheet>();
  sheet->TitleText = title->HandleAs<Text>();
  sheet->SubjectText = subject->HandleAs<Text>();
  sheet->MessageText = message->HandleAs<Text>();
  sheet->Notice = notice->HandleAs<Text>();
  // Must follow the handle assignments: Present skips texts whose handles are unset, and they
  // would stay blank.
  sheet->Present(intent);

  // The listeners hold a handle rather than the raw pointer, so a click that arrives after the
  // sheet is gone does nothing.
  const ComponentHandle<DesktopShareSheet> target = sheet->HandleAs<DesktopShareSheet>();
  copy->OnClick.AddListener([target] {
    if (DesktopShareSheet* s = target.Get()) s->CopyMessage();
  });
  mail->OnClick.AddListener([target] {
    if (DesktopShareSheet* s = target.Get()) s->SendByMail();
  });
  close->OnClick.AddListener([target] {
    if (DesktopShareSheet* s = target.Get()) s->Close();
  });
  // Remembered so that the next share finds this sheet.
  opened.Sheet = target;
  return canvas->Handle();
}

}  // namespace dm
