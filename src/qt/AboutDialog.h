#pragma once

#include <QDialog>

namespace valdane::ui::qt {

// frmAbout: a picture, the program's name and a few lines about it. No behaviour of its own; the
// user closes it with the close box (or Escape).
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent);
};

}  // namespace valdane::ui::qt
