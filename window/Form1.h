#pragma once

#include <QWidget>

namespace brimline {

// The one window of Brimline.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
};

} // namespace brimline
