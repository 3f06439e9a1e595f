#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace brimline {

// Weston with its X11 back end, inside the Xvfb of the test command: its output stands at the
// top-left corner of the X screen, xdotool's pointer reaches its seat, and the X screen shows
// what it composes. Weston leaves the title bar to each client; Qt draws its own.
class WestonSession {
public:
    static constexpr int outputWidth = 1024;
    static constexpr int outputHeight = 768;
    // Weston's panel across the top of the output shows a clock: it changes by itself.
    static constexpr int panelHeight = 32;
    // Qt's title bar and border around a client area.
    static constexpr int titleBarHeight = 30;
    static constexpr int frameBorder = 3;

    WestonSession();
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // Why the session cannot run on this machine, or empty when it can.
    [[nodiscard]] static QString missingPart();
    // Starts weston and waits until its shell has drawn; false if it did not.
    [[nodiscard]] bool start();
    [[nodiscard]] QString log();
    // What a Qt program needs to be a native client of this weston.
    [[nodiscard]] QProcessEnvironment clientEnvironment() const;

    // The output as the X screen shows it now.
    [[nodiscard]] static QImage grab();
    // The client area's top-left corner of a Brimline window, found from the pale yellow of
    // its first slot's folder label.
    [[nodiscard]] static std::optional<QPoint> findBrimline(const QImage& screen);
    // The client area of a drag helper's window (drop target or file manager), found from
    // the colour that fills it; weston shows the window that opened last on top.
    [[nodiscard]] static std::optional<QRect> findHelper(const QImage& screen);
    // The frame that Qt draws round a client area of the given size.
    [[nodiscard]] static QRect frameAround(QPoint client, QSize size);
    // Drags a window by Qt's title bar until its frame's top-left corner stands at `to`, as a
    // user moves a window; the pointer is parked afterwards. Whether the window got there
    // shows on the screen.
    [[nodiscard]] static bool moveWindow(const QRect& frame, QPoint to);

    // Weston draws the pointer into its output: between clicks it rests in the bottom-left
    // corner, so that screens taken then can be compared.
    [[nodiscard]] static bool parkPointer();
    [[nodiscard]] static bool click(QPoint at);
    // Puts weston's pointer at the point, wherever it stood before.
    [[nodiscard]] static bool pointTo(QPoint at);

private:
    static bool xdotool(const QStringList& arguments);

    QTemporaryDir m_runtime;
    QProcess m_weston;
};

// A test in a fresh weston session, with the application that grabs the screen; skipped,
// saying why, where the session cannot run.
class WestonTest : public ::testing::Test {
protected:
    void SetUp() override;

    WestonSession m_weston;

private:
    int m_argc = 1;
    char m_name[24] = "brimline_wayland_tests";
    char* m_argv[1] = {m_name};
    QGuiApplication m_application{m_argc, m_argv};
};

} // namespace brimline
