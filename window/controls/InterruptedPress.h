#pragma once

#include <QObject>

namespace brimline {

// A mouse press whose focus change showed a modal message. The message took the release that
// belonged to the press, so the press is dropped before it reaches the control under the
// pointer: that control neither stays pressed nor clicks at some later release.
class InterruptedPress : public QObject {
    Q_OBJECT

public:
    // Drops the press that is being delivered now. Called from the focus change that the
    // press caused, which Qt runs before it hands the press to the control.
    static void drop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InterruptedPress(QObject* parent);
    void retire();
};

} // namespace brimline
