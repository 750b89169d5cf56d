#pragma once

#include <QDialog>

namespace valdane::ui::qt {

// Help > Help: a short guide to the window, the tour the README gives, bundled with the program.
// It stays open beside the editor while the user works.
class HelpGuide : public QDialog
{
    Q_OBJECT
public:
    explicit HelpGuide(QWidget* parent);

    // The guide as bundled, in Markdown.
    static QString Text();
};

}  // namespace valdane::ui::qt
