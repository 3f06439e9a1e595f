#pragma once

#include "BrimlineVersion.h"

#include <string_view>

// Every text that Brimline shows, in UTF-8, in one place. The window converts them with
// QString::fromUtf8; the core composes read-outs and messages from them.
namespace brimline::texts {

// Read-outs and the verdict line.
inline constexpr std::string_view bytesUnit = "バイト";
inline constexpr std::string_view kilobytesUnit = "Kバイト";
inline constexpr std::string_view excessSuffix = "バイト、超過しました";
inline constexpr std::string_view roomSuffix = "バイト、余裕があります";
inline constexpr std::string_view totalPrefix = "合計は ";
inline constexpr std::string_view totalBytesSuffix = "バイトです";
inline constexpr std::string_view totalKilobytesSuffix = "Kバイトです";

// Messages. A line break inside a message is CR LF.
inline constexpr std::string_view lineBreak = "\r\n";
inline constexpr std::string_view overflowLead = "フォルダサイズ計算中に ";
inline constexpr std::string_view overflowMiddle = "でオーバーフローエラーが発生しました。";
inline constexpr std::string_view overflowPause = "監視を「中止」にします。";
inline constexpr std::string_view overflowTail = "はフォルダサイズが大きすぎて監視できません";
inline constexpr std::string_view ceilingSetMessage =
    "サイズ指定数字が大きすぎます。\r\n2100000000に設定します";
inline constexpr std::string_view ceilingAskMessage =
    "サイズ指定数字が大きすぎます。\r\n2100000000以下にしてください";
inline constexpr std::string_view driveNotReadyMessage = "ドライブの準備ができていません";
inline constexpr std::string_view foldersOnlyMessage = "フォルダ以外はＤ＆Ｄできません";

// Window captions.
inline constexpr std::string_view applicationName = "brimline";
inline constexpr std::string_view windowCaption = "Brimline v" BRIMLINE_VERSION;
inline constexpr std::string_view pauseCaption = "監視中止";
inline constexpr std::string_view topmostCaption = "常に前面表示";
inline constexpr std::string_view kilobyteModeCaption = "KB単位で使用(合計のみ表示)";
inline constexpr std::string_view monitorCaption = "監視する";
inline constexpr std::string_view dropHint = "D＆Dでフォルダを登録";
inline constexpr std::string_view dragOutToolTip =
    "D&Dで、一括して監視フォルダをライティングソフトへ登録します";
inline constexpr std::string_view frameCaption = "監視フォルダサイズ";
inline constexpr std::string_view cd650Caption = "650MB CD-R";
inline constexpr std::string_view cd700Caption = "700MB CD-R";
inline constexpr std::string_view noLimitCaption = "制限なし(合計のみ表示)";
inline constexpr std::string_view customCaption = "サイズ指定(2.1GBまで)";
inline constexpr std::string_view customSizeInitialText = "1000000000";
inline constexpr std::string_view applyCaption = "OK";

// The tool tip of the verdict line and the bar after a complete cycle: the disc image that the
// measured folders make as the top-level folders of one disc, one line for each writer. Lines
// are joined by a line feed. The first line names the discs and what they hold:
// "ディスクイメージの見積り（74分CD-R: 333,000セクタ、80分CD-R: 360,000セクタ）".
inline constexpr std::string_view imageEstimateTitle = "ディスクイメージの見積り";
inline constexpr std::string_view listOpen = "（";
inline constexpr std::string_view listSeparator = "、";
inline constexpr std::string_view listClose = "）";
inline constexpr std::string_view sectorsUnit = "セクタ";
inline constexpr std::string_view sectorCountOpen = "（";
inline constexpr std::string_view sectorCountClose = "セクタ）";
inline constexpr std::string_view cd74Name = "74分CD-R";
inline constexpr std::string_view cd80Name = "80分CD-R";
inline constexpr std::string_view discFitSeparator = ": ";
inline constexpr std::string_view fitsOnDisc = "入ります";
inline constexpr std::string_view doesNotFitOnDisc = "入りません";
// Each writer's line: its name as users know it (the writer's row in image::writerTable holds
// it), the image's size, then whether it fits each disc:
// "K3b: 374,784バイト（183セクタ）　74分: 入ります、80分: 入ります".
inline constexpr std::string_view writerFitsGap = "　";
inline constexpr std::string_view cd74ShortName = "74分";
inline constexpr std::string_view cd80ShortName = "80分";
// Follows the lead in place of the image's size when a measured folder holds a file that the
// disc's file system cannot hold.
inline constexpr std::string_view imageTooLargeFile =
    "4GB以上のファイルがあるため、この形式では書けません";
// Follows the lead in place of the image's size when a watched folder holds a file where an
// earlier one of the same name holds a folder: the writer stops there. The path follows.
inline constexpr std::string_view imageNameClash =
    "同じ名前のフォルダとファイルが重なるため、この形式では書けません";
// Follows a writer's name in place of the image's size when it stops at a name: one that is
// not UTF-8, two whose first 103 bytes are the same, or two files of one name. The path follows.
inline constexpr std::string_view imageNameNotWritable =
    "そのままでは書けない名前があるため、この形式では書けません";
// Follows a writer's line when it refuses watched folders because a folder of their name is
// already on its disc, with their paths on this machine: "　同じ名前のため追加されないフォルダ:
// /home/u/b/写真".
inline constexpr std::string_view refusedFoldersLabel = "同じ名前のため追加されないフォルダ";
// Follows a writer's name in place of the image's size when it stops at a symbolic link whose
// target is too long for it. The path follows.
inline constexpr std::string_view imageLinkTargetTooLong =
    "リンク先が長すぎるシンボリックリンクがあるため、この形式では書けません";
// Follows the line of a writer that writes an image but damages it: a watched folder holds a
// folder where an earlier one of the same name holds a file of its name, and the image's path
// tables then disagree with its folders. The example path follows, then the close.
inline constexpr std::string_view imagePathTablesMismatch =
    "（ただし同じ名前のファイルとフォルダが重なるため、パステーブルが一致しない壊れたディスクにな"
    "ります";
inline constexpr std::string_view imagePathTablesMismatchClose = "）";
// Follows a writer's name in place of the image's size when a symbolic link keeps it from ever
// finishing. The path follows.
inline constexpr std::string_view imageWriterHangs =
    "書き込みが終わらなくなるシンボリックリンクがあるため、この形式では書けません";
// Follows Brasero's name in place of the image's size where, its long names renamed, a name it
// renames or a link it replaces lies below a folder it renamed: it finds no place for it. The
// path follows.
inline constexpr std::string_view imageNoParent =
    "名前を変えたフォルダの中にさらに名前を変えるものがあるため、この形式では書けません";
// Follows Brasero's name in place of the image's size where a symbolic link makes it end
// abnormally while it writes. The path follows.
inline constexpr std::string_view imageWriterCrashes =
    "書き込み中に異常終了するシンボリックリンクがあるため、この形式では書けません";
inline constexpr std::string_view imageAssumption =
    "監視中のフォルダをディスクの最上位に置き、ISO 9660 + Joliet + Rock Ridge で書いた場合";
// One line each, after the assumption, for what the writer changes on the disc without asking:
// the label, the count and the first path where it happens ("（例: /写真/…/名前.jpg）").
inline constexpr std::string_view mergedFolders = "同じ名前で1つのフォルダにまとめられるもの";
inline constexpr std::string_view jolietShortenedNames = "Windowsで見える名前が短くなるもの";
inline constexpr std::string_view jolietRenamedNames =
    "Windowsで見える名前が重なり、番号が付くもの";
inline constexpr std::string_view jolietLeftOutPaths = "パスが長すぎてWindowsでは見えなくなるもの";
inline constexpr std::string_view notUtf8Names =
    "UTF-8でない名前（Windowsでは一部の文字が「_」になります）";
// Follows the line of a writer that asks whether to write a Joliet tree (Brasero) when names
// longer than 64 bytes make it ask, with their count: "　64バイトを超える名前3件で質問あり、
// 閉じた場合（Jolietなし）".
inline constexpr std::string_view jolietQuestionOpen = "64バイトを超える名前";
inline constexpr std::string_view jolietQuestionClose = "件で質問あり、閉じた場合（Jolietなし）";
// Follows that, with the size when the question is answered "Rename" (the names cut to 64 bytes,
// Joliet written): "、「名前を変更」の場合 12,345 KB（6,173セクタ）".
inline constexpr std::string_view renameAnswerLead = "、「名前を変更」の場合 ";
// Follows the line of K3b, which assumes its question on hidden files answered "Add", when the
// watched folders hold names beginning with a dot, with their count, then the size when it is
// answered "Do Not Add": "　「.」で始まる名前2件で質問あり（追加した場合）、「追加しない」の場合
// 12,345 KB（6,173セクタ）".
inline constexpr std::string_view hiddenQuestionOpen = "「.」で始まる名前";
inline constexpr std::string_view hiddenQuestionClose = "件で質問あり（追加した場合）";
inline constexpr std::string_view doNotAddAnswerLead = "、「追加しない」の場合 ";
// One line each, after the others, for what a writer that picks what it takes (Brasero) leaves
// out or replaces, its name first: "Braseroが入れない「.」で始まる名前（中身ごと）: 2件（例:
// /a/.git）".
inline constexpr std::string_view hiddenLeftOutNames = "が入れない「.」で始まる名前（中身ごと）";
inline constexpr std::string_view brokenLinksLeftOut = "が入れないリンク切れのシンボリックリンク";
inline constexpr std::string_view linksReplaced = "がリンク先の実体に置き換えるシンボリックリンク";
inline constexpr std::string_view linkLoopsLeftOut = "がループとして入れないシンボリックリンク";
inline constexpr std::string_view deepFoldersLeftOut = "が入れない6階層目のフォルダ（中身ごと）";
// The checksum file it adds: "Braseroが加えるチェックサムファイル /.checksum.md5: 12,345バイト
// （300ファイル分）".
inline constexpr std::string_view checksumFileAdded = "が加えるチェックサムファイル /.checksum.md5";
inline constexpr std::string_view checksumFileFilesSuffix = "ファイル分";
inline constexpr std::string_view findingCountSuffix = "件";
inline constexpr std::string_view findingExampleOpen = "（例: ";
inline constexpr std::string_view findingExampleClose = "）";
// Stands for the part of a long path left out of the example.
inline constexpr std::string_view pathEllipsis = "…";

// Said on the terminal when Brimline is started where no window can be shown.
inline constexpr std::string_view noDisplayMessage =
    "brimline: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start Brimline "
    "from a desktop session.";

// Said on the terminal by the command line: what the program is, and its name and version.
inline constexpr std::string_view commandLineSummary =
    "Shows how much room is left on a CD-R for up to three folders.";
inline constexpr std::string_view helpOptionText = "Print this usage and exit.";
inline constexpr std::string_view versionOptionText = "Print the name and version and exit.";
inline constexpr std::string_view unexpectedArgument = "unexpected argument";
inline constexpr std::string_view versionLine = "Brimline " BRIMLINE_VERSION;

// The about box: the copyright line, an empty line, the home page.
inline constexpr std::string_view aboutCopyright = "© 2026 The Brimline authors";
inline constexpr std::string_view aboutHomePage = "https://brimline.example/";

} // namespace brimline::texts
