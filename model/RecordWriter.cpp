#include "model/RecordWriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "model/Parallel.h"

namespace vorn {

namespace {

// Records per chunk: large enough that a write call moves about a megabyte,
// small enough that the two threads' chunks stay in the caches.
constexpr std::size_t kChunkRecords = 16384;

// The chunks are handed out in order; a chunk is written when all before it
// have been, so the file grows in record order whichever thread is faster.
class ChunkedWrite {
public:
    ChunkedWrite(std::FILE* file, std::size_t count, const RecordFormat& format)
        : file_(file),
          count_(count),
          chunks_((count + kChunkRecords - 1) / kChunkRecords),
          format_(format) {}

    void work() {
        RecordText text;
        for (;;) {
            const std::size_t chunk = next_.fetch_add(1);
            if (chunk >= chunks_ || stop_.load()) return;
            const std::size_t first = chunk * kChunkRecords;
            const std::size_t last = std::min(count_, first + kChunkRecords);
            std::size_t refused = RecordsWritten::kNone;
            text.clear();
            for (std::size_t i = first; i < last; ++i) {
                text.reserveRecord();
                if (!format_(i, text)) {
                    refused = i;
                    break;
                }
            }
            std::unique_lock<std::mutex> lock(mutex_);
            turnTaken_.wait(lock, [&] { return turn_ == chunk || stop_.load(); });
            if (stop_.load()) return;
            lock.unlock();
            // Only the chunk whose turn it is gets here: the writes need no lock.
            errno = 0;
            const std::size_t put = std::fwrite(text.data(), 1, text.size(), file_);
            lock.lock();
            if (put != text.size()) {
                result_.writeFailed = true;
                writeErrno_ = errno;
            }
            if (refused != RecordsWritten::kNone) result_.refused = refused;
            if (!result_.ok()) stop_.store(true);
            turn_ = chunk + 1;
            turnTaken_.notify_all();
            if (!result_.ok()) return;
        }
    }

    RecordsWritten result() const {
        errno = writeErrno_;
        return result_;
    }

private:
    std::FILE* file_;
    std::size_t count_;
    std::size_t chunks_;
    const RecordFormat& format_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable turnTaken_;
    std::size_t turn_ = 0;  // the chunk to be written next
    RecordsWritten result_;
    int writeErrno_ = 0;
};

}  // namespace

RecordText& RecordText::append(const char* text, std::size_t size) {
    if (size == 0) return *this;
    reserve(size);
    std::memcpy(end_, text, size);
    end_ += size;
    return *this;
}

void RecordText::reserve(std::size_t bytes) {
    const std::size_t used = size();
    if (capacity_ - used >= bytes) return;
    const std::size_t capacity = std::max({2 * capacity_, used + bytes, std::size_t{1} << 16});
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (used > 0) std::memcpy(grown.get(), text_.get(), used);
    text_ = std::move(grown);
    capacity_ = capacity;
    end_ = text_.get() + used;
}

RecordsWritten writeRecords(std::FILE* file, std::size_t count, const RecordFormat& format) {
    ChunkedWrite write(file, count, format);
    if (worthTwoThreads(count)) {
        inParallel([&write] { write.work(); }, [&write] { write.work(); });
    } else {
        write.work();
    }
    return write.result();
}

}  // namespace vorn
