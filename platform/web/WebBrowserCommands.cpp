/*
 * Carries out the engine's commands: it maps context-menu commands to web engine actions and
 * decides whether each is enabled, answers and runs the OLE command ids, offers refreshes to the
 * site, and handles the engine's own keys and the Ctrl wheel. Zoom is kept as two parts, a
 * text-size step (textSize_) and an optical percentage (opticalZoom_), and ApplyZoom multiplies
 * them into the page's single zoom factor. Exec, EngineKey and Wheel do nothing until
 * everNavigated_ is set. MenuCommandEnabled reads menuPlace_, the context menu request in hand,
 * and falls back to the page's own state when there is none.
 */
#include "platform/web/WebBrowserImpl.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Ole.h"
#include "platform/web/ContextMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

namespace web {

namespace {

// Text-size steps 0 (smallest) to 4 (largest), 2 being the normal size, as page zoom factors.
constexpr std::array<double, 5> TextSizeZoom{0.6, 0.8, 1.0, 1.2, 1.5};
// Bounds for OLECMDID_ZOOM input; they also index TextSizeZoom, so they must stay within its five
// entries.
constexpr int TextSizeMin = 0;
constexpr int TextSizeMax = 4;
// Bounds in per cent for OLECMDID_OPTICAL_ZOOM input; every ZoomSteps value lies inside them.
constexpr int OpticalZoomMin = 10;
constexpr int OpticalZoomMax = 1000;
// The steps of the zoom keys and the wheel, in per cent.
constexpr std::array<int, 17> ZoomSteps{25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400, 500};
// What a wheel turns by for one notch.
constexpr int WheelNotch = 120;
// Puts low in the low 16 bits and high in the high 16 bits: PackRange(10, 1000) gives (0x3E8 <<
// 16) | 0xA = 0x03E8000A.
constexpr std::int32_t PackRange(int low, int high)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) | static_cast<std::uint32_t>(low));
}

// The web engine's action that carries out a command of the context menus.
std::optional<QWebEnginePage::WebAction> MenuAction(std::uint32_t command)
{
    // Any command not listed gives nullopt, so ExecMenuCommand reports it unsupported and
    // MenuCommandEnabled returns false.
    switch (command) {
    case IDM_COPY: return QWebEnginePage::Copy;
    case IDM_CUT: return QWebEnginePage::Cut;
    case IDM_PASTE: return QWebEnginePage::Paste;
    case IDM_UNDO: return QWebEnginePage::Undo;
    case IDM_REDO: return QWebEnginePage::Redo;
    case IDM_SELECTALL: return QWebEnginePage::SelectAll;
    case IDM_OPENLINK: return QWebEnginePage::OpenLinkInThisWindow;
    case IDM_OPENINNEWWINDOW: return QWebEnginePage::OpenLinkInNewWindow;
    case IDM_VIEWSOURCE: return QWebEnginePage::ViewSource;
    case IDM_COPYLINK: return QWebEnginePage::CopyLinkToClipboard;
    case IDM_SAVETARGET: return QWebEnginePage::DownloadLinkToDisk;
    case IDM_SAVEPICTURE: return QWebEnginePage::DownloadImageToDisk;
    case IDM_COPYPICTURE: return QWebEnginePage::CopyImageToClipboard;
    case IDM_SAVEPAGE: return QWebEnginePage::SavePage;
    case IDM_BACK: return QWebEnginePage::Back;
    case IDM_FORWARD: return QWebEnginePage::Forward;
    case IDM_REFRESH: return QWebEnginePage::Reload;
    default: return std::nullopt;
    }
}

// The clipboard holds what the place can take: text, and in a rich editing place
// also formatted text or a picture.
bool ClipboardFits(bool rich)
{
    // The clipboard is read at the moment of the check; null mime data counts as nothing to paste.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && (data->hasText() || (rich && (data->hasHtml() || data->hasImage())));
}

} // namespace

