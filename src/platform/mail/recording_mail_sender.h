// A mail sender for tests: keeps every message it is given and answers with a
// result the test chooses.
#pragma once

#include "platform/mail/mail_sender.h"

#include <vector>

namespace platform::mail {

class RecordingMailSender final : public MailSender {
public:
    struct Sent {
        MailMessage message;
        MailDialog dialog;
    };

    explicit RecordingMailSender(MailResult answer = MailResult::HandedOver)
        : answer(answer)
    {
    }

    MailResult Send(const MailMessage& message, MailDialog dialog) override
    {
        sent.push_back({ message, dialog });
        return answer;
    }

    MailResult answer;
    std::vector<Sent> sent;
};

} // namespace platform::mail
