#include "model/Triangulator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/ItemPool.h"
#include "model/Node.h"
#include "model/Parallel.h"
#include "model/Predicates.h"
#include "model/QuadrantSplit.h"
#include "model/ReleasableArray.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

struct Point {
    double x, y;
    std::uint32_t order;  // position in the node list: names the node, decides "first" among equals
};

// A triangle, or a hull element when v[2] < 0.
//
// Triangle: counter-clockwise corners; nb[i] lies across the side opposite v[i]
// (a triangle, a hull element, or -1 for the one open side of a merge front).
// Hull element: v[0] -> v[1] is a hull side taken counter-clockwise (the
// triangulated region on its left); nb[0] is the next element of the ring,
// nb[1] the previous one, nb[2] the triangle on its left or, for a side with
// no triangle yet (collinear points), the element running the other way.
struct Tri {
    int v[3];
    int nb[3];
    int chainNext;
    int chainPrev;  // kWaiting while not in a finished chain
};

constexpr int kNone = -1;
constexpr int kWaiting = -2;

// Extreme vertices kept per cell, each under a lexicographic order, so that a
// merge can start its tangent search where it is bound to succeed.
enum Extreme { kEastLow, kWestLow, kSouthLeft, kNorthLeft, kExtremeCount };

struct Chain {
    int head = kNone;
    int tail = kNone;
    int count = 0;
};

struct Cell {
    int hull = kNone;  // any element of the hull ring; kNone for an empty cell
    int ext[kExtremeCount] = {kNone, kNone, kNone, kNone};
    Chain chain;
    bool empty() const { return hull == kNone; }
};

enum class Seam { WestEast, NorthSouth };

// Storage shared by the workers of one triangulation. Each worker allocates
// records from its own index range, so workers on disjoint cells never meet.
struct Shared {
    // The working arrays are mapped memory, which goes back to the system when freed.
    const std::vector<Node*>* nodes;   // list order
    ReleasableArray<Point> points;     // subdivision order
    ReleasableArray<Tri> tris;         // only used records are touched
    ReleasableArray<int> hullOut;      // per vertex: a hull element starting there
    std::atomic<std::size_t> done{0};  // nodes placed in leaves, for progress
};

// Builds and merges cells. Records come from the range [next, end) given at
// construction, and from the records this worker freed itself.
class Worker {
public:
    Worker(Shared& shared, int first, int end, const ProgressCallback* progress)
        : points_(shared.points.data()),
          tris_(shared.tris.data()),
          hullOut_(shared.hullOut.data()),
          nodes_(shared.nodes->data()),
          total_(shared.points.size()),
          done_(shared.done),
          next_(first),
          end_(end),
          progress_(progress) {}

    bool isHull(int t) const { return tris_[t].v[2] < 0; }
    const Point& p(int v) const { return points_[v]; }

    double orient(int a, int b, int c) const {
        return orient2d(p(a).x, p(a).y, p(b).x, p(b).y, p(c).x, p(c).y);
    }
    // Positive when d is strictly inside the circumcircle of counter-clockwise (a, b, c).
    double inCircle(int a, int b, int c, int d) const {
        return incircle(p(a).x, p(a).y, p(b).x, p(b).y, p(c).x, p(c).y, p(d).x, p(d).y);
    }
    bool lexLess(int a, int b) const {
        return p(a).x < p(b).x || (p(a).x == p(b).x && p(a).y < p(b).y);
    }
    // For c on the line through a and b: c lies strictly between them.
    bool strictlyBetween(int c, int a, int b) const {
        return lexLess(a, b) ? (lexLess(a, c) && lexLess(c, b)) : (lexLess(b, c) && lexLess(c, a));
    }
    bool moreExtreme(int a, int b, Extreme e) const {
        const Point &pa = p(a), &pb = p(b);
        switch (e) {
            case kEastLow:
                return pa.x > pb.x || (pa.x == pb.x && pa.y < pb.y);
            case kWestLow:
                return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
            case kSouthLeft:
                return pa.y < pb.y || (pa.y == pb.y && pa.x < pb.x);
            case kNorthLeft:
                return pa.y > pb.y || (pa.y == pb.y && pa.x < pb.x);
            default:
                return false;
        }
    }

