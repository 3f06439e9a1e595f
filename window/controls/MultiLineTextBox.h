#pragma once

#include <QPlainTextEdit>

namespace brimline {

// A multi-line text box; the window uses it, disabled, for the about lines.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineTextBox(QWidget* parent);

    [[nodiscard]] QString text() const { return m_text; }
    // Lines may be broken with CR LF; the box reads back exactly the text it was given.
    void setText(const QString& text);

private:
    QString m_text;
};

} // namespace brimline
