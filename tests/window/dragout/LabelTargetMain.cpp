// Brimline's window, whose folder label of slot 1 receives a folder dragged from another
// program.

#include "tests/window/dragout/LabelDropWatch.h"
#include "tests/window/dragout/ProbeChannel.h"
#include "tests/window/dragout/RealWindow.h"
#include "window/controls/Label.h"

#include <QApplication>
#include <QCommandLineParser>
#include <memory>

namespace {

// Keeps the window alive together with a pointer to one of its labels; the pointer is valid only
// while the window lives.
struct LabelTarget {
    std::unique_ptr<QWidget> window;
    QLabel* label = nullptr;
};

LabelTarget makeTarget() {
    auto window = brimline::realWindow();
    // Object names carry the slot number, so "Label3(1)" is the folder label of slot 1.
    QLabel* label = window->findChild<brimline::Label*>(QStringLiteral("Label3(1)"));
    return {std::move(window), label};
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption(brimline::ProbeChannel::placeOption);
    parser.process(application);

    brimline::ProbeChannel channel;
    const LabelTarget target = makeTarget();
    target.window->move(brimline::ProbeChannel::place(parser));
    // The watch takes the label as its QObject parent, so the label owns it and nothing here
    // deletes it.
    new brimline::LabelDropWatch(*target.label);
    // If the announcement fails, the program exits with 1 before the event loop starts.
    if (!brimline::ProbeChannel::announce(*target.window, *target.label)) {
        return 1;
    }
    brimline::ProbeChannel::end(application.exec());
}
