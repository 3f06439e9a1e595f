#include "window/dragout/FolderDragData.h"

#include <QUrl>
#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>

namespace brimline {
namespace {

using SlotTable = std::array<DragSlot, 3>;

FolderDragData::SlotReader readerOf(const SlotTable& table) {
    return [&table](int slot) {
        return table.at(static_cast<std::size_t>(slot));
    };
}

struct ListCase {
    const char* name;
    SlotTable table;
    QByteArray expected;
};

// Names the row in test names and failure messages.
void PrintTo(const ListCase& row, std::ostream* out) {
    *out << row.name;
}

class FolderDragDataList : public testing::TestWithParam<ListCase> {};

TEST_P(FolderDragDataList, HoldsTheCheckedFoldersInSlotOrder) {
    const ListCase& row = GetParam();
    const FolderDragData data(readerOf(row.table));
    EXPECT_EQ(data.data(FolderDragData::uriListFormat), row.expected);
}

const ListCase listCases[] = {
    {"NoneChecked",
     {DragSlot{0, "/home/ann/cd"}, DragSlot{0, "/home/ann/music"}, DragSlot{0, ""}},
     ""},
    {"OneChecked",
     {DragSlot{0, ""}, DragSlot{1, "/home/ann/cd"}, DragSlot{0, ""}},
     "file:///home/ann/cd\r\n"},
    {"ThreeCheckedSlotZeroFirst",
     {DragSlot{1, "/srv/a"}, DragSlot{1, "/srv/b"}, DragSlot{1, "/srv/c"}},
     "file:///srv/a\r\nfile:///srv/b\r\nfile:///srv/c\r\n"},
    {"UncheckedSlotWithFolderLeftOut",
     {DragSlot{0, "/srv/stale"}, DragSlot{0, "/srv/old"}, DragSlot{1, "/srv/c"}},
     "file:///srv/c\r\n"},
    {"FileSystemRoot", {DragSlot{1, "/"}, DragSlot{0, ""}, DragSlot{0, ""}}, "file:///\r\n"},
    {"MountedVolumeRoot",
     {DragSlot{0, ""}, DragSlot{0, ""}, DragSlot{1, "/media/ann/PHOTOS"}},
     "file:///media/ann/PHOTOS\r\n"},
    {"CheckedSlotWithoutFolderLeftOut",
     {DragSlot{1, ""}, DragSlot{1, "/srv/b"}, DragSlot{1, ""}},
     "file:///srv/b\r\n"},
    {"ReservedCharactersEncoded",
     {DragSlot{1, "/srv/50% off #2 & more"}, DragSlot{0, ""}, DragSlot{0, ""}},
     "file:///srv/50%25%20off%20%232%20%26%20more\r\n"},
    {"JapaneseNameAsUtf8",
     {DragSlot{1, "/srv/写真"}, DragSlot{0, ""}, DragSlot{0, ""}},
     "file:///srv/%E5%86%99%E7%9C%9F\r\n"},
    {"NameThatIsNotUtf8KeepsItsBytes",
     {DragSlot{1, "/srv/caf\xE9"}, DragSlot{0, ""}, DragSlot{0, ""}},
     "file:///srv/caf%E9\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Slots, FolderDragDataList, testing::ValuesIn(listCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FolderDragData, DeclaresOnlyTheFileList) {
    const FolderDragData data([](int) { return DragSlot{1, "/srv/a"}; });
    EXPECT_EQ(data.formats(), QStringList{FolderDragData::uriListFormat});
    EXPECT_TRUE(data.hasFormat(FolderDragData::uriListFormat));
    EXPECT_FALSE(data.hasFormat(QStringLiteral("text/plain")));
    EXPECT_FALSE(data.hasFormat(QStringLiteral("application/x-qt-image")));
}

TEST(FolderDragData, ReadsNoSlotUntilTheListIsAskedFor) {
    int reads = 0;
    const FolderDragData data([&reads](int) {
        ++reads;
        return DragSlot{1, "/srv/a"};
    });
    EXPECT_TRUE(data.hasFormat(FolderDragData::uriListFormat));
    EXPECT_FALSE(data.formats().isEmpty());
    EXPECT_EQ(reads, 0);

    EXPECT_FALSE(data.data(FolderDragData::uriListFormat).isEmpty());
    EXPECT_EQ(reads, 3);
}

TEST(FolderDragData, ShowsTheSlotsAsTheyAreWhenAsked) {
    SlotTable table{DragSlot{1, "/srv/a"}, DragSlot{0, ""}, DragSlot{0, ""}};
    const FolderDragData data(readerOf(table));
    EXPECT_EQ(data.data(FolderDragData::uriListFormat), "file:///srv/a\r\n");

    table[0] = DragSlot{0, "/srv/a"};
    table[1] = DragSlot{1, "/srv/b"};
    EXPECT_EQ(data.data(FolderDragData::uriListFormat), "file:///srv/b\r\n");
}

TEST(FolderDragData, TargetsAskingForUrlsGetTheLocalFolders) {
    const SlotTable table{DragSlot{1, "/srv/写真 2024"}, DragSlot{0, "/srv/x"}, DragSlot{1, "/"}};
    const FolderDragData data(readerOf(table));
    const QList<QUrl> urls = data.urls();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toLocalFile(), QStringLiteral("/srv/写真 2024"));
    EXPECT_EQ(urls[1].toLocalFile(), QStringLiteral("/"));
}

} // namespace
} // namespace brimline
