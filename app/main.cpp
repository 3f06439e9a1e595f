#include "app/CommandLine.h"
#include "app/ExitWatchdog.h"
#include "app/SessionPlatform.h"
#include "core/Texts.h"
#include "core/WalkerSizeProvider.h"
#include "platform/MountTable.h"
#include "window/controls/QtText.h"
#include "window/form/FixedSizeKeeper.h"
#include "window/form/Form1.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv) {
    if (const std::optional<int> status = brimline::answerCommandLine(argc, argv)) {
        return *status;
    }
    // Without a display Qt would stop with a message about platform plugins; this says what
    // is actually missing.
    const brimline::EnvironmentLookup environment = [](const char* name) {
        return std::getenv(name);
    };
    if (!brimline::offersDisplay(environment)) {
        std::fprintf(stderr, "%s\n", brimline::texts::noDisplayMessage.data());
        return EXIT_FAILURE;
    }
    if (const auto platform = brimline::preferredPlatform(environment)) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
    }
    // Declared first, so that it is destroyed last: it watches the application's teardown.
    std::optional<brimline::ExitWatchdog> watchdog;
    QApplication application(argc, argv);
    QApplication::setApplicationName(brimline::toQString(brimline::texts::applicationName));
    // Ties the window to its menu entry, on X11 and Wayland alike.
    QGuiApplication::setDesktopFileName(QStringLiteral(BRIMLINE_APP_ID));
    int status = EXIT_SUCCESS;
    {
        brimline::Form1 window(
            std::make_shared<brimline::MountTable>(),
            brimline::WalkerSizeProvider::factory(brimline::stallBound(environment)));
        window.show();
        // Only a Wayland compositor insists on a size the window cannot take; an X11 window
        // manager reads the fixed size and offers no maximize.
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            new brimline::FixedSizeKeeper(window);
        }
        status = QApplication::exec();
    }
    watchdog.emplace(status, std::chrono::seconds(5));
    return status;
}
