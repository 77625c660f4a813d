#pragma once
// FFmpeg decoding of one video file on a worker thread. Opening a file and decoding block, so the
// worker does both and hands RGBA frames over through a short queue; the owner (VideoPlayer)
// polls it on the main thread. Nothing here calls back into the engine.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct DecodedFrame {
    double pts = 0;  // seconds from the start of the stream
    std::vector<uint8_t> rgba;
};

class VideoDecoder {
  public:
    enum class OpenState { Opening, Ready, Failed };

    struct Info {
        int width = 0;
        int height = 0;
        double length = 0;     // seconds; 0 when the file does not say
        double frameRate = 0;  // frames per second; 0 when unknown
    };

    explicit VideoDecoder(std::string path);
    ~VideoDecoder();  // waits for the worker
    // Ends a decoder without waiting: its worker is told to stop at once, and the decoder is
    // joined and freed on another thread. The worker may be in the middle of a frame, or of a
    // read that blocks, and the caller is a game frame that must go on.
    static void Retire(std::unique_ptr<VideoDecoder> decoder);
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opening: poll, or wait for the worker when the frame must not depend on its speed.
    OpenState State(bool wait);
    const std::string& Error() const { return error_; }  // valid once Failed
    const Info& info() const { return info_; }           // valid once Ready

    // Restarts decoding at `seconds`; frames decoded before the call are dropped.
    void Seek(double seconds);

    struct Pull {
        std::optional<DecodedFrame> frame;  // the latest frame due at the asked time, if new
        bool ended = false;                 // nothing further will come before the next Seek
        double streamEnd = 0;               // end of the last frame decoded, once ended
    };
    // Takes every queued frame due at `seconds` and keeps the latest. With `wait`, blocks until
    // the worker has shown that no further frame is due (a later frame queued, or the end).
    Pull Take(double seconds, bool wait);

  private:
    void RequestQuit();
    void Run();
    bool Open();
    void DecodeLoop();
    bool Push(DecodedFrame frame, uint64_t serial);
    void SeekStream(double seconds);
    std::optional<DecodedFrame> Convert();

    const std::string path_;
    std::string error_;
    Info info_;

    struct Av;  // FFmpeg state, touched by the worker only
    std::unique_ptr<Av> av_;

    std::mutex mutex_;
    std::condition_variable changed_;
    OpenState state_ = OpenState::Opening;
    std::deque<DecodedFrame> queue_;
    bool ended_ = false;
    double streamEnd_ = 0;
    uint64_t serial_ = 0;  // bumped by every Seek
    double seekTo_ = 0;
    bool needFirst_ = true;  // after opening or a seek the first frame is shown whatever its time
    std::atomic<bool> quit_{false};
    std::thread worker_;
};

}  // namespace engine
