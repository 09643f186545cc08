#include "platform/print/PrintDialog.h"

#include "platform/print/Printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace print {

namespace {

TPrintDialogService*& CurrentService()
{
    static TPrintDialogService* service = nullptr;
    return service;
}

// Qt's dialog with what its own lacks. Its widgets are found by the names Qt
// gives them; a dialog without one of them goes without that help.
class TCheckedPrintDialog : public QPrintDialog {
public:
    TCheckedPrintDialog(TPrinter& printer, QWidget* parent, int lastPage)
        : QPrintDialog(&printer.QtPrinter(), parent), printer_(printer), lastPage_(lastPage),
          fileProposed_(printer.IsPdfPrinter())
    {
        pagesButton_ = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        pagesEdit_ = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        fileEdit_ = findChild<QLineEdit*>(QStringLiteral("filename"));
        reverse_ = findChild<QCheckBox*>(QStringLiteral("reverse"));
        if (auto* printers = findChild<QComboBox*>(QStringLiteral("printers")))
            connect(printers, &QComboBox::currentIndexChanged, this, [this] { PrinterChanged(); });
        // Qt's Czech catalogue lacks this one; the rest of the dialog is Czech.
        if (pagesButton_ != nullptr && pagesButton_->text() == QStringLiteral("Pages"))
            pagesButton_->setText(QStringLiteral("Stránky"));
        // Wide enough for the printer's name and the file's.
        setMinimumWidth(480);
    }

    // The pages of a typed list, when the list was chosen.
    TPageRanges Ranges;

    void accept() override
    {
        Ranges.clear();
        if (pagesButton_ != nullptr && pagesEdit_ != nullptr && pagesButton_->isEnabled() && pagesButton_->isChecked()) {
            std::string error;
            if (!ParsePageRanges(pagesEdit_->text().toStdString(), lastPage_, Ranges, error)) {
                QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
                pagesEdit_->setFocus();
                pagesEdit_->selectAll();
                return;
            }
            // Qt reads the list again, and takes it only in this form.
            pagesEdit_->setText(QString::fromStdString(PageRangesText(Ranges)));
        }
        QPrintDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QPrintDialog::showEvent(event);
        OfferPagesList();
    }

private:
    bool FileChosen() const { return fileEdit_ != nullptr && fileEdit_->isEnabled(); }

    // Qt offers a list of pages only to print queues; the file printer
    // prints the pages of a list as well. Pages in reverse order only a queue
    // makes: a file gets them in their order.
    void OfferPagesList()
    {
        if (pagesButton_ != nullptr && FileChosen())
            pagesButton_->setEnabled(true);
        if (reverse_ != nullptr) {
            if (FileChosen())
                reverse_->setChecked(false);
            reverse_->setEnabled(!FileChosen());
        }
    }

    void PrinterChanged()
    {
        // The file proposed is the one the file printer would write, not a
        // name in whatever the current folder is.
        if (FileChosen() && !fileProposed_) {
            fileProposed_ = true;
            fileEdit_->setText(QString::fromStdString(printer_.FreePdfFileName()));
        }
        OfferPagesList();
    }

    TPrinter& printer_;
    int lastPage_;
    bool fileProposed_;
    QPointer<QRadioButton> pagesButton_;
    QPointer<QLineEdit> pagesEdit_;
    QPointer<QLineEdit> fileEdit_;
    QPointer<QCheckBox> reverse_;
};

} // namespace

bool TQtPrintDialogService::Execute(TPrinter& printer, TPrintDialogData& data)
{
    QPrinter& qt = printer.QtPrinter();
    qt.setCopyCount(data.Copies > 0 ? data.Copies : 1);
    qt.setCollateCopies(data.Collate);
    // Pages are counted from 1; Qt takes no list of pages while its range is 0 to 0.
    const int fromPage = std::max(1, data.FromPage);
    qt.setFromTo(fromPage, std::max(fromPage, data.ToPage));
    qt.setPrintRange(data.PrintRange == TPrintRange::prSelection ? QPrinter::Selection
                     : data.PrintRange == TPrintRange::prPageNums ? QPrinter::PageRange
                                                                  : QPrinter::AllPages);

    qt.setDocName(QString::fromStdString(printer.Title()));
    // The file printer shows as the dialog's file entry, with its file.
    if (printer.IsPdfPrinter())
        qt.setOutputFileName(QString::fromStdString(printer.NextOutputFile()));

    const int lastPage = data.MaxPage > 0 ? data.MaxPage : 9999;
    TCheckedPrintDialog dialog(printer, QApplication::activeWindow(), lastPage);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if ((data.Options & poPageNums) != 0)
        options |= QAbstractPrintDialog::PrintPageRange;
    if ((data.Options & poSelection) != 0)
        options |= QAbstractPrintDialog::PrintSelection;
    if (PdfPrinterOffered() || ((data.Options & poPrintToFile) != 0 && (data.Options & poDisablePrintToFile) == 0))
        options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    dialog.setMinMax(data.MinPage, lastPage);

    // Centred across the screen, a third of the free height from the top.
    dialog.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        dialog.move(area.left() + (area.width() - dialog.width()) / 2, area.top() + (area.height() - dialog.height()) / 3);
    }
    if (data.OnInitDialog)
        data.OnInitDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    printer.TakeQtPrinterSettings();
    data.PrintToFile = !qt.outputFileName().isEmpty();
    data.PrintRange = qt.printRange() == QPrinter::Selection   ? TPrintRange::prSelection
                      : qt.printRange() == QPrinter::PageRange ? TPrintRange::prPageNums
                                                               : TPrintRange::prAllPages;
    data.FromPage = qt.fromPage();
    data.ToPage = qt.toPage();
    data.PageRanges.clear();
    if (!dialog.Ranges.empty()) {
        data.PrintRange = TPrintRange::prPageNums;
        data.PageRanges = dialog.Ranges;
        data.FromPage = dialog.Ranges.front().From;
        data.ToPage = dialog.Ranges.back().To;
    } else if (data.PrintRange == TPrintRange::prPageNums) {
        data.PageRanges = {{data.FromPage, data.ToPage}};
    }
    data.Copies = qt.copyCount();
    data.Collate = qt.collateCopies();
    return true;
}

TPrintDialogService& PrintDialogService()
{
    static TQtPrintDialogService qtService;
    return CurrentService() != nullptr ? *CurrentService() : qtService;
}

TPrintDialogService* SetPrintDialogService(TPrintDialogService* service)
{
    TPrintDialogService* previous = CurrentService();
    CurrentService() = service;
    return previous;
}

TScopedPrintDialog::TScopedPrintDialog(TFunctionPrintDialogService::THandler handler)
    : service_([this, handler = std::move(handler)](TPrinter& printer, TPrintDialogData& data) {
          ++calls_;
          return handler(printer, data);
      }),
      previous_(SetPrintDialogService(&service_))
{
}

TScopedPrintDialog::~TScopedPrintDialog()
{
    SetPrintDialogService(previous_);
}

} // namespace print
