#pragma once

// The dialog "Записи коллекции": the entries of a ".l" collection by name, in
// file order, each with its short line, filtered as the person types; an
// entry that draws can be chosen, one that does not shows why.

#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace cherepakha {

// One entry as the list shows it.
struct CollectionItem {
  QString Name;     // "Koch1"
  QString Summary;  // "рисуется, шагов: 8", or why it does not draw
  bool Draws = false;
};

// The list. Typing in Filter keeps the entries whose names contain its text
// in any case; the focus starts there. An entry that does not draw is shown greyed and cannot be chosen. A double
// click, Return or OK chooses the current entry.
class CollectionDialog : public QDialog {
  Q_OBJECT

 public:
  CollectionDialog(QWidget* parent, const QString& fileName, std::vector<CollectionItem> items);

  // The index in the items of the entry chosen, nullopt while none that
  // draws is current.
  std::optional<std::size_t> Chosen() const;

  // Shows only the entries whose names contain `text` in any case.
  void FilterBy(const QString& text);

  QLineEdit* const Filter;
  QListWidget* const List;
  QDialogButtonBox* const Buttons;
  QPushButton* const OkButton;

 private:
  void UpdateOk();
};

}  // namespace cherepakha
