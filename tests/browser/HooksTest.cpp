/*
 * Tests how THostedBrowser hooks into the application and its owner form. One shared hook is
 * chained in front of Application->OnMessage; it routes Enter pressed inside the page to the
 * engine and comes off in any order. The control's own window procedure answers close queries,
 * dialog keys, DDE terminate and, on older systems, position changes. An owner hook on the form's
 * WM_ACTIVATE catches the page's dialog boxes: it renames their captions, gives them the
 * application icon, closes suppressed ones and reports each one through OnShowDialog. Pages come
 * from the fixture's local server, and dialogs are closed from OnShowDialog or answered through
 * OnShowMessage.
 */
#include "browser/BrowserModule.h"
#include "tests/browser/BrowserFixture.h"

#include "platform/ui/controls/Edits.h"
#include "platform/ui/kernel/Dde.h"

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QWheelEvent>

using namespace browser;
using browsertest::BrowserFixture;

namespace {

class HooksTest : public BrowserFixture {
protected:
    void TearDown() override
    {
        // The tests' OnMessage lambdas capture their locals by reference. Clearing the handler
        // before the base teardown keeps anything later from calling into a finished test's frame.
        ui::Application->OnMessage = nullptr;
        BrowserFixture::TearDown();
    }
};

// A control standing for one on a system before the window-position change of the
// control's own procedure was switched off.
class OlderSystemBrowser : public THostedBrowser {
public:
    // Sets the protected flags directly so that moves and resizes go through the filter that
    // OlderSystemBrowser-style systems need.
    explicit OlderSystemBrowser(core::TComponent* owner) : THostedBrowser(owner)
    {
        xpsp2_ = false;
        windowPositionFilter_ = true;
    }
};

ui::TMsg Wheel(ui::HWND window)
{
    // The wheel delta of -120 sits in the high word of wParam, cast to WORD, with no keys in the
    // low word.
    return {window, ui::WM_MOUSEWHEEL, ui::MakeWParam(0, static_cast<ui::WORD>(-120)), 0, 0, {}};
}

// Several controls share one hook that wraps whatever handler was there before. Each removal must
// leave a working chain, counted here by how many wheel messages reach the original handler.
TEST_F(HooksTest, TheReplacedHandlerStillRunsAndComesBackInAnyOrder)
{
    // The main form's handler turns the wheel into arrow keys; it must go on working.
    std::vector<ui::UINT> original;
    ui::Application->OnMessage = [&](ui::TMsg& msg, bool& handled) {
        original.push_back(msg.message);
        if (msg.message == ui::WM_MOUSEWHEEL)
            handled = true;
    };
    THostedBrowser* first = Make();
    THostedBrowser* second = Make();
    EXPECT_TRUE(MessageHookInstalled());

    ui::TMsg wheel = Wheel(form->Handle());
    bool handled = false;
    // The call goes through the hook into the original handler, which marks the wheel as handled.
    ui::Application->OnMessage(wheel, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(original, std::vector<ui::UINT>{ui::WM_MOUSEWHEEL});

    // The first control goes first: the hook stays for the second, still passing messages on.
    delete first;
    EXPECT_TRUE(MessageHookInstalled());
    handled = false;
    ui::Application->OnMessage(wheel, handled);
    EXPECT_EQ(original.size(), 2u);
    delete second;
    // With the last control gone, OnMessage is the original handler again, not empty, and it still
    // counts the wheel.
    EXPECT_FALSE(MessageHookInstalled());
    ASSERT_TRUE(ui::Application->OnMessage);
    handled = false;
    ui::Application->OnMessage(wheel, handled);
    EXPECT_EQ(original.size(), 3u);

    // The other order.
    first = Make();
    second = Make();
    delete second;
    EXPECT_TRUE(MessageHookInstalled());
    delete first;
    EXPECT_FALSE(MessageHookInstalled());
    handled = false;
    ui::Application->OnMessage(wheel, handled);
    EXPECT_EQ(original.size(), 4u);

    // A handler put in front of the hook meanwhile stays; the hook passes through it.
    first = Make();
    // A handler installed in front of the hook wraps it. Deleting the control therefore cannot
    // unhook it, so the hook stays and passes messages through, which gives one front call and
    // five originals.
    ui::TMessageEvent hook = ui::Application->OnMessage;
    int frontCalls = 0;
    ui::Application->OnMessage = [&](ui::TMsg& msg, bool& h) {
        ++frontCalls;
        hook(msg, h);
    };
    delete first;
    handled = false;
    ui::Application->OnMessage(wheel, handled);
    EXPECT_EQ(frontCalls, 1);
    EXPECT_EQ(original.size(), 5u);
    second = Make(); // joins the hook still in place instead of wrapping it again
    handled = false;
    ui::Application->OnMessage(wheel, handled);
    EXPECT_EQ(original.size(), 6u);
    delete second;
}

// The wheel goes to an ordinary edit, not the browser. The application's handler must still see it
// exactly once while the control's hook is in place.
TEST_F(HooksTest, WheelTranslationOfTheApplicationWorksWhileTheViewerLives)
{
    // The main form's handler, in place before the viewer's control is made.
    int wheels = 0;
    ui::Application->OnMessage = [&](ui::TMsg& msg, bool&) { wheels += msg.message == ui::WM_MOUSEWHEEL; };
    auto* other = new ui::TEdit(form);
    other->SetParent(form);
    THostedBrowser* b = Make();
    b->Loaded();
    form->Show();
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(other->Widget(), &wheel);
    EXPECT_EQ(wheels, 1);
}

TEST_F(HooksTest, EnterInsideTheControlGoesToTheEngineOnly)
{
    // The application's own handler, in place before the control.
    std::vector<ui::WORD> heard;
    ui::Application->OnMessage = [&](ui::TMsg& msg, bool&) {
        if (msg.message == ui::WM_KEYDOWN)
            heard.push_back(static_cast<ui::WORD>(msg.wParam));
    };
    auto* edit = new ui::TEdit(form);
    edit->SetParent(form);
    edit->SetAlign(ui::TAlign::alTop);
    THostedBrowser* b = Make();
    b->Loaded();
    form->Show();
    server.ServeHtml("/enter.html", "<html><body><input id=pole></body></html>");
    Load(b, "/enter.html");
    QWidget* view = b->EngineWindow();
    // The engine's view may forward focus to an inner widget, and keys have to go to whichever one
    // holds focus.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QApplication::setActiveWindow(form->Widget());
    target->setFocus();
    // Focus arrives asynchronously, so the test waits for it before sending keys.
    ASSERT_TRUE(WaitUntil([&] { return target->hasFocus(); }));

    int deliveredToEngine = 0;
    // Counts Return presses that reach the focused engine widget. It returns false so delivery
    // goes on unchanged.
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return)
                ++*count;
            return false;
        }
    } counter(&deliveredToEngine);
    target->installEventFilter(&counter);

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(target, &enter);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(target, &release);
    EXPECT_EQ(deliveredToEngine, 1); // delivered once, by the hook, past the application's handlers
    EXPECT_TRUE(heard.empty());

    // Enter elsewhere is left to the application and never reaches the engine.
    ui::TMsg outside{edit->Handle(), ui::WM_KEYDOWN, ui::VK_RETURN, 1, 0, {}};
    bool handled = true;
    b->ApplicationMessageHook(outside, handled);
    EXPECT_FALSE(handled);
    QKeyEvent enterOutside(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(edit->Widget(), &enterOutside);
    EXPECT_EQ(deliveredToEngine, 1);
    EXPECT_EQ(heard, std::vector<ui::WORD>{ui::VK_RETURN});

    // Other keys inside the page are not the hook's business.
    ui::TMsg letter{target, ui::WM_KEYDOWN, 'A', 1, 0, {}};
    handled = true;
    b->ApplicationMessageHook(letter, handled);
    EXPECT_FALSE(handled);
    target->removeEventFilter(&counter);
}