HRESULT TWebBrowser::Impl::ExecMenuCommand(std::uint32_t command)
{
    const auto action = MenuAction(command);
    if (!action)
        return OLECMDERR_E_NOTSUPPORTED;
    // Returns S_OK once the action is triggered, whether or not it was enabled; MenuCommandEnabled
    // is the separate check.
    page_->triggerAction(*action);
    return S_OK;
}

bool TWebBrowser::Impl::MenuCommandEnabled(std::uint32_t command) const
{
    const auto action = MenuAction(command);
    // Unknown commands are disabled, and so is every command while page_ is not made.
    if (!action || !page_.Made())
        return false;
    using Request = QWebEngineContextMenuRequest;
    // Null outside a menu request; copy and select all then judge the page as a whole, and the
    // place-bound commands are disabled.
    const Request* place = menuPlace_;
    // Editing needs an editable place; the web engine's flags alone say a field may
    // take a paste whatever the clipboard holds.
    const bool editable = place != nullptr && place->isContentEditable();
    // With no place the flags are empty, so every edit test below is false.
    const Request::EditFlags edit = place != nullptr ? place->editFlags() : Request::EditFlags();
    switch (command) {
    case IDM_UNDO: return editable && edit.testFlag(Request::CanUndo);
    case IDM_REDO: return editable && edit.testFlag(Request::CanRedo);
    case IDM_CUT: return editable && edit.testFlag(Request::CanCut);
    case IDM_PASTE:
        return editable && edit.testFlag(Request::CanPaste) && ClipboardFits(edit.testFlag(Request::CanEditRichly));
    case IDM_COPY:
        // At a place, copy needs the engine's flag or some selected text there; without a place,
        // any selection on the page.
        return place != nullptr ? edit.testFlag(Request::CanCopy) || !place->selectedText().isEmpty()
                                : page_->hasSelection();
    // Select all without a place is enabled once anything has been navigated to.
    case IDM_SELECTALL: return place != nullptr ? edit.testFlag(Request::CanSelectAll) : everNavigated_;
    case IDM_OPENLINK:
    case IDM_OPENINNEWWINDOW:
    case IDM_COPYLINK:
    case IDM_SAVETARGET: return place != nullptr && place->linkUrl().isValid();
    case IDM_SAVEPICTURE:
    case IDM_COPYPICTURE:
        return place != nullptr && place->mediaType() == Request::MediaTypeImage && place->mediaUrl().isValid();
    // Reached by back, forward, refresh, view source and save page, which use the engine's own
    // action state.
    default: return page_->action(*action)->isEnabled(); // the history, a load in progress
    }
}

void TWebBrowser::Impl::ApplyZoom()
{
    // For example, text size 3 (1.2) at 150 per cent gives 1.2 * 150 / 100 = 1.8. This requires
    // textSize_ to be within 0..4.
    const double factor = TextSizeZoom[static_cast<std::size_t>(textSize_)] * opticalZoom_ / 100.0;
    // The set is skipped when the factor is already within 1e-9, so repeated calls do not reapply
    // the same zoom.
    if (std::fabs(page_->zoomFactor() - factor) > 1e-9)
        page_->setZoomFactor(factor);
}

HRESULT TWebBrowser::Impl::QueryStatus(std::uint32_t commandId) const
{
    // 3 is supported (1) plus enabled (2); before a navigation the listed commands answer 1,
    // supported but disabled, and all others answer 0.
    constexpr HRESULT supportedAndEnabled = 3;
    switch (commandId) {
    case OLECMDID_ZOOM:
    case OLECMDID_GETZOOMRANGE:
    case OLECMDID_OPTICAL_ZOOM:
    case OLECMDID_OPTICAL_GETZOOMRANGE:
    case OLECMDID_REFRESH:
    case OLECMDID_STOP:
    case OLECMDID_SELECTALL:
    case OLECMDID_CLEARSELECTION:
    case OLECMDID_COPY:
    case OLECMDID_PASTE:
    case OLECMDID_PRINT: return everNavigated_ ? supportedAndEnabled : 1;
    default: return 0;
    }
}

