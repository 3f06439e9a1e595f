#include "core/Texts.h"
#include "window/Form1.h"
#include "window/MountTable.h"
#include "window/QtText.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

int main(int argc, char** argv) {
    // Without a display Qt would stop with a message about platform plugins; this says what
    // is actually missing.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "%s\n", brimline::texts::noDisplayMessage.data());
        return EXIT_FAILURE;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(brimline::toQString(brimline::texts::applicationName));
    brimline::Form1 window(std::make_shared<brimline::MountTable>());
    window.show();
    return QApplication::exec();
}
