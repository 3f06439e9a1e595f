#include "core/image/LongNames.h"

namespace brimline::image {

namespace {

// The extension Brasero keeps: from the last dot before the name's last byte, two to four bytes
// with the dot.
std::string_view keptExtension(std::string_view name) {
    const std::size_t dot = name.substr(0, name.size() - 1).rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    const std::string_view extension = name.substr(dot);
    return extension.size() > 1 && extension.size() < 5 ? extension : std::string_view();
}

} // namespace

std::string renamedName(std::string_view name, std::size_t number) {
    if (name.size() <= longestUnrenamed) {
        return std::string(name);
    }
    const std::string_view extension = keptExtension(name);
    const std::string numeral = number > 1 ? std::to_string(number) : std::string();
    std::string renamed(name.substr(0, longestUnrenamed - numeral.size() - extension.size()));
    renamed += numeral;
    renamed += extension;
    return renamed;
}

} // namespace brimline::image
