/*
 * Maps how the web engine says a load failed, its error domain and code, to the status number
 * reported for the navigation error. HTTP statuses are passed through unchanged. Certificate and
 * DNS errors each get one fixed status, whatever their code. Any other domain is sorted by its
 * negative network error code into timeout, name, connection, address, scheme or redirect
 * statuses. Every code not listed becomes a download failure.
 */
#include "platform/web/NavigationErrors.h"

#include "platform/web/WebBrowser.h"

namespace web {

namespace {

// The web engine's network errors that have a code of their own.
enum : int {
    // These are the engine's own network error numbers, compared with the code exactly as it
    // arrives.
    ERR_ABORTED = -3,
    ERR_TIMED_OUT = -7,
    ERR_CONNECTION_REFUSED = -102,
    ERR_CONNECTION_ABORTED = -103,
    ERR_CONNECTION_FAILED = -104,
    ERR_NAME_NOT_RESOLVED = -105,
    ERR_INTERNET_DISCONNECTED = -106,
    ERR_ADDRESS_INVALID = -108,
    ERR_ADDRESS_UNREACHABLE = -109,
    ERR_CONNECTION_TIMED_OUT = -118,
    ERR_PROXY_CONNECTION_FAILED = -130,
    ERR_NAME_RESOLUTION_FAILED = -137,
    ERR_INVALID_URL = -300,
    ERR_DISALLOWED_URL_SCHEME = -301,
    ERR_UNKNOWN_URL_SCHEME = -302,
    ERR_TOO_MANY_REDIRECTS = -310,
    ERR_UNSAFE_REDIRECT = -311,
    ERR_UNSAFE_PORT = -312,
};

} // namespace

std::int32_t NavigateErrorStatus(QWebEngineLoadingInfo::ErrorDomain domain, int code)
{
    // The domain is decided first, so a DNS-domain failure never reaches the code switch. For
    // example, HTTP 404 returns 404, while code -105 from another domain gives
    // INET_E_RESOURCE_NOT_FOUND.
    switch (domain) {
    case QWebEngineLoadingInfo::HttpStatusCodeDomain: return code;
    case QWebEngineLoadingInfo::CertificateErrorDomain: return INET_E_INVALID_CERTIFICATE;
    case QWebEngineLoadingInfo::DnsErrorDomain: return INET_E_RESOURCE_NOT_FOUND;
    default: break;
    }
    switch (code) {
    case ERR_ABORTED: return E_ABORT;
    case ERR_TIMED_OUT:
    case ERR_CONNECTION_TIMED_OUT: return INET_E_CONNECTION_TIMEOUT;
    case ERR_NAME_NOT_RESOLVED:
    case ERR_NAME_RESOLUTION_FAILED: return INET_E_RESOURCE_NOT_FOUND;
    case ERR_CONNECTION_REFUSED:
    case ERR_CONNECTION_ABORTED:
    case ERR_CONNECTION_FAILED:
    case ERR_INTERNET_DISCONNECTED:
    case ERR_ADDRESS_INVALID:
    case ERR_ADDRESS_UNREACHABLE:
    case ERR_PROXY_CONNECTION_FAILED: return INET_E_CANNOT_CONNECT;
    case ERR_INVALID_URL:
    case ERR_DISALLOWED_URL_SCHEME:
    case ERR_UNSAFE_REDIRECT:
    case ERR_UNSAFE_PORT: return INET_E_INVALID_URL;
    case ERR_UNKNOWN_URL_SCHEME: return INET_E_UNKNOWN_PROTOCOL;
    case ERR_TOO_MANY_REDIRECTS: return INET_E_REDIRECT_FAILED;
    default: return INET_E_DOWNLOAD_FAILURE; // the answer broke off, or another failure
    }
}

} // namespace web
