#include "tests/support/EndProcess.h"
#include "tests/support/Polling.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

using brimline::testkit::waitFor;

// Where and how large the program's window stands, as the X server tells it.
struct WindowPlace {
    WId id = 0;
    QRect geometry;
};

std::optional<WindowPlace> findWindow(const QString& title) {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
    if (!xwininfo.waitForFinished(5000) || xwininfo.exitCode() != 0) {
        return std::nullopt;
    }
    const QString out = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    const auto number = [&](const QString& pattern) {
        return QRegularExpression(pattern).match(out).captured(1);
    };
    WindowPlace place;
    place.id = number(QStringLiteral("Window id: (0x[0-9a-f]+)")).toULongLong(nullptr, 16);
    place.geometry = QRect(number(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")).toInt(),
                           number(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")).toInt(),
                           number(QStringLiteral("Width:\\s+(\\d+)")).toInt(),
                           number(QStringLiteral("Height:\\s+(\\d+)")).toInt());
    return place;
}

bool hasInk(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                return true;
            }
        }
    }
    return false;
}

int twipsToPixels(double twips, double dpi) {
    return qRound(twips * dpi / 1440);
}

// The dark pixels of one row of an image, between two columns.
int darkPixels(const QImage& image, int row, int fromColumn, int toColumn) {
    int count = 0;
    for (int x = fromColumn; x <= toColumn; ++x) {
        count += qGray(image.pixel(x, row)) < 96 ? 1 : 0;
    }
    return count;
}

// How the program is shown: at 96 dpi, at Qt's scale factor 2, and on a screen whose desktop
// asks for 192 dpi (the Xft.dpi resource); the last two draw the window twice as large.
struct Screen {
    std::string name;
    int scale;
    QString scaleFactor; // QT_SCALE_FACTOR, empty: not set
    QString resources;   // the X server's resource database, empty: none
    friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }
};

// Sets the X server's resource database for as long as it lives.
class XResources {
public:
    explicit XResources(const QString& resources) : m_set(!resources.isEmpty()) {
        if (m_set) {
            EXPECT_EQ(QProcess::execute(QStringLiteral("xprop"),
                                        {QStringLiteral("-root"), QStringLiteral("-f"),
                                         QStringLiteral("RESOURCE_MANAGER"), QStringLiteral("8s"),
                                         QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"),
                                         resources}),
                      0);
        }
    }
    ~XResources() {
        if (m_set) {
            QProcess::execute(QStringLiteral("xprop"),
                              {QStringLiteral("-root"), QStringLiteral("-remove"),
                               QStringLiteral("RESOURCE_MANAGER")});
        }
    }
    XResources(const XResources&) = delete;
    XResources& operator=(const XResources&) = delete;

private:
    bool m_set;
};

class ScreenshotTest : public ::testing::TestWithParam<Screen> {
protected:
    void TearDown() override { brimline::testkit::endProcess(m_program); }

    // Starts the program in a start folder of its own with that environment; where its window
    // stands once it shows.
    std::optional<WindowPlace> startAndFind(const QProcessEnvironment& environment,
                                            const QString& startFolder) {
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.setWorkingDirectory(startFolder);
        m_program.start(qEnvironmentVariable("BRIMLINE_PROGRAM"), {});
        if (!m_program.waitForStarted(10000)) {
            ADD_FAILURE() << m_program.errorString().toStdString();
            return std::nullopt;
        }
        std::optional<WindowPlace> place;
        waitFor([&] { return (place = findWindow(QStringLiteral("Brimline v1.06"))); }, 30000);
        return place;
    }

    int m_argc = 1;
    char m_name[20] = "brimline_x11_tests";
    char* m_argv[1] = {m_name};
    QGuiApplication m_application{m_argc, m_argv};
    QProcess m_program;
};

