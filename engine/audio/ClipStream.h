#pragma once
// One voice of a streamed clip: a few short OpenAL buffers queued on the source and refilled
// from the clip's reader as they are played, so a tune is never decoded whole. The refill runs
// at the end of each frame on the main thread (the browser build has no threads); a quarter
// second a buffer leaves a second of play before a stalled game is heard.
#include <cstdint>
#include <memory>
#include <vector>

namespace sr {

class AudioClip;
class SampleReader;

class ClipStream {
public:
    // Opens the clip's file and queues its first buffers on `voice`, from `seconds` into the
    // clip. Null (logged) when the file cannot be read or OpenAL gives no buffers.
    static std::unique_ptr<ClipStream> Start(unsigned voice, const AudioClip& clip, double seconds, bool loop);
    ~ClipStream();  // takes its buffers off the voice and frees them
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // Refills the buffers the voice has played. A looping clip goes on from its start after
    // its end; a voice that ran dry while `playing` is started again.
    void Refill(bool loop, bool playing);
    // Buffers on the voice now, for tests.
    int queued() const;

    static constexpr int kBuffers = 4;

private:
    ClipStream(unsigned voice, std::unique_ptr<SampleReader> reader);
    // Decodes the next piece into `buffer` and queues it; false at the end of a clip that
    // does not loop (or on damage).
    bool Fill(unsigned buffer, bool loop);

    unsigned m_voice;
    std::unique_ptr<SampleReader> m_reader;
    unsigned m_buffers[kBuffers] = {};
    int64_t m_pieceFrames = 0;
    bool m_ended = false;
    std::vector<int16_t> m_scratch;
};

}  // namespace sr
