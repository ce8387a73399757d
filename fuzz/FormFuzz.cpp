// Random field texts, command bytes and clicks against the whole form: no
// crash, no escaped exception, and the state stays consistent.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Form.h"

namespace {

// Repeat counts are kept to three characters so that a click cannot run for
// minutes; everything else is free.
constexpr size_t kMaxLoopText = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cherepakha;
  // One form for the whole session, set back to start-up for each input:
  // the fields empty, the turtle and the status bar as new. It is reset
  // with no client to outline, because painting the whole surface white
  // under coverage instrumentation cost more than all the rest; no check
  // here reads the pixels, and nothing the form does depends on them.
  static Form form(kDesignedClient);
  form.Fields = {};
  form.Algo = {};
  form.SetClientSize({0, 0});
  form.FormCreate();
  form.SetClientSize(kDesignedClient);
  size_t at = 0;
  while (at < size) {
    const uint8_t op = data[at++];
    const size_t length = at < size ? data[at++] % 64 : 0;
    const size_t take = std::min(length, size - at);
    const std::string text(reinterpret_cast<const char*>(data + at), take);
    switch (op % 9) {
      case 0:
        form.Fields.Ahead = text;
        at += take;
        break;
      case 1:
        form.Fields.Right = text;
        at += take;
        break;
      case 2:
        form.Fields.Loop = text.substr(0, kMaxLoopText);
        at += take;
        break;
      case 3:
        form.Algo = CommandContent::FromText(text);
        at += take;
        break;
      case 4: form.Press(Button::Forward); break;
      case 5: form.Press(Button::Right); break;
      case 6: form.Press(Button::Loop); break;
      case 7: form.Press(Button::Run); break;
      default:
        form.SetClientSize({static_cast<int64_t>(length * 10), static_cast<int64_t>(take * 10)});
        form.Press(Button::Clear);
        break;
    }
    const Turtle& turtle = form.Engine();
    if (turtle.SavedCount() < 0 || turtle.SavedCount() > kMaxSavedStates) std::abort();
  }
  // The panels are formatted once per input: formatting them after every
  // operation took a fifth of the time, and each one rewrites them whole anyway.
  const PanelTexts panels = form.Panels();
  if (panels[0].rfind("X=", 0) != 0 || panels[2].rfind("D=", 0) != 0) std::abort();
  return 0;
}
