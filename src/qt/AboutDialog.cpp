/*
 * Builds the modal About dialog: a picture and a caption label on the top row, and below them a
 * read-only fixed-pitch text spanning both columns. The layout's fixed-size constraint holds the
 * dialog at the size its contents ask for.
 */
#include "qt/AboutDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "qt/Pictures.h"
#include "ui/Texts.h"
#include "valdane/Version.h"

namespace valdane::ui::qt {

namespace {

constexpr const char* kAboutText = VALDANE_WINDOW_CAPTION
    "\n"
    "\n"
    "Shows and changes the party, the inventory and the story switches kept in an emulator "
    "save state, in place: a save writes only the bytes of the values and grants the editor "
    "offers.\n"
    "\n"
    "Keep a copy of a save state before you change it.\n"
    "\n"
    "Written by the Valdane team with C++ and Qt.";

// Takes a widget's font by value, so only the family and pitch change and the size is kept.
QFont CourierNew(QFont font)
{
    font.setFamily(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);  // any fixed-pitch face where Courier New is missing
    font.setFixedPitch(true);
    return font;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(
        QString::fromUtf8(kAboutCaption.data(), static_cast<qsizetype>(kAboutCaption.size())));
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(AboutPicture());
    picture->setFixedSize(kAboutPictureSize);

    auto* label = new QLabel(
        QString::fromUtf8(kAboutLabel.data(), static_cast<qsizetype>(kAboutLabel.size())), this);
    label->setObjectName(QStringLiteral("lblAbout"));
    label->setFont(CourierNew(label->font()));

    // kAboutText is a narrow literal joined to the window caption macro and read as UTF-8.
    auto* text = new QPlainTextEdit(QString::fromUtf8(kAboutText), this);
    text->setObjectName(QStringLiteral("txtAbout"));
    text->setReadOnly(true);
    text->setFont(CourierNew(text->font()));
    text->setAccessibleName(QStringLiteral("About"));
    // With no horizontal scroll bar, long lines wrap at the widget's width, which is at least 420
    // pixels.
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setMinimumSize(420, 240);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0, Qt::AlignTop);
    grid->addWidget(label, 0, 1, Qt::AlignVCenter);
    grid->addWidget(text, 1, 0, 1, 2);
    // SetFixedSize makes the layout set the dialog's size from its widgets' size hints and stops
    // the user resizing it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace valdane::ui::qt
