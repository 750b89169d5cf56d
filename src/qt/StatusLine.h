#pragma once

#include <QStatusBar>

class QLabel;

namespace valdane::ui::qt {

class Announcer;

// The bar under the window's fixed arrangement: which file is open, what the last action did, and
// what the next save applies beyond the values shown. Each part is a label, so assistive
// technology reads what it shows; a text too long for its part is shortened with "…" and shown
// whole as its tooltip.
class StatusLine : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The whole path and the kind of state; an empty path shows that no file is open.
    void SetFile(const QString& path, const QString& format = {});
    void SetResult(const QString& text);
    // What differs from the file: `text` on the bar, `whole` (every change) as the tooltip. Empty
    // hides the part.
    void SetUnsaved(const QString& text, const QString& whole);
    // Empty hides the part.
    void SetNextSave(const QString& text);
    // Tells assistive technology `text` once, as a notification (each result is told this way).
    void Announce(const QString& text);

    QString File() const;
    QString Result() const;
    QString NextSave() const;
    QString Unsaved() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_file;
    QLabel* m_result;
    QLabel* m_unsaved;
    QLabel* m_next;
    Announcer* m_announcer;
};

}  // namespace valdane::ui::qt
