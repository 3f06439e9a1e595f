/*
 * Tests FolderDragData, which builds its data from a function reading one watch slot at a time. A
 * table of three-slot rows checks the uri-list bytes, and the other tests check the declared
 * formats, that no slot is read before the list is asked for, that each request reads the slots
 * afresh, and that urls() gives the local folders.
 */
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

// Captures the table by reference, so the reader sees later edits to it, and the table must
// outlive the data. at() throws for a slot outside 0 to 2.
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

// Each checked slot with a non-empty folder becomes one file URL ended by CRLF, in slot order.
// Unchecked slots and checked slots without a folder add nothing. Reserved characters, UTF-8 bytes
// and bytes that are not UTF-8 are all percent-encoded byte by byte.
const ListCase listCases[] = {
    {"NoneChecked",
     {DragSlot{CheckState::Off, "/home/ann/cd"}, DragSlot{CheckState::Off, "/home/ann/music"},
      DragSlot{CheckState::Off, ""}},
     ""},
    {"OneChecked",
     {DragSlot{CheckState::Off, ""}, DragSlot{CheckState::On, "/home/ann/cd"},
      DragSlot{CheckState::Off, ""}},
     "file:///home/ann/cd\r\n"},
    {"ThreeCheckedSlotZeroFirst",
     {DragSlot{CheckState::On, "/srv/a"}, DragSlot{CheckState::On, "/srv/b"},
      DragSlot{CheckState::On, "/srv/c"}},
     "file:///srv/a\r\nfile:///srv/b\r\nfile:///srv/c\r\n"},
    {"UncheckedSlotWithFolderLeftOut",
     {DragSlot{CheckState::Off, "/srv/stale"}, DragSlot{CheckState::Off, "/srv/old"},
      DragSlot{CheckState::On, "/srv/c"}},
     "file:///srv/c\r\n"},
    {"FileSystemRoot",
     {DragSlot{CheckState::On, "/"}, DragSlot{CheckState::Off, ""}, DragSlot{CheckState::Off, ""}},
     "file:///\r\n"},
    {"MountedVolumeRoot",
     {DragSlot{CheckState::Off, ""}, DragSlot{CheckState::Off, ""},
      DragSlot{CheckState::On, "/media/ann/PHOTOS"}},
     "file:///media/ann/PHOTOS\r\n"},
    {"CheckedSlotWithoutFolderLeftOut",
     {DragSlot{CheckState::On, ""}, DragSlot{CheckState::On, "/srv/b"},
      DragSlot{CheckState::On, ""}},
     "file:///srv/b\r\n"},
    {"ReservedCharactersEncoded",
     {DragSlot{CheckState::On, "/srv/50% off #2 & more"}, DragSlot{CheckState::Off, ""},
      DragSlot{CheckState::Off, ""}},
     "file:///srv/50%25%20off%20%232%20%26%20more\r\n"},
    {"JapaneseNameAsUtf8",
     {DragSlot{CheckState::On, "/srv/写真"}, DragSlot{CheckState::Off, ""},
      DragSlot{CheckState::Off, ""}},
     "file:///srv/%E5%86%99%E7%9C%9F\r\n"},
    {"NameThatIsNotUtf8KeepsItsBytes",
     {DragSlot{CheckState::On, "/srv/caf\xE9"}, DragSlot{CheckState::Off, ""},
      DragSlot{CheckState::Off, ""}},
     "file:///srv/caf%E9\r\n"},
};

// Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Slots, FolderDragDataList, testing::ValuesIn(listCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FolderDragData, DeclaresOnlyTheFileList) {
    const FolderDragData data([](int) { return DragSlot{CheckState::On, "/srv/a"}; });
    // Only the uri-list format is declared, so plain text and image requests are refused.
    EXPECT_EQ(data.formats(), QStringList{FolderDragData::uriListFormat});
    EXPECT_TRUE(data.hasFormat(FolderDragData::uriListFormat));
    EXPECT_FALSE(data.hasFormat(QStringLiteral("text/plain")));
    EXPECT_FALSE(data.hasFormat(QStringLiteral("application/x-qt-image")));
}

TEST(FolderDragData, ReadsNoSlotUntilTheListIsAskedFor) {
    int reads = 0;
    const FolderDragData data([&reads](int) {
        ++reads;
        return DragSlot{CheckState::On, "/srv/a"};
    });
    EXPECT_TRUE(data.hasFormat(FolderDragData::uriListFormat));
    EXPECT_FALSE(data.formats().isEmpty());
    // Asking about formats reads no slot.
    EXPECT_EQ(reads, 0);

    EXPECT_FALSE(data.data(FolderDragData::uriListFormat).isEmpty());
    // Building the list reads each of the three slots once.
    EXPECT_EQ(reads, 3);
}

TEST(FolderDragData, ShowsTheSlotsAsTheyAreWhenAsked) {
    SlotTable table{DragSlot{CheckState::On, "/srv/a"}, DragSlot{CheckState::Off, ""},
                    DragSlot{CheckState::Off, ""}};
    const FolderDragData data(readerOf(table));
    EXPECT_EQ(data.data(FolderDragData::uriListFormat), "file:///srv/a\r\n");

    // The same data, asked again after the table changes, lists the new checked folder.
    table[0] = DragSlot{CheckState::Off, "/srv/a"};
    table[1] = DragSlot{CheckState::On, "/srv/b"};
    EXPECT_EQ(data.data(FolderDragData::uriListFormat), "file:///srv/b\r\n");
}

TEST(FolderDragData, TargetsAskingForUrlsGetTheLocalFolders) {
    const SlotTable table{DragSlot{CheckState::On, "/srv/写真 2024"},
                          DragSlot{CheckState::Off, "/srv/x"}, DragSlot{CheckState::On, "/"}};
    const FolderDragData data(readerOf(table));
    const QList<QUrl> urls = data.urls();
    // Only the two checked slots become URLs, and toLocalFile gives back the folder text, space
    // and Japanese name included.
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toLocalFile(), QStringLiteral("/srv/写真 2024"));
    EXPECT_EQ(urls[1].toLocalFile(), QStringLiteral("/"));
}

} // namespace
} // namespace brimline
