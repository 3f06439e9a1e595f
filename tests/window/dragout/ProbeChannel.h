#pragma once

#include <QCommandLineOption>
#include <QObject>
#include <QPoint>
#include <QString>

class QCommandLineParser;

class QSocketNotifier;
class QWidget;

namespace brimline {

// How a helper program of the drag tests talks to the test that runs it: it says what
// happens as lines on standard output, and it ends when the test closes its standard input
// (or, should the test be gone, after a bounded time).
class ProbeChannel : public QObject {
    Q_OBJECT

public:
    explicit ProbeChannel(QObject* parent = nullptr);

    static void say(const QString& line);

    // "--at X,Y": where the helper puts its window on the X server.
    static inline const QCommandLineOption placeOption{
        QStringLiteral("at"), {}, QStringLiteral("x,y")};
    [[nodiscard]] static QPoint place(const QCommandLineParser& parser);

    // Shows the window and, once the X server shows it, says "ready X Y" with the global
    // centre of the spot where the pointer should press or drop.
    static bool announce(QWidget& window, const QWidget& spot);

    // Ends the helper at once with its event loop's status, everything it said flushed. Qt's
    // Wayland client can deadlock while it takes down its connection at exit (its event
    // thread waits in wl_display_read_events for a read that the main thread, already waiting
    // for that thread, never makes), which would leave the helper running after the test is
    // done with it. What the tests check ends with the event loop.
    [[noreturn]] static void end(int status);

    // Fills the widget with the colour by which a test finds a helper's window on the screen.
    static void fillWithHelperColour(QWidget& widget);

    // Says "pressed" whenever a mouse button goes down on the widget, before the widget
    // itself handles the press (which may start a drag that runs until the drop).
    void watchPresses(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readInput();

    QSocketNotifier* m_input;
};

} // namespace brimline
