// A drag source outside the tested process. With --slot STATE:FOLDER (once per watch slot)
// it runs the drag-out of the watched folders from a drag handle; makeSource is the one place
// that chooses which. With --url FOLDER it drags one folder the way a file manager does,
// offering copy, move and link.

#include "tests/dragdrop/DragHandle.h"
#include "tests/dragdrop/ProbeChannel.h"
#include "window/FolderDrag.h"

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

// Each text becomes one slot, in order, so a slot's index is its position among the --slot
// options. The state is the number before the first colon and the folder is everything after it,
// so a folder may itself contain colons: "2:/media/a:b" gives state 2 and folder "/media/a:b".
std::vector<DragSlot> parseSlots(const QStringList& texts) {
    std::vector<DragSlot> parsed;
    for (const QString& text : texts) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        parsed.push_back({text.left(colon).toInt(), text.mid(colon + 1).toStdString()});
    }
    return parsed;
}

// The run keeps its own copy of the slots. FolderDrag asks for a slot by index, and any index past
// the end gets an empty DragSlot; a negative index becomes a huge size_t and does too.
brimline::DragHandle::DragRun folderDrag(std::vector<DragSlot> watchSlots) {
    return [watchSlots](QObject* source) {
        return brimline::FolderDrag::start(source, [watchSlots](int slot) {
            const auto index = static_cast<std::size_t>(slot);
            return index < watchSlots.size() ? watchSlots[index] : DragSlot{};
        });
    };
}

// QDrag takes ownership of the mime data, and the drag is parented to the source widget. exec
// blocks until the drop ends and returns the action the target chose, with copy as the default.
brimline::DragHandle::DragRun fileManagerDrag(const QString& folder) {
    return [folder](QObject* source) {
        auto* drag = new QDrag(source);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(folder)});
        drag->setMimeData(data);
        return drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    };
}

// The window owns the top-level widget, and the handle is the widget whose presses are watched and
// announced; here both are the same DragHandle.
struct DragSource {
    std::unique_ptr<QWidget> window;
    QWidget* handle = nullptr;
};

// The raw pointer is taken before the unique_ptr is moved, and it stays valid because moving the
// owner does not move the widget.
DragSource ownHandle(brimline::DragHandle::DragRun run) {
    auto handle = std::make_unique<brimline::DragHandle>(std::move(run));
    QWidget* spot = handle.get();
    return {std::move(handle), spot};
}

DragSource makeSource(const std::vector<DragSlot>& watchSlots) {
    return ownHandle(folderDrag(watchSlots));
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
    // When both --url and --slot are given, --url wins and the slots are ignored.
    const DragSource source = parser.isSet(urlOption)
                                  ? ownHandle(fileManagerDrag(parser.value(urlOption)))
                                  : makeSource(parseSlots(parser.values(slotOption)));
    source.window->move(brimline::ProbeChannel::place(parser));
    channel.watchPresses(*source.handle);
    // If the announcement fails, the program exits with code 1 before the event loop starts.
    if (!brimline::ProbeChannel::announce(*source.window, *source.handle)) {
        return 1;
    }
    return application.exec();
}
