/*
 * Runs one recording at a time. The setters take a source, a file and a compressor only while no
 * writer thread runs. StartConvert hands the file to a new AviFileWriter and runs WriteSamples on
 * a thread of its own. StopConvert closes the source, joins that thread and reports the first
 * write failure or else Finish's status.
 */
#include "recording/convert_object.h"

namespace zvp::recording {

ConvertObject::ConvertObject(ConvertOptions options) : options_(options) {}

ConvertObject::~ConvertObject() {
    if (writerThread_.joinable()) {
        StopConvert();
    }
    DropUnusedTarget();
}

void ConvertObject::DropUnusedTarget() {
    // The sink is held here only between SetTargetFile and StartConvert. Moving it into Open
    // empties targetFile_ whether Open succeeds or not, so only a file never handed to a writer is
    // removed here.
    if (targetFile_) {
        targetFile_.reset();
        std::error_code ignored;
        std::filesystem::remove(target_, ignored);
    }
}

MediaStatus ConvertObject::GetVideoCompressors(CompressorCollection** collection) {
    if (collection == nullptr) {
        return kMediaInvalidArgument;
    }
    if (writerThread_.joinable()) {
        return kMediaWrongState;
    }
    *collection = &compressors_;
    return kMediaOk;
}

MediaStatus ConvertObject::SetSourceObject(std::shared_ptr<SampleSource> source) {
    if (!source || !source->Type()) {
        return kMediaInvalidArgument;
    }
    if (writerThread_.joinable()) {
        return kMediaWrongState;
    }
    source_ = std::move(source);
    return kMediaOk;
}

MediaStatus ConvertObject::SetTargetFile(const std::filesystem::path& path) {
    if (path.empty()) {
        return kMediaInvalidArgument;
    }
    if (writerThread_.joinable()) {
        return kMediaWrongState;
    }
    DropUnusedTarget();
    target_ = path;
    targetFile_ = FileSink::Create(path, options_.fileSizeLimit);
    return targetFile_ ? kMediaOk : kMediaWriteFailed;
}

MediaStatus ConvertObject::StartConvert() {
    if (writerThread_.joinable() || !source_ || !targetFile_) {
        return kMediaWrongState;
    }
    const std::optional<MediaType> type = source_->Type();
    if (!type) {
        return kMediaWrongState;
    }
    AviStreamSettings settings;
    settings.frameRate = type->FrameRate();
    settings.compressor = compressors_.Selected();
    settings.encoderThreads = options_.encoderThreads;
    settings.riffLimit = options_.riffLimit;
    const MediaStatus opened = AviFileWriter::Open(std::move(targetFile_), settings, &writer_);
    if (MediaFailed(opened)) {
        return opened;
    }
    writerStatus_ = kMediaOk;
    source_->Open();
    writerThread_ = std::thread([this] { WriteSamples(); });
    return kMediaOk;
}

void ConvertObject::WriteSamples() {
    MediaSample* sample = nullptr;
    while (source_->TakeNext(&sample)) {
        const MediaStatus written = writer_->WriteFrame(sample->Data(), sample->StartTime());
        // The buffer goes back to the source before the status is checked, so a failed write does
        // not keep it.
        source_->Recycle(sample);
        if (MediaFailed(written)) {
            writerStatus_ = written;
            source_->Fail();
            break;
        }
    }
    // Finish runs after a failure too. The first write failure is kept over Finish's own status.
    const MediaStatus finished = writer_->Finish();
    if (!MediaFailed(writerStatus_)) {
        writerStatus_ = finished;
    }
}

MediaStatus ConvertObject::StopConvert() {
    if (!writerThread_.joinable()) {
        return kMediaWrongState;
    }
    source_->Close();
    writerThread_.join();
    // The writer is destroyed only after the join, since the thread uses it up to Finish. The join
    // also orders the thread's write of writerStatus_ before this read.
    writer_.reset();
    return writerStatus_;
}

}  // namespace zvp::recording
