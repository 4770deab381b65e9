// A 4,000 x 4,000 DEM made survey points thinned to a vertical error, against
// the plain road: GDAL's own XYZ translation of every cell read back by our
// point reader. Both run in this one process on the same GeoTIFF.
//   dem_bench [--size N] [--error E] [--keep]
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gis/GisSource.h"
#include "gis/GridThinning.h"
#include "model/PointReader.h"

namespace {

using Clock = std::chrono::steady_clock;
// Wall-clock seconds since start, read from the steady clock so that a change of the system time
// cannot distort a timing.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Rolling floodplain terrain on 1 m cells: long hills, a meandering channel
// 3 m deep and 40 m wide, a gentle valley slope and a micro-relief of 8 cm,
// stored as float32 as DEMs are.
void writeDem(const std::string& path, int size) {
    // The DEM is written as a tiled GeoTIFF with one float32 band of size by size cells.
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    const char* const options[] = {"TILED=YES", nullptr};
    GDALDataset* d =
        driver->Create(path.c_str(), size, size, 1, GDT_Float32, const_cast<char**>(options));
    // The origin is the north-west corner with 1 m cells and a negative y step, because rows run
    // north to south: with size 4000 the top edge is at 5004000 and the bottom edge at 5000000.
    double transform[6] = {500000, 1, 0, 5000000 + static_cast<double>(size), 0, -1};
    d->SetGeoTransform(transform);
    OGRSpatialReference srs;
    srs.importFromEPSG(25833);
    d->SetSpatialRef(&srs);
    // A single row buffer is reused for every row, so memory holds size floats rather than size
    // squared (64 MB for 4000).
    std::vector<float> row(size);
    for (int r = 0; r < size; ++r) {
        // Coordinates are cell centres measured from the south-west corner: row 0 gives y = size -
        // 0.5, the northernmost row.
        const double y = size - r - 0.5;
        for (int c = 0; c < size; ++c) {
            const double x = c + 0.5;
            // The channel's centre line swings up to 300 m either side of the middle. The depth
            // falls off as exp(-offset²) with offset in 20 m units, so it is 3 m on the line and
            // about 1.1 m at 20 m from it.
            const double centre = size / 2.0 + 300 * std::sin(x / 700);
            const double offset = (y - centre) / 20;
            const double channel = 3 * std::exp(-offset * offset);
            row[c] =
                static_cast<float>(100 + 0.002 * x + 4 * std::sin(x / 410) * std::cos(y / 530) +
                                   1.5 * std::sin((x + 2 * y) / 170) +
                                   0.08 * std::sin(x / 5.3) * std::cos(y / 7.1) - channel);
        }
        // Each row is written as it is computed. If a write fails the program exits, since an
        // incomplete DEM would make both timings meaningless.
        if (d->GetRasterBand(1)->RasterIO(GF_Write, 0, r, size, 1, row.data(), size, 1, GDT_Float32,
                                          0, 0, nullptr) != CE_None) {
            std::fprintf(stderr, "dem_bench: cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
    // Closing flushes the cached tiles to disk, which must happen before the file is read back
    // below.
    GDALClose(d);
}

}  // namespace

int main(int argc, char** argv) {
    int size = 4000;
    double error = 0.05;
    bool keep = false;
    // An unknown flag, or a flag with no value after it, prints the usage line and exits with
    // status 2.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (a == "--error" && i + 1 < argc)
            error = std::atof(argv[++i]);
        else if (a == "--keep")
            keep = true;
        else {
            std::fprintf(stderr, "usage: dem_bench [--size N] [--error E] [--keep]\n");
            return 2;
        }
    }
    GDALAllRegister();
    // The folder name carries the process id, so runs that overlap do not share files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorn_dem_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string dem = (folder / "dem.tif").string();
    const std::string xyz = (folder / "dem.xyz").string();
    std::printf("DEM %d x %d (%lld cells), thinned to %g m\n", size, size,
                static_cast<long long>(size) * size, error);
    writeDem(dem, size);

    // Ours: the raster read through GDAL, thinned to the error.
    Clock::time_point start = Clock::now();
    // Ours is timed from opening the GeoTIFF. Driver registration and writing the DEM are left out
    // of the timing.
    const vorn::gis::RasterReadResult raster = vorn::gis::readElevationGrid(dem);
    const double readSeconds = secondsSince(start);
    if (!raster.error.empty()) {
        std::fprintf(stderr, "dem_bench: %s\n", raster.error.c_str());
        return 1;
    }
    start = Clock::now();
    const vorn::gis::ThinningResult thinned = vorn::gis::thinGrid(raster.grid, {1, error});
    const double thinSeconds = secondsSince(start);
    const double ours = readSeconds + thinSeconds;

    // The plain road: every cell as XYZ text by GDAL's translator, then read.
    start = Clock::now();
    // The paths are quoted so that spaces in the temporary folder survive the shell. Any nonzero
    // exit status stops the run.
    const std::string command = "gdal_translate -q -of XYZ \"" + dem + "\" \"" + xyz + "\"";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "dem_bench: %s failed\n", command.c_str());
        return 1;
    }
    const double translateSeconds = secondsSince(start);
    start = Clock::now();
    std::int64_t points = 0;
    // The callback only counts points, so this time covers parsing the text and nothing else.
    const vorn::PointReadResult read =
        vorn::readPoints(xyz, [&points](double, double, double) { ++points; });
    const double pointSeconds = secondsSince(start);
    const double plain = translateSeconds + pointSeconds;

    std::printf("%-44s %10s %12s\n", "", "time [s]", "points");
    std::printf("%-44s %10.2f %12lld\n", "ours: read through GDAL", readSeconds,
                static_cast<long long>(raster.grid.cells() - raster.unknown));
    std::printf("%-44s %10.2f %12zu   (%d rounds)\n", "ours: thinned to the error", thinSeconds,
                thinned.kept.size(), thinned.rounds);
    std::printf("%-44s %10.2f %12zu\n", "ours: total", ours, thinned.kept.size());
    std::printf("%-44s %10.2f %12s\n", "plain: gdal_translate -of XYZ", translateSeconds, "");
    std::printf("%-44s %10.2f %12lld%s\n", "plain: our point reader", pointSeconds,
                static_cast<long long>(points), read.ok() ? "" : "  (read failed)");
    std::printf("%-44s %10.2f %12lld\n", "plain: total", plain, static_cast<long long>(points));
    // The point ratio is kept points over the cells read back: 320,000 kept of 16,000,000 gives
    // 0.0200.
    std::printf("ratio ours / plain: %.2f in time, %.4f in points\n", ours / plain,
                static_cast<double>(thinned.kept.size()) / static_cast<double>(points));
    // With --keep the DEM and the XYZ file stay in place for inspection; otherwise the whole
    // folder is removed.
    if (!keep) std::filesystem::remove_all(folder);
    return 0;
}
