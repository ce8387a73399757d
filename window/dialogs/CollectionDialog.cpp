/*
 * Fills a list with the entries once and afterwards only hides, shows and selects rows. Chosen is
 * the single test of whether the dialog can be accepted: the OK button's state and the handlers
 * for activation, Return in the filter and OK all ask it. Typing leads through FilterBy, which may
 * move the current row, to UpdateOk.
 */
#include "CollectionDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace cherepakha {
namespace {

// Where an item keeps its index among the entries, as filtering hides items
// rather than removing them, and the name it is filtered by, apart from the
// text shown.
constexpr int kIndexRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

}  // namespace

// OkButton is taken from Buttons, so Buttons must stay declared before it in the class: members
// are initialised in declaration order.
CollectionDialog::CollectionDialog(QWidget* parent, const QString& fileName,
                                   std::vector<CollectionItem> items)
    : QDialog(parent),
      Filter(new QLineEdit(this)),
      List(new QListWidget(this)),
      Buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      OkButton(Buttons->button(QDialogButtonBox::Ok)) {
  setWindowTitle(QStringLiteral("Записи коллекции"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(fileName, this));
  Filter->setPlaceholderText(QStringLiteral("Найти запись по имени"));
  layout->addWidget(Filter);
  layout->addWidget(List);
  layout->addWidget(Buttons);
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));

  // Adding items one by one re-lays the list each time; a collection may
  // hold ten thousand entries, so the view is filled with updates off.
  List->setUpdatesEnabled(false);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CollectionItem& item = items[i];
    auto* row = new QListWidgetItem(item.Name + QStringLiteral(" — ") + item.Summary, List);
    row->setData(kIndexRole, static_cast<qulonglong>(i));
    row->setData(kNameRole, item.Name);
    // Gives assistive tools the name alone instead of the row's text with the summary.
    row->setData(Qt::AccessibleTextRole, item.Name);
    row->setToolTip(item.Summary);
    // Without these flags the row is greyed, and Chosen, FilterBy and the initial selection below
    // pass it over.
    if (!item.Draws) row->setFlags(row->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
  }
  List->setUpdatesEnabled(true);
  // Starts on the first entry that draws. If none does, no row is made current here and OK stays
  // disabled.
  for (int i = 0; i < List->count(); ++i) {
    if (List->item(i)->flags() & Qt::ItemIsSelectable) {
      List->setCurrentRow(i);
      break;
    }
  }
  connect(Filter, &QLineEdit::textChanged, this, &CollectionDialog::FilterBy);
  connect(List, &QListWidget::currentRowChanged, this, [this] { UpdateOk(); });
  // The handlers test whether the optional holds a value, not the index itself, so entry 0 counts
  // as chosen.
  connect(List, &QListWidget::itemActivated, this, [this] {
    if (Chosen()) accept();
  });
  connect(Filter, &QLineEdit::returnPressed, this, [this] {
    if (Chosen()) accept();
  });
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Chosen()) accept();
  });
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Filter->setFocus();
  // The initial row was set before the signals were connected, so the button's state has to be
  // worked out once here.
  UpdateOk();
  resize(520, 420);
}

std::optional<std::size_t> CollectionDialog::Chosen() const {
  const QListWidgetItem* item = List->currentItem();
  // A current row can be hidden by the filter or belong to an entry that does not draw; neither
  // counts as a choice.
  if (item == nullptr || item->isHidden() || !(item->flags() & Qt::ItemIsSelectable)) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(item->data(kIndexRole).toULongLong());
}

void CollectionDialog::FilterBy(const QString& text) {
  List->setUpdatesEnabled(false);
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < List->count(); ++i) {
    QListWidgetItem* item = List->item(i);
    // Only the name is searched, so a word found just in the summary matches nothing. Empty text
    // is contained in every name and brings all rows back.
    const bool shown =
        item->data(kNameRole).toString().contains(text, Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && first == nullptr && (item->flags() & Qt::ItemIsSelectable)) first = item;
  }
  List->setUpdatesEnabled(true);
  QListWidgetItem* current = List->currentItem();
  // A current row that is still visible is kept. Otherwise the first visible entry that draws
  // takes over, or, when there is none, first is null and nothing is chosen.
  if (current == nullptr || current->isHidden()) List->setCurrentItem(first);
  UpdateOk();
}

void CollectionDialog::UpdateOk() {
  OkButton->setEnabled(Chosen().has_value());
}

}  // namespace cherepakha
