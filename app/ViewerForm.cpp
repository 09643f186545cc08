/*
 * Shows a web page in a browser control that fills the form, and lets callers load a page, wait
 * for it and read or fill its HTML forms. The constructor sets up the control's downloads, dialogs
 * and print layout, and sends the control's navigation events to whatever TNavigationWatch
 * `watch_` points at. NavigateAndWait owns that watch on its stack for the length of one call and
 * runs a nested event loop until the watch ends. A timer, hiding or closing the form, destroying
 * its widget or the application quitting each push the watch to an end. The field helpers look up
 * a form by index and then a field in it by name.
 */
#include "app/ViewerForm.h"

#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace app {

TProhlizec_Form* Prohlizec_Form = nullptr;

namespace {

// Tells when a window is hidden or closed; a minimised window (whose hiding
// comes from the window system) is still open.
class THideWatch : public QObject {
public:
    // With a null window no filter is installed and the callback never fires.
    THideWatch(QWidget* window, std::function<void()> hidden) : window_(window), hidden_(std::move(hidden))
    {
        if (window_)
            window_->installEventFilter(this);
    }
    ~THideWatch() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }

protected:
    // Only a Hide the program causes (hide() or close()) calls the callback; a spontaneous Hide
    // from the window system, as on minimising, does not. Returning false lets the event go on to
    // the window as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous())
            hidden_();
        return false;
    }

private:
    // A QPointer turns null when the widget is destroyed, so the destructor does not remove a
    // filter from a widget that no longer exists.
    QPointer<QWidget> window_;
    std::function<void()> hidden_;
};

} // namespace

TProhlizec_Form::TProhlizec_Form(core::TComponent* owner) : ui::TForm(owner)
{
    SetName("Prohlizec_Form");
    SetCaption("Prohlížeč");
    SetClientWidth(800);
    SetClientHeight(600);
    SetPosition(ui::TPosition::poMainFormCenter);
    SetWindowState(ui::TWindowState::wsMaximized);

    using browser::TDownloadControlOption;
    using browser::TUserInterfaceOption;
    HostedBrowser1 = new browser::THostedBrowser(this);
    HostedBrowser1->SetName("HostedBrowser1");
    HostedBrowser1->SetParent(this);
    HostedBrowser1->SetAlign(ui::TAlign::alClient);
    HostedBrowser1->SetDownloadOptions({TDownloadControlOption::DownloadImages, TDownloadControlOption::DownloadVideos,
                                        TDownloadControlOption::DownloadBGSounds});
    HostedBrowser1->MessagesBoxes().SetInternalErrMsg(false);
    // The page's dialogs are titled in Czech, after this window, not with the
    // control's English default.
    HostedBrowser1->MessagesBoxes().SetNewCaption("Prohlížeč");
    HostedBrowser1->SetUserInterfaceOptions(
        {TUserInterfaceOption::EnablesFormsAutoComplete, TUserInterfaceOption::EnableThemes});
    browser::TPrintOptions& print = HostedBrowser1->PrintOptions();
    print.Margins().SetLeft(19.05);
    print.Margins().SetRight(19.05);
    print.Margins().SetTop(19.05);
    print.Margins().SetBottom(19.05);
    print.SetHeader("&w&bStránka č. &p z &P");
    print.HTMLHeader().Clear();
    print.HTMLHeader().Add("<HTML></HTML>");
    print.SetFooter("&u&b&d");
    print.SetOrientation(browser::TPrintOrientationOption::poPortrait);

    // What the engine reports goes to the wait in hand, if any.
    HostedBrowser1->OnBeforeNavigate2 = [this](core::TObject*, const std::string&, std::uint32_t,
                                               const std::string& frame, const std::string&, const std::string&,
                                               bool& cancel) {
        // `watch_` is null when no NavigateAndWait is running, and the event is then ignored. The
        // first argument is true when the event names no frame; `cancel` is passed on so the watch
        // can stop the navigation.
        if (watch_ != nullptr)
            watch_->NavigationStarted(frame.empty(), cancel);
    };
    HostedBrowser1->OnNavigateError = [this](core::TObject*, const std::string&, const std::string& frame,
                                             std::int32_t status, bool&) {
        if (watch_ != nullptr)
            watch_->NavigationFailed(frame.empty(), status == web::E_ABORT);
    };
    HostedBrowser1->OnDocumentComplete = [this](core::TObject*, const std::string&) {
        if (watch_ != nullptr)
            watch_->DocumentComplete(HostedBrowser1->ReadyState());
    };

    // The form's stored description ends here.
    HostedBrowser1->Loaded();
}

