#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace brimline {

// The core speaks UTF-8 byte strings, Qt speaks QString; these are the only two crossings.
[[nodiscard]] inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string toStdString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Messages and about lines break lines with CR LF; Qt widgets break them with LF alone.
[[nodiscard]] inline QString withDisplayLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace brimline
