// The peer of `vorn triangulate --boundary -o OUT.bed FILE.bed` as a whole
// process: the short program a user would write with CGAL for a bed file.
//
// Reads the bed file line by line with fgets and from_chars: the node records
// (number, optional x/s status mark, x, y, elevation, roughness; bracketed
// polylines between them are not read), the breakline records (number, two
// node numbers) and the boundary records (number, two node numbers, code,
// value), each section up to its "no more ..." line. Inserts the points into
// CGAL's Constrained_Delaunay_triangulation_2 (exact predicates, inexact
// constructions, spatially sorted range insert) and then every breakline and
// boundary segment as a constraint (Exact_predicates_tag, as topography_bench
// does), marks the faces inside the boundary loops by their nesting in the
// loops (CGAL's polygon triangulation example, crossing boundary edges only)
// and writes a bed file: the vertices in file order with their values,
// renumbered 1..N, the breaklines and the boundary segments, in the same text
// layout as vorn. That is all that vorn's bed file holds: no triangles, which
// a bed file never stores. A point CGAL merged into an equal one names that
// vertex, which keeps the earlier record, as vorn keeps the earlier of two
// equal nodes.
//
//   cgal_constrained FILE.bed OUT.bed
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<unsigned, Kernel>;
struct FaceInfo {
    int nesting = -1;  // boundary loops crossed from the outside; odd is inside
};
using FaceBase =
    CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel,
                                              CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

struct NodeValues {
    double z = 0, roughness = 0;
    char status = ' ';  // 'x', 's' or ' '
};
struct SegmentRecord {
    int number = 0;
    unsigned a = 0, b = 0;  // indices into the points
    int code = 0;
    double value = 0;
};

// One text record, its fields right-aligned to a width as vorn writes them.
class Record {
public:
    Record& text(const char* s) {
        while (*s != 0) *end_++ = *s++;
        return *this;
    }
    template <class Number>
    Record& field(Number v, int width) {
        char digits[64];
        char* last = nullptr;
        if constexpr (std::is_floating_point_v<Number>)
            last =
                std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 6).ptr;
        else
            last = std::to_chars(digits, digits + sizeof digits, v).ptr;
        for (long pad = width - (last - digits); pad > 0; --pad) *end_++ = ' ';
        std::memcpy(end_, digits, static_cast<std::size_t>(last - digits));
        end_ += last - digits;
        return *this;
    }
    // A field after another: a space first when the number fills its width.
    Record& next(long v, int width) {
        char digits[24];
        if (std::to_chars(digits, digits + sizeof digits, v).ptr - digits >= width) *end_++ = ' ';
        return field(v, width);
    }
    bool writeTo(std::FILE* f) {
        text("\r\n");
        const auto size = static_cast<std::size_t>(end_ - text_);
        end_ = text_;
        return std::fwrite(text_, 1, size, f) == size;
    }

private:
    char text_[256];
    char* end_ = text_;
};

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Reads numbers one after the other from a line that ends at `end`.
template <class Number>
bool readNumber(const char*& p, const char* end, Number& v) {
    p = skipBlanks(p);
    const auto [next, error] = std::from_chars(p, end, v);
    if (error != std::errc()) return false;
    p = next;
    return true;
}

// The next line that is not blank: its first character that is not blank (0
// at the end of the file) at `p`, its end at `end`.
char nextLine(std::FILE* in, std::vector<char>& line, const char*& p, const char*& end) {
    for (;;) {
        if (std::fgets(line.data(), static_cast<int>(line.size()), in) == nullptr) return 0;
        p = skipBlanks(line.data());
        if (*p != '\r' && *p != '\n' && *p != 0) {
            end = p + std::strlen(p);
            return *p;
        }
    }
}

