#pragma once
// The text of a printed PDF file as an independent reader (pdftotext, whose
// path the test target defines as KONVERZE_PDFTOTEXT) finds it.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace testsupport {

// The whole text, each page ended by a form feed; empty when the reader fails.
inline std::string PdfText(const std::string& file)
{
    QProcess process;
    process.start(QStringLiteral(KONVERZE_PDFTOTEXT), {QString::fromStdString(file), QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput().toStdString();
}

// The text of each page, blanks and line ends at its end cut.
inline std::vector<std::string> PdfPageTexts(const std::string& file)
{
    std::vector<std::string> pages;
    const std::string text = PdfText(file);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
        std::string page = text.substr(start, end - start);
        while (!page.empty() && (page.back() == '\n' || page.back() == ' '))
            page.pop_back();
        pages.push_back(page);
    }
    return pages;
}

} // namespace testsupport
