#pragma once

#include <functional>
#include <utility>

namespace brimline {

template <typename Owner, typename Signature> class ControlEvent;

// One event of a control, such as a check box's Click. The window connects one handler to it;
// only the control that owns it raises it, at once, nested inside whatever caused it (a value
// set in code raises Click before the set returns). Raising an event with no handler does
// nothing and yields a default answer.
template <typename Owner, typename Result, typename... Args>
class ControlEvent<Owner, Result(Args...)> {
public:
    using Handler = std::function<Result(Args...)>;

    // Connects the handler, in place of any earlier one: `box.onClick([this] { ... });`.
    void operator()(Handler handler) { m_handler = std::move(handler); }
    [[nodiscard]] bool connected() const { return static_cast<bool>(m_handler); }

private:
    friend Owner;

    Result raise(Args... args) const {
        if (!m_handler) {
            return Result();
        }
        return m_handler(std::forward<Args>(args)...);
    }

    Handler m_handler;
};

} // namespace brimline
