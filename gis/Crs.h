#pragma once
#include <memory>
#include <string>

namespace vorn::gis {

// Coordinate reference systems travel as WKT text; an empty text means that
// none is known, and such data behaves as it always has.

// A short name for messages: "ETRS89 / UTM zone 33N (EPSG:25833)", "none"
// for an empty text, the text itself when it cannot be parsed.
std::string crsName(const std::string& wkt);

// Whether two known systems are the same (axis order and WKT flavour aside).
bool sameCrs(const std::string& a, const std::string& b);

// The WKT of what a user typed ("EPSG:25833", WKT, a PROJ string); empty,
// with `error`, when it names no system.
std::string crsFromUserText(const std::string& text, std::string& error);

// The sidecar of a document or export: the same name with ".prj".
std::string prjPathOf(const std::string& path);
// The system in a .prj file (any WKT flavour); empty when the file is
// missing, and empty with `error` when it holds no readable system.
std::string readPrj(const std::string& path, std::string& error);
// Writes the system as a .prj file (WKT in the flavour .prj files have used
// beside world files and shapefiles), replacing the target whole; the error,
// or empty on success.
std::string writePrj(const std::string& path, const std::string& wkt);

// How a GeoTIFF's keys name a system: the EPSG code of its horizontal part
// (a compound system's vertical part is left out) and its kind; code 0 when
// it matches no registered system.
struct CrsCode {
    enum class Kind { none, projected, geographic };
    Kind kind = Kind::none;  // none: neither (an engineering system, or unreadable)
    int epsg = 0;
};
CrsCode crsCodeOf(const std::string& wkt);

// Names the system in the GeoTIFF keys of the TIFF at `path`, in place, as
// GDAL writes it: a system with no EPSG code by its projection and its
// parameters. The error, or empty on success.
std::string writeGeoTiffSystem(const std::string& path, const std::string& wkt);

// Positions from one system into another, in the traditional x = easting
// (longitude), y = northing (latitude) order whatever the systems' axis order.
class Reprojection {
public:
    Reprojection(const std::string& fromWkt, const std::string& toWkt);
    ~Reprojection();
    Reprojection(const Reprojection&) = delete;
    Reprojection& operator=(const Reprojection&) = delete;

    // Empty when the transformation could be set up, else why not.
    const std::string& error() const { return error_; }
    // False when the point cannot be transformed (it keeps its values then).
    bool apply(double& x, double& y, double& z) const;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string error_;
};

}  // namespace vorn::gis
