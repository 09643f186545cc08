#pragma once
// The status of a navigation that ended without its page, as OnNavigateError
// reports it (see WebBrowser.h), from the web engine's own report of the end:
// its error domain and code (an HTTP status, or a negative network error).

#include <QWebEngineLoadingInfo>

#include <cstdint>

namespace web {

std::int32_t NavigateErrorStatus(QWebEngineLoadingInfo::ErrorDomain domain, int code);

} // namespace web
