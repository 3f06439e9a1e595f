// The window whose folder label receives a folder dragged from another program. Until the
// main window can be dropped on, a stand-in label takes its place; makeTarget is the one
// place that chooses.

#include "tests/dragdrop/LabelDropWatch.h"
#include "tests/dragdrop/ProbeChannel.h"
#include "tests/dragdrop/StandInLabel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <memory>

namespace {

struct LabelTarget {
    std::unique_ptr<QWidget> window;
    QLabel* label = nullptr;
};

LabelTarget makeTarget() {
    auto window = std::make_unique<QWidget>();
    window->resize(300, 120);
    auto* label = new brimline::StandInLabel(window.get());
    label->setGeometry(20, 20, 260, 80);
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
    new brimline::LabelDropWatch(*target.label);
    if (!brimline::ProbeChannel::announce(*target.window, *target.label)) {
        return 1;
    }
    return application.exec();
}
