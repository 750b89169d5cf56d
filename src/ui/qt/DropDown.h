#pragma once

#include <QComboBox>

namespace valdane::ui::qt {

// A drop-down list that ends a name too long for its box with "…" and shows it whole as a tooltip,
// instead of cutting it off mid-letter. The open list always shows every name whole.
class DropDown : public QComboBox
{
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace valdane::ui::qt
