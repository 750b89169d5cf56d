#pragma once

#include <memory>
#include <string_view>

#include <QString>

#include "ui/Surface.h"
#include "workflow/Questions.h"

class QMessageBox;
class QWidget;

namespace valdane::ui::qt {

// The answers to "edits are not saved" before they would be lost.
enum class DiscardAnswer { Save, Discard, Cancel };
// The answers to "this save also applies grants set while another file was open".
enum class CarriedGrantsAnswer { SaveWith, SaveWithout, Cancel };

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
    virtual DiscardAnswer AskDiscard(QWidget* parent, const workflow::Question& question);
    virtual CarriedGrantsAnswer AskCarriedGrants(
        QWidget* parent, const workflow::Question& question);
    // True: write into the file anyway.
    virtual bool AskWriteUnmarked(QWidget* parent, const workflow::Question& question);

    // The boxes the calls above show, built but not run.
    static std::unique_ptr<QMessageBox> MessageBoxFor(QWidget* parent, const Message& message);
    static std::unique_ptr<QMessageBox> ChangedFileBox(QWidget* parent, const QString& path);
    // The questions' boxes: the answer that loses nothing (Cancel) is the default and Escape's.
    static std::unique_ptr<QMessageBox> DiscardBox(
        QWidget* parent, const workflow::Question& question);
    static std::unique_ptr<QMessageBox> CarriedGrantsBox(
        QWidget* parent, const workflow::Question& question);
    static std::unique_ptr<QMessageBox> UnmarkedBox(
        QWidget* parent, const workflow::Question& question);
    // "Description|pattern|" pairs as the file dialog wants them: "Description (pattern)".
    static QString FileDialogFilter(std::string_view filter);
};

}  // namespace valdane::ui::qt