    int newRecord(int a, int b, int c) {
        int t;
        if (!free_.empty()) {
            t = free_.back();
            free_.pop_back();
        } else {
            // A cell of k points never holds more than 2k triangles and 2k hull
            // elements at once, and ranges are sized from that; a merge takes
            // few fresh records, as each triangle it makes reuses the hull
            // element the previous one covered.
            if (next_ >= end_) {
                std::fprintf(stderr, "triangulator: record range exhausted\n");
                std::abort();
            }
            t = next_++;
        }
        tris_[t] = Tri{{a, b, c}, {kNone, kNone, kNone}, kNone, kWaiting};
        return t;
    }
    int newHull(int a, int b) {
        const int h = newRecord(a, b, kNone);
        hullOut_[a] = h;
        return h;
    }
    void freeHull(int h) { free_.push_back(h); }

    // ---- finished chain -------------------------------------------------
    void chainAppend(Chain& c, int t) {
        tris_[t].chainPrev = c.tail;
        tris_[t].chainNext = kNone;
        if (c.tail == kNone)
            c.head = t;
        else
            tris_[c.tail].chainNext = t;
        c.tail = t;
        ++c.count;
    }
    void chainRemove(Chain& c, int t) {
        const int prev = tris_[t].chainPrev, next = tris_[t].chainNext;
        if (prev == kNone)
            c.head = next;
        else
            tris_[prev].chainNext = next;
        if (next == kNone)
            c.tail = prev;
        else
            tris_[next].chainPrev = prev;
        tris_[t].chainPrev = kWaiting;
        --c.count;
    }
    static Chain concat(const Chain& a, const Chain& b, Tri* tris) {
        if (a.head == kNone) return b;
        if (b.head == kNone) return a;
        tris[a.tail].chainNext = b.head;
        tris[b.head].chainPrev = a.tail;
        return {a.head, b.tail, a.count + b.count};
    }

    // ---- neighbour links ------------------------------------------------
    // Makes `other` the neighbour of t across side k and t the neighbour of
    // `other` in place of `old` (or, for a hull element, as its triangle).
    void bond(int t, int k, int other, int old) {
        tris_[t].nb[k] = other;
        if (other == kNone) return;
        Tri& o = tris_[other];
        if (o.v[2] < 0) {
            o.nb[2] = t;
            return;
        }
        for (int i = 2; i >= 0; --i)
            if (o.nb[i] == old) {
                o.nb[i] = t;
                return;
            }
    }

    static int slotOf(const Tri& t, int neighbour) {
        if (t.nb[0] == neighbour) return 0;
        if (t.nb[1] == neighbour) return 1;
        return 2;
    }

    // Swaps the common side of adjacent triangles t and u: with a = t's corner
    // opposite u, (b, c) the shared side and d = u's corner opposite t, t becomes
    // (a, d, c) and u becomes (a, b, d).
    void flip(int t, int u) {
        Tri& T = tris_[t];
        Tri& U = tris_[u];
        const int i = slotOf(T, u), j = slotOf(U, t);
        const int a = T.v[i], b = T.v[(i + 1) % 3], c = T.v[(i + 2) % 3], d = U.v[j];
        const int tAB = T.nb[(i + 2) % 3], tCA = T.nb[(i + 1) % 3];
        const int uDC = U.nb[(j + 2) % 3], uBD = U.nb[(j + 1) % 3];
        T = Tri{{a, d, c}, {uDC, tCA, u}, T.chainNext, T.chainPrev};
        U = Tri{{a, b, d}, {uBD, t, tAB}, U.chainNext, U.chainPrev};
        relink(uDC, u, t);
        relink(tAB, t, u);
        if (front_ == t || front_ == u)
            front_ = (T.nb[0] == kNone || T.nb[1] == kNone || T.nb[2] == kNone) ? t : u;
    }
    void relink(int element, int from, int to) {
        if (element == kNone) return;
        Tri& e = tris_[element];
        if (e.v[2] < 0) {
            e.nb[2] = to;
            return;
        }
        e.nb[slotOf(e, from)] = to;
    }