// Closing the control's window, by close() or by WM_CLOSE, asks OnCloseQuery with canClose
// starting true. Setting it false keeps the window visible, and each attempt asks once, so the
// count goes 1, 2, 3.
TEST_F(HooksTest, ControlWindowProcedureQueriesCloseAndFiltersDialogKeys)
{
    THostedBrowser* b = Make();
    b->Loaded();
    bool allow = false;
    int queries = 0;
    b->OnCloseQuery = [&](core::TObject* sender, bool& canClose) {
        EXPECT_EQ(sender, b);
        EXPECT_TRUE(canClose);
        ++queries;
        canClose = allow;
    };
    form->Show();
    QWidget* window = b->Widget();
    ASSERT_TRUE(window->isVisible());
    EXPECT_FALSE(window->close()); // refused: the window stays
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(queries, 1);
    b->Perform(ui::WM_CLOSE);
    EXPECT_EQ(queries, 2);
    allow = true;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(queries, 3);
}

// CM_DIALOGKEY is swallowed while another control has focus, and it is passed on to the replaced
// procedure once the engine's widget is focused.
TEST_F(HooksTest, DialogKeysPassOnlyWhileTheControlHasTheFocus)
{
    auto* edit = new ui::TEdit(form);
    edit->SetParent(form);
    edit->SetAlign(ui::TAlign::alTop);
    THostedBrowser* b = Make();
    // What the control's procedure passes on reaches the procedure it replaced.
    std::vector<ui::UINT> passed;
    // Records what leaves the control's procedure for the one it replaced. The subclass is
    // installed before Loaded.
    ui::SetWindowSubclass(b->Handle(), 1, [&](ui::TMessage& m, const ui::TWndMethod& next) {
        passed.push_back(m.Msg);
        next(m);
    });
    b->Loaded();
    form->Show();
    QApplication::setActiveWindow(form->Widget());
    edit->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == edit->Widget(); }));
    // Clears whatever showing and focusing passed on, so that only the dialog key is checked.
    passed.clear();
    b->Perform(ui::CM_DIALOGKEY, ui::VK_TAB, 0);
    EXPECT_TRUE(passed.empty());
    QWidget* engine = b->EngineWindow();
    QWidget* target = engine->focusProxy() ? engine->focusProxy() : engine;
    target->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == target; }));
    passed.clear();
    b->Perform(ui::CM_DIALOGKEY, ui::VK_TAB, 0);
    EXPECT_EQ(passed, std::vector<ui::UINT>{ui::CM_DIALOGKEY});
    b->Perform(ui::WM_USER + 1);
    EXPECT_EQ(passed.back(), ui::WM_USER + 1); // everything else passes on
}

