/*
 * Builds and shows the help on commands and keys and the box about the program. The help is a
 * single window that stays open beside the others and is reused, while the about box is made anew
 * each time and blocks its caller until closed. Their texts come from CommandsHelpHtml and
 * AboutText, which need no window.
 */
#include "HelpWindows.h"

#include <string>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "LicenceNotice.h"

namespace cherepakha {

// Several of these keys also stand in StartUsageText, so a changed shortcut has to be changed in
// both texts.
QString CommandsHelpHtml() {
  return QStringLiteral(
      "<h3>Язык команд</h3>"
      "<p>В поле рядом с кнопкой «Выполнить» стоит строка команд. Черепаха выполняет их "
      "слева направо с шагом из поля «Вперед» и углом из поля «Вправо»:</p>"
      "<table cellspacing='0' cellpadding='3'>"
      "<tr><td><b>F</b></td><td>шаг вперед; перо опущено — рисует линию</td></tr>"
      "<tr><td><b>+</b></td><td>поворот <b>вправо</b> (по часовой стрелке) на угол</td></tr>"
      "<tr><td><b>-</b></td><td>поворот влево на угол</td></tr>"
      "<tr><td><b>[</b></td><td>запомнить место, направление и перо (не больше 1000 раз "
      "подряд)</td></tr>"
      "<tr><td><b>]</b></td><td>вернуться к последнему запомненному, не рисуя</td></tr>"
      "</table>"
      "<p>Любой другой символ пропускается: буквы, цифры и пробелы ничего не делают, "
      "так что <tt>FX+YF</tt> рисует две линии.</p>"
      "<p>Кнопки делают то же по одной команде: «Вперед» — <b>F</b>, «Вправо» — <b>+</b>, "
      "«Цикл» повторяет <b>F+</b> столько раз, сколько сказано в его поле, «Очистить» "
      "стирает рисунок и ставит черепаху в центр, головой вправо.</p>"
      "<h3>Клавиши</h3>"
      "<table cellspacing='0' cellpadding='3'>"
      "<tr><td>Enter в поле команд</td><td>«Выполнить»</td></tr>"
      "<tr><td>Ctrl+O</td><td>открыть команды или систему</td></tr>"
      "<tr><td>Ctrl+Shift+S</td><td>сохранить команды</td></tr>"
      "<tr><td>Ctrl+S</td><td>сохранить рисунок</td></tr>"
      "<tr><td>Ctrl+Shift+C</td><td>копировать рисунок</td></tr>"
      "<tr><td>Ctrl+L</td><td>L-система</td></tr>"
      "<tr><td>F1</td><td>эта справка</td></tr>"
      "<tr><td>F10, Alt</td><td>меню</td></tr>"
      "<tr><td>Ctrl+Q</td><td>выход</td></tr>"
      "</table>");
}

void ShowCommandsHelp(QWidget* parent) {
  // One window for the whole program, made on first use.
  static QPointer<QDialog> shown;
  // QPointer becomes null when the dialog is destroyed, for instance along with its parent, and
  // the next call then builds a new one. The parent passed while a dialog exists is not used.
  if (shown.isNull()) {
    shown = new QDialog(parent);
    shown->setObjectName(QStringLiteral("CommandsHelp"));
    shown->setWindowTitle(QStringLiteral("Язык команд"));
    auto* text = new QTextBrowser(shown);
    text->setHtml(CommandsHelpHtml());
    text->setAccessibleName(QStringLiteral("Язык команд"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, shown);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // The Close button arrives as rejected. Closing only hides the dialog, as it is not set to
    // delete itself, so the next call shows the same one again.
    QObject::connect(buttons, &QDialogButtonBox::rejected, shown, &QDialog::close);
    auto* layout = new QVBoxLayout(shown);
    layout->addWidget(text);
    layout->addWidget(buttons);
    shown->resize(520, 560);
  }
  shown->show();
  // For a window that is already open show() changes nothing; these two calls bring it to the
  // front and ask for the focus.
  shown->raise();
  shown->activateWindow();
}

QString AboutText() {
  // The copyright holder is the first line of the notice both programs'
  // --version print; the rest is said here in the window's language.
  const std::string_view notice = kLicenceNotice;
  // Without a newline find gives npos, and substr then takes the whole notice.
  const std::string copyright(notice.substr(0, notice.find('\n')));
  return QStringLiteral(
             "<h3>Черепаха %1</h3>"
             "<p>Черепашья графика: шаг, поворот, цикл и строки команд, в том числе "
             "L-системы.</p>"
             "<p>%2</p>"
             "<p>Свободная программа под лицензией MIT: её можно изменять и "
             "распространять. Никаких гарантий в пределах, допускаемых законом.</p>")
      .arg(QStringLiteral(CHEREPAKHA_VERSION), QString::fromStdString(copyright).toHtmlEscaped());
}

void ShowAbout(QWidget* parent) {
  // The box can live on the stack because exec returns only after it has been closed.
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("О программе"), AboutText(), QMessageBox::Ok,
                  parent);
  box.setObjectName(QStringLiteral("About"));
  // AboutText is HTML; setting the format spares Qt from guessing it.
  box.setTextFormat(Qt::RichText);
  box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
  box.exec();
}

}  // namespace cherepakha
