// Dialogs that never wait in a modal loop: messages are recorded with the pointer shown while they
// were up, questions answered with a preset answer, and the open dialog yields a preset file.
#pragma once

#include <optional>
#include <vector>

#include <QApplication>
#include <QCursor>

#include "qt/Dialogs.h"

namespace valdane::qttest {

class RecordedDialogs : public ui::qt::Dialogs
{
public:
    struct Shown
    {
        ui::Message message;
        Qt::CursorShape pointer;  // the mouse pointer while the message was up
    };

    QString OpenFileName(
        QWidget*, const QString& filters, const QString& folder, const QString& selected) override
    {
        lastFilter = filters;
        lastFolder = folder;
        lastSelected = selected;
        QString name = nextFileName.value_or(QString());
        nextFileName.reset();
        return name;
    }
    void ShowMessage(QWidget*, const ui::Message& message) override
    {
        const QCursor* cursor = QApplication::overrideCursor();
        shown.push_back({message, cursor ? cursor->shape() : Qt::ArrowCursor});
    }
    ui::ChangedFileAnswer AskChangedFile(QWidget*, const QString&) override
    {
        ++questions;
        return nextAnswer;
    }
    ui::qt::DiscardAnswer AskDiscard(QWidget*, const workflow::Question& question) override
    {
        asked.push_back(question);
        return discardAnswer;
    }
    ui::qt::CarriedGrantsAnswer AskCarriedGrants(
        QWidget*, const workflow::Question& question) override
    {
        asked.push_back(question);
        return carriedAnswer;
    }
    bool AskWriteUnmarked(QWidget*, const workflow::Question& question) override
    {
        asked.push_back(question);
        return writeUnmarked;
    }

    void Clear() { *this = RecordedDialogs(); }

    // What the next open dialog yields; none: the user cancels it.
    std::optional<QString> nextFileName;
    ui::ChangedFileAnswer nextAnswer = ui::ChangedFileAnswer::Cancel;
    // The answers to the questions before edits are lost and before a file's first save; by
    // default those that go on as if nothing had been asked.
    ui::qt::DiscardAnswer discardAnswer = ui::qt::DiscardAnswer::Discard;
    ui::qt::CarriedGrantsAnswer carriedAnswer = ui::qt::CarriedGrantsAnswer::SaveWith;
    bool writeUnmarked = true;
    // What the dialogs were shown and asked.
    std::vector<Shown> shown;
    int questions = 0;
    std::vector<workflow::Question> asked;  // the other questions, in order
    QString lastFilter;  // the filters the last open dialog was given
    QString lastFolder;  // and the folder and the filter it started with
    QString lastSelected;
};

}  // namespace valdane::qttest