TEST_F(HooksTest, DdeTerminateIsAnswered)
{
    THostedBrowser* b = Make();
    b->Loaded();
    std::vector<ui::TMessage> partnerMessages;
    ui::HWND partner = ui::CreateWindowEx("Partner", "", nullptr, [&](ui::TMessage& m) { partnerMessages.push_back(m); });
    // The control answers by posting WM_DDE_TERMINATE back to the partner with its own handle in
    // wParam. The message is posted, hence the wait.
    b->Perform(ui::WM_DDE_TERMINATE, ui::ParamFromWindow(partner), 0);
    ASSERT_TRUE(WaitUntil([&] { return !partnerMessages.empty(); }));
    EXPECT_EQ(partnerMessages[0].Msg, ui::WM_DDE_TERMINATE);
    EXPECT_EQ(ui::WindowFromParam(partnerMessages[0].WParam), b->Handle());
    // A partner that is no window: nothing is posted anywhere.
    b->Perform(ui::WM_DDE_TERMINATE, 0x4321, 0);
    ui::DestroyWindow(partner);
}

// With the filter on, a pure move or a pure resize is refused and reported through OnMove or
// OnResize with the requested values. A move and resize together is applied with no event.
TEST_F(HooksTest, WindowPositionChangesOnOlderSystems)
{
    auto* b = new OlderSystemBrowser(form);
    b->SetParent(form);
    b->SetBounds(10, 10, 200, 100);
    b->Loaded();
    std::vector<std::string> events;
    b->OnMove = [&](core::TObject*, int x, int y) { events.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
    b->OnResize = [&](core::TObject*, int w, int h) { events.push_back("size " + std::to_string(w) + "," + std::to_string(h)); };
    b->SetBounds(30, 40, 200, 100); // a pure move becomes the event
    EXPECT_EQ(b->Left(), 10);
    EXPECT_EQ(b->Top(), 10);
    b->SetBounds(10, 10, 250, 120); // a pure resize too
    EXPECT_EQ(b->Width(), 200);
    EXPECT_EQ(b->Height(), 100);
    b->SetBounds(50, 60, 300, 150); // both at once go through
    EXPECT_EQ(b->Left(), 50);
    EXPECT_EQ(b->Width(), 300);
    EXPECT_EQ(events, (std::vector<std::string>{"move 30,40", "size 250,120"}));
    EXPECT_TRUE(b->WindowPositionFilter());
    // A number in LParam that is no change being made is not followed.
    b->Perform(ui::WM_WINDOWPOSCHANGING, 0, 0x1234);
    EXPECT_EQ(events.size(), 2u);

    // On current systems the filter is off: moves and sizes apply, no event.
    THostedBrowser* current = Make();
    // alClient would override SetBounds, so alignment is turned off to see the bounds applied
    // directly.
    current->SetAlign(ui::TAlign::alNone);
    current->Loaded();
    int currentEvents = 0;
    current->OnMove = [&](core::TObject*, int, int) { ++currentEvents; };
    current->SetBounds(5, 6, 100, 100);
    current->SetBounds(7, 8, 100, 100);
    EXPECT_EQ(current->Left(), 7);
    EXPECT_EQ(currentEvents, 0);
    EXPECT_FALSE(current->WindowPositionFilter());
}

// --- the owner's dialog boxes

class OwnerHookTest : public HooksTest {
protected:
    THostedBrowser* control = nullptr;
    // Dialog handles passed to OnShowDialog, in the order they were reported.
    std::vector<ui::HWND> shown;

    // One loaded control whose OnShowDialog checks the sender and records the dialog.
    void Prepare()
    {
        control = Make();
        control->Loaded();
        control->OnShowDialog = [this](core::TObject* sender, ui::HWND dialog) {
            EXPECT_EQ(sender, control);
            shown.push_back(dialog);
        };
    }
    // A dialog box of the page (owned by the engine's window) or of the application (owned by the form).
    QMessageBox* Dialog(const QString& caption, bool ofThePage)
    {
        // The owner decides whose dialog it is: the engine's window for the page, the form for the
        // application. WA_DeleteOnClose lets tests see closing through QPointer turning null.
        auto* box = new QMessageBox(QMessageBox::Information, caption, "text", QMessageBox::Ok,
                                    ofThePage ? control->EngineWindow() : form->Handle());
        box->setAttribute(Qt::WA_DeleteOnClose);
        return box;
    }
    // Tells the form that the dialog box took the activation, as the desktop does.
    void Activate(QWidget* dialog)
    {
        // WM_ACTIVATE with WA_INACTIVE names, in LParam, the window that took the activation.
        // Sending it synchronously makes the hook's effect visible at once.
        ui::SendMessage(form->Handle(), ui::WM_ACTIVATE, ui::MakeWParam(ui::WA_INACTIVE, 0),
                        static_cast<ui::LPARAM>(ui::ParamFromWindow(dialog)));
    }
};

TEST_F(OwnerHookTest, CaptionsOfThePageDialogsAreReplaced)
{
    Prepare();
    QPointer<QMessageBox> plain = Dialog("Microsoft Internet Explorer", true);
    Activate(plain);
    // A caption that is exactly this text is replaced whole by the default caption.
    EXPECT_EQ(plain->windowTitle().toStdString(), "Web Browser");

    QPointer<QMessageBox> other = Dialog("Zpráva stránky", true);
    Activate(other);
    // Any other caption keeps its text behind the default caption, a colon and two spaces.
    EXPECT_EQ(other->windowTitle().toStdString(), "Web Browser:  Zpráva stránky");

    control->MessagesBoxes().SetNewCaption("Prohlížeč Konverze");
    QPointer<QMessageBox> named = Dialog("Microsoft Internet Explorer – upozornění", true);
    Activate(named);
    // After SetNewCaption, only the leading part is replaced and " – upozornění" is kept.
    EXPECT_EQ(named->windowTitle().toStdString(), "Prohlížeč Konverze – upozornění");
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], plain.data());

    // A dialog box about an error is closed while errors are suppressed.
    control->MessagesBoxes().SetNewCaption("");
    QPointer<QMessageBox> error = Dialog("Internet Explorer Script Error", true);
    error->show();
    Activate(error);
    EXPECT_EQ(error->windowTitle().toStdString(), "Web Browser Script Error");
    // Closing happens later, so the box ends up either deleted by WA_DeleteOnClose or hidden.
    ASSERT_TRUE(WaitUntil([&] { return error.isNull() || !error->isVisible(); }));

    control->DisableErrors().SetScriptError(false);
    QPointer<QMessageBox> kept = Dialog("Internet Explorer Script Error", true);
    kept->show();
    Activate(kept);
    ui::Application->ProcessMessages();
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept->isVisible());
    // Boxes already deleted give null from data(), and deleting null does nothing.
    for (auto* box : {plain.data(), other.data(), named.data(), kept.data()})
        delete box;
}

