/*
 * Copies one set of printer options into another: when the source is also a TRpPrinterSettings,
 * every field is taken from it, the unstored ones included; any other source goes to the base
 * class.
 */
#include "report/printer/RpReportPrinterSettings.h"

namespace report {

void TRpPrinterSettings::Assign(core::TPersistent* source)
{
    auto* other = dynamic_cast<TRpPrinterSettings*>(source);
    // A null source also lands here, since dynamic_cast of a null pointer yields null.
    if (other == nullptr) {
        core::TPersistent::Assign(source);
        return;
    }
    copies_ = other->copies_;
    outputBin_ = other->outputBin_;
    duplex_ = other->duplex_;
    firstPage_ = other->firstPage_;
    lastPage_ = other->lastPage_;
    useStandardprinter_ = other->useStandardprinter_;
    useCustomBinCode_ = other->useCustomBinCode_;
    customBinCode_ = other->customBinCode_;
    extendedDuplex_ = other->extendedDuplex_;
    useCustomPaperCode_ = other->useCustomPaperCode_;
    customPaperCode_ = other->customPaperCode_;
    printMetaFile_ = other->printMetaFile_;
    memoryLimit_ = other->memoryLimit_;
    printQuality_ = other->printQuality_;
    collate_ = other->collate_;
    colorOption_ = other->colorOption_;
    // The unstored values (printer index, title, page ranges, output file) are copied too, so the
    // copy names the same printer, pages and file.
    printerIndex_ = other->printerIndex_;
    title_ = other->title_;
    pageRanges_ = other->pageRanges_;
    outputFileName_ = other->outputFileName_;
}

} // namespace report
