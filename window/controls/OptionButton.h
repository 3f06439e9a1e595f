#pragma once

#include "window/controls/ControlEvent.h"

#include <QRadioButton>

namespace brimline {

// An option button. Selecting it, by code or by the user, clears the other option buttons of
// the same container (its parent widget) only, with no event for them, then raises its own
// Click, nested inside the set. Clearing it, or selecting it again, raises nothing.
class OptionButton : public QRadioButton {
    Q_OBJECT

public:
    explicit OptionButton(QWidget* parent);

    [[nodiscard]] bool value() const { return isChecked(); }
    void setValue(bool selected);

    ControlEvent<OptionButton, void()> onClick;

protected:
    void nextCheckState() override;

private:
    void clearContainerSiblings();
};

} // namespace brimline
