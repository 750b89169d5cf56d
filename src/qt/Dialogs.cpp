/*
 * Builds the window's message boxes and the open dialog's filter string, and runs the boxes
 * modally to turn a click into an answer. Each Ask method gets its box from the matching static
 * builder, runs it with exec and reads the answer back. The Discard box reads exec's
 * standard-button code. The other question boxes and the changed-file box find the clicked button
 * by its object name, and a box closed without one reads as Cancel. Builders return the box owned
 * by the caller, so it is deleted when the asking method returns.
 */
#include "qt/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "qt/QtText.h"

namespace valdane::ui::qt {

// Pairs pieces split at '|'. For example, "Saves|*.sav;*.bak|" splits into "Saves", "*.sav;*.bak"
// and "". The first two become "Saves (*.sav *.bak)", and the trailing lone piece is dropped.
QString Dialogs::FileDialogFilter(std::string_view filter)
{
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Stepping by two while a partner exists skips an odd last piece, such as the empty one after
    // a final '|'.
    for (qsizetype k = 0; k + 1 < parts.size(); k += 2) {
        const QString& description = parts[k];
        const QString patterns = QString(parts[k + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // The file dialog reads the patterns from the parentheses of each entry.
        filters << (description.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                ? description
                : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString Dialogs::OpenFileName(
    QWidget* parent, const QString& filters, const QString& folder, const QString& selected)
{
    // getOpenFileName takes the selected filter by pointer and may write to it, so it gets a copy
    // of the const argument.
    QString chosen = selected;
    return QFileDialog::getOpenFileName(parent, QString(), folder, filters, &chosen);
}

std::unique_ptr<QMessageBox> Dialogs::MessageBoxFor(QWidget* parent, const Message& message)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(FromUtf8(message.title));
    // Plain text keeps a '<' in a message from being read as markup.
    box->setTextFormat(Qt::PlainText);
    // A "\r\n" in the text becomes one line break in the box.
    box->setText(FromUtf8(message.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (message.icon) {
    case Icon::Exclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QMessageBox> Dialogs::ChangedFileBox(QWidget* parent, const QString& path)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QStringLiteral("File changed on disk"));
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("%1 was changed by another program after it was opened.")
                     .arg(QDir::toNativeSeparators(path)));
    box->setInformativeText(QStringLiteral(
        "Overwrite it with the values shown here, reload it and lose your edits, or cancel "
        "the save?"));
    // The object names are what AskChangedFile compares, so they must match its literals.
    box->addButton(QStringLiteral("Overwrite"), QMessageBox::AcceptRole)
        ->setObjectName("Overwrite");
    box->addButton(QStringLiteral("Reload"), QMessageBox::DestructiveRole)->setObjectName("Reload");
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName("Cancel");
    // Keeping the file as it is on disk is the answer that loses nothing.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

namespace {

// Only the common parts of a question box. Each caller adds its own buttons and default.
std::unique_ptr<QMessageBox> QuestionBox(QWidget* parent, const workflow::Question& question)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(FromUtf8(question.title));
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(FromUtf8(question.text));
    box->setInformativeText(FromUtf8(question.detail));
    return box;
}

QPushButton* AddAnswer(QMessageBox& box, const QString& text, QMessageBox::ButtonRole role)
{
    QPushButton* button = box.addButton(text, role);
    // The text doubles as the object name that Answer returns, and the Ask methods compare it with
    // the same literal. Changing a button's text means changing that comparison too.
    button->setObjectName(text);
    return button;
}

// The object name of the button that closed the box; none for a box closed otherwise.
QString Answer(QMessageBox& box)
{
    box.exec();
    return box.clickedButton() ? box.clickedButton()->objectName() : QString();
}

}  // namespace

std::unique_ptr<QMessageBox> Dialogs::DiscardBox(
    QWidget* parent, const workflow::Question& question)
{
    auto box = QuestionBox(parent, question);
    // Standard buttons make exec return the clicked button's code, which AskDiscard maps.
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::unique_ptr<QMessageBox> Dialogs::CarriedGrantsBox(
    QWidget* parent, const workflow::Question& question)
{
    auto box = QuestionBox(parent, question);
    AddAnswer(*box, QStringLiteral("Save with it"), QMessageBox::AcceptRole);
    AddAnswer(*box, QStringLiteral("Save without it"), QMessageBox::DestructiveRole);
    QPushButton* cancel = AddAnswer(*box, QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

std::unique_ptr<QMessageBox> Dialogs::UnmarkedBox(
    QWidget* parent, const workflow::Question& question)
{
    auto box = QuestionBox(parent, question);
    AddAnswer(*box, QStringLiteral("Write"), QMessageBox::AcceptRole);
    QPushButton* cancel = AddAnswer(*box, QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

DiscardAnswer Dialogs::AskDiscard(QWidget* parent, const workflow::Question& question)
{
    auto box = DiscardBox(parent, question);
    // Any other code, such as a box closed by the window's frame, counts as Cancel.
    switch (box->exec()) {
    case QMessageBox::Save:
        return DiscardAnswer::Save;
    case QMessageBox::Discard:
        return DiscardAnswer::Discard;
    default:
        return DiscardAnswer::Cancel;
    }
}

CarriedGrantsAnswer Dialogs::AskCarriedGrants(QWidget* parent, const workflow::Question& question)
{
    auto box = CarriedGrantsBox(parent, question);
    const QString answer = Answer(*box);
    // These literals are the button texts CarriedGrantsBox gives AddAnswer. An empty answer ends
    // as Cancel.
    if (answer == QLatin1String("Save with it"))
        return CarriedGrantsAnswer::SaveWith;
    if (answer == QLatin1String("Save without it"))
        return CarriedGrantsAnswer::SaveWithout;
    return CarriedGrantsAnswer::Cancel;
}

bool Dialogs::AskWriteUnmarked(QWidget* parent, const workflow::Question& question)
{
    auto box = UnmarkedBox(parent, question);
    // Only a click on "Write" gives true; Cancel or closing the box gives false.
    return Answer(*box) == QLatin1String("Write");
}

void Dialogs::ShowMessage(QWidget* parent, const Message& message)
{
    MessageBoxFor(parent, message)->exec();
}

ChangedFileAnswer Dialogs::AskChangedFile(QWidget* parent, const QString& path)
{
    auto box = ChangedFileBox(parent, path);
    box->exec();
    // No clicked button gives an empty name, which matches neither answer and so counts as Cancel.
    const QString answer = box->clickedButton() ? box->clickedButton()->objectName() : QString();
    if (answer == QLatin1String("Overwrite"))
        return ChangedFileAnswer::Overwrite;
    if (answer == QLatin1String("Reload"))
        return ChangedFileAnswer::Reload;
    return ChangedFileAnswer::Cancel;
}

}  // namespace valdane::ui::qt
