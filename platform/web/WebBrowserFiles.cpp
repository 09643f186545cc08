// What the engine writes to files or paper: downloads and saved pages go where
// the user says in the save dialog, pages are printed after the print dialog.

#include "platform/web/WebBrowserImpl.h"

#include "platform/print/PrintDialog.h"
#include "platform/ui/kernel/Dialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>

namespace web {

namespace {

const char* const SaveCaption = "Uložení souboru";
const char* const PrintCaption = "Tisk stránky";
// How long a browser that goes waits for its page to be printed.
constexpr int PrintWaitMs = 60000;

QString DownloadFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// Why a download could not be written, for the user.
std::string InterruptionText(QWebEngineDownloadRequest::DownloadInterruptReason reason)
{
    using Request = QWebEngineDownloadRequest;
    switch (reason) {
    case Request::FileAccessDenied: return "Do zvoleného místa nelze zapisovat.";
    case Request::FileNoSpace: return "Na disku není dost místa.";
    case Request::FileNameTooLong: return "Název souboru je příliš dlouhý.";
    case Request::FileTooLarge: return "Soubor je pro cílový disk příliš velký.";
    case Request::NetworkFailed:
    case Request::NetworkTimeout:
    case Request::NetworkDisconnected:
    case Request::NetworkServerDown:
    case Request::NetworkInvalidRequest:
    case Request::ServerFailed:
    case Request::ServerBadContent:
    case Request::ServerUnauthorized:
    case Request::ServerCertProblem:
    case Request::ServerForbidden:
    case Request::ServerUnreachable: return "Přenos ze serveru se nezdařil.";
    default: return "Soubor nelze zapsat.";
    }
}

} // namespace

void TWebBrowser::Impl::Download(QWebEngineDownloadRequest* download)
{
    bool cancel = false;
    if (owner_.OnFileDownload)
        owner_.OnFileDownload(false, cancel);
    if (!cancel && site_) {
        TDownloadInfo info;
        info.Url = download->url().toString().toStdString();
        info.SuggestedFileName = download->suggestedFileName().toStdString();
        info.MimeType = download->mimeType().toStdString();
        info.TotalBytes = download->totalBytes();
        cancel = site_->Download(info) == S_OK; // the site took it over
    }
    if (cancel) {
        download->cancel();
        return;
    }

    // The engine's own way: the save dialog asks where, in the user's download folder first.
    const QFileInfo suggested(download->suggestedFileName().isEmpty() ? QStringLiteral("soubor")
                                                                      : download->suggestedFileName());
    ui::TFileDialogRequest request;
    request.Save = true;
    request.Title = download->isSavePageDownload() ? "Uložit stránku jako" : "Uložit jako";
    request.InitialDir = DownloadFolder().toStdString();
    request.FileName = suggested.fileName().toStdString();
    request.DefaultExt = suggested.suffix().toStdString();
    if (download->isSavePageDownload()) {
        request.Filter = "Webový archiv|*.mhtml";
        download->setSavePageFormat(QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    }
    const QPointer<QWebEngineDownloadRequest> asked = download;
    if (!ui::Dialogs().FileDialog(request) || asked.isNull()) {
        if (asked)
            download->cancel();
        return;
    }
    const QFileInfo target(QString::fromStdString(request.FileName));
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    const std::string file = target.absoluteFilePath().toStdString();
    // Accepted, a download ends written, or broken off (the web engine cancels one whose
    // folder it cannot make); the user hears of the failure once the engine is done with it.
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [this, download, file](QWebEngineDownloadRequest::DownloadState state) {
                if (state != QWebEngineDownloadRequest::DownloadInterrupted
                    && state != QWebEngineDownloadRequest::DownloadCancelled)
                    return;
                const std::string text = "Soubor „" + file + "“ se nepodařilo uložit. "
                    + InterruptionText(download->interruptReason());
                QTimer::singleShot(0, this, [text] {
                    ui::Dialogs().MessageBox(text, SaveCaption, ui::MB_OK | ui::MB_ICONERROR);
                });
            });
    download->accept();
}

HRESULT TWebBrowser::Impl::Print(bool prompt)
{
    if (printing_)
        return OLECMDERR_E_DISABLED; // one page is being printed already
    const QString title = page_->title().isEmpty() ? page_->url().toString() : page_->title();
    try {
        if (!printer_)
            printer_ = std::make_unique<print::TPrinter>();
        printer_->SetTitle(title.toStdString());
        if (prompt) {
            print::TPrintDialogData data;
            data.Options = print::poPrintToFile; // also where no printer is set up
            if (!print::PrintDialogService().Execute(*printer_, data))
                return S_OK; // the user printed nothing
        }
        QPrinter& target = printer_->QtPrinter();
        // The PDF printer without a file writes a free name after the page's title in the user's documents.
        const QString file = QString::fromStdString(printer_->NextOutputFile());
        if (!file.isEmpty()) {
            target.setOutputFormat(QPrinter::PdfFormat);
            target.setOutputFileName(file);
        }
        target.setDocName(title);
        printing_ = true;
        static_cast<QWebEngineView*>(Window())->print(&target);
    } catch (const core::Exception& e) {
        printing_ = false;
        ui::Dialogs().MessageBox("Stránku nelze vytisknout. " + e.Message(), PrintCaption,
                                 ui::MB_OK | ui::MB_ICONERROR);
        return E_FAIL;
    }
    return S_OK;
}

// The web engine prints in a thread of its own onto the printer it was given,
// also after its window has gone: the printer must stay until it is done.
void TWebBrowser::Impl::AwaitPrint()
{
    if (view_) {
        QObject::disconnect(view_, &QWebEngineView::printFinished, this, nullptr);
        QEventLoop wait;
        QObject::connect(view_, &QWebEngineView::printFinished, &wait, [this, &wait] {
            printing_ = false;
            wait.quit();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &wait, &QEventLoop::quit);
        deadline.start(PrintWaitMs);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (printing_)
        (void)printer_.release(); // still printing: left to the print for good
}

void TWebBrowser::Impl::PrintFinished(bool ok)
{
    printing_ = false;
    if (!ok)
        ui::Dialogs().MessageBox("Stránku se nepodařilo vytisknout.", PrintCaption, ui::MB_OK | ui::MB_ICONERROR);
}

} // namespace web
