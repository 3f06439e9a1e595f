// A drop target outside the tested process, standing in for a CD-writing program.

#include "tests/window/dragout/DropTarget.h"
#include "tests/window/dragout/ProbeChannel.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption(brimline::ProbeChannel::placeOption);
    parser.process(application);

    brimline::ProbeChannel channel;
    brimline::DropTarget target;
    target.setGeometry({brimline::ProbeChannel::place(parser), QSize(200, 150)});
    if (!brimline::ProbeChannel::announce(target, target)) {
        return 1;
    }
    brimline::ProbeChannel::end(application.exec());
}
