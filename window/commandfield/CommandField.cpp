#include "CommandField.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <utility>

#include <QApplication>
#include <QBasicTimer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include "LSystemInput.h"
#include "LongWork.h"
#include "SelectionMimeData.h"

namespace cherepakha {

namespace {

// The line edit's margins around its text, inside the style's contents
// rectangle.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

std::string_view Bytes(const QByteArray& utf8) {
  return {utf8.constData(), static_cast<size_t>(utf8.size())};
}

// Whether a key's text is typed into the field, as the platform's line edit
// decides it: printable characters and formatting marks, not with Ctrl alone.
bool IsTyped(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const QChar c = text.front();
  if (c.category() == QChar::Other_Format) return true;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
    return false;
  }
  return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
         (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// A system's expansion up to this long becomes text in place, at once: a
// few milliseconds, less than a thread takes to start, and the keys typed
// after it keep their order. A longer one is the window's long work.
constexpr size_t kInPlaceTextBytes = size_t{1} << 20;

// Why an edit of a system or a copy of a stretch of it is refused, and what
// to do instead.
std::string TooLongForText() {
  return "Команд в L-системе больше " + GroupDigits(kMaxSystemTextBytes) +
         ": столько не поместится в поле как текст. Измените систему (Ctrl+L) или сохраните "
         "команды в файл";
}
std::string TooLongToCopy() {
  return "Выделено больше " + GroupDigits(kMaxSystemTextBytes) +
         " команд L-системы: столько не скопировать. Выделите меньше, измените систему (Ctrl+L) "
         "или сохраните команды в файл";
}

// What the error box says when an edit or a copy runs out of memory; the
// field is then as it was.
std::string EditOutOfMemory() {
  return "Не хватило памяти: команды в поле остались как были";
}
std::string CopyOutOfMemory() {
  return "Не хватило памяти, чтобы скопировать выделенное";
}

}  // namespace

CommandField::CommandField(QWidget* parent) : QWidget(parent) {
  // As the platform's line edit sets itself up.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
  setBackgroundRole(QPalette::Base);
  setAttribute(Qt::WA_KeyCompression);
  setMouseTracking(true);
  setAcceptDrops(true);
  setAttribute(Qt::WA_MacShowFocusRect);
  setCursor(Qt::IBeamCursor);
  Model_.SetTextSource([this](const LSystemExpansion& expansion, size_t size) {
    return TextOfSystem(expansion, size);
  });
}

bool CommandField::RunEdit(const std::function<void()>& edit) {
  KeepSelectionForOthers();
  try {
    edit();
  } catch (const std::bad_alloc&) {
    // The model changed nothing; the report is all that happens.
    Update();
    emit OutOfMemory(EditOutOfMemory());
    return false;
  } catch (const SystemNotText& error) {
    Update();
    // Stopped: put off for its text, or cancelled by the person, who knows
    // why.
    if (error.Why == SystemNotText::Reason::TooLong) emit Refused(TooLongForText());
    return false;
  }
  Update();
  return true;
}

void CommandField::RunLongEdit(std::function<void()> edit, EditEnded ended) {
  // The model says whether the edit turns the system into text, and how
  // long that is (TextOfSystem): it is tried in place first, and when it
  // is put off for its text it has changed nothing. A field that takes no
  // edits (lent, or waiting for the text of an edit already) refuses it.
  if (Model_.ReadOnly()) {
    if (ended) ended(false);
    return;
  }
  MayWaitForText_ = true;
  TextWanted_ = false;
  const bool ran = RunEdit(edit);
  MayWaitForText_ = false;
  if (TextWanted_) {
    TextWanted_ = false;
    BuildThenEdit(std::move(edit), std::move(ended));
  } else if (ended) {
    ended(ran);
  }
}

std::string CommandField::TextOfSystem(const LSystemExpansion& expansion, size_t size) {
  if (Built_ && Built_->Of == &expansion && Built_->Bytes.size() == size) {
    std::string bytes = std::move(Built_->Bytes);
    Built_.reset();
    return bytes;
  }
  if (size <= kInPlaceTextBytes || !MayWaitForText_ || Work_ == nullptr) {
    return SystemTextBytes(expansion, size, {});
  }
  TextWanted_ = true;
  throw SystemNotText(SystemNotText::Reason::Stopped);
}

void CommandField::BuildThenEdit(std::function<void()> edit, EditEnded ended) {
  // Only the work touches its own copy of the system (a few rules) and the
  // text it builds; the model stays the window's thread's, and shows the
  // system unchanged meanwhile.
  struct Outcome {
    std::string Bytes;
    bool Built = false;
    bool OutOfMemory = false;
  };
  auto land = [this, edit = std::move(edit), ended](Outcome& outcome,
                                                    std::optional<std::string> report) {
    Model_.WaitForText(false);
    if (!outcome.Built) {
      Update();
      if (outcome.OutOfMemory) {
        emit OutOfMemory(EditOutOfMemory());
      } else if (report) {
        // The work could not be given a thread.
        emit Refused(*report);
      }
      if (ended) ended(false);
      return;
    }
    // The edit runs again as it ran first, and its MakeText takes the text
    // (TextOfSystem).
    Built_ = BuiltText{Model_.System(), std::move(outcome.Bytes)};
    const bool ran = RunEdit(edit);
    // Given up when the edit did not take it, so that it holds no memory.
    Built_.reset();
    if (ended) ended(ran);
  };
  bool started = false;
  try {
    auto outcome = std::make_shared<Outcome>();
    ControlledWork work = [outcome, expansion = *Model_.System(), size = Model_.Size()](
                              RunControl& control) -> std::optional<std::string> {
      try {
        outcome->Bytes = SystemTextBytes(
            expansion, size,
            [&control](uint64_t done, uint64_t total) { return control.Continue(done, total); });
        outcome->Built = true;
      } catch (const SystemNotText&) {
        // Cancelled: nothing was built, and the field stays as it was.
      } catch (const std::bad_alloc&) {
        outcome->OutOfMemory = true;
      }
      return std::nullopt;
    };
    // The window's long work outlives the field only in tests; a field gone
    // is not told.
    auto finished = [field = QPointer<CommandField>(this), outcome,
                     land = std::move(land)](std::optional<std::string> report) {
      if (field) land(*outcome, std::move(report));
    };
    Model_.WaitForText(true);
    started = Work_->Start(QStringLiteral("Выполняю…"), std::move(work), std::move(finished));
  } catch (const std::bad_alloc&) {
    Model_.WaitForText(false);
    Update();
    emit OutOfMemory(EditOutOfMemory());
    if (ended) ended(false);
    return;
  }
  if (!started) {
    // Other long work goes on: refused, as a click is meanwhile.
    Model_.WaitForText(false);
    Update();
    if (ended) ended(false);
  }
}

void CommandField::SetSystem(LSystemExpansion system) {
  RunEdit([&] { Model_.SetSystem(system); });
}

void CommandField::SetText(std::string bytes) {
  RunEdit([&] { Model_.ReplaceAll(std::move(bytes)); });
}

void CommandField::Clear() {
  RunEdit([&] { Model_.ReplaceAll({}); });
}

void CommandField::PasteBytes(std::string_view bytes) {
  // The edit keeps its own bytes, as it may run again once a system has
  // become text; what does not fit for that changes nothing either.
  std::function<void()> paste;
  try {
    paste = [this, kept = std::string(bytes)] { Model_.Paste(kept); };
  } catch (const std::bad_alloc&) {
    emit OutOfMemory(EditOutOfMemory());
    return;
  }
  RunLongEdit(std::move(paste));
}

void CommandField::Paste(QClipboard::Mode mode) {
  std::function<void()> paste;
  try {
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (text.isEmpty() && !Model_.HasSelection()) return;
    paste = [this, utf8 = text.toUtf8()] { Model_.Paste(Bytes(utf8)); };
  } catch (const std::bad_alloc&) {
    emit OutOfMemory(EditOutOfMemory());
    return;
  }
  RunLongEdit(std::move(paste));
}

bool CommandField::Copy() const {
  if (!Model_.HasSelection()) return false;
  auto* self = const_cast<CommandField*>(this);
  if (!Model_.SelectionCopyable()) {
    emit self->Refused(TooLongToCopy());
    return false;
  }
  try {
    const std::string bytes = Model_.SelectedBytes();
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
  } catch (const std::bad_alloc&) {
    emit self->OutOfMemory(CopyOutOfMemory());
    return false;
  }
  return true;
}

void CommandField::Cut() {
  CutThen({});
}

void CommandField::CutThen(EditEnded ended) {
  const auto copyAndRemove = [this, ended](bool text) {
    const bool cut = text && Copy();
    if (cut) DeleteSelection();
    if (ended) ended(cut);
  };
  if (!Model_.HasSelection()) {
    if (ended) ended(true);
  } else if (Model_.System() != nullptr) {
    // A system becomes text before anything is copied, so that a refusal
    // leaves the clipboard as it was too.
    RunLongEdit([this] { Model_.MakeText(); }, copyAndRemove);
  } else {
    copyAndRemove(true);
  }
}

void CommandField::CutRange(size_t from, size_t to) {
  const size_t cursor = Model_.Cursor();
  const size_t anchor = Model_.Anchor();
  Model_.Select(from, to);
  CutThen([this, cursor, anchor](bool cut) {
    if (cut) return;
    Model_.Select(anchor, cursor);
    Update();
  });
}

void CommandField::Undo() {
  RunEdit([&] { Model_.Undo(); });
}

void CommandField::Redo() {
  RunEdit([&] { Model_.Redo(); });
}

void CommandField::SelectAll() {
  Model_.SelectAll();
  Update();
}

void CommandField::DeleteSelection() {
  RunLongEdit([this] { Model_.RemoveSelection(); });
}

void CommandField::SetCursor(size_t pos, Selecting selecting) {
  if (selecting == Selecting::No) KeepSelectionForOthers();
  Model_.MoveTo(pos, selecting);
  Update();
}

void CommandField::Lend(std::string& borrower) {
  Model_.Lend(borrower);
}

void CommandField::LendContent(CommandContent& borrower) {
  Model_.LendContent(borrower);
}

void CommandField::TakeBack() {
  Model_.TakeBack();
}

void CommandField::UseBytes(const std::function<void(const std::string&)>& use) {
  std::string bytes;
  Model_.Lend(bytes);
  struct GiveBack {
    FieldModel& Model;
    ~GiveBack() { Model.TakeBack(); }
  } giveBack{Model_};
  use(bytes);
}

void CommandField::InitStyleOption(QStyleOptionFrame* option) const {
  option->initFrom(this);
  option->rect = contentsRect();
  option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
  option->midLineWidth = 0;
  option->state |= QStyle::State_Sunken;
  option->features = QStyleOptionFrame::None;
}

QRect CommandField::TextRect() const {
  QStyleOptionFrame panel;
  InitStyleOption(&panel);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  const int lineHeight = QFontMetrics(font()).height();
  const int top = contents.y() + (contents.height() - lineHeight + 1) / 2;
  return QRect(contents.x() + kHorizontalMargin, top, contents.width() - 2 * kHorizontalMargin,
               lineHeight);
}

QSize CommandField::sizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  const int height = std::max(metrics.height(), std::max(14, iconSize - 2)) + 2 * kVerticalMargin;
  const int width = metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin;
  QStyleOptionFrame option;
  InitStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize CommandField::minimumSizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  const int height = metrics.height() + std::max(2 * kVerticalMargin, metrics.leading());
  const int width = metrics.maxWidth() + 2 * kHorizontalMargin;
  QStyleOptionFrame option;
  InitStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

size_t CommandField::ByteAtX(int x) const {
  const QRect line = TextRect();
  const int across = x - line.x();
  // Left of the text the cursor steps one character back, so that a drag
  // past the left edge scrolls.
  if (across < 0 && FirstVisible_ > 0) return Model_.PreviousChar(FirstVisible_);
  if (across <= line.width()) return Shown().ByteAt(across);
  // Beyond the right edge, as a drag goes: a run that reaches that far.
  const VisibleRun run(Model_, FirstVisible_,
                       VisibleRun::EndCovering(Model_, FirstVisible_, across + 1, font()), font());
  return run.ByteAt(across);
}

int CommandField::XOfByte(size_t pos) const {
  const QRect line = TextRect();
  if (pos < FirstVisible_) return line.x();
  const VisibleRun& run = Shown();
  return line.x() + qRound(run.X(std::min(pos, run.To())));
}

const VisibleRun& CommandField::Shown() const {
  if (!Shown_) {
    const qreal width = TextRect().width() + 1;
    Shown_ = std::make_unique<VisibleRun>(
        Model_, FirstVisible_, VisibleRun::EndCovering(Model_, FirstVisible_, width, font()),
        font());
  }
  return *Shown_;
}

void CommandField::ScrollToCursor() {
  // Whatever changed, the run on screen is laid out again, once.
  Shown_.reset();
  const qreal width = std::max(TextRect().width(), 1);
  const QFont& shown = font();
  const size_t size = Model_.Size();
  const size_t cursor = Model_.Cursor();
  // An edit before the first visible character may have left it inside one.
  FirstVisible_ = Model_.CharStart(std::min(FirstVisible_, size));
  // The first character from which the text up to `end` fits, as the line
  // edit fits it: the end's x no further than width - 1 from the left edge.
  const auto startFitting = [&](size_t end) {
    const VisibleRun run(Model_, VisibleRun::StartCovering(Model_, end, width, shown), end, shown);
    const qreal endX = run.X(end);
    size_t start = run.ByteAt(endX - (width - 1));
    while (start < end && endX - run.X(start) > width - 1) start = Model_.NextChar(start);
    return start;
  };

  const auto scrollTo = [&](size_t first) {
    if (first != FirstVisible_) Shown_.reset();
    FirstVisible_ = first;
  };
  if (cursor < FirstVisible_) {
    scrollTo(cursor);
  } else {
    const VisibleRun& run = Shown();
    if (cursor > run.To() || run.X(cursor) > width - 1) scrollTo(startFitting(cursor));
  }
  // A shortened text is pulled back to fill the field, as far as it goes.
  if (FirstVisible_ > 0) {
    const VisibleRun& rest = Shown();
    if (rest.To() == size && rest.Width() < width - 1) {
      scrollTo(std::min(FirstVisible_, startFitting(size)));
    }
  }
}

void CommandField::Update() {
  ScrollToCursor();
  CursorShown_ = true;
  if (Blink_.isActive()) {
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    Blink_.start(flashTime / 2, this);
  }
  update();
  emit Changed();
}

void CommandField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionFrame panel;
  InitStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  painter.setClipRect(contents);
  const QRect line = TextRect();
  const size_t cursor = Model_.Cursor();
  // A composition that an input method shows is laid out with the run while
  // it lasts; otherwise the kept run is painted.
  std::unique_ptr<VisibleRun> composing;
  if (!Preedit_.isEmpty()) {
    composing = std::make_unique<VisibleRun>(
        Model_, FirstVisible_,
        VisibleRun::EndCovering(Model_, FirstVisible_, line.width() + 1, font()), font(),
        Preedit_, cursor);
  }
  const VisibleRun& run = composing ? *composing : Shown();