    // Makes the new triangle t locally Delaunay by flips that spread as far as
    // they must; triangles leave the finished chain while they wait for a check.
    void flipPass(Chain& chain, int t) {
        stack_.clear();
        stack_.push_back(t);
        while (!stack_.empty()) {
            const int s = stack_.back();
            stack_.pop_back();
            bool flipped = true;
            int settled = kNone;  // the side just made by a flip: Delaunay by construction
            while (flipped) {
                flipped = false;
                for (int k = 0; k < 3; ++k) {
                    const int u = tris_[s].nb[k];
                    if (k == settled || u == kNone || isHull(u)) continue;
                    const int d = tris_[u].v[slotOf(tris_[u], s)];
                    const Tri& S = tris_[s];
                    if (inCircle(S.v[0], S.v[1], S.v[2], d) > 0) {
                        const bool uFinished = tris_[u].chainPrev != kWaiting;
                        flip(s, u);
                        settled = 2;  // flip() puts u across side 2 of s
                        if (uFinished) {
                            chainRemove(chain, u);
                            stack_.push_back(u);
                        }
                        flipped = true;
                        break;
                    }
                }
            }
            chainAppend(chain, s);
        }
    }

    // ---- cells ------------------------------------------------------------
    // Triangulates the cell of the points [begin, end) with the given box.
    Cell build(int begin, int end, const Box& box) {
        const int n = end - begin;
        if (n <= 3) return leaf(begin, end);
        if (box.isPoint()) {
            // Every node sits on one position: the first in list order stays.
            int keep = begin;
            for (int i = begin + 1; i < end; ++i)
                if (p(i).order < p(keep).order) keep = i;
            for (int i = begin; i < end; ++i)
                if (i != keep) nodeAt(i)->status = kDeleted;
            reportProgress(n - 1);
            return leaf(keep, keep + 1);
        }
        const Quadrants q = splitQuadrants(points_, begin, end, box);
        // The children NE, NW, SW, SE, merged west with east into the north and
        // south halves, then north with south.
        Cell ne = build(q.start[0], q.start[1], q.box[0]);
        Cell nw = build(q.start[1], q.start[2], q.box[1]);
        Cell sw = build(q.start[2], q.start[3], q.box[2]);
        Cell se = build(q.start[3], q.start[4], q.box[3]);
        Cell north = merge(nw, ne, Seam::WestEast);
        Cell south = merge(sw, se, Seam::WestEast);
        return merge(north, south, Seam::NorthSouth);
    }

    Node* nodeAt(int v) const { return nodes_[points_[v].order]; }

    template <class Less>
    static void sortSmall(int* v, int n, Less less) {
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    }