// Any result that is null or is not a FORM element gives a null element, so callers test only for
// null.
web::THTMLElement TProhlizec_Form::GetDocumentForm(const web::THTMLDocument& document, int index) const
{
    web::THTMLElement form = document.Forms().Item(web::TOleVariant(static_cast<std::int32_t>(index)),
                                                   web::TOleVariant(std::string()));
    return form && form.TagName() == "FORM" ? form : web::THTMLElement();
}

void TProhlizec_Form::SetFormFieldValue(const web::THTMLDocument& document, int formIndex, const std::string& name,
                                        const std::string& value) const
{
    const web::THTMLElement form = GetDocumentForm(document, formIndex);
    if (!form)
        return;
    // The field is looked up by name within the form found above, not in the whole document.
    const web::THTMLElement field = form.Item(web::TOleVariant(name), web::TOleVariant(std::string()));
    if (!field)
        return;
    const std::string& tag = field.TagName();
    // Other element kinds are skipped silently, so a name that matches, say, a button writes
    // nothing.
    if (tag == "INPUT" || tag == "SELECT" || tag == "TEXTAREA")
        field.SetValue(value);
}

bool TProhlizec_Form::FormFieldHolds(const web::THTMLDocument& document, int formIndex, const std::string& name,
                                     const std::string& value) const
{
    const web::THTMLElement form = GetDocumentForm(document, formIndex);
    if (!form)
        return false;
    const web::THTMLElement field = form.Item(web::TOleVariant(name), web::TOleVariant(std::string()));
    if (!field)
        return false;
    const std::string& tag = field.TagName();
    if (tag != "INPUT" && tag != "SELECT" && tag != "TEXTAREA")
        return false;
    // Both must hold; a field that reads back `value` but would not be sent with the form gives
    // false.
    return field.SendsValue() && field.Value() == value;
}

TPageWaitResult TProhlizec_Form::NavigateAndWait(const std::string& url)
{
    // Only one wait can run at a time because `watch_` holds one watch; a second call, for
    // instance from an event handled inside the nested loop, raises instead.
    if (watch_ != nullptr)
        throw core::Exception("Prohlížeč už čeká na jinou stránku.");
    TNavigationWatch watch;
    QEventLoop loop;
    watch.OnEnd = [&loop] { loop.quit(); };
    watch_ = &watch;
    // `watch_` points at a local, so this guard clears it on every way out, including an exception
    // from Navigate.
    struct Done {
        TNavigationWatch*& watch;
        ~Done() { watch = nullptr; }
    } done{watch_};

    HostedBrowser1->Navigate(url);
    // The watch can end while Navigate is still running. The loop's quit has then already been
    // called, and exec() would not see it, so the result is returned without entering the loop.
    if (watch.Ended())
        return watch.Result();

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&watch] { watch.TimeOut(); });
    deadline.start(pageTimeoutMs_);
    THideWatch hidden(Widget(), [&watch] { watch.Close(); });
    QPointer<QWidget> window = Widget();
    // Connected only when the form has a widget; the QPointer keeps a destroyed widget from being
    // connected.
    QMetaObject::Connection destroyed;
    if (window)
        destroyed = QObject::connect(window, &QObject::destroyed, [&watch] { watch.Close(); });
    QMetaObject::Connection quitting =
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [&watch] { watch.Close(); });
    // The program's end leaves this loop too; the watch then answers Closed.
    loop.exec();
    // These two connections have no context object and capture the local watch, so they are
    // removed before it goes out of scope. The timer and the hide watch are destroyed with the
    // scope, and that ends their callbacks.
    QObject::disconnect(destroyed);
    QObject::disconnect(quitting);
    return watch.Result();
}

} // namespace app