  const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                     : isActiveWindow() ? QPalette::Active
                                                        : QPalette::Inactive;
  const QPalette& colours = palette();
  QList<QTextLayout::FormatRange> formats;
  if (Model_.HasSelection() && Model_.SelectionEnd() > run.From() &&
      Model_.SelectionStart() < run.To()) {
    QTextLayout::FormatRange selection;
    selection.start = run.IndexOf(Model_.SelectionStart());
    selection.length = run.IndexOf(Model_.SelectionEnd()) - selection.start;
    selection.format.setBackground(colours.brush(group, QPalette::Highlight));
    selection.format.setForeground(colours.brush(group, QPalette::HighlightedText));
    formats.append(selection);
  }
  if (!Preedit_.isEmpty()) {
    QTextLayout::FormatRange composing;
    composing.start = run.IndexOf(cursor);
    composing.length = static_cast<int>(Preedit_.size());
    composing.format.setFontUnderline(true);
    formats.append(composing);
  }
  painter.setPen(colours.color(group, QPalette::Text));
  run.Layout().draw(&painter, line.topLeft(), formats, contents);

  if (hasFocus() && CursorShown_ && cursor >= run.From() && cursor <= run.To()) {
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const int index = run.IndexOf(cursor) + (Preedit_.isEmpty() ? 0 : PreeditCursor_);
    run.Layout().drawCursor(&painter, line.topLeft(), index, cursorWidth);
  }
}

bool CommandField::event(QEvent* event) {
  // Keys the field uses are not taken as the window's shortcuts.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
        key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
        key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll) ||
        key->matches(QKeySequence::MoveToNextWord) ||
        key->matches(QKeySequence::MoveToPreviousWord) ||
        key->matches(QKeySequence::SelectNextWord) ||
        key->matches(QKeySequence::SelectPreviousWord) ||
        ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
          modifiers == Qt::KeypadModifier) &&
         (key->key() < Qt::Key_Escape || key->key() == Qt::Key_Delete ||
          key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Home ||
          key->key() == Qt::Key_End || key->key() == Qt::Key_Left ||
          key->key() == Qt::Key_Right))) {
      key->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void CommandField::keyPressEvent(QKeyEvent* event) {
  if (Model_.ReadOnly()) {
    event->ignore();
    return;
  }
  if (HandleShortcut(event)) {
    CopyToSelection();
    event->accept();
  } else if (IsTyped(event)) {
    const QByteArray utf8 = event->text().toUtf8();
    RunLongEdit([this, utf8] { Model_.Type(Bytes(utf8)); });
    event->accept();
  } else {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      emit ReturnPressed();
    }
    event->ignore();
  }
}

