// The peer of `vorn triangulate FILE -o OUT.2dm` as a whole process: the short
// program a user would write with CGAL. It reads x y z lines with fscanf
// (blank lines and '#' comments passed over), inserts the points into
// CGAL's Delaunay_triangulation_2 (exact predicates, inexact constructions,
// spatially sorted range insert) and writes the same 2DM records as vorn:
// MESH2D, E3T per finite face, ND per input point, numbers in the shortest
// text that reads back, through stdio.
//
//   cgal_triangulate FILE OUT.2dm
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<unsigned, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

// One card line: the card's name, then numbers each after a space.
class Line {
public:
    explicit Line(const char* card) {
        while (*card != 0) *end_++ = *card++;
    }
    template <class Number>
    Line& add(Number v) {
        *end_++ = ' ';
        end_ = std::to_chars(end_, text_ + sizeof text_, v).ptr;
        return *this;
    }
    bool writeTo(std::FILE* f) {
        *end_++ = '\n';
        const auto size = static_cast<std::size_t>(end_ - text_);
        return std::fwrite(text_, 1, size, f) == size;
    }

private:
    char text_[160];
    char* end_ = text_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cgal_triangulate FILE OUT.2dm\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    if (in == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<std::pair<Kernel::Point_2, unsigned>> points;
    std::vector<double> z;
    for (;;) {
        int c = std::fgetc(in);
        while (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = std::fgetc(in);
        if (c == EOF) break;
        if (c == '#') {
            while (c != '\n' && c != EOF) c = std::fgetc(in);
            continue;
        }
        std::ungetc(c, in);
        double x = 0, y = 0, h = 0;
        if (std::fscanf(in, "%lf %lf %lf", &x, &y, &h) != 3) break;
        points.emplace_back(Kernel::Point_2(x, y), static_cast<unsigned>(points.size()));
        z.push_back(h);
    }
    std::fclose(in);

    Delaunay dt;
    dt.insert(points.begin(), points.end());

    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    bool good = std::fputs("MESH2D\n", out) >= 0;
    std::size_t triangles = 0;
    for (auto f = dt.finite_faces_begin(); good && f != dt.finite_faces_end(); ++f) {
        Line line("E3T");
        line.add(++triangles);
        for (int i = 0; i < 3; ++i) line.add(f->vertex(i)->info() + 1);
        good = line.add(1).writeTo(out);
    }
    // Every input point, in file order, as vorn writes its node list.
    for (std::size_t i = 0; good && i < points.size(); ++i) {
        Line line("ND");
        line.add(i + 1).add(points[i].first.x()).add(points[i].first.y()).add(z[i]);
        good = line.writeTo(out);
    }
    if (std::fclose(out) != 0 || !good) {
        std::perror(argv[2]);
        return 1;
    }
    std::printf("points: %zu  vertices: %zu  triangles: %zu\n", points.size(),
                dt.number_of_vertices(), triangles);
    return 0;
}