    Cell leaf(int begin, int end) {
        // Chain order is list order; exact coincidences keep the first.
        int v[3];
        int n = 0;
        for (int i = begin; i < end; ++i) v[n++] = i;
        sortSmall(v, n, [this](int a, int b) { return p(a).order < p(b).order; });
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            bool duplicate = false;
            for (int k = 0; k < kept; ++k)
                if (p(v[i]).x == p(v[k]).x && p(v[i]).y == p(v[k]).y) duplicate = true;
            if (duplicate)
                nodeAt(v[i])->status = kDeleted;
            else
                v[kept++] = v[i];
        }
        reportProgress(n);
        Cell cell;
        if (kept == 0) return cell;
        for (int e = 0; e < kExtremeCount; ++e) {
            int best = v[0];
            for (int i = 1; i < kept; ++i)
                if (moreExtreme(v[i], best, static_cast<Extreme>(e))) best = v[i];
            cell.ext[e] = best;
        }
        if (kept == 1) {
            const int h = newHull(v[0], v[0]);
            tris_[h].nb[0] = tris_[h].nb[1] = tris_[h].nb[2] = h;
            cell.hull = h;
            return cell;
        }
        if (kept == 2) {
            cell.hull = twinChain(v[0], v[1]);
            return cell;
        }
        const double o = orient(v[0], v[1], v[2]);
        if (o == 0) {
            sortSmall(v, 3, [this](int a, int b) { return lexLess(a, b); });
            cell.hull = collinearChain(v[0], v[1], v[2]);
            return cell;
        }
        if (o < 0) std::swap(v[1], v[2]);
        const int t = newRecord(v[0], v[1], v[2]);
        const int h01 = newHull(v[0], v[1]);
        const int h12 = newHull(v[1], v[2]);
        const int h20 = newHull(v[2], v[0]);
        tris_[h01].nb[0] = h12, tris_[h01].nb[1] = h20, tris_[h01].nb[2] = t;
        tris_[h12].nb[0] = h20, tris_[h12].nb[1] = h01, tris_[h12].nb[2] = t;
        tris_[h20].nb[0] = h01, tris_[h20].nb[1] = h12, tris_[h20].nb[2] = t;
        tris_[t].nb[0] = h12, tris_[t].nb[1] = h20, tris_[t].nb[2] = h01;
        chainAppend(cell.chain, t);
        cell.hull = h01;
        return cell;
    }

    // Two elements a->b and b->a, each all three neighbours of the other.
    int twinChain(int a, int b) {
        const int ab = newHull(a, b);
        const int ba = newHull(b, a);
        tris_[ab].nb[0] = tris_[ab].nb[1] = tris_[ab].nb[2] = ba;
        tris_[ba].nb[0] = tris_[ba].nb[1] = tris_[ba].nb[2] = ab;
        return ab;
    }

    // a, b, c on one line in this order: the ring a->b->c->b->a.
    int collinearChain(int a, int b, int c) {
        const int ab = newHull(a, b);
        const int bc = newHull(b, c);
        const int cb = newHull(c, b);
        const int ba = newHull(b, a);
        hullOut_[b] = bc;
        auto set = [this](int h, int next, int prev, int twin) {
            tris_[h].nb[0] = next, tris_[h].nb[1] = prev, tris_[h].nb[2] = twin;
        };
        set(ab, bc, ba, ba);
        set(bc, cb, ab, cb);
        set(cb, ba, bc, bc);
        set(ba, ab, cb, ab);
        return ab;
    }

    // Joins two triangulations separated by a vertical (west-east) or horizontal
    // (north-south) line. A is the west or north part. On entry each part is a
    // valid Delaunay triangulation with its hull ring; on exit the result is,
    // with one ring, and every triangle of both parts still finished or re-finished.
    Cell merge(const Cell& A, const Cell& B, Seam seam) {
        if (A.empty()) return B;
        if (B.empty()) return A;
        Cell out;
        out.chain = concat(A.chain, B.chain, tris_);
        for (int e = 0; e < kExtremeCount; ++e) {
            const auto ex = static_cast<Extreme>(e);
            out.ext[e] = moreExtreme(B.ext[e], A.ext[e], ex) ? B.ext[e] : A.ext[e];
        }

        // Lower common tangent: in a frame where A lies left of B, walk A's hull
        // clockwise and B's counter-clockwise until no hull vertex lies right of
        // the bridge a->b, nor on it between its ends.
        int a = seam == Seam::WestEast ? A.ext[kEastLow] : A.ext[kSouthLeft];
        int b = seam == Seam::WestEast ? B.ext[kWestLow] : B.ext[kNorthLeft];
        int ea = hullOut_[a];  // element of A starting at a
        int eb = hullOut_[b];  // element of B starting at b
        for (;;) {
            const int prevA = tris_[ea].nb[1];
            const int pa = tris_[prevA].v[0];
            if (pa != a) {
                const double o = orient(a, b, pa);
                if (o < 0 || (o == 0 && strictlyBetween(pa, a, b))) {
                    ea = prevA;
                    a = pa;
                    continue;
                }
            }
            const int sb = tris_[eb].v[1];
            if (sb != b) {
                const double o = orient(a, b, sb);
                if (o < 0 || (o == 0 && strictlyBetween(sb, a, b))) {
                    eb = tris_[eb].nb[0];
                    b = sb;
                    continue;
                }
            }
            break;
        }

        const bool aSingle = tris_[ea].v[0] == tris_[ea].v[1];
        const bool bSingle = tris_[eb].v[0] == tris_[eb].v[1];
        const int aBefore = tris_[ea].nb[1];
        const int bAfter = eb;
        int ebIn = tris_[eb].nb[1];  // element of B ending at b
        const int bridge = newHull(a, b);

        // Zip upward: the front a->b has the open region on its left; each step
        // closes a triangle on the next hull vertex of A or of B.
        // A part whose points are all collinear can be wrapped by the other: then
        // every one of its hull elements gets covered and it is exhausted.
        int across = bridge;  // element on the far side of the front
        bool aExhausted = aSingle, bExhausted = bSingle;
        front_ = kNone;
        for (;;) {
            const int ca = aExhausted ? a : tris_[ea].v[1];
            const int cb = bExhausted ? b : tris_[ebIn].v[0];
            const bool aValid = ca != a && orient(a, b, ca) > 0;
            const bool bValid = cb != b && orient(a, b, cb) > 0;
            if (!aValid && !bValid) break;
            const bool takeA = aValid && (!bValid || inCircle(a, b, cb, ca) >= 0);
            int t;
            if (takeA) {
                t = newRecord(a, b, ca);
                bond(t, 1, tris_[ea].nb[2], ea);
                bondAcross(t, 2, across);
                const int covered = ea;
                ea = tris_[ea].nb[0];
                aExhausted = covered == aBefore;
                freeHull(covered);
                a = ca;
            } else {
                t = newRecord(a, b, cb);
                bond(t, 0, tris_[ebIn].nb[2], ebIn);
                bondAcross(t, 2, across);
                const int covered = ebIn;
                ebIn = tris_[ebIn].nb[1];
                bExhausted = covered == bAfter;
                freeHull(covered);
                b = cb;
            }
            front_ = t;
            flipPass(out.chain, t);
            across = front_;
        }
        const int top = newHull(b, a);
        tris_[top].nb[2] = across;
        if (isHull(across))
            tris_[across].nb[2] = top;
        else
            tris_[across].nb[slotOf(tris_[across], kNone)] = top;
        front_ = kNone;

        // Close the ring: A's remaining hull, bridge, B's remaining hull, top.
        if (aSingle) freeHull(ea);
        if (aExhausted) {
            link(top, bridge);
        } else {
            link(aBefore, bridge);
            link(top, ea);
        }
        if (bSingle) freeHull(bAfter);
        if (bExhausted) {
            link(bridge, top);
        } else {
            link(bridge, bAfter);
            link(ebIn, top);
        }
        out.hull = bridge;
#ifdef VORN_CHECK_TRIANGULATOR
        checkRing(out);
#endif
        return out;
    }