void CommandField::CopyToSelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A stretch of a system too long to copy is not offered to other
  // programs; selecting it is no request to copy, so nothing is reported.
  if (!Model_.HasSelection() || !Model_.SelectionCopyable() || !clipboard->supportsSelection()) {
    return;
  }
  clipboard->setMimeData(new SelectionMimeData(this, &Model_), QClipboard::Selection);
}

void CommandField::KeepSelectionForOthers() const {
  if (!Model_.HasSelection()) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) return;
  // While this program owns the selection, the clipboard hands back the very
  // object it was given.
  auto* own = qobject_cast<SelectionMimeData*>(
      const_cast<QMimeData*>(clipboard->mimeData(QClipboard::Selection)));
  if (own != nullptr && own->Follows(this)) own->Keep();
}

void CommandField::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return;
  const QPoint at = event->position().toPoint();
  if (TripleClick_.isActive() &&
      (at - TripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
    SelectAll();
    return;
  }
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  SetCursor(ByteAtX(at.x()), extend ? Selecting::Yes : Selecting::No);
}

void CommandField::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) == 0) return;
  SetCursor(ByteAtX(event->position().toPoint().x()), Selecting::Yes);
}

void CommandField::mouseReleaseEvent(QMouseEvent* event) {
  if (!QGuiApplication::clipboard()->supportsSelection()) return;
  if (event->button() == Qt::LeftButton) {
    CopyToSelection();
  } else if (event->button() == Qt::MiddleButton) {
    SetCursor(Model_.Cursor());
    Paste(QClipboard::Selection);
  }
}

void CommandField::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Model_.SelectWordAt(ByteAtX(event->position().toPoint().x()));
  Update();
  TripleClick_.start(QApplication::doubleClickInterval(), this);
  TripleClickAt_ = event->position().toPoint();
}

void CommandField::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
       reason == Qt::ShortcutFocusReason) &&
      !Model_.HasSelection()) {
    Model_.SelectAll();
  }
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  if (flashTime >= 2) Blink_.start(flashTime / 2, this);
  Update();
}

void CommandField::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
    KeepSelectionForOthers();
    Model_.MoveTo(Model_.Cursor(), Selecting::No);
  }
  Blink_.stop();
  update();
  emit Changed();
}

void CommandField::timerEvent(QTimerEvent* event) {
  if (event->timerId() == Blink_.timerId()) {
    CursorShown_ = !CursorShown_;
    update();
  } else if (event->timerId() == TripleClick_.timerId()) {
    TripleClick_.stop();
  } else {
    QWidget::timerEvent(event);
  }
}

void CommandField::resizeEvent(QResizeEvent*) {
  ScrollToCursor();
}

void CommandField::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    ScrollToCursor();
    update();
  }
  QWidget::changeEvent(event);
}

}  // namespace cherepakha
