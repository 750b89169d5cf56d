#pragma once

#include <QComboBox>

namespace valdane::ui::qt {

// A drop-down list that shortens a name too long for its box with "…" in its middle, so that the
// end that tells two entries apart ("Masamune (Best)", "Masamune (?)") still shows, and shows it
// whole as a tooltip. The open list always shows every name whole.
class DropDown : public QComboBox
{
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent = nullptr);
    // What the closed box shows for an entry.
    QString ClosedText(int index) const;
    // Why the list shows nothing and takes nothing, as its tooltip instead of the entry; empty
    // when it does.
    void SetWithheld(const QString& why);
    // Selects an entry from code, its signals blocked: the tooltip follows it all the same.
    void Show(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Explain();

    QString m_withheld;
};

}  // namespace valdane::ui::qt
