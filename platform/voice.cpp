/*
 * Feeds one clip at a time to the audio callback and lets other threads wait for its progress.
 * play() puts a clip in place, render() copies it out buffer by buffer, and the state goes from
 * Playing through Draining to Idle. All of this state is guarded by voiceMutex. One condition
 * variable serves both awaitEnd() and awaitDeviceWork(), so changes are announced with
 * notify_all().
 */
#include "platform/voice.h"

#include <algorithm>
#include <cstring>

namespace platform {

void SDLCALL Voice::fill(void *voice, Uint8 *out, int bytes)
{
    // render() writes only the samples it has; the rest of the buffer stays silent.
    std::memset(out, 0, size_t(bytes));
    static_cast<Voice *>(voice)->render(reinterpret_cast<int16_t *>(out), size_t(bytes) / sizeof(int16_t));
}

void Voice::render(int16_t *out, size_t count)
{
    std::lock_guard lock(voiceMutex);
    // The device asks again only once it has consumed the buffer that held the last samples.
    if (state == State::Draining) {
        state = State::Idle;
        changed.notify_all();
    }
    size_t done = 0;
    while (state == State::Playing && done < count) {
        // With buffers of 1024 samples, a clip of 1500 gives 1024, then 476 and silence; the third
        // call finds Draining and turns Idle.
        const size_t n = std::min(count - done, playing->size() - position);
        std::copy_n(playing->data() + position, n, out + done);
        done += n;
        position += n;
        if (position == playing->size()) {
            if (looping)
                position = 0;
            else
                state = State::Draining;
        }
    }
}

uint64_t Voice::play(std::shared_ptr<const Clip> clip, bool loop)
{
    if (!clip)
        clip = std::make_shared<const Clip>();
    std::lock_guard lock(voiceMutex);
    playing.swap(clip);  // samples no longer used are freed after the lock is released
    position = 0;
    looping = loop;
    // An empty clip must not become Playing: looped, it would keep render() copying zero samples
    // forever.
    state = playing->empty() ? State::Idle : State::Playing;
    changed.notify_all();
    return ++currentTicket;
}

uint64_t Voice::stop()
{
    // Made before the lock and destroyed after it, so the audio thread doesn't wait for memory
    // work.
    std::shared_ptr<const Clip> old = std::make_shared<const Clip>();
    std::lock_guard lock(voiceMutex);
    playing.swap(old);
    state = State::Idle;
    changed.notify_all();
    return ++currentTicket;
}

bool Voice::idle()
{
    std::lock_guard lock(voiceMutex);
    return state == State::Idle;
}

void Voice::awaitEnd(uint64_t ticket, Clock::time_point lengthEnds, Clock::time_point giveUp)
{
    std::unique_lock lock(voiceMutex);
    auto replaced = [&] { return ticket != currentTicket; };
    changed.wait_until(lock, giveUp, [&] { return replaced() || state == State::Idle; });
    // A device that pulls ahead of real time must not shorten the wait.
    changed.wait_until(lock, lengthEnds, replaced);
}

Voice::DeviceWork Voice::awaitDeviceWork()
{
    std::unique_lock lock(voiceMutex);
    // Draining doesn't count as idle, so the device isn't closed before it has asked again after
    // the last samples.
    const auto closeDue = [&] { return deviceIsOpen && state == State::Idle; };
    changed.wait(lock, [&] { return shuttingDown || deviceWanted || closeDue(); });
    if (shuttingDown)
        return DeviceWork::Quit;
    // Opening goes before closing, and a request stands until openHandled() clears it.
    return deviceWanted ? DeviceWork::Open : DeviceWork::Close;
}

void Voice::wantDevice()
{
    std::lock_guard lock(voiceMutex);
    deviceWanted = true;
    changed.notify_all();
}

void Voice::openHandled()
{
    std::lock_guard lock(voiceMutex);
    // No wait can end because a request is withdrawn, so nobody is woken.
    deviceWanted = false;
}

void Voice::setDeviceOpen(bool open)
{
    std::lock_guard lock(voiceMutex);
    deviceIsOpen = open;
    changed.notify_all();
}

void Voice::shutdown()
{
    std::lock_guard lock(voiceMutex);
    shuttingDown = true;
    changed.notify_all();
}

}  // namespace platform
