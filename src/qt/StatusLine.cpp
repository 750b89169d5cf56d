#include "qt/StatusLine.h"

#include <algorithm>

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include "qt/Announcer.h"
#include "workflow/Reports.h"

namespace valdane::ui::qt {

namespace {

// A part of the bar: it takes the width the bar gives it and never widens the window. A text too
// long for it ends in "…" on the screen; the label's own text, which assistive technology reads,
// stays whole.
class Part : public QLabel
{
public:
    Part(QWidget* parent, const char* name)
        : QLabel(parent)
    {
        setObjectName(QLatin1String(name));
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(1);
        setIndent(6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect room = contentsRect().adjusted(indent(), 0, 0, 0);
        style()->drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter, palette(),
            isEnabled(), fontMetrics().elidedText(text(), Qt::ElideRight, room.width()),
            foregroundRole());
    }
};

// Set only when it changes: a new text is news for assistive technology.
void Show(QLabel* label, const QString& text, const QString& tip)
{
    if (label->text() != text)
        label->setText(text);
    label->setToolTip(tip);
}

}  // namespace

StatusLine::StatusLine(QWidget* parent)
    : QStatusBar(parent)
    , m_file(new Part(this, "lblStatusFile"))
    , m_result(new Part(this, "lblStatusResult"))
    , m_unsaved(new Part(this, "lblStatusUnsaved"))
    , m_next(new Part(this, "lblStatusNextSave"))
    , m_announcer(new Announcer(this))
{
    setObjectName(QStringLiteral("staEditor"));
    setSizeGripEnabled(false);
    // The file's part as wide as its name, up to a third of the bar; the result follows it.
    m_file->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    addWidget(m_file);
    addWidget(m_result, 5);
    addWidget(m_unsaved, 5);
    addPermanentWidget(m_next, 4);
    m_unsaved->hide();
    m_next->hide();
    SetFile({});
}

void StatusLine::resizeEvent(QResizeEvent* event)
{
    m_file->setMaximumWidth(std::max(1, width() / 3));
    QStatusBar::resizeEvent(event);
}

void StatusLine::SetFile(const QString& path, const QString& format)
{
    if (path.isEmpty())
        Show(m_file,
            QString::fromUtf8(
                workflow::kNoFileOpen.data(), static_cast<qsizetype>(workflow::kNoFileOpen.size())),
            {});
    else
        Show(m_file,
            format.isEmpty()
                ? QFileInfo(path).fileName()
                : QStringLiteral("%1 \u2014 %2").arg(QFileInfo(path).fileName(), format),
            path);
}

void StatusLine::SetResult(const QString& text)
{
    Show(m_result, text, text);
    Announce(text);
}

void StatusLine::Announce(const QString& text)
{
    m_announcer->Announce(text);
}

void StatusLine::SetNextSave(const QString& text)
{
    Show(m_next, text, text);
    m_next->setVisible(!text.isEmpty());
}

void StatusLine::SetUnsaved(const QString& text, const QString& whole)
{
    Show(m_unsaved, text, whole);
    if (m_unsaved->accessibleDescription() != whole)
        m_unsaved->setAccessibleDescription(whole);
    m_unsaved->setVisible(!text.isEmpty());
}

QString StatusLine::File() const
{
    return m_file->text();
}

QString StatusLine::Result() const
{
    return m_result->text();
}

QString StatusLine::Unsaved() const
{
    return m_unsaved->isHidden() ? QString() : m_unsaved->text();
}

QString StatusLine::NextSave() const
{
    return m_next->isHidden() ? QString() : m_next->text();
}

}  // namespace valdane::ui::qt
