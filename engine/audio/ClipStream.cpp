/*
 * Feeds a voice with short decoded pieces of a clip. Start opens the reader, moves it to the
 * wanted place and queues the first buffers; Refill then takes back played buffers, and Fill
 * decodes the next piece into each and queues it again. Once Fill gets less than a whole piece it
 * sets m_ended, and nothing more is read. The caller owns the voice and must keep it until the
 * stream is gone, because the destructor clears its queue.
 */
#include "engine/audio/ClipStream.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SampleReader.h"
#include "engine/core/Log.h"

namespace sr {

ClipStream::ClipStream(unsigned voice, std::unique_ptr<SampleReader> reader) : m_voice(voice), m_reader(std::move(reader)) {
    // At 44100 Hz a piece is 11025 frames; the floor of 256 keeps pieces usable at very low rates.
    m_pieceFrames = std::max(m_reader->frequency() / 4, 256);
    m_scratch.resize(size_t(m_pieceFrames) * size_t(m_reader->channels()));
}

std::unique_ptr<ClipStream> ClipStream::Start(unsigned voice, const AudioClip& clip, double seconds, bool loop) {
    std::string error;
    auto reader = SampleReader::Open(clip.file(), error);
    if (!reader) {
        Log::Error("AudioClip: " + error);
        return nullptr;
    }
    if (seconds > 0) reader->Seek(int64_t(seconds * reader->frequency()));
    std::unique_ptr<ClipStream> stream(new ClipStream(voice, std::move(reader)));
    alGetError();
    alGenBuffers(kBuffers, stream->m_buffers);
    if (alGetError() != AL_NO_ERROR) {
        // Zeroed names make the destructor return at once instead of deleting buffers that were
        // not created.
        std::fill(std::begin(stream->m_buffers), std::end(stream->m_buffers), 0u);
        Log::Error("AudioClip: OpenAL gave no buffers to stream " + clip.name());
        return nullptr;
    }
    alSourcei(voice, AL_LOOPING, AL_FALSE);  // the stream loops by reading on from the start
    // A clip shorter than the buffers together leaves some unused: 0.6 s fills two whole
    // quarter-second pieces and a short third, and the fourth Fill returns false.
    for (unsigned b : stream->m_buffers)
        if (!stream->Fill(b, loop)) break;
    return stream;
}

ClipStream::~ClipStream() {
    if (!m_buffers[0]) return;
    alSourceStop(m_voice);
    alSourcei(m_voice, AL_BUFFER, 0);  // unqueues them all
    // OpenAL refuses to delete a buffer that is still on a source, so the queue is cleared first.
    alDeleteBuffers(kBuffers, m_buffers);
}

bool ClipStream::Fill(unsigned buffer, bool loop) {
    if (m_ended) return false;
    const int channels = m_reader->channels();
    int64_t got = 0;
    bool wrapped = false;  // read on from the start: a second empty read means nothing to loop
    // A looping clip wraps within the piece, so its end and start join without a gap.
    while (got < m_pieceFrames) {
        const int64_t n = m_reader->Read(m_scratch.data() + got * channels, m_pieceFrames - got);
        got += n;
        if (n > 0) {
            wrapped = false;
            continue;
        }
        // With 3000 frames left of an 11025-frame piece, the reads give 3000, then 0, then 8025
        // from the start. An empty read straight after a rewind ends the loop, which would
        // otherwise spin on a clip without samples.
        if (!loop || wrapped || !m_reader->error().empty() || !m_reader->Seek(0)) break;
        wrapped = true;
    }
    if (!m_reader->error().empty()) Log::Error("AudioClip: " + m_reader->error());
    // The short last piece is still queued below; the next Fill is the one that returns false.
    if (got < m_pieceFrames) m_ended = true;
    if (got == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_scratch.data(),
                 ALsizei(got * channels * ALsizei(sizeof(int16_t))), m_reader->frequency());
    alSourceQueueBuffers(m_voice, 1, &buffer);
    return true;
}

void ClipStream::Refill(bool loop, bool playing) {
    ALint processed = 0;
    alGetSourcei(m_voice, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_voice, 1, &buffer);
        if (!Fill(buffer, loop)) break;
    }
    // When all that was queued has been played, the clip is over and the voice must not be started
    // again.
    if (!playing || queued() == 0) return;
    ALint state = 0;
    alGetSourcei(m_voice, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(m_voice);
}

// OpenAL counts played buffers as queued until they are taken off, so they are subtracted.
int ClipStream::queued() const {
    ALint n = 0, processed = 0;
    alGetSourcei(m_voice, AL_BUFFERS_QUEUED, &n);
    alGetSourcei(m_voice, AL_BUFFERS_PROCESSED, &processed);
    return int(n - processed);
}

}  // namespace sr
