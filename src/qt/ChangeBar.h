#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace valdane::ui::qt {

// The bar above the pages that tells of the open file changing on disk while the window cannot
// simply load it again: with edits it offers the reload (which discards them) or keeping them;
// when the file is gone or cannot be read it only says so. Hidden otherwise.
class ChangeBar : public QFrame
{
    Q_OBJECT
public:
    explicit ChangeBar(QWidget* parent = nullptr);

    // The file changed: `text` with the two answers.
    void Offer(const QString& text, const QString& reload, const QString& keep);
    // The file cannot be loaded: `text` with one button that hides the bar.
    void Tell(const QString& text, const QString& dismiss);
    void Clear();

    QString Text() const;

signals:
    void ReloadChosen();
    void KeepChosen();
    // Shown or hidden: the window makes room for it.
    void Toggled();

private:
    void Show(const QString& text);

    QLabel* m_text;
    QPushButton* m_reload;
    QPushButton* m_keep;
};

}  // namespace valdane::ui::qt
