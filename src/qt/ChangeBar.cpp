/*
 * A hidden-by-default frame with a wrapping label and two buttons. Offer shows both buttons; Tell
 * hides the reload button and relabels the keep button as a dismissal, so clicking that button
 * still emits KeepChosen. Show and Clear emit Toggled only when visibility actually changes, so a
 * new message on a visible bar just replaces the text.
 */
#include "qt/ChangeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace valdane::ui::qt {

ChangeBar::ChangeBar(QWidget* parent)
    : QFrame(parent)
    , m_text(new QLabel(this))
    , m_reload(new QPushButton(this))
    , m_keep(new QPushButton(this))
{
    setObjectName(QStringLiteral("barChangedOnDisk"));
    setFrameShape(QFrame::StyledPanel);
    // The tooltip colours: a note apart from the pages, light or dark with the theme.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    m_text->setObjectName(QStringLiteral("lblChangedOnDisk"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_reload->setObjectName(QStringLiteral("cmdReloadFromDisk"));
    m_keep->setObjectName(QStringLiteral("cmdKeepMyEdits"));
    // Not auto-default, so neither button becomes the default button that Enter presses.
    for (QPushButton* button : {m_reload, m_keep})
        button->setAutoDefault(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(m_text, 1);
    row->addWidget(m_reload);
    row->addWidget(m_keep);
    connect(m_reload, &QPushButton::clicked, this, &ChangeBar::ReloadChosen);
    connect(m_keep, &QPushButton::clicked, this, &ChangeBar::KeepChosen);
    hide();
}

void ChangeBar::Offer(const QString& text, const QString& reload, const QString& keep)
{
    m_reload->setText(reload);
    m_keep->setText(keep);
    // Shown again because an earlier Tell may have hidden it.
    m_reload->show();
    Show(text);
}

void ChangeBar::Tell(const QString& text, const QString& dismiss)
{
    m_keep->setText(dismiss);
    m_reload->hide();
    Show(text);
}

void ChangeBar::Show(const QString& text)
{
    m_text->setText(text);
    // Toggled fires only on becoming visible. A second message on a shown bar only replaces the
    // text.
    if (isHidden()) {
        show();
        emit Toggled();
    }
}

void ChangeBar::Clear()
{
    // Clearing a bar that is already hidden does nothing and emits nothing.
    if (isHidden())
        return;
    hide();
    m_text->clear();
    emit Toggled();
}

QString ChangeBar::Text() const
{
    // A hidden bar reports empty text, whatever the label still holds.
    return isHidden() ? QString() : m_text->text();
}

}  // namespace valdane::ui::qt
