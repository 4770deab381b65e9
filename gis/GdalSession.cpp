/*
 * Starts GDAL once per process and turns its last error message into the reason part of callers'
 * messages.
 */
#include "gis/GdalSession.h"

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>

#include <mutex>

namespace vorn::gis {

void useGdal() {
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        // The quiet handler stops the printing, but GDAL still records the message that
        // lastGdalError reads.
        CPLSetErrorHandler(CPLQuietErrorHandler);
    });
}

std::string lastGdalError() {
    const char* message = CPLGetLastErrorMsg();
    return message != nullptr ? std::string(message) : std::string();
}

std::string withGdalReason(const std::string& what) {
    const std::string reason = lastGdalError();
    return reason.empty() ? what : what + ": " + reason;
}

}  // namespace vorn::gis