#ifdef VORN_CHECK_TRIANGULATOR
    // Debug aid: aborts when a merged hull ring or its extremes are inconsistent.
    void checkRing(const Cell& c) {
        auto require = [](bool ok, const char* what) {
            if (ok) return;
            std::fprintf(stderr, "triangulator: %s\n", what);
            std::abort();
        };
        int h = c.hull;
        do {
            const Tri& e = tris_[h];
            require(e.v[2] < 0, "ring element is a triangle");
            require(tris_[e.nb[0]].nb[1] == h, "ring links not mutual");
            require(tris_[e.nb[0]].v[0] == e.v[1], "ring not continuous");
            const int t = e.nb[2];
            require(t >= 0, "hull element without left side");
            if (tris_[t].v[2] >= 0) {
                const int k = slotOf(tris_[t], h);
                require(tris_[t].nb[k] == h, "triangle does not name its hull element");
                require(tris_[t].v[(k + 1) % 3] == e.v[0] && tris_[t].v[(k + 2) % 3] == e.v[1],
                        "hull element and triangle disagree");
            } else {
                require(tris_[t].nb[2] == h || e.v[0] == e.v[1], "twin not mutual");
            }
            h = e.nb[0];
        } while (h != c.hull);
        for (int x : c.ext) {
            const Tri& e = tris_[hullOut_[x]];
            require(e.v[2] < 0 && e.v[0] == x, "extreme without its hull element");
        }
    }
#endif

    // Ring order: `next` follows `prev`.
    void link(int prev, int next) {
        tris_[prev].nb[0] = next;
        tris_[next].nb[1] = prev;
    }

    // The new triangle t meets the previous front triangle (or the bridge) across side k.
    void bondAcross(int t, int k, int across) {
        tris_[t].nb[k] = across;
        if (isHull(across))
            tris_[across].nb[2] = t;
        else
            tris_[across].nb[slotOf(tris_[across], kNone)] = t;
    }

    void reportProgress(int leafNodes) {
        const std::size_t done = done_.fetch_add(static_cast<std::size_t>(leafNodes)) +
                                 static_cast<std::size_t>(leafNodes);
        if (!progress_ || !*progress_ || done < nextReport_) return;
        (*progress_)("Triangulating", static_cast<double>(done) / static_cast<double>(total_));
        nextReport_ = done + (1 << 16);
    }

    Point* points_;
    Tri* tris_;
    int* hullOut_;
    Node* const* nodes_;
    std::size_t total_;
    std::atomic<std::size_t>& done_;
    int next_;
    int end_;
    const ProgressCallback* progress_;  // set for the one worker that reports
    std::vector<int> free_;
    std::vector<int> stack_;
    int front_ = kNone;  // triangle holding the open side of the merge front
    std::size_t nextReport_ = 0;
};

