#include "ReplayedSvg.h"

#include <memory>
#include <new>
#include <string_view>

#include "AtomicFile.h"
#include "Form.h"
#include "Surface.h"
#include "SvgDrawing.h"
#include "SvgFile.h"

namespace cherepakha {
namespace {

// An SVG picture's text gathered in memory. The drawing's output may not
// throw, so running out of memory is kept and thrown once the replay ends.
class TextOutput final : public SvgOutput {
 public:
  std::string Text;
  bool OutOfMemory = false;

  void Write(std::string_view text) noexcept override {
    if (OutOfMemory) return;
    try {
      Text.append(text);
    } catch (const std::bad_alloc&) {
      OutOfMemory = true;
    }
  }
};

}  // namespace

ReplayedSvgSave SaveReplayedSvg(const std::string& path, const PressRecord& record,
                                RunControl* control) {
  ReplayedSvgSave saved;
  AtomicFile file(path);
  if ((saved.Failure = file.Open())) return saved;
  SvgFile svg(file, kSurfaceSize, kSurfaceSize);
  // On the heap: a form holds its 400 x 400 surface and a thousand saved
  // states, too much for a worker thread's stack to be asked for lightly.
  const auto form = std::make_unique<Form>(record.Client());
  saved.Replay = ReplayPresses(record, *form, &svg.Sink(), control);
  // Any other ending leaves the temporary to the writer, which removes it.
  if (saved.Replay.End != ReplayEnd::Done) return saved;
  if ((saved.Failure = svg.Finish())) return saved;
  saved.Failure = file.Place();
  return saved;
}

ReplayedSvgText ReplayedSvgTextOf(const PressRecord& record) {
  ReplayedSvgText replayed;
  TextOutput output;
  SvgDrawing drawing(output, kSurfaceSize, kSurfaceSize);
  const auto form = std::make_unique<Form>(record.Client());
  replayed.Replay = ReplayPresses(record, *form, &drawing);
  if (replayed.Replay.End != ReplayEnd::Done) return replayed;
  drawing.Finish();
  if (output.OutOfMemory) throw std::bad_alloc();
  replayed.Text = std::move(output.Text);
  return replayed;
}

}  // namespace cherepakha
