/*
 * Shows text in a wrapping plain-text box without scroll bars; the given text is kept apart, so CR
 * LF breaks read back unchanged.
 */
#include "window/controls/MultiLineTextBox.h"

#include "window/controls/QtText.h"

namespace brimline {

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
}

void MultiLineTextBox::setText(const QString& text) {
    m_text = text;
    setPlainText(withDisplayLineBreaks(text));
}

} // namespace brimline
