/*
 * Reads the command line with a QCoreApplication and QCommandLineParser that exist only inside
 * answerCommandLine, so the window's QApplication is made afresh afterwards. The checks run in a
 * fixed order: a parse error, then any positional argument, then --help, then --version. So
 * "brimline --help extra" ends with status 2, and when both options are given, --help wins.
 */
#include "app/CommandLine.h"

#include "core/Texts.h"
#include "window/controls/QtText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

namespace brimline {

namespace {

// This is the status for a wrong command line; --help and --version end with 0.
constexpr int usageErrorStatus = 2;

// Writes the text in the locale's 8-bit encoding and flushes it at once, because the caller
// returns its status straight after printing.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int usageError(const QCommandLineParser& parser, const QString& error) {
    print(stderr, toQString(texts::applicationName) + QStringLiteral(": ") + error +
                      QStringLiteral("\n\n") + parser.helpText());
    return usageErrorStatus;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    // The parser names the program from the application's arguments: the usage says
    // "brimline" however the program was started. This application lives only while the
    // command line is read, before the window's own is made.
    std::string name(texts::applicationName);
    // Copying argv lets the first word be replaced without touching the caller's array. An empty
    // argv gets one word so that front() exists.
    std::vector<char*> arguments(argv, argv + argc);
    if (arguments.empty()) {
        arguments.push_back(name.data());
    }
    // The reader keeps this pointer, so name must outlive it. It does, because reader is declared
    // after name and is therefore destroyed first.
    arguments.front() = name.data();
    int count = static_cast<int>(arguments.size());
    QCoreApplication reader(count, arguments.data());
    QCoreApplication::setApplicationName(toQString(texts::applicationName));
    QCommandLineParser parser;
    parser.setApplicationDescription(toQString(texts::commandLineSummary));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  toQString(texts::helpOptionText));
    const QCommandLineOption version(QStringLiteral("version"),
                                     toQString(texts::versionOptionText));
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(QCoreApplication::arguments())) {
        return usageError(parser, parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(parser, toQString(texts::unexpectedArgument) + QStringLiteral(" '") +
                                      parser.positionalArguments().constFirst() +
                                      QStringLiteral("'"));
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, toQString(texts::versionLine) + QStringLiteral("\n"));
        return 0;
    }
    return std::nullopt;
}

} // namespace brimline
