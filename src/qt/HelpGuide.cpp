/*
 * Shows the bundled Markdown guide in a text browser above a Close button, in a dialog sized from
 * the font's line height.
 */
#include "qt/HelpGuide.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

// The README's tour, made into a source file when the build is configured.
extern const char* const kHelpGuideText;

namespace valdane::ui::qt {

HelpGuide::HelpGuide(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Valdane Save State Editor Help"));
    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("txtHelp"));
    // Links open in the system's browser instead of inside the text box.
    text->setOpenExternalLinks(true);
    text->setMarkdown(Text());
    text->setAccessibleName(windowTitle());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button signals `rejected`.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addWidget(buttons);
    const int line = fontMetrics().height();
    // A 16-pixel line gives 640 by 480 pixels, so the size follows the font.
    resize(40 * line, 30 * line);
}

QString HelpGuide::Text()
{
    return QString::fromUtf8(kHelpGuideText);
}

}  // namespace valdane::ui::qt
