#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QString>

#include "ui/Surface.h"

class QMessageBox;
class QWidget;

namespace valdane::ui::qt {

// Every modal dialog of the window goes through here. Tests switch on recording, so messages and
// questions are answered at once instead of waiting in a modal loop, and can preset the file the
// open dialog yields.
class Dialogs
{
public:
    static QString OpenFileName(QWidget* parent, std::string_view filter);
    static void ShowMessage(QWidget* parent, const Message& message);
    static ChangedFileAnswer AskChangedFile(QWidget* parent, const QString& path);

    // The boxes the calls above show, built but not run.
    static std::unique_ptr<QMessageBox> MessageBoxFor(QWidget* parent, const Message& message);
    static std::unique_ptr<QMessageBox> ChangedFileBox(QWidget* parent, const QString& path);
    // "Description|pattern|" pairs as the file dialog wants them: "Description (pattern)".
    static QString FileDialogFilter(std::string_view filter);

    // Test seams.
    struct Shown
    {
        Message message;
        Qt::CursorShape pointer;  // the mouse pointer while the message was up
    };
    static void SetRecording(bool on);
    static void SetNextFileName(const QString& name);
    static void SetNextChangedFileAnswer(ChangedFileAnswer answer);
    static const std::vector<Shown>& Recorded();
    // The filter the last open dialog was given, as the file dialog takes it.
    static const QString& LastFilter() { return s_lastFilter; }
    static int ChangedFileQuestions();
    static void ClearRecorded();

private:
    static bool s_recording;
    static std::optional<QString> s_nextFileName;
    static QString s_lastFilter;
    static ChangedFileAnswer s_nextAnswer;
    static std::vector<Shown> s_shown;
    static int s_questions;
};

}  // namespace valdane::ui::qt
