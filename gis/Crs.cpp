/*
 * Wraps GDAL's OGRSpatialReference to name, compare and classify coordinate systems carried as
 * WKT, and to write them into .prj sidecars and GeoTIFF keys. Every entry point parses through
 * parse(), which starts GDAL and sets the traditional GIS axis order. A system without an
 * authority code is matched against GDAL's registry with FindMatches, whose best match comes
 * first. Reprojection builds its systems and transformation once in a private State, and apply
 * then uses it point by point.
 */
#include "gis/Crs.h"

#include <cpl_conv.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gis/GdalSession.h"
#include "model/SafeFile.h"

namespace vorn::gis {

namespace {

// Parses any text GDAL takes for a system; false when it names none.
bool parse(const std::string& text, OGRSpatialReference& srs) {
    useGdal();
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // An empty text is refused before GDAL sees it, so no system is known for it.
    return !text.empty() && srs.SetFromUserInput(text.c_str()) == OGRERR_NONE;
}

std::string exported(const OGRSpatialReference& srs, const char* format) {
    char* text = nullptr;
    const char* const options[] = {format, nullptr};
    std::string wkt;
    // GDAL allocates the text, and CPLFree releases it even when the export failed; a failed
    // export leaves the result empty.
    if (srs.exportToWkt(&text, options) == OGRERR_NONE && text != nullptr) wkt = text;
    CPLFree(text);
    return wkt;
}

}  // namespace

std::string crsName(const std::string& wkt) {
    if (wkt.empty()) return "none";
    OGRSpatialReference srs;
    // Text that cannot be parsed is shown as it stands, so the message still says what was given.
    if (!parse(wkt, srs)) return wkt;
    std::string name = srs.GetName() != nullptr ? srs.GetName() : "unnamed";
    const char* authority = srs.GetAuthorityName(nullptr);
    const char* code = srs.GetAuthorityCode(nullptr);
    if (authority != nullptr && code != nullptr) return name + " (" + authority + ":" + code + ")";
    // A .prj in the ESRI flavour carries no code: name the system it matches.
    int count = 0;
    int* confidence = nullptr;
    OGRSpatialReferenceH* matches = srs.FindMatches(nullptr, &count, &confidence);
    // Matches come sorted by their confidence percentage, so only the first is tested. A name
    // needs 70 here, while crsCodeOf and readPrj require 90.
    if (count > 0 && confidence[0] >= 70) {
        const auto* match = OGRSpatialReference::FromHandle(matches[0]);
        const char* a = match->GetAuthorityName(nullptr);
        const char* c = match->GetAuthorityCode(nullptr);
        if (match->GetName() != nullptr) name = match->GetName();
        if (a != nullptr && c != nullptr) name += std::string(" (") + a + ":" + c + ")";
    }
    OSRFreeSRSArray(matches);
    CPLFree(confidence);
    return name;
}

bool sameCrs(const std::string& a, const std::string& b) {
    // Equal texts need no parsing, so two empty texts count as the same. An empty text and a known
    // one do not, because an empty text never parses.
    if (a == b) return true;
    OGRSpatialReference first, second;
    if (!parse(a, first) || !parse(b, second)) return false;
    // With these options, two systems that differ only in axis order or in the data-to-axis
    // mapping compare as equal.
    const char* const options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES",
                                   "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    return first.IsSame(&second, options) != 0;
}

CrsCode crsCodeOf(const std::string& wkt) {
    CrsCode code;
    OGRSpatialReference srs;
    if (!parse(wkt, srs)) return code;
    // Dropping the vertical part lets a compound system report the code of its horizontal part.
    if (srs.IsCompound()) srs.StripVertical();
    if (srs.IsProjected())
        code.kind = CrsCode::Kind::projected;
    else if (srs.IsGeographic())
        code.kind = CrsCode::Kind::geographic;
    else
        return code;
    auto epsgOf = [](const OGRSpatialReference& s) {
        const char* authority = s.GetAuthorityName(nullptr);
        const char* number = s.GetAuthorityCode(nullptr);
        // A code from any authority other than EPSG counts as none, which leaves room for the
        // registry match below to find an EPSG code.
        if (authority == nullptr || number == nullptr || std::strcmp(authority, "EPSG") != 0)
            return 0;
        return std::atoi(number);
    };
    code.epsg = epsgOf(srs);
    if (code.epsg != 0) return code;
    // A system read without its code (ESRI flavour) names the one it matches exactly.
    int count = 0;
    int* confidence = nullptr;
    OGRSpatialReferenceH* matches = srs.FindMatches(nullptr, &count, &confidence);
    if (count > 0 && confidence[0] >= 90)
        code.epsg = epsgOf(*OGRSpatialReference::FromHandle(matches[0]));
    OSRFreeSRSArray(matches);
    CPLFree(confidence);
    return code;
}

std::string crsFromUserText(const std::string& text, std::string& error) {
    OGRSpatialReference srs;
    if (!parse(text, srs)) {
        error = withGdalReason("\"" + text + "\" names no coordinate system");
        return {};
    }
    // Exporting again turns any accepted input, whether a code, WKT or a PROJ string, into WKT2.
    return exported(srs, "FORMAT=WKT2_2019");
}

std::string prjPathOf(const std::string& path) {
    // "dem.tif" gives "dem.prj", and a name without an extension has ".prj" appended.
    return std::filesystem::path(path).replace_extension(".prj").string();
}

std::string readPrj(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened is taken as absent: the result is empty and error is left
    // untouched.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    OGRSpatialReference srs;
    if (!parse(text.str(), srs)) {
        error = withGdalReason(path + " holds no coordinate system that can be read");
        return {};
    }
    // .prj files carry no authority code: take the registered system they
    // match exactly, so that what is written from it names its code.
    if (srs.GetAuthorityCode(nullptr) == nullptr) {
        int count = 0;
        int* confidence = nullptr;
        OGRSpatialReferenceH* matches = srs.FindMatches(nullptr, &count, &confidence);
        std::string wkt;
        if (count > 0 && confidence[0] >= 90)
            wkt = exported(*OGRSpatialReference::FromHandle(matches[0]), "FORMAT=WKT2_2019");
        OSRFreeSRSArray(matches);
        CPLFree(confidence);
        if (!wkt.empty()) return wkt;
    }
    // Without a close enough match, the system is kept as it was read.
    return exported(srs, "FORMAT=WKT2_2019");
}

std::string writePrj(const std::string& path, const std::string& wkt) {
    OGRSpatialReference srs;
    if (!parse(wkt, srs)) return "cannot write " + path + ": the coordinate system cannot be read";
    const std::string esri = exported(srs, "FORMAT=WKT1_ESRI");
    if (esri.empty()) return withGdalReason("cannot write " + path);
    return writeWholeFile(path, esri);
}

std::string writeGeoTiffSystem(const std::string& path, const std::string& wkt) {
    OGRSpatialReference srs;
    if (!parse(wkt, srs)) return "cannot write " + path + ": the coordinate system cannot be read";
    // The error state is cleared first, so the error type checked after GDALClose comes from this
    // write alone, including anything raised while closing.
    CPLErrorReset();
    const char* const drivers[] = {"GTiff", nullptr};
    GDALDataset* tiff = GDALDataset::FromHandle(
        GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_UPDATE, drivers, nullptr, nullptr));
    if (tiff == nullptr) return withGdalReason("cannot write " + path);
    const bool set = tiff->SetSpatialRef(&srs) == CE_None;
    GDALClose(tiff);
    if (!set || CPLGetLastErrorType() >= CE_Failure)
        return withGdalReason("cannot write the coordinate system into " + path);
    return {};
}

struct Reprojection::State {
    OGRSpatialReference from, to;
    std::unique_ptr<OGRCoordinateTransformation> transform;
};

Reprojection::Reprojection(const std::string& fromWkt, const std::string& toWkt)
    : state_(std::make_unique<State>()) {
    if (!parse(fromWkt, state_->from) || !parse(toWkt, state_->to)) {
        error_ = "the coordinate systems cannot be read";
        return;
    }
    // If this fails the transform stays null, and apply returns false for every point.
    state_->transform.reset(OGRCreateCoordinateTransformation(&state_->from, &state_->to));
    if (!state_->transform)
        error_ =
            withGdalReason("no transformation from " + crsName(fromWkt) + " to " + crsName(toWkt));
}

Reprojection::~Reprojection() = default;

bool Reprojection::apply(double& x, double& y, double& z) const {
    if (!state_->transform) return false;
    // Working on copies leaves the caller's values unchanged when the transformation fails.
    double tx = x, ty = y, tz = z;
    if (!state_->transform->Transform(1, &tx, &ty, &tz)) return false;
    x = tx;
    y = ty;
    z = tz;
    return true;
}

}  // namespace vorn::gis
