#include "platform/widgets/ScrollBox.h"

namespace zenkora {

TScrollBox::TScrollBox(QWidget* parent) : QAbstractScrollArea(parent) {
  viewport()->setBackgroundRole(QPalette::Window);
}

}  // namespace zenkora
