/*
 * Builds the chooser panel's widgets and stacks them in the caller's layout. The widgets are
 * children of the window, which deletes them; the struct just keeps pointers for the window to
 * connect and fill.
 */
#include "app/ui/voice_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/frame_window.h"

namespace pel {

void VoicePickerPanel::BuildVoicePicker(QWidget* window, QVBoxLayout* v, const std::function<void(QHBoxLayout*)>& more) {
  auto button = [window](const QString& caption) {
    auto* b = new QPushButton(caption, window);
    // Clicking a button leaves the keyboard focus where it was, such as in the sample list.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  auto* buttons = new QHBoxLayout;
  const char* captions[6] = {"ROM", "RAM", "Sort", " File", " Instrument", "EXB"};
  for (int i = 0; i < 6; ++i) {
    QPushButton* b = button(captions[i]);
    b->setObjectName(QString("SSRec%1").arg(i));
    b->setCheckable(i == 0 || i == 1 || i == 5);
    SSRec[static_cast<std::size_t>(i)] = b;
    buttons->addWidget(b);
  }
  if (more) more(buttons);
  buttons->addStretch();
  v->addLayout(buttons);
  Desc = new QLabel(window);
  Desc->setObjectName("Desc");
  Desc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  v->addWidget(Desc);
  oscList = new QListWidget(window);
  oscList->setObjectName("oscList");
  oscList->setContextMenuPolicy(Qt::CustomContextMenu);
  v->addWidget(oscList, 1);
  SSPanel1 = button("Done");
  SSPanel1->setObjectName("SSPanel1");
  v->addWidget(SSPanel1);
  // Not added to the layout, so it takes no room and needs its place and size set before it is
  // shown. Being created after the sample list, it stacks above it.
  EXBList = new QListWidget(window);
  EXBList->setObjectName("EXBList");
  EXBList->hide();
  EXBList->installEventFilter(window);
  CloseOnEsc(EXBList);
}

}  // namespace pel
