// The real program under Xvfb and a window manager, watching a folder on a file system that
// stops answering: while its walk hangs in the kernel, the window answers the window
// manager's ping, repaints what another window uncovered and ends at a close request; a click
// made meanwhile takes effect once the walk is over. With a short bound for a walk that stalls,
// the failure message comes, and once it is closed the window can be used.
#include "tests/support/EndProcess.h"
#include "tests/support/Polling.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/StuckFileSystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <xcb/xcb.h>

namespace brimline {
namespace {

using testkit::StuckFileSystem;
using testkit::waitFor;

// A connection of the test's own to the X server, to act as a window manager and a user do.
class Display {
public:
    Display() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection) == 0) {
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        }
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    [[nodiscard]] bool connected() const { return xcb_connection_has_error(m_connection) == 0; }
    [[nodiscard]] xcb_connection_t* get() const { return m_connection; }
    [[nodiscard]] xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(
                m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr),
            &free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Where the window's client area stands on the screen.
    std::optional<QRect> placeOf(xcb_window_t window) {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr),
            &free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
            xcb_translate_coordinates_reply(
                m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0),
                nullptr),
            &free);
        if (!geometry || !origin) {
            return std::nullopt;
        }
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // Whether the window's state, as the window manager keeps it, holds the atom.
    bool stateHolds(xcb_window_t window, xcb_atom_t wanted) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, atom("_NET_WM_STATE"),
                                                    XCB_ATOM_ATOM, 0, 64),
                                   nullptr),
            &free);
        if (!reply) {
            return false;
        }
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, atoms + count, wanted) != atoms + count;
    }

    // Whether a window manager takes a new window into a frame of its own within the time: it
    // has started and handles the requests of windows that appear. A window manager sets its
    // check on the root window well before it handles any, and a window that asked to be shown
    // meanwhile may never be.
    bool framesNewWindows(int milliseconds) {
        const xcb_window_t probe = xcb_generate_id(m_connection);
        const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, probe, m_root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        xcb_map_window(m_connection, probe);
        xcb_flush(m_connection);
        const bool framed = waitForEvent(
            [probe](const xcb_generic_event_t* event) {
                return (event->response_type & 0x7f) == XCB_REPARENT_NOTIFY &&
                       reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == probe;
            },
            milliseconds);
        xcb_destroy_window(m_connection, probe);
        xcb_flush(m_connection);
        return framed;
    }

    // The screen's pixels in an area, as 32-bit values.
    std::vector<std::uint32_t> pixels(const QRect& area) {
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                              static_cast<std::int16_t>(area.x()),
                                              static_cast<std::int16_t>(area.y()),
                                              static_cast<std::uint16_t>(area.width()),
                                              static_cast<std::uint16_t>(area.height()), ~0U),
                                nullptr),
            &free);
        if (!image) {
            return {};
        }
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        return {data, data + xcb_get_image_data_length(image.get()) / 4};
    }

    // Waits for an event that `wanted` accepts; false after the time.
    template <typename Wanted> bool waitForEvent(Wanted wanted, int milliseconds) {
        const QDeadlineTimer deadline(milliseconds);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool found = wanted(event);
                free(event);
                if (found) {
                    return true;
                }
            }
            if (deadline.hasExpired()) {
                return false;
            }
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&descriptor, 1, static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        }
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

class StuckWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_stuck.unavailable().isEmpty()) {
            GTEST_SKIP() << m_stuck.unavailable().toStdString();
        }
        ASSERT_TRUE(m_display.connected()) << "no X server";
        if (withWindowManager()) {
            m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            ASSERT_TRUE(m_windowManager.waitForStarted(10'000));
            const xcb_atom_t check = m_display.atom("_NET_SUPPORTING_WM_CHECK");
            ASSERT_TRUE(waitFor([&] { return hasProperty(m_display.root(), check); }, 30'000))
                << "the window manager did not start";
            ASSERT_TRUE(m_display.framesNewWindows(30'000))
                << "the window manager does not take windows in; it "
                << (m_windowManager.state() == QProcess::Running ? "runs" : "has ended")
                << " and said: " << m_windowManager.readAll().toStdString();
        }

        // The program starts in the share, so slot 0 watches it; its first tick walks into the
        // stuck folder and stays there.
        m_program.setWorkingDirectory(m_stuck.share());
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        environment.insert(QStringLiteral("BRIMLINE_STALL_SECONDS"),
                           QString::number(stallSeconds()));
        // Under LeakSanitizer: the program ends on its own here, and the message-bus library
        // that Qt loads leaves memory behind that is not Brimline's.
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" BRIMLINE_LSAN_SUPPRESSIONS));
        m_program.setProcessEnvironment(environment);
        m_program.start(qEnvironmentVariable("BRIMLINE_PROGRAM"), {});
        ASSERT_TRUE(m_program.waitForStarted(10'000));
        ASSERT_TRUE(waitFor([&] { return (m_window = findWindow()) != 0; }, 30'000))
            << "the window did not appear";
        ASSERT_TRUE(m_stuck.waitUntilStuck(30'000)) << "the walk did not reach the stuck folder";
        QThread::msleep(300); // well inside the wait, not at its first moment
    }

    void TearDown() override {
        m_stuck.letGo();
        for (QProcess* process : {&m_program, &m_windowManager}) {
            testkit::endProcess(*process, 10'000);
        }
    }

    // The X server hands the answer to a ping, sent to the root window, to the window manager
    // alone: the test that reads the answer takes that place itself.
    [[nodiscard]] virtual bool withWindowManager() const { return true; }
    // The program's bound for a walk that stalls, in seconds. The tests of the window during a
    // hang take one far beyond their length: a failure message that came on a loaded machine
    // would stand in the way of what they check.
    [[nodiscard]] virtual int stallSeconds() const { return 3600; }

    bool hasProperty(xcb_window_t window, xcb_atom_t property) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(m_display.get(),
                                   xcb_get_property(m_display.get(), 0, window, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                                   nullptr),
            &free);
        return reply && reply->type != XCB_ATOM_NONE;
    }

    // The window whose name matches the pattern, shown: by default the program's main window.
    static xcb_window_t findWindow(const QString& name = QStringLiteral("^Brimline v1.06$")) {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), name});
        if (!search.waitForFinished(5000)) {
            return 0;
        }
        return QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0).toUInt();
    }

    // The box "always on top" at 96 dpi: 3960, 40 twips in the client area, 255 high.
    std::optional<QPoint> onTopBoxOnScreen() {
        const std::optional<QRect> client = m_display.placeOf(m_window);
        if (!client) {
            return std::nullopt;
        }
        return client->topLeft() + QPoint(3960 / 15 + 6, 40 / 15 + 8);
    }

    static void clickAt(const QPoint& place) {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(place.x()), QString::number(place.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    }

    static void run(const QString& program, const QStringList& arguments) {
        EXPECT_EQ(QProcess::execute(program, arguments), 0) << program.toStdString();
    }

    int m_argc = 1;
    char m_name[24] = "brimline_x11_stuck";
    char* m_argv[1] = {m_name};
    QCoreApplication m_application{m_argc, m_argv};
    StuckFileSystem m_stuck;
    Display m_display;
    QProcess m_windowManager;
    QProcess m_program;
    xcb_window_t m_window = 0;
};

class StuckWalkPingTest : public StuckWalkTest {
protected:
    [[nodiscard]] bool withWindowManager() const override { return false; }
};

TEST_F(StuckWalkPingTest, TheWindowAnswersThePingAndRepaintsWhileItsWalkHangs) {
    // The window manager's ping, answered to the root window, where the window manager (here
    // the test) redirects the windows' requests.
    const xcb_atom_t protocols = m_display.atom("WM_PROTOCOLS");
    const xcb_atom_t ping = m_display.atom("_NET_WM_PING");
    const std::uint32_t mask =
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(m_display.get(), m_display.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = 4242;
    message.data.data32[2] = m_window;
    xcb_send_event(m_display.get(), 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_display.get());
    EXPECT_TRUE(m_display.waitForEvent(
        [&](xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
                return false;
            }
            const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
            return reply->type == protocols && reply->data.data32[0] == ping &&
                   reply->data.data32[1] == 4242 && reply->data.data32[2] == m_window;
        },
        1000))
        << "no answer to the ping within a second";

    // Another window over the window, then gone: the uncovered part is painted again.
    const std::optional<QRect> client = m_display.placeOf(m_window);
    ASSERT_TRUE(client);
    const QRect covered(client->x() + 20, client->y() + 60, 120, 80);
    const std::uint32_t magenta = 0xFF00FF;
    const xcb_window_t cover = xcb_generate_id(m_display.get());
    const std::uint32_t values[] = {magenta, 1};
    xcb_create_window(
        m_display.get(), XCB_COPY_FROM_PARENT, cover, m_display.root(),
        static_cast<std::int16_t>(covered.x()), static_cast<std::int16_t>(covered.y()),
        static_cast<std::uint16_t>(covered.width()), static_cast<std::uint16_t>(covered.height()),
        0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(m_display.get(), cover);
    xcb_flush(m_display.get());
    const auto magentaPixels = [&] {
        const std::vector<std::uint32_t> shown = m_display.pixels(covered);
        return std::count_if(shown.begin(), shown.end(),
                             [&](std::uint32_t pixel) { return (pixel & 0xFFFFFF) == magenta; });
    };
    ASSERT_TRUE(
        waitFor([&] { return magentaPixels() == covered.width() * covered.height(); }, 5000));
    xcb_unmap_window(m_display.get(), cover);
    xcb_flush(m_display.get());
    EXPECT_TRUE(waitFor([&] { return magentaPixels() == 0; }, 1000))
        << magentaPixels() << " pixels still show the window that went";
    xcb_destroy_window(m_display.get(), cover);
    xcb_flush(m_display.get());
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

TEST_F(StuckWalkTest, AClickDuringTheHangingWalkTakesEffectOnceTheWalkIsOver) {
    const std::optional<QPoint> onTopBox = onTopBoxOnScreen();
    ASSERT_TRUE(onTopBox);
    const xcb_atom_t above = m_display.atom("_NET_WM_STATE_ABOVE");
    ASSERT_FALSE(m_display.stateHolds(m_window, above));

    clickAt(*onTopBox);
    QThread::msleep(1000);
    EXPECT_FALSE(m_display.stateHolds(m_window, above)) << "the click took effect during the walk";

    m_stuck.letGo();
    EXPECT_TRUE(waitFor([&] { return m_display.stateHolds(m_window, above); }, 15'000))
        << "the click never took effect";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

class StuckWalkStallTest : public StuckWalkTest {
protected:
    [[nodiscard]] int stallSeconds() const override { return 2; }
};

// The walk that stalls ends the cycle in its failure message, named by the application; once
// the user closes it, the window takes clicks as ever, with the file system still stuck.
TEST_F(StuckWalkStallTest, TheFailureMessageComesAndTheWindowCanThenBeUsed) {
    const QString messageName = QStringLiteral("^brimline$");
    xcb_window_t message = 0;
    ASSERT_TRUE(waitFor([&] { return (message = findWindow(messageName)) != 0; }, 30'000))
        << "no failure message";
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(message),
         QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitFor([&] { return findWindow(messageName) == 0; }, 10'000))
        << "the message did not close";

    const std::optional<QPoint> onTopBox = onTopBoxOnScreen();
    ASSERT_TRUE(onTopBox);
    const xcb_atom_t above = m_display.atom("_NET_WM_STATE_ABOVE");
    ASSERT_FALSE(m_display.stateHolds(m_window, above));
    clickAt(*onTopBox);
    EXPECT_TRUE(waitFor([&] { return m_display.stateHolds(m_window, above); }, 15'000))
        << "the click after the message never took effect";
    EXPECT_EQ(m_program.state(), QProcess::Running);
}

// The window manager's close, and Alt+F4 through it: the program ends, with status 0, while
// its walk still hangs and will not come back.
class StuckWalkCloseTest : public StuckWalkTest,
                           public ::testing::WithParamInterface<QStringList> {};

TEST_P(StuckWalkCloseTest, ACloseRequestEndsTheProgramWhileTheWalkStillHangs) {
    QStringList arguments = GetParam();
    const QString tool = arguments.takeFirst();
    arguments.replaceInStrings(QStringLiteral("WINDOW"), QString::number(m_window));
    run(tool, arguments);

    ASSERT_TRUE(m_program.waitForFinished(10'000)) << "the program did not end";
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, StuckWalkCloseTest,
    ::testing::Values(QStringList{QStringLiteral("wmctrl"), QStringLiteral("-i"),
                                  QStringLiteral("-c"), QStringLiteral("WINDOW")},
                      QStringList{QStringLiteral("xdotool"), QStringLiteral("windowactivate"),
                                  QStringLiteral("--sync"), QStringLiteral("WINDOW"),
                                  QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                  QStringLiteral("alt+F4")}),
    [](const ::testing::TestParamInfo<QStringList>& request) {
        return request.param.first() == QLatin1String("wmctrl") ? std::string("windowManagerClose")
                                                                : std::string("altF4");
    });

} // namespace
} // namespace brimline
