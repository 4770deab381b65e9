#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/Node.h"
#include "model/RandomSource.h"
#include "model/SafeFile.h"
#include "model/Shallow.h"
#include "model/Sms2dmWriter.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class MeshFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("vorn-2dm-" + std::string(info->name()) + "-" +
                                            std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spew(const std::string& p, const std::string& content) {
    std::ofstream(p, std::ios::binary) << content;
}

// Scattered survey-like nodes with many significant digits. The node at index `duplicateOf` gets a
// twin 0.00001 away, which the triangulation sets aside, leaving a gap in the node numbers.
struct SurveyTin {
    Shallow physics;
    Tin tin{physics};

    explicit SurveyTin(int count) {
        std::mt19937_64 gen(5);
        std::uniform_real_distribution<double> u(0.0, 500.0);
        for (int i = 0; i < count; ++i) {
            Node* n = tin.newNode(500000.0 + u(gen) + 1e-7 * i, 5000000.0 + u(gen));
            n->z = 100.0 + u(gen) / 7.0;
            if (i == 5) {
                Node* twin = tin.newNode(n->x + 0.00001, n->y);
                twin->z = n->z;
            }
        }
        tin.commitNewNodes();
        tin.triangulate();
    }
};

struct Parsed2dm {
    std::string header;
    std::vector<std::array<long, 5>> elements;  // id n1 n2 n3 material
    std::vector<long> nodeIds;
    std::vector<std::array<double, 3>> nodes;
    std::vector<std::string> other;
};

Parsed2dm parse2dm(const std::string& text) {
    Parsed2dm p;
    std::istringstream in(text);
    std::getline(in, p.header);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string card;
        ls >> card;
        if (card == "E3T") {
            std::array<long, 5> e{};
            for (long& v : e) ls >> v;
            p.elements.push_back(e);
        } else if (card == "ND") {
            long id = 0;
            std::string x, y, z;
            ls >> id >> x >> y >> z;
            p.nodeIds.push_back(id);
            p.nodes.push_back({std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr),
                               std::strtod(z.c_str(), nullptr)});
        } else {
            p.other.push_back(line);
        }
    }
    return p;
}

TEST_F(MeshFileTest, WritesTrianglesAndNodesByListPosition) {
    SurveyTin s(300);
    ASSERT_EQ(s.tin.setAsideNodes.count(), 1);
    const std::string target = path("reach.2dm");

    const Sms2dmResult r = writeSms2dm(s.tin, target);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.nodes, s.tin.nodes.count());
    EXPECT_EQ(r.triangles, s.tin.triangles.count());
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"reach.2dm"});

    const Parsed2dm p = parse2dm(slurp(target));
    EXPECT_EQ(p.header, "MESH2D");
    EXPECT_TRUE(p.other.empty()) << p.other.front();

    // Node ids run 1..N in list order, without the gap the set-aside node left in
    // the node numbers, and carry the stored position exactly.
    std::vector<const Node*> nodes;
    for (const Node* n : each<Node>(s.tin.nodes)) nodes.push_back(n);
    ASSERT_EQ(p.nodes.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(p.nodeIds[i], static_cast<long>(i + 1));
        EXPECT_EQ(p.nodes[i], (std::array<double, 3>{nodes[i]->x, nodes[i]->y, nodes[i]->z}));
    }

    // Element i has the corners of the i-th triangle, in the same order.
    std::map<const Node*, long> idOf;
    for (std::size_t i = 0; i < nodes.size(); ++i) idOf[nodes[i]] = static_cast<long>(i + 1);
    ASSERT_EQ(p.elements.size(), static_cast<std::size_t>(s.tin.triangles.count()));
    long i = 0;
    for (const Triangle* t : each<Triangle>(s.tin.triangles)) {
        const auto& e = p.elements[static_cast<std::size_t>(i)];
        EXPECT_EQ(e, (std::array<long, 5>{i + 1, idOf.at(t->nodes[0]), idOf.at(t->nodes[1]),
                                          idOf.at(t->nodes[2]), 1}));
        ++i;
    }
}

TEST_F(MeshFileTest, SafeFileReplacesTargetOnlyOnCommit) {
    const std::string target = path("out.txt");
    spew(target, "old");
    spew(target + ".tmp0", "someone else's temporary file");

    {
        SafeFile abandoned(target);
        ASSERT_TRUE(abandoned.open()) << abandoned.error();
        std::fputs("never seen", abandoned.stream());
    }  // destroyed without commit
    EXPECT_EQ(slurp(target), "old");

    SafeFile out(target);
    ASSERT_TRUE(out.open()) << out.error();
    EXPECT_EQ(out.temporaryPath(), target + ".tmp1");
    std::fputs("new", out.stream());
    EXPECT_EQ(slurp(target), "old");
    ASSERT_TRUE(out.commit()) << out.error();
    EXPECT_EQ(slurp(target), "new");
    EXPECT_EQ(slurp(target + ".tmp0"), "someone else's temporary file");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"out.txt", "out.txt.tmp0"}));
}

// Lowers the file size limit so that writes fail with EFBIG, like a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(MeshFileTest, FailedWriteIsReportedAndLeavesTargetUntouched) {
    SurveyTin small(300);   // about 30 kB of 2DM text: fits the stream's buffer
    SurveyTin large(3000);  // about 300 kB: does not
    SurveyTin huge(40000);  // 120,000 records: formatted on two threads
    const std::string target = path("mesh.2dm");

    // Into a folder that does not exist.
    const std::string nowhere = path("no-such-folder/mesh.2dm");
    Sms2dmResult r = writeSms2dm(small.tin, nowhere);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(nowhere), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(nowhere));

    // The data cannot be written: once within the stream's buffer (the failure
    // surfaces when the file is flushed and closed), once past it.
    const struct {
        Tin* tin;
        rlim_t limit;
    } cases[] = {{&small.tin, 100}, {&large.tin, 100000}, {&huge.tin, 1000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        spew(target, "previous mesh");
        {
            FileSizeLimit limit(c.limit);
            r = writeSms2dm(*c.tin, target);
        }
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(target), std::string::npos) << r.error;
        EXPECT_EQ(slurp(target), "previous mesh");
        EXPECT_EQ(filesInDir(), std::vector<std::string>{"mesh.2dm"});
    }

    // The target is a folder: the finished file cannot be renamed over it.
    const std::string folder = path("taken");
    fs::create_directory(folder);
    spew(folder + "/inside", "x");
    r = writeSms2dm(small.tin, folder);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(folder), std::string::npos) << r.error;
    EXPECT_EQ(slurp(folder + "/inside"), "x");
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"mesh.2dm", "taken"}));
}

}  // namespace
}  // namespace vorn
