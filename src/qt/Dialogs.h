#pragma once

#include <memory>
#include <string_view>

#include <QString>

#include "ui/Surface.h"

class QMessageBox;
class QWidget;

namespace valdane::ui::qt {

// Every modal dialog of the window goes through the Dialogs the window is given: the real ones run
// modal loops; a test hands in its own, which records messages and answers questions at once.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The file picked in the open dialog, empty when the user cancelled. `filters` is the file
    // dialog's own form ("Description (pattern)", separated by ";;"); the dialog starts in
    // `folder` with `selected` (one of them, or empty) chosen.
    virtual QString OpenFileName(
        QWidget* parent, const QString& filters, const QString& folder, const QString& selected);
    virtual void ShowMessage(QWidget* parent, const Message& message);
    virtual ChangedFileAnswer AskChangedFile(QWidget* parent, const QString& path);

    // The boxes the calls above show, built but not run.
    static std::unique_ptr<QMessageBox> MessageBoxFor(QWidget* parent, const Message& message);
    static std::unique_ptr<QMessageBox> ChangedFileBox(QWidget* parent, const QString& path);
    // "Description|pattern|" pairs as the file dialog wants them: "Description (pattern)".
    static QString FileDialogFilter(std::string_view filter);
};

}  // namespace valdane::ui::qt