HRESULT TWebBrowser::Impl::Exec(std::uint32_t commandId, std::uint32_t execOption, const TOleVariant& in,
                                TOleVariant* out)
{
    // Unsupported is tested first, so an unknown id reports NOTSUPPORTED even before a navigation.
    if (QueryStatus(commandId) == 0)
        return OLECMDERR_E_NOTSUPPORTED;
    if (!everNavigated_)
        return OLECMDERR_E_DISABLED; // no document: no zoom, no range
    // Any core::Exception raised inside the switch becomes E_INVALIDARG, not an escape to the
    // caller.
    try {
        switch (commandId) {
        case OLECMDID_GETZOOMRANGE:
            if (out)
                *out = TOleVariant(PackRange(TextSizeMin, TextSizeMax));
            return S_OK;
        case OLECMDID_OPTICAL_GETZOOMRANGE:
            if (out)
                *out = TOleVariant(PackRange(OpticalZoomMin, OpticalZoomMax));
            return S_OK;
        case OLECMDID_ZOOM:
            // An empty input only reads the current size; a value outside 0..4, such as 5, returns
            // E_INVALIDARG and leaves the zoom as it was.
            if (!in.IsEmpty()) {
                const std::int32_t size = in.AsInteger();
                if (size < TextSizeMin || size > TextSizeMax)
                    return core::E_INVALIDARG;
                textSize_ = size;
                ApplyZoom();
            }
            if (out)
                *out = TOleVariant(static_cast<std::int32_t>(textSize_));
            return S_OK;
        case OLECMDID_OPTICAL_ZOOM:
            if (!in.IsEmpty()) {
                // Any percentage from 10 to 1000 is kept as given, not snapped to ZoomSteps; the
                // zoom keys later step from it.
                const std::int32_t percent = in.AsInteger();
                if (percent < OpticalZoomMin || percent > OpticalZoomMax)
                    return core::E_INVALIDARG;
                opticalZoom_ = percent;
                ApplyZoom();
            }
            if (out)
                *out = TOleVariant(static_cast<std::int32_t>(opticalZoom_));
            return S_OK;
        case OLECMDID_REFRESH: page_->triggerAction(QWebEnginePage::Reload); return S_OK;
        case OLECMDID_STOP: StopLoad(); return S_OK;
        case OLECMDID_SELECTALL: page_->triggerAction(QWebEnginePage::SelectAll); return S_OK;
        case OLECMDID_CLEARSELECTION: page_->triggerAction(QWebEnginePage::Unselect); return S_OK;
        case OLECMDID_COPY: page_->triggerAction(QWebEnginePage::Copy); return S_OK;
        case OLECMDID_PASTE: page_->triggerAction(QWebEnginePage::Paste); return S_OK;
        // Prompts the user unless the caller asked for no prompt, and returns Print's own result.
        case OLECMDID_PRINT: return Print(execOption != OLECMDEXECOPT_DONTPROMPTUSER);
        default: return OLECMDERR_E_NOTSUPPORTED;
        }
    } catch (const core::Exception&) {
        return core::E_INVALIDARG;
    }
}

void TWebBrowser::Impl::RefreshAsked(std::uint32_t commandId)
{
    TOleVariant out;
    // The site gets the first say through DocHostCommandHandler; any answer other than S_OK lets
    // the engine reload.
    if (site_ && site_->Exec(TCommandGroup::DocHostCommandHandler, commandId, OLECMDEXECOPT_DODEFAULT, {}, out) == S_OK)
        return; // the site refreshes by itself, or not at all
    // The command id is recorded in refreshOffered_ before the reload that follows it.
    refreshOffered_ = commandId;
    page_->triggerAction(commandId == CMD_HOST_REFRESH_TOP_FULL ? QWebEnginePage::ReloadAndBypassCache
                                                                 : QWebEnginePage::Reload);
}

