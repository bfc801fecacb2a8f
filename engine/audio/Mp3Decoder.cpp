// libmpg123 reads through callbacks over the bytes FileUtils gave us, so search paths and the
// decode hook apply. Output at 44.1 kHz comes straight from mpg123; other rates go through
// libsamplerate, which keeps length and phase exact where mpg123's own resampler is crude.
#include "engine/audio/Mp3Decoder.h"

#include <mpg123.h>
#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

constexpr size_t kBytesPerFrame = sizeof(float) * kAudioChannels;
constexpr size_t kScratchFrames = 4096;

void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

Mp3Decoder::~Mp3Decoder()
{
    if (m_handle) mpg123_delete(m_handle);
    if (m_resampler) src_delete(m_resampler);
}

bool Mp3Decoder::open(std::shared_ptr<const Data> bytes)
{
    if (m_handle || !bytes || bytes->empty()) return false;
    initLibrary();
    m_bytes = std::move(bytes);
    m_handle = mpg123_new(nullptr, nullptr);
    if (!m_handle) return false;

    // Gapless trims the encoder's delay and padding; no fuzzy seeks, so seeks are exact.
    mpg123_param(m_handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(m_handle, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);

    auto readBytes = [](void* self, void* out, size_t count) -> mpg123_ssize_t {
        auto* d = static_cast<Mp3Decoder*>(self);
        const size_t n = std::min(count, d->m_bytes->size() - d->m_offset);
        std::memcpy(out, d->m_bytes->data() + d->m_offset, n);
        d->m_offset += n;
        return static_cast<mpg123_ssize_t>(n);
    };
    auto seekBytes = [](void* self, off_t offset, int whence) -> off_t {
        auto* d = static_cast<Mp3Decoder*>(self);
        const off_t size = static_cast<off_t>(d->m_bytes->size());
        const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(d->m_offset) : size;
        const off_t target = base + offset;
        if (target < 0 || target > size) return -1;
        d->m_offset = static_cast<size_t>(target);
        return target;
    };
    if (mpg123_replace_reader_handle(m_handle, readBytes, seekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(m_handle, this) != MPG123_OK)
        return false;

    long rate = 0;
    int channels = 0, encoding = 0;
    // The scan walks every frame, so the length is the real one even for a cut-off file.
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || mpg123_scan(m_handle) != MPG123_OK)
        return false;
    m_sourceRate = static_cast<int>(rate);
    m_sourceFrames = std::max<int64_t>(mpg123_length(m_handle), 0);
    if (m_sourceFrames == 0) return false;
    m_frames = m_sourceRate == kAudioRate
                   ? m_sourceFrames
                   : static_cast<int64_t>(std::llround(static_cast<double>(m_sourceFrames) * kAudioRate / m_sourceRate));
    if (m_sourceRate != kAudioRate) {
        int error = 0;
        m_resampler = src_new(SRC_SINC_FASTEST, kAudioChannels, &error);
        if (!m_resampler) return false;
        m_scratch.resize(kScratchFrames * kAudioChannels);
    }
    return true;
}

double Mp3Decoder::getDuration() const { return m_sourceRate > 0 ? static_cast<double>(m_sourceFrames) / m_sourceRate : 0.0; }

size_t Mp3Decoder::decodeSource(float* out, size_t frames)
{
    size_t produced = 0;
    while (produced < frames && !m_sourceEnded) {
        size_t done = 0;
        const int rc = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(out + produced * kAudioChannels),
                                   (frames - produced) * kBytesPerFrame, &done);
        produced += done / kBytesPerFrame;
        // A format change mid-file would need a new resampler; treat it, like damage, as the end.
        if (rc != MPG123_OK || done == 0) m_sourceEnded = true;
    }
    return produced;
}

size_t Mp3Decoder::readResampled(float* out, size_t frames)
{
    size_t produced = 0;
    while (produced < frames) {
        if (m_pendingFrames == 0 && !m_sourceEnded) {
            m_pendingStart = 0;
            m_pendingFrames = decodeSource(m_scratch.data(), kScratchFrames);
        }
        SRC_DATA data{};
        data.data_in = m_scratch.data() + m_pendingStart * kAudioChannels;
        data.input_frames = static_cast<long>(m_pendingFrames);
        data.data_out = out + produced * kAudioChannels;
        data.output_frames = static_cast<long>(frames - produced);
        data.end_of_input = m_sourceEnded ? 1 : 0;
        data.src_ratio = static_cast<double>(kAudioRate) / m_sourceRate;
        if (src_process(m_resampler, &data) != 0) {
            m_sourceEnded = true;
            m_pendingFrames = 0;
            break;
        }
        m_pendingStart += static_cast<size_t>(data.input_frames_used);
        m_pendingFrames -= static_cast<size_t>(data.input_frames_used);
        produced += static_cast<size_t>(data.output_frames_gen);
        // With the input over, a call that yields nothing means the filter's tail is out too.
        if (m_sourceEnded && data.output_frames_gen == 0 && m_pendingFrames == 0) break;
    }
    return produced;
}

size_t Mp3Decoder::read(float* out, size_t frames)
{
    if (!m_handle || m_sourceRate == 0) return 0;
    return m_resampler ? readResampled(out, frames) : decodeSource(out, frames);
}

bool Mp3Decoder::seek(int64_t frame)
{
    if (!m_handle || m_sourceRate == 0) return false;
    frame = std::clamp<int64_t>(frame, 0, m_frames);
    const int64_t sourceFrame = m_resampler ? std::llround(static_cast<double>(frame) * m_sourceRate / kAudioRate) : frame;
    if (mpg123_seek(m_handle, static_cast<off_t>(sourceFrame), SEEK_SET) < 0) return false;
    m_sourceEnded = false;
    m_pendingFrames = 0;
    if (m_resampler) src_reset(m_resampler);
    return true;
}

} // namespace engine