// Records for a cell of k points: see Worker::newRecord.
int recordsFor(int k) { return 4 * k + 16; }

// Large sets are split once more at the top: the north and south halves are
// built by two workers at the same time and merged at the end. The result is
// the same as the one-worker result, triangle for triangle and in the same order.
Chain buildAll(Shared& shared, const Box& box, const ProgressCallback& progress) {
    const int n = static_cast<int>(shared.points.size());
    if (!worthTwoThreads(shared.points.size())) {
        shared.tris = ReleasableArray<Tri>(static_cast<std::size_t>(recordsFor(n)));
        Worker worker(shared, 0, recordsFor(n), &progress);
        return worker.build(0, n, box).chain;
    }
    const Quadrants q = splitQuadrants(shared.points.data(), 0, n, box);
    // Capacity: one range per quadrant and one for the final merge.
    int base[6];
    base[0] = 0;
    for (int i = 0; i < 4; ++i) base[i + 1] = base[i] + recordsFor(q.start[i + 1] - q.start[i]);
    base[5] = base[4] + recordsFor(n);
    shared.tris = ReleasableArray<Tri>(static_cast<std::size_t>(base[5]));

    Cell north, south;
    inParallel(
        [&] {
            Worker ne(shared, base[0], base[1], nullptr);
            Cell cne = ne.build(q.start[0], q.start[1], q.box[0]);
            Worker nw(shared, base[1], base[2], nullptr);
            Cell cnw = nw.build(q.start[1], q.start[2], q.box[1]);
            north = nw.merge(cnw, cne, Seam::WestEast);
        },
        [&] {
            Worker sw(shared, base[2], base[3], &progress);
            Cell csw = sw.build(q.start[2], q.start[3], q.box[2]);
            Worker se(shared, base[3], base[4], &progress);
            Cell cse = se.build(q.start[3], q.start[4], q.box[3]);
            south = se.merge(csw, cse, Seam::WestEast);
        });
    Worker top(shared, base[4], base[5], &progress);
    return top.merge(north, south, Seam::NorthSouth).chain;
}

// A finished triangle in list order, its neighbours named by their ranks
// (kNone for a hull element or an open side).
struct RankedTriangle {
    int v[3];
    int nb[3];
};

// Records the fill hands back at a time: about a megabyte and a half.
constexpr std::size_t kReleaseStep = 1 << 16;

