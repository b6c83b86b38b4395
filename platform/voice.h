#pragma once
// The one sound playing, shared between the caller's thread and SDL's audio thread, and what the
// layer's device thread is asked to do about the device.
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

    // Replaces whatever plays, without a gap, and asks for the device. Returns the ticket for
    // awaitEnd(). The clip is shared, not copied: a kept sound plays again without a copy of its
    // samples.
    uint64_t play(std::shared_ptr<const Clip> clip, bool loop);
    // Silences the voice; callers waiting on an earlier ticket return.
    uint64_t stop();
    bool idle();

    // Returns once the device has taken in the whole sound of `ticket` and `lengthEnds` has passed,
    // or once another call replaced it; at `giveUp` at the latest, should the device stall.
    void awaitEnd(uint64_t ticket, Clock::time_point lengthEnds, Clock::time_point giveUp);

    // Waits until the device is open for `ticket`, the attempt to open it is over or given up, or
    // another call replaced the ticket; `giveUp` at the latest. True when the device is open and
    // the ticket still current (Open).
    enum class DeviceReady { Open, None, Replaced };
    DeviceReady awaitDevice(uint64_t ticket, Clock::time_point giveUp);
    // Waits until the device thread has nothing left to do (no device, no call under way) or is
    // stuck in a call given up; `giveUp` at the latest.
    void awaitDeviceSettled(Clock::time_point giveUp);

    // ---- for the thread that makes the SDL calls
    // Blocks until the device is wanted (Open), is open with nothing left to play (Close), or until
    // shutdown() (Quit). Open and Close count as a call under way until callReturned().
    enum class DeviceWork { Open, Close, Quit };
    DeviceWork awaitDeviceWork();
    // The call has returned and the device is open or not; false when nothing plays any more. An
    // open that found no device ends the sound.
    bool callReturned(bool deviceOpen, DeviceWork work);
    void shutdown();

    // ---- for the thread that watches the device thread's calls
    // Blocks until a call has been under way for `allowance`, then gives it up: the voice goes
    // silent and waiters return. True for a call given up, false on shutdown.
    bool awaitLateCall(Clock::duration allowance);

    // Whether any voice holds a device open, is about to open one or is inside a device call.
    static bool anyDeviceBusy();

private:
    enum class State { Idle, Playing, Draining };

    void render(int16_t *out, size_t count);
    // With voiceMutex held, after every change of the device's state.
    void deviceChanged();

    std::mutex voiceMutex;
    std::condition_variable changed;
    std::shared_ptr<const Clip> playing = std::make_shared<const Clip>();
    size_t position = 0;
    bool looping = false;
    State state = State::Idle;
    uint64_t currentTicket = 0;

    bool deviceIsOpen = false;
    bool deviceWanted = false;
    bool callUnderWay = false;
    bool callGivenUp = false;
    uint64_t calls = 0;  // counts the device calls, so that the watcher knows one from the next
    Clock::time_point callStarted;
    bool shuttingDown = false;
    bool countedBusy = false;
};

}  // namespace platform
