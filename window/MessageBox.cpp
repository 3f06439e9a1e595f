/*
 * Shows messages through a replaceable presenter and counts each one shown, in function-local
 * statics shared by every call. show hands the presenter a request with the application name as
 * caption and a single Ok button; the default presenter, present, runs a modal QMessageBox.
 * setPresenter installs another presenter and returns the one it replaced, so a caller can put
 * that back.
 */
#include "window/MessageBox.h"

#include "core/Texts.h"
#include "window/QtText.h"

namespace brimline {

void MessageBox::show(QWidget* parent, const QString& text) {
    // Counted before the presenter runs, so a presenter that never returns still counts.
    ++shown();
    presenter()(
        {parent, text, toQString(texts::applicationName), QMessageBox::Ok, QMessageBox::NoIcon});
}

int MessageBox::shownCount() {
    return shown();
}

MessageBox::Presenter MessageBox::setPresenter(Presenter presenter) {
    return std::exchange(MessageBox::presenter(), std::move(presenter));
}

void MessageBox::present(const MessageRequest& request) {
    QMessageBox box(request.icon, request.caption, withDisplayLineBreaks(request.text),
                    request.buttons, request.parent);
    // A folder name may look like markup; it is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleName(request.caption);
    box.setAccessibleDescription(withDisplayLineBreaks(request.text));
    box.exec();
}

int& MessageBox::shown() {
    static int count = 0;
    return count;
}

MessageBox::Presenter& MessageBox::presenter() {
    static Presenter current = &MessageBox::present;
    return current;
}

} // namespace brimline
