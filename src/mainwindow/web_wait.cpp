// The window's wait for a transfer.
#include "mainwindow/web_wait.h"

#include "mainwindow/dialog_frames.h"
#include "mainwindow/manager.h"
#include "mainwindow/message_boxes.h"

#include <QEventLoop>
#include <QTimer>
#include <limits>

namespace mainwindow {

namespace {

constexpr int CaptionLabel = 32;
constexpr qsizetype LongestShownAddress = 60;

// The address as the panel shows it: no credentials, query or fragment, and cut short.
QString ShownAddress(const QUrl& url)
{
    QString text = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (text.size() > LongestShownAddress)
        text = text.left(LongestShownAddress - 3) + QStringLiteral("...");
    return text;
}

} // namespace

WebWait::WebWait(Manager& window)
    : window(window)
{
}

void WebWait::Wait(platform::inet::TransferJob& job)
{
    if (job.Done())
        return;
    jobs.push_back(&job);
    if (panelDelayMs > 0) {
        // A short wait looks as it always did: nothing shown, input held back until it ends.
        QEventLoop loop;
        QTimer delay;
        delay.setSingleShot(true);
        QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&job, &platform::inet::TransferJob::Finished, &loop, &QEventLoop::quit);
        delay.start(panelDelayMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!job.Done()) {
        DialogFrames& frames = window.Frames();
        const controls::ControllerBox* panel = frames.Frame(WebProgressFrame);
        // A caller that showed the panel named what it fetches; otherwise the address says it.
        const bool shownByCaller = panel && panel->isVisible();
        if (!shownByCaller) {
            if (PlainLabel* caption = Element(window.FrameLabel, CaptionLabel))
                caption->SetCaption(window.State().texts.LanguageText(WebWaitingForText) + QLatin1Char(' ')
                    + ShownAddress(job.Address()));
            frames.ShowFrame(WebProgressFrame);
        }
        ShowCancel(true);
        frames.EnableMainWindow(false, WebProgressFrame, 0);
        // The transfer keeps its own time-out; the window's closing ends the wait too.
        window.Messages().WaitOutside([&job] { return job.Done(); }, std::numeric_limits<int>::max());
        frames.EnableMainWindow(true, -1, 0);
        if (!shownByCaller)
            frames.HideFrame(WebProgressFrame);
    }
    jobs.pop_back();
    ShowCancel(!jobs.empty());
}

void WebWait::Cancel()
{
    if (!jobs.empty() && jobs.back())
        jobs.back()->Cancel();
}

void WebWait::ShowCancel(bool shown)
{
    controls::CommandButton* button = Element(window.CommandButton, WebWaitCancelButton);
    if (!button)
        return;
    if (shown)
        button->SetCaption(window.State().texts.LanguageText(WebWaitCancelText));
    button->setVisible(shown);
}

} // namespace mainwindow
