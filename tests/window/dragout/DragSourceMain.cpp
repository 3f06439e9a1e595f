// A drag source outside the tested process. With --slot STATE:FOLDER (once per watch slot)
// it is Brimline's window with those slots, dragged by its drag handle. With --url FOLDER it
// drags one folder the way a file manager does, offering copy, move and link.

#include "tests/window/dragout/DragHandle.h"
#include "tests/window/dragout/ProbeChannel.h"
#include "tests/window/dragout/RealWindow.h"
#include "window/controls/CheckBox.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/QtText.h"
#include "window/dragout/FolderDragData.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <memory>
#include <utility>
#include <vector>

namespace {

using brimline::DragSlot;

std::vector<DragSlot> parseSlots(const QStringList& texts) {
    std::vector<DragSlot> parsed;
    for (const QString& text : texts) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        // The state as its number: "1:/srv/a" is a checked slot watching /srv/a.
        parsed.push_back(
            {.monitorState = static_cast<brimline::CheckState>(text.left(colon).toInt()),
             .folderText = text.mid(colon + 1).toStdString()});
    }
    return parsed;
}

brimline::DragHandle::DragRun fileManagerDrag(const QString& folder) {
    return [folder](QObject* source) {
        auto* drag = new QDrag(source);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(folder)});
        drag->setMimeData(data);
        return drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    };
}

struct DragSource {
    std::unique_ptr<QWidget> window;
    QWidget* handle = nullptr;
};

DragSource ownHandle(brimline::DragHandle::DragRun run) {
    auto handle = std::make_unique<brimline::DragHandle>(std::move(run));
    QWidget* spot = handle.get();
    return {std::move(handle), spot};
}

// The box is set before the label: its Click copies the folder list's path into the label.
DragSource makeSource(const std::vector<DragSlot>& watchSlots) {
    auto window = brimline::realWindow();
    for (std::size_t slot = 0; slot < watchSlots.size(); ++slot) {
        const QString index = QString::number(slot);
        window->findChild<brimline::CheckBox*>("Check1(" + index + ")")
            ->setValue(watchSlots[slot].monitorState);
        window->findChild<brimline::Label*>("Label3(" + index + ")")
            ->setCaption(brimline::toQString(watchSlots[slot].folderText));
    }
    QWidget* handle = window->findChild<brimline::Image*>(QStringLiteral("Image1"));
    return {std::move(window), handle};
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption slotOption(QStringLiteral("slot"), {}, QStringLiteral("state:folder"));
    const QCommandLineOption urlOption(QStringLiteral("url"), {}, QStringLiteral("folder"));
    parser.addOptions({slotOption, urlOption, brimline::ProbeChannel::placeOption});
    parser.process(application);

    brimline::ProbeChannel channel;
    const DragSource source = parser.isSet(urlOption)
                                  ? ownHandle(fileManagerDrag(parser.value(urlOption)))
                                  : makeSource(parseSlots(parser.values(slotOption)));
    source.window->move(brimline::ProbeChannel::place(parser));
    channel.watchPresses(*source.handle);
    if (!brimline::ProbeChannel::announce(*source.window, *source.handle)) {
        return 1;
    }
    brimline::ProbeChannel::end(application.exec());
}
