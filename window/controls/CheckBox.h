#pragma once

#include "core/CheckState.h"
#include "window/controls/ControlEvent.h"

#include <QCheckBox>

namespace brimline {

// A check box whose value set in code raises Click at once, nested inside the set, unless
// the value is already the current one. A user click toggles the value, then raises Click.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckBox(QWidget* parent);

    [[nodiscard]] CheckState value() const;
    void setValue(CheckState value);

    ControlEvent<CheckBox, void()> onClick;
};

} // namespace brimline
