#include "window/controls/MessageBox.h"

#include "core/Texts.h"
#include "window/controls/QtText.h"

#include <utility>

namespace brimline {

namespace {

// Counts a message as open while it is presented, also when presenting it fails.
class OpenMessage {
public:
    explicit OpenMessage(int& open, std::function<void()> closed)
        : m_open(open), m_closed(std::move(closed)) {
        ++m_open;
    }
    ~OpenMessage() {
        if (--m_open == 0) {
            m_closed();
        }
    }
    OpenMessage(const OpenMessage&) = delete;
    OpenMessage& operator=(const OpenMessage&) = delete;

private:
    int& m_open;
    std::function<void()> m_closed;
};

} // namespace

void MessageBox::show(QWidget* parent, const QString& text) {
    const OpenMessage message(open(), &MessageBox::runWaiting);
    presenter()(
        {parent, text, toQString(texts::applicationName), QMessageBox::Ok, QMessageBox::NoIcon});
}

bool MessageBox::isOpen() {
    return open() > 0;
}

void MessageBox::whenClosed(QObject* context, std::function<void()> action) {
    waiting().push_back({context, std::move(action)});
    if (!isOpen()) {
        runWaiting();
    }
}

// The actions run from the event loop, not inside the handler that showed the message: that
// handler still has its own steps to take after the message (a failed drop restores its slot).
void MessageBox::runWaiting() {
    for (Waiting& entry : std::exchange(waiting(), {})) {
        if (entry.context) {
            QMetaObject::invokeMethod(entry.context, std::move(entry.action), Qt::QueuedConnection);
        }
    }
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

int& MessageBox::open() {
    static int count = 0;
    return count;
}

std::vector<MessageBox::Waiting>& MessageBox::waiting() {
    static std::vector<Waiting> entries;
    return entries;
}

MessageBox::Presenter& MessageBox::presenter() {
    static Presenter current = &MessageBox::present;
    return current;
}

} // namespace brimline
