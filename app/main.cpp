#include "window/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    brimline::Form1 window;
    window.show();
    return QApplication::exec();
}
