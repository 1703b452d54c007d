// A mail sender for tests: keeps every message it is given and answers with a
// result the test chooses, at once or, for SendLater, when the test says.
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

    void SendLater(const MailMessage& message, MailDialog dialog, SendDone done) override
    {
        if (!answerLater) {
            done(Send(message, dialog));
            return;
        }
        sent.push_back({ message, dialog });
        pending.push_back(std::move(done));
    }

    // Answers the messages held by SendLater, oldest first.
    void AnswerPending()
    {
        std::vector<SendDone> waiting;
        waiting.swap(pending);
        for (const SendDone& done : waiting)
            done(answer);
    }

    MailResult answer;
    std::vector<Sent> sent;
    // SendLater holds its answer until AnswerPending, as a mail program still running would.
    bool answerLater = false;
    std::vector<SendDone> pending;
};

} // namespace platform::mail
