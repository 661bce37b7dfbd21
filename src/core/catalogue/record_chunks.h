#pragma once

#include "core/catalogue/list_stream.h"
#include "core/catalogue/record_reader.h"
#include "core/catalogue/xtream_catalogue.h"
#include "core/errors/invalid_answer_exception.h"

#include <QByteArray>
#include <QList>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// A provider list handed to a write a range of records at a time. Made from an answer's bytes, a range is
// read from them only when the write comes to it: a list of hundreds of thousands of records never exists
// whole as records beside its bytes (the records weigh about twice the bytes). Made from a maker, a range is
// made by it when the write comes to it, the same way (a playlist's entries, made from the bytes its client keeps).
// Made from records already read, it hands out ranges of those.
// Ranges are asked one after the other, from one thread at a time: the jobs of one write.
template <class Model>
class RecordChunks {
public:
    using Read = Model (*)(const RecordFields&);

    explicit RecordChunks(QList<Model> records) : records_(std::move(records)), size_(records_.size()) {}

    // `size` records, those of [from, to) made by `make(from, to)` when asked.
    using Make = std::function<QList<Model>(qsizetype from, qsizetype to)>;
    RecordChunks(qsizetype size, Make make) : make_(std::move(make)), size_(size) {}

    // An answer's body read as xtream_catalogue::readListBody reads it (an Xtream refusal or a text that is
    // no JSON throws), but for a plain list only split into its elements here.
    static std::shared_ptr<RecordChunks> ofBody(QByteArray body, Read read, const char* tag) {
        std::vector<list_stream::ElementSpan> spans;
        if (!list_stream::elementSpans(QByteArrayView(body), spans))
            return std::make_shared<RecordChunks>(xtream_catalogue::readListBody(body, read, tag));
        auto out = std::make_shared<RecordChunks>(QList<Model>());
        out->size_ = qsizetype(spans.size());
        out->body_ = std::move(body);
        out->spans_ = std::move(spans);
        out->read_ = read;
        out->tag_ = tag;
        return out;
    }

    // Elements of the list: its records, those a reading leaves out included.
    qsizetype size() const { return size_; }

    // The records of elements [from, to). An element that is no JSON value makes the whole answer no JSON:
    // it throws what reading it whole throws.
    QList<Model> read(qsizetype from, qsizetype to) {
        if (make_) return make_(from, to);
        if (!read_) return records_.mid(from, to - from);
        const std::span<const list_stream::ElementSpan> spans(spans_.data() + from, std::size_t(to - from));
        std::optional<QList<Model>> out = list_stream::readSpans(QByteArrayView(body_), spans, read_, skipped_);
        if (!out) throw InvalidAnswerException();
        return std::move(*out);
    }

    // Once every range was read: the records left out are logged, once.
    void finish() const {
        if (read_) skipped_.log(tag_);
    }

private:
    QList<Model> records_;
    Make make_;
    QByteArray body_;
    std::vector<list_stream::ElementSpan> spans_;
    Read read_ = nullptr;
    const char* tag_ = "";
    SkippedRecords skipped_;
    qsizetype size_ = 0;
};

namespace xtream_catalogue {

template <class Model>
struct ChunksOutcome {
    std::shared_ptr<RecordChunks<Model>> chunks;
    std::exception_ptr error;
};

template <class Model>
ChunksOutcome<Model> chunksCaught(QByteArray body, Model (*read)(const RecordFields&), const char* tag) {
    ChunksOutcome<Model> out;
    try {
        out.chunks = RecordChunks<Model>::ofBody(std::move(body), read, tag);
    } catch (...) { out.error = std::current_exception(); }
    return out;
}

// RecordChunks::ofBody on a pool thread: walking tens of megabytes never holds up the UI thread.
template <class Model>
QCoro::Task<std::shared_ptr<RecordChunks<Model>>> chunksOffThread(QByteArray body, Model (*read)(const RecordFields&),
                                                                  const char* tag) {
    auto future = QtConcurrent::run(&chunksCaught<Model>, std::move(body), read, tag);
    ChunksOutcome<Model> out = co_await future;
    if (out.error) std::rethrow_exception(out.error);
    co_return std::move(out.chunks);
}

} // namespace xtream_catalogue
