#pragma once

#include <QObject>

class QLabel;

namespace brimline {

// Watches a folder label of whichever window owns it and says what a drop did to it: "over"
// for each drag position it is shown, "label TEXT" once the window has handled a drop.
class LabelDropWatch : public QObject {
    Q_OBJECT

public:
    explicit LabelDropWatch(QLabel& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel& m_label;
};

} // namespace brimline
