/*
 * Turns the engine's navigation reports into one result: a start arms the watch, an error only
 * marks it, and a complete main-frame document, a kept page, the time limit or a close ends it
 * once, calling OnEnd.
 */
#include "app/PageWait.h"

namespace app {

namespace {
constexpr int ReadyStateComplete = 4;
}

void TNavigationWatch::NavigationStarted(bool mainFrame, bool cancelled)
{
    if (mainFrame && !cancelled && !ended_)
        started_ = true;
}

void TNavigationWatch::NavigationFailed(bool mainFrame, bool kept)
{
    if (mainFrame && kept)
        End(TPageWaitResult::Kept);
    else if (mainFrame && started_)
        failed_ = true;
}

void TNavigationWatch::DocumentComplete(int readyState)
{
    if (!started_ || readyState != ReadyStateComplete)
        return;
    End(failed_ ? TPageWaitResult::Failed : TPageWaitResult::Complete);
}

void TNavigationWatch::End(TPageWaitResult result)
{
    // Only the first end counts; a late report after it changes nothing.
    if (ended_)
        return;
    ended_ = true;
    result_ = result;
    if (OnEnd)
        OnEnd();
}

} // namespace app