// Makes the Triangle objects, numbered in chain order and linked into one list,
// with their neighbours (hull elements become null) and the corners' hints (the
// last triangle in list order that has the corner). Large sets are made by two
// threads, each writing its own half of the ranks.
//
// The working records are copied into list order first and freed; the copy is
// handed back page by page as the objects fill. So the objects never share
// the memory with the records they are made from, which keeps the peak of a
// triangulation of millions about a third lower.
void materialize(Shared& shared, const Chain& chain, ItemList& triangles) {
    const auto m = static_cast<std::size_t>(chain.count);
    if (m == 0) return;
    Tri* tris = shared.tris.data();
    Node* const* nodes = shared.nodes->data();
    const std::size_t n = shared.points.size();
    const bool parallel = worthTwoThreads(m);

    // The chain walk below is one long pointer chase; meanwhile a helper fills
    // the per-vertex tables.
    ReleasableArray<Node*> nodeOf(n);  // compact: the fill reads it at random
    ReleasableArray<int> lastRank[2] = {ReleasableArray<int>(n), ReleasableArray<int>(n)};
    ReleasableArray<int> recordAt(m);
    auto prepare = [&] {
        for (std::size_t v = 0; v < n; ++v) nodeOf[v] = nodes[shared.points[v].order];
        shared.points = {};  // the coordinates are done with
        std::fill_n(lastRank[0].data(), n, kNone);
        std::fill_n(lastRank[1].data(), n, kNone);
    };
    auto walk = [&] {
        int rank = 0;
        for (int t = chain.head; t != kNone; t = tris[t].chainNext) {
            tris[t].chainPrev = rank;  // the chain is done with; the field now holds the rank
            recordAt[rank++] = t;
        }
    };
    auto halves = [&](std::size_t count, auto&& part) {
        if (parallel)
            inParallel([&] { part(count / 2, count, 1); }, [&] { part(0, count / 2, 0); });
        else
            part(0, count, 0);
    };
    if (parallel)
        inParallel(prepare, walk);
    else
        prepare(), walk();

    ReleasableArray<RankedTriangle> ranked(m);
    halves(m, [&](std::size_t from, std::size_t to, int) {
        for (std::size_t k = from; k < to; ++k) {
            const Tri& r = tris[recordAt[k]];
            RankedTriangle& out = ranked[k];
            for (int i = 0; i < 3; ++i) {
                const int u = r.nb[i];
                out.v[i] = r.v[i];
                out.nb[i] = u == kNone || tris[u].v[2] < 0 ? kNone : tris[u].chainPrev;
            }
        }
    });
    recordAt = {};
    shared.tris = {};

    // One run in order when the pool has no freed triangles to hand out first;
    // else a table of the blocks it gives.
    const PoolRun run = poolAllocateRun(sizeof(Triangle), m);
    std::unique_ptr<void*[]> blocks;
    if (run.begin == nullptr) {
        blocks.reset(new void*[m]);
        poolAllocateMany(sizeof(Triangle), m, blocks.get());
    }
    auto object = [&](std::size_t rank) {
        return static_cast<Triangle*>(run.begin != nullptr
                                          ? static_cast<void*>(run.begin + rank * run.stride)
                                          : blocks[rank]);
    };
    auto objectOrNull = [&](int rank) {
        return rank == kNone ? nullptr : object(static_cast<std::size_t>(rank));
    };
    // Each half of the ranks records, per vertex, its last triangle; the later
    // half wins, which makes the hint the last triangle in list order.
    halves(m, [&](std::size_t from, std::size_t to, int half) {
        int* last = lastRank[half].data();
        std::size_t released = from;
        for (std::size_t k = from; k < to; ++k) {
            const RankedTriangle& r = ranked[k];
            auto* tri = ::new (object(k)) Triangle(static_cast<std::int32_t>(k + 1), nodeOf[r.v[0]],
                                                   nodeOf[r.v[1]], nodeOf[r.v[2]]);
            for (int i = 0; i < 3; ++i) {
                tri->neighbours[i] = objectOrNull(r.nb[i]);
                last[static_cast<std::size_t>(r.v[i])] = static_cast<int>(k);
            }
            tri->prev = k == 0 ? nullptr : object(k - 1);
            tri->next = k + 1 == m ? nullptr : object(k + 1);
            if (k + 1 - released == kReleaseStep) {
                ranked.release(released, k + 1);
                released = k + 1;
            }
        }
    });
    halves(n, [&](std::size_t from, std::size_t to, int) {
        for (std::size_t v = from; v < to; ++v) {
            const int k = lastRank[1][v] != kNone ? lastRank[1][v] : lastRank[0][v];
            nodeOf[v]->hintElement = objectOrNull(k);
        }
    });
    triangles.appendLinked(object(0), object(m - 1), static_cast<std::int32_t>(m));
}

}  // namespace

void triangulateNodes(const std::vector<Node*>& nodes, const std::array<double, 4>& box,
                      ItemList& triangles, const ProgressCallback& progress) {
    Shared shared;
    shared.nodes = &nodes;
    shared.points = ReleasableArray<Point>(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        shared.points[i] = {nodes[i]->x, nodes[i]->y, static_cast<std::uint32_t>(i)};
    shared.hullOut = ReleasableArray<int>(nodes.size());
    std::fill_n(shared.hullOut.data(), nodes.size(), kNone);
    const Chain chain = buildAll(shared, {box[0], box[1], box[2], box[3]}, progress);
    shared.hullOut = {};
    if (progress) progress("Making triangles", 0.0);
    materialize(shared, chain, triangles);
}

}  // namespace vorn
