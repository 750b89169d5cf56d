#pragma once

#include <QValidator>

namespace valdane::ui::qt {

// Stops typing (and pasting) past a field's character limit without ever cutting text the program
// sets: a loaded 5-digit value in a 3-character field shows in full, can be shortened, and saves
// back unchanged. QLineEdit::setMaxLength would truncate it instead.
class TypingLimit : public QValidator
{
public:
    TypingLimit(int limit, QObject* parent);

    // The length of the text the field holds now; an edit may grow the text only up to the limit,
    // or not at all when the text is already longer.
    void SetBaseline(qsizetype length) { m_baseline = length; }
    int Limit() const { return m_limit; }

    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
    qsizetype m_baseline = 0;
};

}  // namespace valdane::ui::qt