void TWebBrowser::Impl::ZoomStep(int direction)
{
    // Zero resets only the optical part to 100; the text size stays, as Ctrl+0 is meant to do.
    if (direction == 0) {
        opticalZoom_ = 100;
    } else if (direction > 0) {
        // Takes the first step above the current value: 100 gives 110, a set 105 gives 110, and
        // 500 or more stays as it is.
        const auto next = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), opticalZoom_);
        if (next != ZoomSteps.end())
            opticalZoom_ = *next;
    } else {
        // The step before the first one not below the current value is the next smaller one: 100
        // gives 90, 105 gives 100, and 25 or less stays as it is.
        const auto next = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), opticalZoom_);
        if (next != ZoomSteps.begin())
            opticalZoom_ = *std::prev(next);
    }
    ApplyZoom();
}

bool TWebBrowser::Impl::EngineKey(const TKeyMessage& message, bool press)
{
    enum class Command { None, Refresh, FullRefresh, Stop, Print, ZoomIn, ZoomOut, ZoomReset };
    const std::uint32_t key = message.VirtualKey;
    // Ctrl counts only without Alt, so Ctrl+Alt combinations never zoom, print or reload.
    const bool ctrl = message.Ctrl && !message.Alt;
    Command command = Command::None;
    // With F5, Ctrl alone picks the full refresh and Shift makes no difference.
    if (key == VK_F5 && !message.Alt)
        command = message.Ctrl ? Command::FullRefresh : Command::Refresh;
    else if (key == 'R' && ctrl)
        command = message.Shift ? Command::FullRefresh : Command::Refresh;
    else if (key == VK_ESCAPE && !message.Ctrl && !message.Alt && !message.Shift && owner_.Busy())
        command = Command::Stop;
    else if (key == 'P' && ctrl && !message.Shift)
        command = Command::Print;
    else if ((key == VK_OEM_PLUS || key == VK_ADD) && ctrl)
        command = Command::ZoomIn;
    else if ((key == VK_OEM_MINUS || key == VK_SUBTRACT) && ctrl)
        command = Command::ZoomOut;
    else if ((key == '0' || key == VK_NUMPAD0) && ctrl && !message.Shift)
        command = Command::ZoomReset;
    // Before anything has been navigated to, no key is claimed, so every key reaches the page or
    // the host.
    if (command == Command::None || !everNavigated_)
        return false;
    // The key is claimed before it is pressed (so that no shortcut takes it) and done when it is.
    if (!press)
        return true;
    switch (command) {
    case Command::Refresh: RefreshAsked(CMD_HOST_REFRESH_TOP); break;
    case Command::FullRefresh: RefreshAsked(CMD_HOST_REFRESH_TOP_FULL); break;
    case Command::Stop: StopLoad(); break;
    case Command::Print: Print(true); break;
    case Command::ZoomIn: ZoomStep(1); break;
    case Command::ZoomOut: ZoomStep(-1); break;
    case Command::ZoomReset: ZoomStep(0); break;
    case Command::None: break;
    }
    return true;
}

bool TWebBrowser::Impl::Wheel(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier) || !everNavigated_)
        return false;
    // Deltas add up across events, so wheels that send small deltas still zoom: three turns of 50
    // make one step and leave 30 for the next.
    wheelDelta_ += event->angleDelta().y();
    while (wheelDelta_ >= WheelNotch) {
        wheelDelta_ -= WheelNotch;
        ZoomStep(1);
    }
    while (wheelDelta_ <= -WheelNotch) {
        wheelDelta_ += WheelNotch;
        ZoomStep(-1);
    }
    // The event is accepted and claimed even when the turn so far stays below a notch.
    event->accept();
    return true;
}

} // namespace web
