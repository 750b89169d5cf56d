#pragma once

#include <QLineEdit>

namespace valdane::ui::qt {

// A text box that can be marked as holding a text the save would refuse: a red frame inside its
// own border and a tooltip saying what it must hold. The marking never touches the text, and the
// box keeps the system's colours otherwise. Undo and redo, by key or from its menu, are the
// window's, which know every control; the box's own would undo behind the window's back.
class FieldEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FieldEdit(QWidget* parent = nullptr);

    // Empty: the text can be saved.
    void SetRefusal(const QString& why);
    const QString& Refusal() const { return m_refusal; }
    // Why the box holds nothing and takes nothing (the save does not write it); empty when it does.
    void SetWithheld(const QString& why);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Explain();

    QString m_refusal;
    QString m_withheld;
};

}  // namespace valdane::ui::qt
