#pragma once
// The one sound playing, shared between the caller's thread and SDL's audio thread.
#include "platform/sound_clip.h"

#include <SDL_audio.h>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {

class Voice {
public:
    using Clock = std::chrono::steady_clock;

    // The SDL audio callback; `voice` is this Voice.
    static void SDLCALL fill(void *voice, Uint8 *out, int bytes);

    // Replaces whatever plays, without a gap. Returns the ticket for awaitEnd(). The clip is
    // shared, not copied: a kept sound plays again without a copy of its samples.
    uint64_t play(std::shared_ptr<const Clip> clip, bool loop);
    // Silences the voice; callers waiting on an earlier ticket return.
    uint64_t stop();
    bool idle();

    // Returns once the device has taken in the whole sound of `ticket` and `lengthEnds` has passed,
    // or once another call replaced it; at `giveUp` at the latest, should the device stall.
    void awaitEnd(uint64_t ticket, Clock::time_point lengthEnds, Clock::time_point giveUp);

    // For the thread that keeps the device: blocks until the device is wanted (Open), is open with
    // nothing left to play (Close), or until shutdown() (Quit).
    enum class DeviceWork { Open, Close, Quit };
    DeviceWork awaitDeviceWork();
    // Asks that thread to open the device; openHandled() withdraws the request.
    void wantDevice();
    void openHandled();
    void setDeviceOpen(bool open);
    void shutdown();

private:
    enum class State { Idle, Playing, Draining };

    void render(int16_t *out, size_t count);

    std::mutex voiceMutex;
    std::condition_variable changed;
    std::shared_ptr<const Clip> playing = std::make_shared<const Clip>();
    size_t position = 0;
    bool looping = false;
    State state = State::Idle;
    uint64_t currentTicket = 0;
    bool deviceIsOpen = false;
    bool deviceWanted = false;
    bool shuttingDown = false;
};

}  // namespace platform