TEST_P(ScreenshotTest, TheProgramOpensItsWindowInPlaceWithItsControlsDrawn) {
    const int scale = GetParam().scale;
    const XResources resources(GetParam().resources);
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        << "no font for Japanese: every caption would show as boxes";
    QTemporaryDir startFolder;
    ASSERT_TRUE(startFolder.isValid());
    // A start folder too long for its label: the label shows it shortened to its own name.
    const QString start = startFolder.filePath(QStringLiteral("collected for the CD/2026/Photos"));
    ASSERT_TRUE(QDir().mkpath(start));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!GetParam().scaleFactor.isEmpty()) {
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), GetParam().scaleFactor);
    }
    const std::optional<WindowPlace> place = startAndFind(environment, start);
    ASSERT_TRUE(place) << "the window did not appear";

    // Device pixels: the layout's pixels at the screen's resolution, times the scale factor.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    const auto device = [&](double twips) {
        return scale * twipsToPixels(twips, dpi);
    };
    EXPECT_EQ(place->geometry, QRect(device(4785), device(2790), device(5730), device(6810)));

    // Once painted, the first slot's folder label is pale yellow right of its text; once the
    // first measuring cycle has run, the verdict line has ink in it.
    const QPoint inLabel3(device(240 + 1695 - 60), device(1320 + 120));
    const QRect verdict(device(2760 + 30), device(5160 + 30), device(2775 - 60), device(495 - 60));
    QImage shot;
    EXPECT_TRUE(waitFor(
        [&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(place->id).toImage();
            return !shot.isNull() && shot.pixelColor(inLabel3) == QColor(255, 255, 192) &&
                   hasInk(shot, verdict);
        },
        15000));

    const QString folder = QStringLiteral(BRIMLINE_SCREENSHOT_FOLDER);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file =
        folder + QStringLiteral("/brimline-%1.png").arg(QString::fromStdString(GetParam().name));
    ASSERT_TRUE(shot.save(file, "PNG"));
    std::cout << "screenshot: " << file.toStdString() << '\n';
    EXPECT_EQ(m_program.state(), QProcess::Running);

    // The scale strip is drawn at the device's resolution: its 100 mark is one device pixel
    // wide, not a 1x line blown up, and stands on the device pixel of its exact place, 661.875
    // of the strip's 5235 units across its inner width.
    const double markPixels =
        661.875 * twipsToPixels(5295, dpi) / 5235 * scale; // from the strip's left edge
    const int mark = device(240) + static_cast<int>(std::floor(markPixels));
    const int row = device(4800) + scale;
    EXPECT_EQ(darkPixels(shot, row, mark, mark), 1) << "no mark at " << mark;
    EXPECT_EQ(darkPixels(shot, row, mark - 3 * scale, mark + scale), 1);
}

// At four times its size the window does not fit on this screen at the layout's place: it
// moves in just far enough to lie whole on the screen, here against its right and bottom edges.
TEST_F(ScreenshotTest, AWindowTooLargeForItsPlaceMovesInJustFarEnoughToBeWhollyOnTheScreen) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("4"));
    QTemporaryDir startFolder;
    const std::optional<WindowPlace> place = startAndFind(environment, startFolder.path());
    ASSERT_TRUE(place) << "the window did not appear";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    const QSize size(4 * twipsToPixels(5730, dpi), 4 * twipsToPixels(6810, dpi));
    ASSERT_GT(4 * twipsToPixels(2790, dpi) + size.height(), screen.height())
        << "the window fits at its place: this screen shows nothing";
    EXPECT_EQ(place->geometry,
              QRect(QPoint(screen.right() + 1 - size.width(), screen.bottom() + 1 - size.height()),
                    size));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenshotTest,
    ::testing::Values(Screen{"at1x", 1, {}, {}}, Screen{"scaleFactor2", 2, QStringLiteral("2"), {}},
                      Screen{"at192dpi", 2, {}, QStringLiteral("Xft.dpi:\t192\n")}),
    [](const ::testing::TestParamInfo<Screen>& screen) { return screen.param.name; });

} // namespace
