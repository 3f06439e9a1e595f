#pragma once

#include <QGroupBox>

namespace brimline {

// A frame around a group of controls, drawn the classic way: an etched border whose top line
// runs through the middle of the caption, and the caption on that line with the border
// broken behind it. Its controls are placed freely inside, from its top-left corner, so
// nothing but the caption's own half-height lies above the border.
class Frame : public QGroupBox {
    Q_OBJECT

public:
    explicit Frame(QWidget* parent);

    // Where the border's top line runs, and the caption's box on it, in the frame's pixels.
    [[nodiscard]] int borderTop() const;
    [[nodiscard]] QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace brimline
