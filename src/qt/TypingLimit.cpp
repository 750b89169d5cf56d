/*
 * Accepts any input unless it is longer than both the character limit and the baseline the field
 * last set.
 */
#include "qt/TypingLimit.h"

namespace valdane::ui::qt {

TypingLimit::TypingLimit(int limit, QObject* parent)
    : QValidator(parent)
    , m_limit(limit)
{ }

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    if (input.size() > m_limit && input.size() > m_baseline)
        return Invalid;
    return Acceptable;
}

}  // namespace valdane::ui::qt
