#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QEvent;

namespace brimline {

// Holds the user's input while the window waits for work on another thread. The event loop
// goes on meanwhile, so the window repaints, answers the desktop and honours a close request;
// what the user does to it (clicks, keys, wheel turns, pointer moves, and the handler of a
// drop) waits instead, in its order, and is delivered from the event loop after release().
class InputHold : public QObject {
    Q_OBJECT

public:
    InputHold();
    // Stops holding; what is still held is dropped.
    ~InputHold() override;
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Starts or stops taking input as it arrives; what was taken stays held until released.
    void setHolding(bool holding);
    [[nodiscard]] bool isHolding() const { return m_holding; }
    // Queues what was held to the event loop, in its order, and forgets it.
    void release();
    // Forgets what was held without delivering it.
    void drop();

    // Runs an action from the event loop after the input taken so far, while a hold takes
    // input; at once from the event loop (queued) otherwise. Dropped with its context.
    static void afterHeldInput(QObject* context, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An event to deliver to its receiver, or else an action to run in its context.
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        std::function<void()> action;
    };

    static InputHold*& holding();

    std::vector<Held> m_held;
    bool m_holding = false;
};

} // namespace brimline