TEST_F(OwnerHookTest, IconsAndClosingOfThePageDialogs)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    const QIcon previousIcon = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon(pixmap));
    Prepare();
    QPointer<QMessageBox> box = Dialog("Zpráva", true);
    Activate(box);
    // Equal cache keys show that the box got the application's icon itself.
    EXPECT_EQ(box->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    delete box;

    // With every page dialog disabled, an activated one is closed at once.
    control->MessagesBoxes().SetDisableAll(true);
    QPointer<QMessageBox> closed = Dialog("Zpráva", true);
    closed->show();
    Activate(closed);
    EXPECT_TRUE(closed.isNull() || !closed->isVisible());
    // The application icon is restored so that later tests see the previous one.
    QApplication::setWindowIcon(previousIcon);
}

// A box owned by the form is not the page's. It is neither renamed nor closed even with everything
// disabled, yet OnShowDialog still hears of it.
TEST_F(OwnerHookTest, TheApplicationsOwnMessageBoxesAreLeftAlone)
{
    Prepare();
    control->MessagesBoxes().SetDisableAll(true);
    QPointer<QMessageBox> own = Dialog("Microsoft Internet Explorer Error", false);
    own->show(); // the form hears of it as the desktop tells it
    // Showing the box activates it through the desktop, asynchronously, so the test waits for the
    // report.
    ASSERT_TRUE(WaitUntil([&] { return shown.size() == 1; }));
    ASSERT_FALSE(own.isNull());
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(own->windowTitle().toStdString(), "Microsoft Internet Explorer Error");
    EXPECT_EQ(shown.size(), 1u); // the event still hears of it
    delete own;

    // Other activations and windows that are no dialog boxes are not touched either.
    ui::SendMessage(form->Handle(), ui::WM_ACTIVATE, ui::MakeWParam(ui::WA_ACTIVE, 0), 0);
    ui::SendMessage(form->Handle(), ui::WM_ACTIVATE, ui::MakeWParam(ui::WA_INACTIVE, 0), 0x5555);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(OwnerHookTest, OwnerHooksOfTwoControlsComeOffInEitherOrder)
{
    std::vector<ui::UINT> formMessages;
    // The form's own procedure is set before the controls, so both owner hooks chain in front of
    // it.
    form->WindowProc = [&](ui::TMessage& m) { formMessages.push_back(m.Msg); };
    THostedBrowser* first = Make();
    THostedBrowser* second = Make();
    first->Loaded();
    second->Loaded();
    int firstShown = 0;
    int secondShown = 0;
    first->OnShowDialog = [&](core::TObject*, ui::HWND) { ++firstShown; };
    second->OnShowDialog = [&](core::TObject*, ui::HWND) { ++secondShown; };
    QWidget probe;
    ui::SendMessage(form->Handle(), ui::WM_ACTIVATE, ui::MakeWParam(ui::WA_INACTIVE, 0),
                    static_cast<ui::LPARAM>(ui::ParamFromWindow(&probe)));
    // Both controls' hooks sit on the same form and each reports the same activation.
    EXPECT_EQ(firstShown, 1);
    EXPECT_EQ(secondShown, 1);
    delete first;
    ui::SendMessage(form->Handle(), ui::WM_ACTIVATE, ui::MakeWParam(ui::WA_INACTIVE, 0),
                    static_cast<ui::LPARAM>(ui::ParamFromWindow(&probe)));
    EXPECT_EQ(secondShown, 2);
    delete second;
    formMessages.clear();
    form->Perform(ui::WM_USER + 7);
    // Once both hooks are off, the form's own procedure gets messages directly and the counters
    // stop.
    EXPECT_EQ(formMessages, std::vector<ui::UINT>{ui::WM_USER + 7});
    EXPECT_EQ(firstShown, 1);
    EXPECT_EQ(secondShown, 2);
}

TEST_F(OwnerHookTest, APagesAlertIsShownWithTheControlsCaption)
{
    Prepare();
    std::string caption;
    control->OnShowDialog = [&](core::TObject*, ui::HWND dialog) {
        caption = ui::GetWindowText(dialog);
        // Posting rather than sending lets the dialog's own loop close it after OnShowDialog
        // returns.
        ui::PostMessage(dialog, ui::WM_CLOSE);
    };
    form->Show();
    // The alert runs from a timer so the load finishes first. The title changes only after the
    // alert returns, so waiting for it proves the dialog was closed.
    server.ServeHtml("/alert.html", R"(<html><body><script>
        setTimeout(function () { alert('Pozor'); document.title = 'po zprávě'; }, 0);
        </script></body></html>)");
    Load(control, "/alert.html");
    ASSERT_TRUE(WaitUntil([&] { return control->LocationName() == "po zprávě"; }));
    EXPECT_EQ(caption, "Web Browser:  Zpráva z webové stránky");
}

TEST_F(OwnerHookTest, EveryDialogOfThePageIsCzechUnderTheControlsCaption)
{
    Prepare();
    form->Show();
    std::vector<std::string> seen; // caption: text of each dialog, closed (cancelled) at once
    control->OnShowDialog = [&](core::TObject*, ui::HWND dialog) {
        // The placeholder stands for the file chooser, which is neither a message box nor an input
        // dialog.
        std::string text = "(soubor)";
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            text = box->text().toStdString();
        else if (auto* input = qobject_cast<QInputDialog*>(dialog))
            text = input->labelText().toStdString() + " [" + input->textValue().toStdString() + "]";
        seen.push_back(ui::GetWindowText(dialog) + ": " + text);
        ui::PostMessage(dialog, ui::WM_CLOSE);
    };
    std::vector<std::int32_t> errors;
    control->OnNavigateError = [&](core::TObject*, const std::string&, const std::string&, std::int32_t status,
                                   bool&) { errors.push_back(status); };
    const std::string caption = "Web Browser:  Zpráva z webové stránky: ";
    const std::pair<std::string, std::string> rows[]{
        // what the page does ("leave": it is left while it wants to be kept), the dialog it raises
        {"alert('Pozor')", caption + "Pozor"},
        {"confirm('Pokračovat?')", caption + "Pokračovat?"},
        {"prompt('Číslo konverze?', '12/2024')", caption + "Číslo konverze? [12/2024]"},
        {"file", "Web Browser:  Vyberte soubor: (soubor)"},
        {"leave", caption + "Opravdu chcete tuto stránku opustit? Provedené změny nemusí být uloženy."},
    };
    server.ServeHtml("/jinam.html", "<title>jinde</title>");
    // Cancelling beforeunload makes the page ask to be kept when it is left.
    const std::string keep = "addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = ''; });";
    for (const auto& [script, expected] : rows) {
        server.ServeHtml("/dialog.html", "<title>před</title><input type=file id=soubor><script>"
                                             + (script == "leave" ? keep : std::string()) + "</script>");
        Load(control, "/dialog.html?" + script);
        seen.clear();
        errors.clear();
        if (script == "leave") {
            UsePage(control); // a page the user used may ask to be kept
            control->Navigate(server.Url("/jinam.html"));
        } else if (script == "file") {
            UsePage(control);
            control->Browser().Evaluate("document.getElementById('soubor').focus(); 0");
            PressKeyInPage(control, Qt::Key_Space, " "); // the user opens the file chooser
        } else {
            // The timer lets Evaluate return before the dialog blocks the page.
            control->Browser().Evaluate("setTimeout(() => " + script + ", 0); 0");
        }
        // Waiting also for ReadyState 4 lets the page settle after the dialog is declined.
        ASSERT_TRUE(WaitUntil([&] { return !seen.empty() && control->ReadyState() == 4; })) << script;
        EXPECT_EQ(seen, std::vector<std::string>{expected});
        // Declined, the page stays, at once.
        EXPECT_EQ(errors, script == "leave" ? std::vector<std::int32_t>{web::E_ABORT} : std::vector<std::int32_t>{});
        EXPECT_EQ(control->LocationName(), "před");
    }
    // The host may answer the question itself; agreed (asked again at once), the page is left.
    std::vector<std::string> asked;
    control->OnShowMessage = [&](ui::HWND, const std::string& text, const std::string& title, std::int32_t type,
                                 const std::string&, std::int32_t, std::int32_t& result) {
        // Setting result to 1 and returning S_OK answers the question in place of a dialog, so the
        // page is left.
        asked.push_back(title + ": " + text + " " + std::to_string(type));
        result = 1;
        return S_OK;
    };
    control->Navigate(server.Url("/jinam.html"));
    ASSERT_TRUE(WaitUntil([&] { return control->LocationName() == "jinde"; }));
    EXPECT_EQ(asked, std::vector<std::string>{"Zpráva z webové stránky: Opravdu chcete tuto stránku opustit? "
                                              "Provedené změny nemusí být uloženy. 33"});
}

// When OnShowMessage answers, no dialog is created, so OnShowDialog is never called. The caption
// passed in has no control caption in front of it.
TEST_F(OwnerHookTest, AlertsAnsweredByTheEventShowNoDialog)
{
    Prepare();
    std::vector<std::string> texts;
    control->OnShowMessage = [&](ui::HWND window, const std::string& text, const std::string& caption,
                                 std::int32_t type, const std::string&, std::int32_t, std::int32_t& result) {
        EXPECT_EQ(window, control->EngineWindow());
        EXPECT_EQ(caption, "Zpráva z webové stránky");
        EXPECT_EQ(type, 0x30);
        texts.push_back(text);
        result = 1;
        return S_OK;
    };
    server.ServeHtml("/alert.html", "<script>alert('Žádné okno'); document.title = 'hotovo';</script>");
    Load(control, "/alert.html");
    ASSERT_TRUE(WaitUntil([&] { return control->LocationName() == "hotovo"; }));
    EXPECT_EQ(texts, std::vector<std::string>{"Žádné okno"});
    EXPECT_TRUE(shown.empty());
}

} // namespace