// Floods the faces reachable from `start` without crossing a boundary edge with
// `nesting`; the boundary edges met go onto `border`.
void markDomain(Cdt& cdt, Cdt::Face_handle start, int nesting,
                const std::unordered_set<std::uint64_t>& boundary, std::vector<Cdt::Edge>& border) {
    auto isBoundary = [&](Cdt::Face_handle f, int i) {
        const Cdt::Vertex_handle a = f->vertex(Cdt::cw(i)), b = f->vertex(Cdt::ccw(i));
        if (cdt.is_infinite(a) || cdt.is_infinite(b) || !cdt.is_constrained({f, i})) return false;
        const std::uint64_t lo = std::min(a->info(), b->info()),
                            hi = std::max(a->info(), b->info());
        return boundary.count(lo << 32 | hi) != 0;
    };
    std::vector<Cdt::Face_handle> stack{start};
    start->info().nesting = nesting;
    while (!stack.empty()) {
        const Cdt::Face_handle f = stack.back();
        stack.pop_back();
        for (int i = 0; i < 3; ++i) {
            const Cdt::Face_handle n = f->neighbor(i);
            if (n->info().nesting != -1) continue;
            if (isBoundary(f, i)) {
                border.emplace_back(f, i);
            } else {
                n->info().nesting = nesting;
                stack.push_back(n);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cgal_constrained FILE.bed OUT.bed\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    if (in == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<std::pair<Kernel::Point_2, unsigned>> points;
    std::vector<NodeValues> values;
    std::vector<unsigned> indexOfNumber;  // node number -> index, or -1
    std::vector<SegmentRecord> breaklines, boundary;
    std::vector<char> line(4096);
    const char* p = nullptr;
    const char* end = nullptr;
    char c = 0;
    // Nodes, up to "no more nodes."
    while ((c = nextLine(in, line, p, end)) >= '0' && c <= '9') {
        int number = 0;
        NodeValues v;
        double x = 0, y = 0;
        readNumber(p, end, number);
        while (*p != 0 && *p != '-' && *p != '.' && (*p < '0' || *p > '9')) {
            if (*p == 'x' || *p == 's') v.status = *p;
            ++p;
        }
        if (number < 0 || !readNumber(p, end, x) || !readNumber(p, end, y) ||
            !readNumber(p, end, v.z))
            continue;
        readNumber(p, end, v.roughness);
        if (static_cast<std::size_t>(number) >= indexOfNumber.size())
            indexOfNumber.resize(static_cast<std::size_t>(number) + 1, unsigned(-1));
        indexOfNumber[static_cast<std::size_t>(number)] = static_cast<unsigned>(points.size());
        points.emplace_back(Kernel::Point_2(x, y), static_cast<unsigned>(points.size()));
        values.push_back(v);
    }
    auto indexOf = [&](int number, unsigned& index) {
        if (number < 0 || static_cast<std::size_t>(number) >= indexOfNumber.size()) return false;
        index = indexOfNumber[static_cast<std::size_t>(number)];
        return index != unsigned(-1);
    };
    // Breaklines, then boundary segments, each section up to its "no more" line.
    for (std::vector<SegmentRecord>* section : {&breaklines, &boundary}) {
        while ((c = nextLine(in, line, p, end)) >= '0' && c <= '9') {
            SegmentRecord s;
            int a = 0, b = 0;
            if (!readNumber(p, end, s.number) || !readNumber(p, end, a) || !readNumber(p, end, b) ||
                !indexOf(a, s.a) || !indexOf(b, s.b))
                continue;
            if (section == &boundary &&
                (!readNumber(p, end, s.code) || !readNumber(p, end, s.value)))
                continue;
            section->push_back(s);
        }
    }
    std::fclose(in);

    Cdt cdt;
    cdt.insert(points.begin(), points.end());
    std::vector<Cdt::Vertex_handle> vertexOf(points.size());
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
        vertexOf[v->info()] = v;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (vertexOf[i] != Cdt::Vertex_handle()) continue;
        // Merged into an equal point: the earlier record names the vertex.
        Cdt::Vertex_handle v = cdt.insert(points[i].first);
        if (i < v->info()) {
            vertexOf[v->info()] = Cdt::Vertex_handle();
            v->info() = static_cast<unsigned>(i);
        }
        vertexOf[i] = v;
    }
    for (const std::vector<SegmentRecord>* section : {&breaklines, &boundary})
        for (const SegmentRecord& s : *section)
            if (vertexOf[s.a] != vertexOf[s.b]) cdt.insert_constraint(vertexOf[s.a], vertexOf[s.b]);

    std::unordered_set<std::uint64_t> boundaryEdges;
    for (const SegmentRecord& s : boundary) {
        const std::uint64_t a = vertexOf[s.a]->info(), b = vertexOf[s.b]->info();
        boundaryEdges.insert(std::min(a, b) << 32 | std::max(a, b));
    }
    std::vector<Cdt::Edge> border;
    markDomain(cdt, cdt.infinite_face(), 0, boundaryEdges, border);
    while (!border.empty()) {
        const Cdt::Edge e = border.back();
        border.pop_back();
        const Cdt::Face_handle n = e.first->neighbor(e.second);
        if (n->info().nesting == -1)
            markDomain(cdt, n, e.first->info().nesting + 1, boundaryEdges, border);
    }
    std::size_t faces = 0, inside = 0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        ++faces;
        inside += f->info().nesting % 2 == 1;
    }

    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::setvbuf(out, nullptr, _IOFBF, 1 << 20);
    // The vertices in file order, numbered 1..N; segments name them by these numbers.
    std::vector<long> written(points.size(), -1);
    long count = 0;
    bool good = true;
    Record record;
    for (std::size_t i = 0; good && i < points.size(); ++i) {
        if (vertexOf[i] == Cdt::Vertex_handle() || vertexOf[i]->info() != i) continue;
        written[i] = ++count;
        const NodeValues& v = values[i];
        record.field(count, 5).text(v.status == 'x' ? " x " : v.status == 's' ? " s " : "   ");
        record.field(points[i].first.x(), 14).text(" ").field(points[i].first.y(), 14).text(" ");
        good = record.field(v.z, 10).text(" ").field(v.roughness, 10).text(" ").writeTo(out);
    }
    auto numberOf = [&](unsigned index) { return written[vertexOf[index]->info()]; };
    good = good && std::fputs("\r\nno more nodes.\r\n\r\n", out) >= 0;
    for (std::size_t i = 0; good && i < breaklines.size(); ++i) {
        const SegmentRecord& s = breaklines[i];
        good =
            record.field(s.number, 5).next(numberOf(s.a), 10).next(numberOf(s.b), 10).writeTo(out);
    }
    good = good && std::fputs("\r\nno more breakline segments.\r\n\r\n", out) >= 0;
    for (std::size_t i = 0; good && i < boundary.size(); ++i) {
        const SegmentRecord& s = boundary[i];
        record.field(s.number, 5).next(numberOf(s.a), 10).next(numberOf(s.b), 10);
        good = record.next(s.code, 10).text(" ").field(s.value, 10).writeTo(out);
    }
    good = good && std::fputs("\r\nno more boundary segments.\r\n\r\n", out) >= 0;
    if (std::fclose(out) != 0 || !good) {
        std::perror(argv[2]);
        return 1;
    }
    std::printf("points: %zu  vertices: %zu  constraints: %zu  triangles: %zu  inside: %zu\n",
                points.size(), cdt.number_of_vertices(), breaklines.size() + boundary.size(), faces,
                inside);
    return 0;
}
