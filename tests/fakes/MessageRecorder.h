#pragma once

#include "window/controls/MessageBox.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace brimline::testkit {

// Records every message instead of showing it, for as long as it lives. A test can also say
// what happens while a message is open (the user reads it before pressing OK).
class MessageRecorder {
public:
    MessageRecorder()
        : m_previous(MessageBox::setPresenter([this](const MessageRequest& request) {
              m_requests.push_back(request);
              if (m_whileOpen) {
                  m_whileOpen(request);
              }
          })) {}
    ~MessageRecorder() { MessageBox::setPresenter(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    [[nodiscard]] const std::vector<MessageRequest>& requests() const { return m_requests; }
    [[nodiscard]] QStringList texts() const {
        QStringList result;
        for (const MessageRequest& request : m_requests) {
            result << request.text;
        }
        return result;
    }
    void whileOpen(std::function<void(const MessageRequest&)> action) {
        m_whileOpen = std::move(action);
    }

private:
    std::vector<MessageRequest> m_requests;
    std::function<void(const MessageRequest&)> m_whileOpen;
    MessageBox::Presenter m_previous;
};

} // namespace brimline::testkit
