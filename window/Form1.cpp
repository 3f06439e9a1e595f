/*
 * Builds the window, taking its caption from the shared texts as UTF-8.
 */
#include "window/Form1.h"

#include "core/Texts.h"

namespace brimline {

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromUtf8(texts::windowCaption.data(),
                                     static_cast<qsizetype>(texts::windowCaption.size())));
}

} // namespace brimline
