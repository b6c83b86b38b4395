#include "platform/voice.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

namespace {
std::atomic<int> busyVoices{0};
}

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
        deviceChanged();
    }
    size_t done = 0;
    while (state == State::Playing && done < count) {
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
    state = playing->empty() ? State::Idle : State::Playing;
    deviceWanted = deviceWanted || state == State::Playing;
    deviceChanged();
    return ++currentTicket;
}

uint64_t Voice::stop()
{
    std::shared_ptr<const Clip> old = std::make_shared<const Clip>();
    std::lock_guard lock(voiceMutex);
    playing.swap(old);
    state = State::Idle;
    deviceChanged();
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

Voice::DeviceReady Voice::awaitDevice(uint64_t ticket, Clock::time_point giveUp)
{
    std::unique_lock lock(voiceMutex);
    const auto replaced = [&] { return ticket != currentTicket; };
    const auto stuck = [&] { return callUnderWay && callGivenUp; };
    const auto attemptOver = [&] { return !callUnderWay && !deviceWanted; };
    changed.wait_until(lock, giveUp, [&] { return replaced() || stuck() || attemptOver(); });
    if (replaced())
        return DeviceReady::Replaced;
    return attemptOver() && deviceIsOpen && state != State::Idle ? DeviceReady::Open : DeviceReady::None;
}

void Voice::awaitDeviceSettled(Clock::time_point giveUp)
{
    std::unique_lock lock(voiceMutex);
    changed.wait_until(lock, giveUp, [&] {
        return (callUnderWay && callGivenUp) || (!callUnderWay && !deviceIsOpen && !deviceWanted);
    });
}

Voice::DeviceWork Voice::awaitDeviceWork()
{
    std::unique_lock lock(voiceMutex);
    for (;;) {
        const auto closeDue = [&] { return deviceIsOpen && state == State::Idle; };
        changed.wait(lock, [&] { return shuttingDown || deviceWanted || closeDue(); });
        if (shuttingDown)
            return DeviceWork::Quit;
        deviceWanted = false;
        if (state != State::Idle || closeDue())
            break;
        deviceChanged();  // wanted by a sound that has already been stopped
    }
    const DeviceWork work = state == State::Idle ? DeviceWork::Close : DeviceWork::Open;
    callUnderWay = true;
    callGivenUp = false;
    ++calls;
    callStarted = Clock::now();
    deviceChanged();
    return work;
}

bool Voice::callReturned(bool deviceOpen, DeviceWork work)
{
    std::shared_ptr<const Clip> old;
    std::lock_guard lock(voiceMutex);
    callUnderWay = false;
    deviceIsOpen = deviceOpen;
    if (work == DeviceWork::Open && !deviceOpen) {
        // No device: the sound is over, silently. The ticket stays, so that a waiting play tells
        // this from a stop.
        playing.swap(old);
        playing = std::make_shared<const Clip>();
        state = State::Idle;
    }
    deviceChanged();
    return state != State::Idle;
}

bool Voice::awaitLateCall(Clock::duration allowance)
{
    std::shared_ptr<const Clip> old;
    std::unique_lock lock(voiceMutex);
    for (;;) {
        changed.wait(lock, [&] { return shuttingDown || (callUnderWay && !callGivenUp); });
        if (shuttingDown)
            return false;
        const uint64_t call = calls;
        const bool over = changed.wait_until(lock, callStarted + allowance,
                                             [&] { return shuttingDown || !callUnderWay || calls != call; });
        if (!over)
            break;
    }
    // Given up: whatever was to be heard stays silent; a device it opens late is closed again.
    callGivenUp = true;
    playing.swap(old);
    playing = std::make_shared<const Clip>();
    state = State::Idle;
    deviceWanted = false;
    deviceChanged();
    return true;
}

void Voice::shutdown()
{
    std::lock_guard lock(voiceMutex);
    shuttingDown = true;
    changed.notify_all();
}

void Voice::deviceChanged()
{
    const bool busy = deviceIsOpen || callUnderWay || (deviceWanted && state != State::Idle);
    if (busy != countedBusy) {
        busyVoices += busy ? 1 : -1;
        countedBusy = busy;
    }
    changed.notify_all();
}

bool Voice::anyDeviceBusy() { return busyVoices > 0; }

}  // namespace platform
