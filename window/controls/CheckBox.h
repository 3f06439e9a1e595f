#pragma once

#include "core/CheckState.h"

#include <QCheckBox>
#include <functional>

namespace brimline {

// A check box whose value set in code raises Click at once, nested inside the set, unless
// the value is already the current one. A user click toggles the value, then raises Click.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckBox(QWidget* parent);

    [[nodiscard]] CheckState value() const;
    void setValue(CheckState value);

    void onClick(std::function<void()> handler) { m_click = std::move(handler); }

private:
    void raiseClick();

    std::function<void()> m_click;
};

} // namespace brimline
