#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace brimline {

// What one message asks the user to read.
struct MessageRequest {
    QWidget* parent = nullptr;
    QString text; // exactly as given, CR LF line breaks included
    QString caption;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Every message of Brimline goes through here: text only, one OK button, no icon, the
// application's name as caption, modal; show returns when the user has dismissed it. The
// presenter can be replaced, so that tests read messages without blocking.
class MessageBox {
public:
    using Presenter = std::function<void(const MessageRequest&)>;

    static void show(QWidget* parent, const QString& text);

    // Whether a message is open now, nested ones included.
    [[nodiscard]] static bool isOpen();
    // Runs an action once no message is open any more, from the event loop after the handler
    // that showed the last message has ended; at once (queued the same way) when none is open.
    // The action is dropped when the context object is gone by then.
    static void whenClosed(QObject* context, std::function<void()> action);

    // Installs a presenter and returns the one it replaces.
    static Presenter setPresenter(Presenter presenter);
    // The real presenter: a modal QMessageBox.
    static void present(const MessageRequest& request);

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> action;
    };

    static Presenter& presenter();
    static int& open();
    static std::vector<Waiting>& waiting();
    static void runWaiting();
};

} // namespace brimline
