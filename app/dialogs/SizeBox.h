// The two size boxes: a list of the sides kFirstListedSide to
// kLastListedSide and an empty last item for kMaxSide, whose text may also
// be typed. A typed text counts by the side it names, in ASCII or
// full-width digits; a text that names none starts nothing, and the box
// says so.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "platform/widgets/StdCtrls.h"


namespace zenkora {

// The side a size box's text names: a whole number from 1 to kMaxSide in
// ASCII or full-width digits, blanks around it allowed, or the empty text
// of the last item, kMaxSide. Nothing for any other text.
std::optional<int> SideOfText(const QString& text);

class SizeBox : public TComboBoxControl {
 public:
  // name is what the window's label calls the box (縦), what what it is
  // for (グリッドの行の数); its tip tells that and what it takes.
  SizeBox(QWidget* parent, const QString& name, const QString& what);

  // The item index of the side its text names, as a run reads it (so -1
  // for a side of 1, which has no item); a text that names no side gives
  // the index of a side of 0, which every run refuses.
  int ItemIndex() const override;
  std::optional<int> Side() const { return SideOfText(currentText()); }
  // Shows side as if chosen: its item, or the number typed.
  // REQUIRES: 1 <= side <= kMaxSide.
  void SetSide(int side);

  // What a size box takes, in a sentence.
  static QString Takes();

  // Whether its text names a side. If not, tell is given what to say of
  // it, calling the box by its name, and the box takes the focus with its
  // text selected, to be typed again.
  bool Typed(const std::function<void(const QString& message)>& tell);

 private:
  // Marks the box, and says in its tip what it takes, while its text names
  // no side.
  void Mark();

  QString name_;
  QString tip_;
};

}  // namespace zenkora
